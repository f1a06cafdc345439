// The scene's ground height over two loaded fields (the search through the current field
// and its neighbours) against KNGround::GetHeight asked of the field that holds each point.
// Reports both times per point and their ratio (scene / field).
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "TerrainWriters.h"
#include "TimedInTurn.h"
#include "game/core/TimerManager.h"
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/world/terrain/KNGround.h"

namespace {

// Also the item count given to TimeInTurn, so both counters come out as nanoseconds per point.
constexpr int kPoints = 4096;

// Owns the two fields, the scene over them and the sample points. Open must succeed before either
// height sum is asked for.
class TwoFields {
public:
  bool Open() {
    folder_ = std::filesystem::temp_directory_path() / "ryn-scene-ground-bench";
    std::filesystem::create_directories(folder_ / "Env");
    // Load passes LoadField a relative path, so the working folder has to change before the first
    // Load.
    std::filesystem::current_path(folder_);
    g_CDataPending = 0;
    g_FieldEdgesTried = 1;
    g_TimerManager = &timer_;
    objects_ = std::make_unique<ObjectManager>();
    if (!Load(16, current_) || !Load(17, east_)) return false;
    // The scene is given only current_, so this link is how points of the east field can be
    // reached from it.
    current_->eastField = east_.get();
    scene_ = std::make_unique<KNScene>();
    scene_->Ground = current_.get();
    // Points spread over both fields, half in each.
    for (int i = 0; i < kPoints; ++i) {
      // 37 and 91 are odd, hence coprime with 4096, so each coordinate takes 4096 distinct evenly
      // spaced values in scrambled order. For i = 1, x is 2048 + 256 * 37 / 4096 = 2050.3125,
      // below 2176 and so in current_.
      const float x = 2048.0f + 256.0f * static_cast<float>((i * 37) % kPoints) / kPoints;
      const float z = 2048.0f + 128.0f * static_cast<float>((i * 91) % kPoints) / kPoints;
      points_.push_back({x, z, x < 2176.0f ? current_.get() : east_.get()});
    }
    return true;
  }
  // Also runs after a failed Open, when scene_ may still be null. Ground is detached first because
  // current_ owns that field, not the scene.
  ~TwoFields() {
    if (scene_) scene_->Ground = nullptr;
    scene_.reset();
    objects_.reset();
    g_TimerManager = nullptr;
  }

  float SceneHeights() const {
    float sum = 0;
    for (const Point& p : points_) sum += scene_->GetGroundHeight(p.x, p.z);
    return sum;
  }
  float FieldHeights() const {
    float sum = 0;
    for (const Point& p : points_) sum += p.field->GetHeight(p.x, p.z);
    return sum;
  }

private:
  struct Point {
    float x, z;
    const KNGround* field;
  };

  bool Load(int fieldX, std::unique_ptr<KNGround>& ground) {
    terrain::FieldSpec field;
    field.fieldX = static_cast<uint8_t>(fieldX), field.fieldY = 16;
    // The product of sine and cosine stays within -1 to 1, so heights lie between -30 and 30 and
    // fit int8_t.
    for (int r = 0; r < terrain::kTiles; ++r)
      for (int c = 0; c < terrain::kTiles; ++c)
        field.At(c, r).height = static_cast<int8_t>(std::lround(30 * std::sin(c * 0.2) * std::cos(r * 0.15)));
    const auto bytes = terrain::WriteField(field);
    const std::string name = "Field" + std::to_string(fieldX) + "16.trn";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before LoadField opens it.
    std::ofstream(folder_ / "Env" / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ground = std::make_unique<KNGround>();
    return ground->LoadField(("Env\\" + name).c_str()) == 1;
  }

  std::filesystem::path folder_;
  TimerManager timer_;
  std::unique_ptr<ObjectManager> objects_;
  std::unique_ptr<KNScene> scene_;
  std::unique_ptr<KNGround> current_, east_;
  std::vector<Point> points_;
};

void BM_SceneGroundHeightAgainstTheRightField(benchmark::State& state) {
  TwoFields fields;
  if (!fields.Open()) {
    state.SkipWithError("cannot load the fields");
    return;
  }
  // The sums are handed to DoNotOptimize so that the height calls cannot be dropped as unused.
  TimeInTurn(
      state, kPoints, 1, "scene_ns", [&] { benchmark::DoNotOptimize(fields.SceneHeights()); }, "field_ns",
      [&] { benchmark::DoNotOptimize(fields.FieldHeights()); });
}
BENCHMARK(BM_SceneGroundHeightAgainstTheRightField)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace
