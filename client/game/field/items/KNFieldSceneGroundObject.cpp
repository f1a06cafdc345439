// A left click on the object lying under the cursor: an item is picked up when the
// inventory has room for it, two special items open the item-target window, and anything
// else is reported to the server, once a second.
#include "game/characters/KNHuman.h"
#include "game/characters/combat/AttackTables.h"
#include "game/core/TimerManager.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/ItemRules.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/net/PacketHeader.h"
#include "game/core/net/PlaySoundIndex.h"
#include "game/core/net/SendPacket.h"
#include "game/core/scene/ObjectManager.h"
#include "game/field/KNFieldScene.h"
#include "game/ui/SControl.h"
#include "game/ui/grids/SGridControl.h"
#include "game/world/items/KNItem.h"

namespace {

constexpr uint16_t kClickGroundObjectType = 0x374;
constexpr int kClickGroundObjectSize = 20;
constexpr uint32_t kItemTargetWindow = 6400;
constexpr uint32_t kClickGap = 1000;

bool In(int v, int lo, int hi) { return v >= lo && v <= hi; }

}  // namespace

// Returns 1 when the click was dealt with here, even if a pick-up found no room, and 0 when a
// check turned it away.
int KNFieldScene::ClickGroundObject(uint32_t now) {
  if (g_ObjectManager == nullptr || Player == nullptr) return 0;
  const uint8_t slot = g_ObjectManager->SelectedSkillBarSlot;
  if (slot < kQuickSlots && g_ObjectManager->SkillBar[slot] == 31) return 0;
  auto* item = dynamic_cast<KNItem*>(CursorObject);
  // lastWalkTime serves as the click timer: a sent report and a pick-up without room both set it,
  // and either blocks the next click for a second.
  if (item == nullptr || now - lastWalkTime < kClickGap || item->IsInActiveArea() == 0) return 0;
  const int number = item->itemData.ItemIndex;
  // These items use up the click without an action or a packet.
  if (In(number, 1733, 1736) || In(number, 3145, 3149)) return 1;
  // Ability 34 splits the cases: 0 or less is an item to pick up, a higher value an object to
  // operate.
  const int32_t use = GetItemAbility(&item->itemData, 34);
  if (use <= 0) {
    TryPickUpItem(item);
    return 1;
  }
  // Just 4102 and 4103 open the window, in modes 2 and 1. The other numbers of the range use up
  // the click.
  if (use == 10 && In(number, 4100, 4199)) {
    const SControl* window = Control(kItemTargetWindow);
    if (window != nullptr && window->visible != 0) return 0;
    if (number == 4102) ShowItemTargetWindow(true, 2);
    if (number == 4103) ShowItemTargetWindow(true, 1);
    return 1;
  }
  // Zeroed first, so bytes 18 and 19, which nothing below writes, go out as 0.
  uint8_t bytes[kClickGroundObjectSize] = {};
  PacketHeader{0, 0, 0, kClickGroundObjectType, static_cast<uint16_t>(g_ObjectManager->OwnObjectId), 0}.Write(bytes);
  WriteU32(bytes + 12, static_cast<uint32_t>(item->Id));
  WriteU16(bytes + 16, 1);
  SendPacketThrottled(bytes, kClickGroundObjectSize);
  lastWalkTime = now;
  return 1;
}

int KNFieldScene::TryPickUpItem(KNItem* item) {
  constexpr int kGoldUse = 2;
  if (item == nullptr || Player == nullptr) return 0;
  const ItemCellSize cells = ItemCellSizeOf(GetItemAbility(&item->itemData, 33));
  // Money needs no free cells, so it starts out as having room.
  bool room = GetItemAbility(&item->itemData, 38) == kGoldUse;
  for (SGridControl* page : inventoryGrids)
    room = room || (page != nullptr && page->FindFreeArea(cells.width, cells.height).column >= 0);
  if (room) {
    Player->PickUpItem(item);
    return 1;
  }
  // Stamping the timer below keeps repeated clicks from filling the chat with this message.
  AddSystemTextToChat(StrDef(1), 0xFFFFAAAA);
  PlaySoundIndex(33);
  if (g_TimerManager != nullptr) lastWalkTime = g_TimerManager->GetServerTime();
  return 0;
}
