// The skill bar: selecting a slot by its key (and casting it), putting a skill of the
// skill window into a slot with a shifted digit, casting the selected slot (or aiming it
// first), the rotation of the selected slot while the automatic attack runs, the space
// key's attack lock, and the stop that halts a walking player before an action.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

#include "game/characters/KNHuman.h"
#include "game/characters/movement/PacketMove.h"
#include "game/core/TimerManager.h"
#include "game/core/data/CharacterRecord.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/SkillRules.h"
#include "game/core/data/Weather.h"
#include "game/core/net/PacketType.h"
#include "game/core/net/PlaySoundIndex.h"
#include "game/core/net/SendPacket.h"
#include "game/core/scene/ObjectManager.h"
#include "game/field/KNFieldScene.h"
#include "game/field/combat/SkillCast.h"
#include "game/field/combat/SkillSlots.h"
#include "game/field/combat/WeaponDamage.h"
#include "game/field/scene/FieldSceneControls.h"
#include "game/field/scene/FieldScenePlacing.h"
#include "game/pregame/CharacterPage.h"
#include "game/ui/controls/SCursor.h"
#include "game/ui/controls/SText.h"
#include "game/ui/grids/ItemRequests.h"
#include "game/ui/grids/SGridControl.h"
#include "game/ui/grids/SGridControlItem.h"
#include "platform/d3dx/D3DXMath.h"

namespace {

// Keys become slots 0 to 9 on the first bar or 10 to 19 on the second, depending on which bar is
// shown. SelectedSkillBarSlot is the state shared by selecting, casting, the automatic rotation
// and the icon highlight. OnSkillSlotKey selects and then casts; CastSelectedSkill either starts
// or finishes an aim, halts a walking player and leaves a request, or picks a target and calls
// UseSkill. AssignSkillHotkey finds the skill under the cursor and hands it to AssignSkillToBar,
// which changes the icon, the stored byte and the sent slots together.
constexpr uint32_t kSkillValueText = 65735;
// The class cells take the ids 3000 to 3023, and the special cells follow with 3024 to 3035.
constexpr uint32_t kClassSkillCells = 3000, kSpecialSkillCells = 3024, kCommonSkillGrid = 65598;
// The icon picture sets: the highlighted one marks the selected cell.
constexpr int32_t kSelectedCell = 200, kOtherCell = 199;
constexpr int kBarCells = 10;

int32_t OwnHp() { return g_ObjectManager != nullptr ? g_ObjectManager->OwnCharacter.Status.Hp : 0; }
// Gives 0 without a timer manager.
uint32_t Now() { return g_TimerManager != nullptr ? g_TimerManager->GetServerTime() : 0; }

// The slot (0..9) of a key on the shown bar; -1 for a key that selects nothing. `shifted`
// are the keys of slots 0..9 with Shift held.
int KeySlot(int key, const char* shifted) {
  if (key >= '1' && key <= '9') return key - '1';
  if (key == '0') return 9;
  // Key 0 has to be kept out: strchr would find the string's terminator and answer slot 10.
  const char* at = key > 0 && key < 128 ? std::strchr(shifted, key) : nullptr;
  return at != nullptr ? static_cast<int>(at - shifted) : -1;
}


// The face of the character entered from the roster page: its rank (the face mod 10) picks
// the formula of a skill's value.
int CurrentPageFace() {
  // Without a valid roster place the face is 0, which still picks a formula.
  if (g_ObjectManager == nullptr || g_ObjectManager->SelectedSlotIndex >= kPageCharacters) return 0;
  return page::Equipment(g_ObjectManager->CharacterPage, g_ObjectManager->SelectedSlotIndex, 0).ItemIndex;
}

}  // namespace

bool KNFieldScene::SecondSkillBarShown() const { return skillBarGrids[1] != nullptr && skillBarGrids[1]->visible != 0; }

// Compares the slot number over both bars: a selected 13 highlights column 3 of the second bar.
// Without an object manager -1 matches no cell.
void KNFieldScene::RestyleSkillBars() {
  const int selected = g_ObjectManager != nullptr ? g_ObjectManager->SelectedSkillBarSlot : -1;
  for (int bar = 0; bar < 2; ++bar)
    if (SGridControl* grid = skillBarGrids[bar])
      for (SGridControlItem* item : grid->items)
        item->sprite.textureIndex = bar * kBarCells + item->column == selected ? kSelectedCell : kOtherCell;
}

