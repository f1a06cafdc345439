// Character records offered to a field scene holding the own character (id 7), another
// player (500) and a monster (1500), with the trade window, its fifteen offer grids, the
// inventory pages and the HUD texts the handlers write: the input is a run of plain
// packets, each as long as its own size field says (at least a header, at most what is
// left), handed to the scene tree as the window procedure hands them; every character then
// takes a frame step.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "FieldCharacters.h"
#include "PlainPackets.h"
#include "game/characters/KNHuman.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/scene/ObjectManager.h"
#include "game/field/KNFieldScene.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SButton.h"
#include "game/ui/controls/SText.h"
#include "game/ui/grids/SGridControl.h"

namespace {

template <class T>
T* Add(KNFieldScene& scene, T* control, uint32_t id) {
  control->SetControlID(id);
  scene.ControlContainer->AddControl(control);
  return control;
}

SText* Text(KNFieldScene& scene, uint32_t id) {
  return Add(scene, new SText(-1, "", 0xFFFFFFFF, 0, 0, 60, 12, 0, 0, 0, 0), id);
}

void BuildWindows(KNFieldScene& scene) {
  Add(scene, new SControl(0, 0, 200, 200), 576)->SetVisible(0);
  for (uint32_t id : {601u, 617u, 6193u, 6194u}) Add(scene, new SButton(-1, 0, 0, 10, 10, 0xFFFFFFFF, 0, ""), id);
  for (uint32_t id : {602u, 603u, 618u, 65614u}) Text(scene, id);
  for (uint32_t i = 0; i < 15; ++i) Add(scene, new SGridControl(-1, 1, 1, 0, 0, 30, 30, 0), 8192 + i);
  for (uint32_t i = 0; i < 4; ++i)
    scene.inventoryGrids[i] = Add(scene, new SGridControl(-1, 3, 5, 0, 0, 150, 90, 0), 7000 + i);
  scene.control65614 = Text(scene, 90001), scene.hudMaxMpText = Text(scene, 90002);
  scene.storeWindow = Add(scene, new SControl(0, 0, 100, 100), 90003);
  scene.storeNpcId = 1500;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FieldFuzzSession session;
  {
    auto objects = std::make_unique<ObjectManager>();
    KNFieldScene* scene = fuzz::MakeFieldWithCharacters(*objects);
    BuildWindows(*scene);
    for (auto& packet : fuzz::PlainPackets(data, size)) {
      WriteU16(packet.data(), static_cast<uint16_t>(packet.size()));  // as the connection cuts it
      objects->OnPacketEvent(ReadU16(packet.data() + 4), packet.data());
      session.clock.Advance(16);
      fuzz::StepCharacters(*objects, *scene);
    }
  }
  return 0;
}
