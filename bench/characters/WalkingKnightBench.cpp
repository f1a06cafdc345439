// The walking crowd (WalkingCrowd.h) of 200 demo knights: the tools' demo game folder, a
// created render device with its skinning shaders, the folder's item list, and every knight
// announced to the field scene by the game-server peer's record (0x364) of the demo's knight
// (face, helmet, armour, sword in the hand, shield), so the scene builds it as the game
// does: a body of real parts drawn with skinning, and its weapons. Each knight's frame step
// and draw against the frame step and draw of its models alone (frame / models), the knight
// hidden (concealed) the same way; the character layer's cost over its models is ratio - 1.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "../render/DemoGameDevice.h"
#include "CharacterDescription.h"
#include "CharacterLooks.h"
#include "Framing.h"
#include "HumanRecords.h"
#include "WalkingCrowd.h"
#include "game/characters/KNHuman.h"
#include "game/core/data/GameDataFiles.h"
#include "game/core/scene/ObjectManager.h"
#include "game/field/KNFieldScene.h"

namespace {

// The demo's knight as the peer describes it (scripts/demo-road), with the lines a
// character in view is announced with.
constexpr const char* kKnight =
    "name \"Cavaleiro\"\nclass 1\nlevel 42\nequip 0 11\nequip 1 100\nequip 2 101\nequip 6 211\nequip 7 212\n"
    "hp 310 400\nmp 90 120\n";
constexpr uint16_t kCreateHuman = 0x364;
constexpr int kWarmUpFrames = 20;

// The demo folder on a created device, its item list read, then the crowd of knights.
class KnightCrowd {
public:
  // False with the reason when the device, the items, the field or the knights cannot be had.
  bool Open(std::string& error) {
    if (!game_.Open("Knights", benchsupport::kCrowdWidth, benchsupport::kCrowdHeight))
      return error = "no demo game folder on a GL device", false;
    if (LoadItemList() != 1) return error = "item list not loaded", false;
    // The viewport and the game's projection, which the knights are drawn with (the skinning
    // shaders keep their copy); the view tests, labels and picking then take the crowd's
    // projection, a little wider, which keeps the whole walk on screen as in the other pair.
    game_.Device().SetViewport(0, 0, benchsupport::kCrowdWidth, benchsupport::kCrowdHeight);
    crowd_ = std::make_unique<benchsupport::WalkingCrowd>(game_.Device(), game_.Timer(), game_.Meshes());
    if (!crowd_->Open(game_.Folder(), AnnounceKnights, error)) return false;
    crowd_->PresentEachFrame();
    // The first frames read the parts' meshes and textures and have the GL driver build its
    // programs for their states: a frame of the game in steady state is measured, not its
    // loading.
    for (int frame = 0; frame < kWarmUpFrames; ++frame) {
      crowd_->StepCharacters();
      crowd_->StepModels(true);
      crowd_->EndFrame();
    }
    return true;
  }
  benchsupport::WalkingCrowd& Crowd() { return *crowd_; }

private:
  // Knights 1..200 announced on the cells they start their walks from.
  static bool AnnounceKnights(KNFieldScene& scene, std::vector<KNHuman*>& humans) {
    const gameserver::CharacterDescription knight = gameserver::ParseCharacterDescription(kKnight);
    for (int n = 0; n < benchsupport::kCrowd; ++n) {
      gameserver::CreateHumanFields fields;
      fields.id = static_cast<uint16_t>(1 + n);
      fields.tileX = static_cast<int16_t>(20 + n % 20), fields.tileZ = static_cast<int16_t>(20 + n / 20);
      const std::vector<uint8_t> record = gameserver::Plain(gameserver::CreateHuman(knight, fields));
      scene.OnPacketEvent(kCreateHuman, record.data());
      auto* human = dynamic_cast<KNHuman*>(g_ObjectManager->FindNodeInGroup2(fields.id));
      if (human == nullptr || human->skinMesh == nullptr) return false;
      humans.push_back(human);
    }
    return true;
  }

  bench_gl::DemoGameDevice game_;  // first made, last gone: the knights need its mesh manager
  std::unique_ptr<benchsupport::WalkingCrowd> crowd_;
};

// 200 knights in view, stepped and drawn.
void BM_WalkingKnightFrame(benchmark::State& state) { benchsupport::MeasureCrowd<KnightCrowd>(state, false); }
BENCHMARK(BM_WalkingKnightFrame)->Unit(benchmark::kMillisecond);

// The hidden path: concealed knights are stepped and not drawn.
void BM_ConcealedKnightFrame(benchmark::State& state) { benchsupport::MeasureCrowd<KnightCrowd>(state, true); }
BENCHMARK(BM_ConcealedKnightFrame)->Unit(benchmark::kMillisecond);

}  // namespace