// Returns 1 when the key was taken, even if it was only swallowed, and 0 when the key is not a
// slot key.
int KNFieldScene::SelectSkillBarSlot(int key) {
  const int n = KeySlot(key, "!@#$%?&*()");
  if (n < 0 || g_ObjectManager == nullptr) return 0;
  // The flag eats one slot key without moving the selection and clears itself.
  if (swallowNextDigit == 1) {
    swallowNextDigit = 0;
    return 1;
  }
  // Key 3 gives n 2, which is slot 2, or slot 12 while the second bar is shown.
  const int slot = n + (SecondSkillBarShown() ? kBarCells : 0);
  g_ObjectManager->SelectedSkillBarSlot = static_cast<uint8_t>(slot);
  RestyleSkillBars();
  ShowSelectedSkillValue();
  return 1;
}

// The one writer of the skill value: a slot selection and every status refresh show it alike.
void KNFieldScene::ShowSelectedSkillValue() {
  auto* text = As<SText>(kSkillValueText);
  const CharacterRecord* record = OwnCharacterRecord();
  if (text == nullptr || record == nullptr || g_ObjectManager == nullptr) return;
  const uint8_t slot = g_ObjectManager->SelectedSkillBarSlot;
  // The slot is checked against the array's size first. An empty slot shows 0 in the usual colour.
  const int skill = slot < kQuickSlots ? SkillOfSlotByte(g_ObjectManager->SkillBar[slot]) : kNoSkill;
  int32_t value = 0;
  uint32_t colour = 0xFFBBBBFF;
  if (skill != kNoSkill) {
    int weather = g_WeatherType == 3 ? 2 : g_WeatherType;
    if (Player != nullptr) {
      // Fields are 128 cells wide, so x 3500 lies in field 27. In fields 27 to 30 by 21 to 24 the
      // value is worked out with weather 2 whatever the weather is.
      const int fx = static_cast<int>(Player->x) / 128, fz = static_cast<int>(Player->z) / 128;
      if (fx >= 27 && fx <= 30 && fz >= 21 && fz <= 24) weather = 2;
    }
    value = ComputeSkillValue(skill, record, weather, GetCombinedWeaponDamage(*record), CurrentPageFace());
    // The sign only chooses the colour: -120 is shown as 120 in the second colour.
    if (value < 0) value = -value, colour = 0xFFAAFFAA;
  }
  char line[16];
  std::snprintf(line, sizeof line, "%d", value);
  text->SetText(line);
  text->SetTextColor(colour);
}

int KNFieldScene::OnSkillSlotKey(int character) {
  // Read before the selection, which clears the flag. A swallowed key must not cast either.
  const int32_t swallowed = swallowNextDigit;
  if (SelectSkillBarSlot(character) != 1) return 0;
  if (swallowed != 1) CastSelectedSkill(Now());
  return 1;
}

// Returns 1 once the key is accepted, even if the cursor is on no skill; 0 leaves the key to
// others.
int KNFieldScene::AssignSkillHotkey(int character) {
  if (skillWindow == nullptr || skillWindow->visible == 0) return 0;
  const int n = KeySlot(character, "!@#$%^&*()");
  // KeySlot accepts plain digits too, so they are refused here and stay free for selecting.
  if (n < 0 || character == '0' || (character >= '1' && character <= '9')) return 0;
  const int slot = n + (SecondSkillBarShown() ? kBarCells : 0);
  const int x = cursorX, y = cursorY;
  for (uint32_t id = kClassSkillCells; id < kClassSkillCells + 24; ++id)
    if (auto* grid = As<SGridControl>(id); grid != nullptr && fieldplacing::CursorOn(grid, x, y))
      AssignSkillToBar(slot, grid->GetItemByOrigin(0, 0));
  for (uint32_t id = kSpecialSkillCells; id < kSpecialSkillCells + 12; ++id)
    if (auto* grid = As<SGridControl>(id); grid != nullptr && fieldplacing::CursorOn(grid, x, y))
      AssignSkillToBar(slot, grid->GetItemByOrigin(0, 0));
  if (auto* grid = As<SGridControl>(kCommonSkillGrid); grid != nullptr && fieldplacing::CursorOn(grid, x, y)) {
    // The cursor is made relative to the grid's corner, since CommonSkillCell counts from there.
    const auto [left, top] = fieldplacing::ScreenOrigin(*grid);
    int column = 0, row = 0;
    if (CommonSkillCell(grid->width, grid->height, static_cast<float>(x) - left, static_cast<float>(y) - top, &column,
                        &row))
      AssignSkillToBar(slot, grid->GetItemByOrigin(column, row));
  }
  return 1;
}

// Divides the grid into 6 columns and 2 rows. In a grid of 210 by 70, the offset 80, 40 gives
// column 2, row 1. The offset must lie inside the grid, as nothing is clamped; on false the
// outputs stay unwritten.
bool CommonSkillCell(float width, float height, float offsetX, float offsetY, int* column, int* row) {
  // A grid the layout made without size has no cell under the cursor.
  if (!(width >= 1 && height >= 1)) return false;
  *column = static_cast<int>(offsetX * 6 / width);
  *row = static_cast<int>(offsetY * 2 / height);
  return true;
}

