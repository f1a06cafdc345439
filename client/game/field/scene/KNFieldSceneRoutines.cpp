// Routines the frame step calls at fixed points of its order: the own equipment look,
// the chat panel's parts, the mount's drop slot, the shore's lightning storm and the
// objects of the fixed spots.
#include <cmath>
#include <cstring>

#include "game/characters/KNHuman.h"
#include "game/core/data/CharacterRecord.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/ItemRules.h"
#include "game/core/scene/ObjectManager.h"
#include "game/effects/KNEffect.h"
#include "game/effects/bursts/KNEffectDust.h"
#include "game/effects/skills/KNSkillPoison.h"
#include "game/effects/skills/KNSkillThunderBolt.h"
#include "game/field/KNFieldScene.h"
#include "game/ui/controls/SButton.h"
#include "game/ui/controls/SCursor.h"
#include "game/ui/controls/SEditableText.h"
#include "game/ui/controls/SListBox.h"
#include "game/ui/grids/SGridControlItem.h"
#include "game/world/objects/KNCannon.h"
#include "game/world/objects/KNGate.h"
#include "game/world/terrain/KNGround.h"
#include "platform/CursorPosition.h"
#include "platform/Random.h"

namespace {

// Brings what is seen on screen into line with the scene's data, one routine per concern, each
// made to be called again and again. What must outlast a call sits in members: the last focus of
// the chat line, the time the pointer was last over the drop slot, and the storm's clock and
// strike count. The fixed spots keep no such flag; the id of a spawned object shows that its spot
// is taken.
constexpr float kPi = 3.14159265f;
constexpr int kStormStrikes = 10;
constexpr float kStormHeight = -6.8f;
constexpr uint32_t kDropSlotHoverMs = 300;
constexpr uint32_t kChatChannelButtonPanel = 90113, kChatChannelList = 90128;
constexpr uint32_t kPressedChannelColour = 0x30FFE8A0;

bool In(int v, int low, int high) { return v >= low && v <= high; }

// Returns 0 for an empty cursor, a carried control that is no item, or one without data; 0 lies in
// no food range.
int16_t CarriedItem() {
  if (g_SCursor == nullptr || g_SCursor->carryState == 0) return 0;
  auto* item = dynamic_cast<SGridControlItem*>(g_SCursor->carried);
  return item != nullptr && item->GetItemData() != nullptr ? item->GetItemData()->ItemIndex : 0;
}

}  // namespace

void KNFieldScene::ApplyPlayerEquipmentLook() {
  const CharacterRecord* record = OwnCharacterRecord();
  if (Player == nullptr || record == nullptr) return;
  KNHuman& human = *Player;
  // The record's grades are no refine codes: the server-given refines are kept.
  uint8_t refines[sizeof human.LookRefines];
  // Copied out first because applying the record overwrites them. They go back only if the first
  // was set and the first equipment slot does not hold item 32.
  std::memcpy(refines, human.LookRefines, sizeof refines);
  human.ApplyCharacterRecord(record);
  if (refines[0] != 0 && record->Equipment[0].ItemIndex != 32)
    std::memcpy(human.LookRefines, refines, sizeof refines);
  human.UpdateBodyScale(human.Status.SizeValue);
  human.SetFaceItem(record->Equipment[0].ItemIndex);
  if (GetItemAbility(&record->Equipment[6], 21) == 41) human.LookParts[6] = human.LookParts[7];
  human.InitObject();
  human.SetWeapons(record->Equipment[6].ItemIndex, record->Equipment[7].ItemIndex);
  if (!human.IsRemoved()) {
    const float yaw = human.ClassCode == 44 ? kPi : human.angle;
    human.SetAngle(0, yaw, 0);
    // Start and target are set equal so that no half-finished turn carries on from the old angle.
    human.TurnStartAngle = human.TurnTargetAngle = yaw;
  }
  human.ApplyAffects();
  RefreshEquipSlot4Refine();
}

