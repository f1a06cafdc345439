// Loading a neighbouring field into the scene (terrain, 4096 objects, the movement
// window) against only reading its two files. Each iteration loads the east and then the
// west neighbour, each replacing the other. Reports both times per field and their ratio
// (load / read).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "FieldObjectWriter.h"
#include "TerrainWriters.h"
#include "TimedInTurn.h"
#include "game/core/TimerManager.h"
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/world/objects/KNObjectContainer.h"
#include "game/world/terrain/KNGround.h"
#include "platform/Files.h"

namespace {

// Writes three fields side by side, 15, 16 and 17, to a temporary folder and makes the middle one
// current; the timed calls then either load its two neighbours through the scene or just read
// their four files. Open has to succeed before either call, since it writes the files, sets the
// current folder they are found from and builds the scene.
constexpr int kObjects = 4096;

class NeighbourFields {
public:
  bool Open() {
    folder_ = std::filesystem::temp_directory_path() / "ryn-field-load-bench";
    std::filesystem::create_directories(folder_ / "Env");
    std::filesystem::current_path(folder_);
    g_CDataPending = 0;
    g_FieldEdgesTried = 0;
    g_TimerManager = &timer_;
    Write("fields.txt", terrain::WriteFieldEdges({{16, 16, 1, 1, 2, 2}}));
    std::vector<terrain::FieldObjectSpec> trees;
    // One tree per cell of a 64 x 64 grid, two units apart: i = 130 is column 2, row 2, so it
    // stands at 5, 5.
    for (int i = 0; i < kObjects; ++i)
      trees.push_back({2, static_cast<float>(i % 64) * 2 + 1, static_cast<float>(i / 64) * 2 + 1, 0, 0, 0, 0});
    for (int x : {15, 16, 17}) {
      terrain::FieldSpec field;
      field.fieldX = static_cast<uint8_t>(x), field.fieldY = 16;
      const auto terrainBytes = terrain::WriteField(field);
      Write(Name(x, "trn"), {terrainBytes.begin(), terrainBytes.end()});
      // Only the neighbours carry trees; the middle field's object file is written from an empty
      // list.
      const auto objectBytes = terrain::WriteFieldObjects(x == 16 ? std::vector<terrain::FieldObjectSpec>{} : trees);
      Write(Name(x, "dat"), {objectBytes.begin(), objectBytes.end()});
    }
    objects_ = std::make_unique<ObjectManager>();
    scene_ = new KNScene;
    objects_->SetCurrentScene(scene_);
    objects_->Root->AddChild(scene_);
    auto* field = new KNGround;
    if (field->LoadField("Env\\Field1616.trn") == 0) return false;
    scene_->SetCurrentField(field, new KNObjectContainer(field), scene_->ObjectGroup);
    return true;
  }
  ~NeighbourFields() {
    // Destroyed while g_TimerManager still points at the live timer_.
    objects_.reset();
    g_TimerManager = nullptr;
  }

  // A failed east load ends the pair: west is not tried and the result is false.
  bool LoadBoth() { return scene_->LoadField(KNGround::kEast) == 1 && scene_->LoadField(KNGround::kWest) == 1; }
  size_t ReadFiles() const {
    size_t bytes = 0;
    for (int x : {17, 15})
      for (const char* extension : {"trn", "dat"}) {
        std::FILE* file = platform::OpenFile("Env\\" + Name(x, extension), "rb");
        // A file that does not open adds nothing to the total and raises no error.
        if (file != nullptr) bytes += platform::ReadWholeFile(file).size();
      }
    return bytes;
  }

private:
  static std::string Name(int x, const char* extension) {
    return "Field" + std::to_string(x) + "16." + extension;
  }
  void Write(const std::string& name, const std::string& bytes) const {
    // Binary mode keeps newline bytes unchanged, and the temporary stream closes at the end of the
    // statement, so the file is closed before a load opens it.
    std::ofstream(folder_ / "Env" / name, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  std::filesystem::path folder_;
  TimerManager timer_;
  std::unique_ptr<ObjectManager> objects_;
  KNScene* scene_ = nullptr;  // owned by the tree
};

void BM_LoadFieldAgainstReadingItsFiles(benchmark::State& state) {
  NeighbourFields fields;
  if (!fields.Open()) {
    state.SkipWithError("cannot load the current field");
    return;
  }
  const auto load = [&] {
    if (!fields.LoadBoth()) state.SkipWithError("a neighbour did not load");
  };
  // The 2 matches the two fields that each load or read call covers.
  TimeInTurn(state, 2, 1e3, "load_us", load, "read_us", [&] { benchmark::DoNotOptimize(fields.ReadFiles()); });
}
BENCHMARK(BM_LoadFieldAgainstReadingItsFiles)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