void KNFieldScene::AssignSkillToBar(int slot, SGridControlItem* icon) {
  const ItemData* data = icon != nullptr ? icon->GetItemData() : nullptr;
  const int skill = data != nullptr ? SkillOfIconItem(data->ItemIndex) : kNoSkill;
  // The order counts: kNoSkill is ruled out before the skill indexes the table. Passive skills
  // can't be put on a bar.
  if (skill == kNoSkill || slot < 0 || slot >= kQuickSlots || g_ObjectManager == nullptr ||
      g_SkillData[static_cast<size_t>(skill)].Passive == 1)
    return;
  if (SGridControl* bar = skillBarGrids[slot / kBarCells]) {
    // The old icon leaves first, so the cell is free for the new one. Removal hands over the item,
    // and it is deleted here.
    delete bar->RemoveItemAt(slot % kBarCells, 0);
    // The bar gets its own copy of the item data, because the skill window's icon keeps the
    // original.
    auto* cell = new SGridControlItem(0, 0, new ItemData(*data));
    // A refused icon still belongs to this method and must be deleted; a placed one belongs to the
    // bar.
    if (bar->PlaceItemAsIcon(cell, slot % kBarCells, 0) == 0) delete cell;
    else if (slot == g_ObjectManager->SelectedSkillBarSlot) cell->sprite.textureIndex = kSelectedCell;
  }
  if (g_SCursor != nullptr) delete g_SCursor->TakeCarried();
  // Stored before SendQuickSlots, which isn't told which slot changed.
  g_ObjectManager->SkillBar[slot] = SlotByteOfSkill(skill);
  SendQuickSlots();
  PlaySoundIndex(31);
}

int KNFieldScene::CastSelectedSkill(uint32_t now) {
  KNHuman* p = Player;
  if (p == nullptr || IsDeadHuman(*p) || OwnHp() <= 0 || g_ObjectManager == nullptr) return 0;
  const int s = g_ObjectManager->SelectedSkillBarSlot;
  const int k = s < kQuickSlots ? SkillOfSlotByte(g_ObjectManager->SkillBar[s]) : kNoSkill;
  int32_t radius = 0;
  if (k != kNoSkill && GetSkillAimKind(k, &radius) != 0) {
    // An aimed skill takes two calls: the first starts the aim, and the next one with the same
    // slot casts it. Choosing another aimed skill between them starts a new aim.
    if (skillCastState[10] == s) return CastAimedSkill(now);
    BeginSkillAim(s);
    UpdateSkillAimDecal();
    return 1;
  }
  // A skill without aiming ends both the aim and the walk toward an earlier one; otherwise that
  // one could still go off later.
  CancelSkillAim();
  skillCastState[5] = -1, skillCastState[9] = 0;
  if (IsWalkingHuman(*p)) {
    StopMoving();
    // Request 2 keeps the slot and the time, since the cast isn't made while the player is
    // walking.
    skillCastState[0] = 2, skillCastState[1] = s, skillCastState[2] = static_cast<int32_t>(now);
    return 1;
  }
  const D3DXVECTOR3 ground = PickGround(nullptr);
  const float point[3] = {ground.x, ground.y, ground.z};
  focusObject = nullptr;
  KNHuman* target = FindFieldHuman(selectedTargetId);
  // A target that died or left the field is forgotten together with the attack lock, and the cast
  // goes to the ground point.
  if (selectedTargetId != 0 && (target == nullptr || IsDeadHuman(*target))) {
    selectedTargetId = 0, attackLock = 0;
    target = nullptr;
  }
  if (target == nullptr) return UseSkill(point, now, 1, nullptr);
  focusObject = target;
  // Falls back to row 0 only to keep the index valid; the next test leaves before that row matters
  // for an empty slot.
  const SkillDataEntry& row = g_SkillData[static_cast<size_t>(k >= 0 ? k : 0)];
  if (k == kNoSkill || row.TargetKind == 0 || row.Passive == 1) return UseSkill(point, now, 1, nullptr);
  // A skill that isn't aggressive turns to the player when the target has an id from 1000 up, is
  // outside the party and has no name colour flag.
  if (row.Aggressive != 1 && target->Id >= 1000 && target->PartyMember == 0 && target->NameColorFlag == 0)
    target = p;
  const float at[3] = {target->x, target->height, target->z};
  return UseSkill(at, now, 1, target);
}