// The chat's parts follow its list: the input bar shows with it, the channel bar while
// either is open; the hint shows in an empty line without the focus, and taking the
// focus in an empty line starts it with the channel's prefix.
void KNFieldScene::SyncChatPanel() {
  auto* edit = dynamic_cast<SEditableText*>(control65671);
  if (control65672 == nullptr || control65672->visible == 0 || edit == nullptr || chatList == nullptr) return;
  if (chatChannelBar == nullptr) chatChannelBar = Control(kChatChannelButtonPanel);
  if (chatChannelPopup == nullptr) chatChannelPopup = Control(kChatChannelList);
  // An open list forces the input bar open, but closing the list leaves the bar as it is.
  if (chatList->visible != 0) edit->SetVisible(1);
  const bool open = chatList->visible != 0 || edit->visible != 0;
  if (chatChannelBar != nullptr) chatChannelBar->SetVisible(open ? 1 : 0);
  if (!open && chatChannelPopup != nullptr) chatChannelPopup->SetVisible(0);
  const bool empty = edit->GetEditText()[0] == '\0';
  // Compares with the focus of the previous call, so the prefix is set once on gaining focus; the
  // stored value must be updated after this test.
  if (edit->focused != 0 && chatEditFocused == 0 && empty) SetChatPrefix();
  chatEditFocused = edit->focused;
  if (SText* hint = chatChannelPanel.hint) hint->SetVisible(edit->focused == 0 && empty ? 1 : 0);
  if (chatChannelPopup == nullptr || chatChannelPopup->visible == 0) return;
  for (int i = 0; i < 8; ++i)
    if (SPanel* panel = chatChannelPanel.panels[i])
      panel->sprite.color = chatChannelPanel.buttons[i] != nullptr && chatChannelPanel.buttons[i]->pressed != 0
                                ? kPressedChannelColour
                                : 0;
}

// The mount's drop slot beside the equipment panel, while a mount food can go there.
void KNFieldScene::UpdateMountDropPanel(uint32_t now) {
  const CharacterRecord* record = OwnCharacterRecord();
  if (mountDropSlot == nullptr || mountDropFrame == nullptr || characterWindow == nullptr || record == nullptr) return;
  // A negative home means not yet recorded, so the frame's own place is kept before the first move
  // away from it.
  if (mountDropHomeX < 0) mountDropHomeX = mountDropFrame->x, mountDropHomeY = mountDropFrame->y;
  platform::POINT pointer{};
  // The time is stamped only while the slot is visible, so hovering keeps it open but cannot open
  // it.
  if (platform::GetCursorPos(&pointer) && mountDropSlot->visible != 0 &&
      mountDropSlot->Contains(static_cast<float>(pointer.x), static_cast<float>(pointer.y)))
    hudPanelState[3] = static_cast<int32_t>(now);
  const int mount = record->Equipment[14].ItemIndex;
  const int16_t carried = CarriedItem();
  const bool food = In(carried, 4190, 4232) || In(carried, 4235, 4241);
  // The slot outlives the carried food by up to 300 ms after the last hover, so it does not vanish
  // the moment the item is let go over it.
  const bool wanted = characterWindow->visible != 0 && (In(mount, 2360, 2389) || record->Equipment[16].ItemIndex != 0) &&
                      (food || now - static_cast<uint32_t>(hudPanelState[3]) < kDropSlotHoverMs);
  if (wanted) {
    // A window 350 wide gives u = 10: the frame stands 410 left of the window's x, the slot 420
    // left and 10 higher, 370 on each side.
    const float u = characterWindow->width / 35;
    const float x = characterWindow->x - characterWindow->width - 6 * u;
    mountDropFrame->SetPos(x, characterWindow->y);
    mountDropSlot->SetPos(x - u, characterWindow->y - u);
    mountDropSlot->SetSize(37 * u, 37 * u);
  } else {
    mountDropFrame->SetPos(mountDropHomeX, mountDropHomeY);
  }
  if ((mountDropSlot->visible != 0) != wanted) {
    mountDropSlot->SetVisible(wanted ? 1 : 0);
    mountDropFrame->SetVisible(wanted ? 1 : 0);
  }
}

