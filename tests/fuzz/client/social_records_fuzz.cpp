// The party, kill-log, ground-object, explosion-grid, weather and friend-request records
// (0x37D, 0x37E, 0x37F, 0x338, 0x26E, 0x3A2, 0x18B, 0x90C) offered to the field scene with
// its layout (the party list and panel, the friends panel, the message log) and two more
// characters in view, player 500 and monster 1500; the own inventory holds the kill-log
// item, so the own death writes its line. The input is a run of plain packets, each as
// long as its own size field says (at least a header, at most what is left).
#include <cstddef>
#include <cstdint>
#include <memory>

#include "FieldLayoutInputs.h"
#include "game/core/net/ProtocolConstants.h"
#include "game/core/scene/ObjectManager.h"
#include "game/field/KNFieldScene.h"
#include "game/ui/grids/SGridControl.h"
#include "game/ui/grids/SGridControlItem.h"
#include "game/world/terrain/KNGround.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::PrepareFieldLayoutFolder();
  fuzz::FieldFuzzSession session;
  {
    auto objects = std::make_unique<ObjectManager>();
    KNFieldScene* scene = fuzz::EnterLayoutField(*objects);
    if (scene == nullptr) return 0;
    fuzz::AddFieldHuman(*scene, 500, 102.5f);
    fuzz::AddFieldHuman(*scene, 1500, 104.5f);
    if (SGridControl* page = scene->inventoryGrids[0]) page->PlaceItem(new SGridControlItem(0, 0, new ItemData{3463, {}}), 0, 0);
    fuzz::OfferPlainPackets(*scene, data, size, session, [scene] { scene->RefreshTargetPanel(); });
  }
  return 0;
}