// Rotates through the last autoAttackLevel slots of the shown bar. Level 4 uses slots 6 to 9 of
// the first bar or 16 to 19 of the second; after 9 comes 6 again.
int KNFieldScene::AdvanceAutoSkill() {
  if (autoAttackOn != 1 || g_ObjectManager == nullptr) return 0;
  const bool second = SecondSkillBarShown();
  const int end = second ? 2 * kBarCells : kBarCells;
  // The clamp to 1 to 10 keeps the start inside the shown bar.
  const int start = std::max(end - std::clamp(autoAttackLevel, 1, kBarCells), 0);
  const int s0 = g_ObjectManager->SelectedSkillBarSlot;
  const auto filled = [&](int slot) {
    SGridControl* bar = skillBarGrids[second ? 1 : 0];
    return bar != nullptr && bar->GetItemByOrigin(slot % kBarCells, 0) != nullptr;
  };
  // A selection before the window enters at its start: slot 3 goes to 6. One past its end, such as
  // 15 while the first bar is shown, is brought back by the next line.
  int s = s0 < start ? start : s0 + 1;
  if (s >= end) s = start;
  if (!filled(s)) {
    int next = -1;
    for (int t = s + 1 >= end ? start : s + 1; t < end && next < 0; ++t)
      if (filled(t)) next = t;
    if (next < 0) {
      // With no other filled slot found the current one stays. If that is empty too, the answer is
      // 0 and the selection is untouched.
      if (!filled(s0)) return 0;
      s = s0;
    } else {
      s = next;
    }
  }
  g_ObjectManager->SelectedSkillBarSlot = static_cast<uint8_t>(s);
  RestyleSkillBars();
  return 1;
}

int KNFieldScene::OnSpaceAttack(int character) {
  if (character != ' ') return 0;
  // A second press releases the lock and leaves the target selected.
  if (attackLock != 0) {
    attackLock = 0;
    return 1;
  }
  focusObject = nullptr;
  KNHuman* target = FindFieldHuman(selectedTargetId);
  if (target == nullptr || IsDeadHuman(*target)) {
    selectedTargetId = 0, attackLock = 0;
    return 1;
  }
  focusObject = target;
  if (IsAttackableTarget(target)) {
    attackLock = 1, approachTime = 0;
    // Request 1 is dropped when the lock begins; other requests stay.
    if (skillCastState[0] == 1) skillCastState[0] = 0;
    StopMoving();
  }
  return 1;
}

// Does nothing unless the player is walking, so callers may use it freely. It ends the route
// locally and tells the server the cell where the player stopped.
void KNFieldScene::StopMoving() {
  KNHuman* p = Player;
  if (p == nullptr || !IsWalkingHuman(*p) || g_ObjectManager == nullptr) return;
  groundClickFlag = 0, pendingPickUpItem = 0;
  p->QueuedAttackTarget = p->QueuedSkillTarget = nullptr;
  // Every route point becomes the present position, so no remaining point can draw the player
  // onward.
  for (RoutePoint& point : p->RoutePoints) point = {p->x, p->z};
  std::memset(p->RouteDigits, 0, sizeof p->RouteDigits);
  p->RouteCount = p->RouteSegment = 0;
  p->RouteFraction = 0;
  const int cx = static_cast<int>(p->x), cz = static_cast<int>(p->z);
  p->CellX = cx, p->CellZ = cz;
  moveTargetX = cx, moveTargetY = cz;
  moveTargetFx = p->x, moveTargetFy = p->z;
  // The packet starts from the last destination sent, or from the present cell on an axis where
  // that is 0.
  const int startX = lastSentMoveEnd[0] != 0 ? lastSentMoveEnd[0] : cx;
  const int startZ = lastSentMoveEnd[1] != 0 ? lastSentMoveEnd[1] : cz;
  const int8_t ox = SubCellOffset(p->x), oz = SubCellOffset(p->z);
  // A stop is sent only if the last move sent wasn't already of this type. The local state below
  // is updated either way.
  if (g_LastMoveType != PacketType::MoveTo) {
    PacketMove move;
    move.Type = PacketType::MoveTo;
    move.ID = static_cast<uint16_t>(p->Id);
    move.StartX = static_cast<int16_t>(startX), move.StartZ = static_cast<int16_t>(startZ);
    move.Speed = g_LocalMoveSpeed;
    move.DestX = static_cast<uint16_t>(cx), move.DestZ = static_cast<uint16_t>(cz);
    // These are the offsets of the previous destination, so they must be read before they are
    // replaced further down.
    move.StartOffsetX = moveSubTileX, move.StartOffsetZ = moveSubTileY;
    move.DestOffsetX = ox, move.DestOffsetZ = oz;
    uint8_t bytes[kPacketMoveSize];
    move.Write(bytes);
    SendPacketThrottled(bytes, kPacketMoveSize);
  }
  lastSentMoveStart[0] = startX, lastSentMoveStart[1] = startZ;
  lastSentMoveEnd[0] = cx, lastSentMoveEnd[1] = cz;
  moveSubTileX = ox, moveSubTileY = oz;
  p->DestCellX = moveTargetX, p->DestCellZ = moveTargetY;
  g_LastMoveType = PacketType::MoveTo;
  p->LastMoveTime = Now();
}