// Ten strikes on the shore, 400..1300 ms apart, then a poison cloud.
void KNFieldScene::StepLightningStorm(uint32_t now) {
  // A count of 0 means no storm; setting it to 1 starts one.
  if (miscState[1] < 1 || now <= miscState[0] + 300) return;
  const float x = 2362.0f + static_cast<float>(platform::rand() % 9);
  const float z = 3927.0f + static_cast<float>(platform::rand() % 9);
  const float strike[3] = {x, kStormHeight, z};
  CreateEffect<KNSkillThunderBolt>(strike, 3);
  for (const float d : {0.0f, -0.3f, 0.3f}) {
    const float at[3] = {x + d, kStormHeight, z + d};
    CreateEffect<KNEffectDust>(at, 0, 50.0f);
  }
  miscState[1] += 1;
  // The clock advances from its own value, not from now, so after a gap in the calls late strikes
  // follow one per call.
  miscState[0] += static_cast<uint32_t>(platform::rand() % 10) * 100 + 400;
  // The count starts at 1, so it reaches 11 after the tenth strike and the storm ends with the
  // cloud.
  if (miscState[1] <= kStormStrikes) return;
  const float cloud[3] = {2365.0f, -9.8f, 3930.0f};
  CreateEffect<KNSkillPoison>(cloud, 0xFFCC6666u, 25, 0, 0);
  miscState[0] = miscState[1] = 0;
}

void KNFieldScene::StepFixedSpots() {
  for (int spot = 0; spot < kFixedSpots; ++spot) {
    const float range = spot == 53 ? 19.0f : 32.0f;
    // Each axis is tested on its own, so the range is a square around the player, not a circle.
    if (std::fabs(fixedSpots[spot].x - Player->x) < range && std::fabs(fixedSpots[spot].z - Player->z) < range)
      SpawnFixedSpotObject(spot, Player);
  }
}

// The object of a fixed spot, once: an item or cannon on the movement-window height, or a
// gate on the ground. An empty spot (item 0) holds nothing.
void KNFieldScene::SpawnFixedSpotObject(int spot, KNHuman*) {
  if (spot < 0 || spot >= kFixedSpots || g_ObjectManager == nullptr || ObjectGroup == nullptr) return;
  const FixedSpot& s = fixedSpots[spot];
  // Spot 0 becomes id 15001. While a node with that id is found the spot is not filled again; once
  // it is gone, the next approach creates it anew.
  const int32_t id = 15001 + spot;
  if (s.item == 0 || g_ObjectManager->FindNode(id) != nullptr) return;
  ItemData item;
  item.ItemIndex = static_cast<int16_t>(s.item);
  // Moves from the cell's corner to its middle.
  const float x = s.x + 0.5f, z = s.z + 0.5f;
  KNItem* object = nullptr;
  if (GetItemAbility(&item, 34) < 1) {
    // The bound is tested first so that the item list is not read past its end.
    const bool cannon = s.item < kItemCount && g_ItemList[s.item].MeshIndex == 1607;
    object = cannon ? new KNCannon : new KNItem;
    object->SetItem(item);
    // The attribute counts tenths: 25 gives a height of 2.5, plus 0.1 to lift the object.
    object->SetPositionAlias(x, static_cast<float>(GetMoveAttribute(x, z)) / 10 + 0.1f, z);
  } else if (s.item <= 6500) {
    auto* gate = new KNGate;
    gate->SetGateItem(item);
    object = gate;
    object->SetPositionAlias(x, GetGroundHeight(x, z), z);
  } else {
    // Nothing has been allocated yet on this path, so leaving here loses no object.
    return;
  }
  object->Id = id;
  // The rotation counts quarter turns: 3 gives 270 degrees.
  object->SetAngle(0, static_cast<float>(s.rotation) * kPi / 2, 0);
  object->InitObject();
  ObjectGroup->AddChild(object);
}
