// The status display's later steps: class badges and texts, combat values, the sixteen
// percentages, the mount panel and the switch of the second status display.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "game/characters/KNHuman.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/ItemRules.h"
#include "game/field/KNFieldScene.h"
#include "game/field/hud/StatusDisplayText.h"
#include "game/ui/controls/SButton.h"
#include "game/ui/controls/SPanel.h"
#include "game/ui/controls/SText.h"

using namespace statusdisplay;

namespace {

constexpr int kClasses = 4;
constexpr uint32_t kBadges[4] = {1923, 1924, 1925, 1157};
constexpr int kFaceRangeAbility = 27;
constexpr uint32_t kMountPanel = 65768, kMountName = 65772, kMountValues[2] = {65773, 65774};
constexpr int kMountSlot = 15, kPlainMount = 19;
constexpr uint32_t kAltDisplaySwitch = 298;

std::string Number(int64_t value) { return std::to_string(value); }

std::string Tenths(int64_t value) { return Number(value / 10) + "." + Number(value % 10) + "%"; }

std::string Percent(int64_t value) { return Number(value) + "%"; }

// The sum of an ability over the equipment, slot 7 skipped when empty, never below 0.
int32_t EquipmentSum(const CharacterRecord& record, int ability) {
  int64_t sum = 0;
  for (int slot = 0; slot < kEquipmentSlots; ++slot) {
    if (slot == 7 && record.Equipment[slot].ItemIndex == 0) continue;
    sum += GetItemAbility(&record.Equipment[slot], ability);
  }
  return static_cast<int32_t>(std::clamp<int64_t>(sum, 0, INT32_MAX));
}

// The attack range the equipment gives: the face's own for faces 22..25, else the largest
// of the equipped items, at least 2 for class 3 with skill bit 19.
int32_t AttackRange(const CharacterRecord& record) {
  const ItemData& face = record.Equipment[0];
  if (face.ItemIndex >= 22 && face.ItemIndex <= 25) return GetItemAbility(&face, kFaceRangeAbility);
  int32_t range = 0;
  for (const ItemData& item : record.Equipment)
    if (item.ItemIndex != 0) range = std::max(range, GetItemAbility(&item, kFaceRangeAbility));
  if (record.Class == 3 && (record.LearnedSkills & (1u << 19)) != 0 && range < 2) range = 2;
  return range;
}

// Mount kinds of the tens 40..190 show these icon entries; other kinds show their own.
int32_t MountIconEntry(int32_t kind) {
  constexpr int32_t kByTens[16] = {19, 3, 2, 6, 1, 0, 7, 25, 24, 26, 28, 27, 29, 32, 31, 33};
  return kind >= 40 && kind < 200 ? kByTens[kind / 10 - 4] : kind;
}

}  // namespace

// The class badges and the class texts.
void KNFieldScene::ShowClassTexts(const CharacterRecord& record) {
  const int c = record.Class;
  for (uint32_t id : kBadges) {
    auto* badge = As<SPanel>(id);
    if (badge == nullptr) continue;
    badge->SetVisible(c >= 1 && c <= 3 ? 1 : 0);
    if (c >= 1 && c <= 3) badge->sprite.setEntry = c - 1;
  }
  if (c >= kClasses) return;
  const uint32_t attributeTexts[4] = {65755, 65758, 65761, 65764};
  for (int i = 0; i < 4; ++i) ShowText(*this, attributeTexts[i], StrDef(242 + 4 * c + i));
  const uint32_t treeTexts[3] = {65570, 65571, 65572};
  for (int i = 0; i < 3; ++i) ShowText(*this, treeTexts[i], StrDef(107 + 3 * c + i));
}

// Attack, skill value, move speed, defence, attack speed and resistances.
void KNFieldScene::ShowCombatValues(const CharacterRecord& record) {
  ShowText(*this, 65733, Number(record.Status.Value8));
  ShowSelectedSkillValue();
  Player->UpdateMoveSpeed();
  ShowText(*this, 65737, Number(static_cast<int64_t>(Player->MoveSpeed)));
  ShowText(*this, 65739, Number(record.Status.Value4));
  const int32_t interval =
      AttackIntervalOverride != 0 ? static_cast<int32_t>(AttackIntervalOverride) : 100000 / std::max(GetAttackSpeed(), 1);
  ShowText(*this, 65741, Percent(100000 / std::max(interval, 1)));
  ShowText(*this, 65743, Tenths(4 * record.Byte810));
  const uint32_t ids[4] = {65745, 65747, 65749, 65751};
  const int8_t values[4] = {static_cast<int8_t>(record.Values820[2]), static_cast<int8_t>(record.Values820[3]),
                            static_cast<int8_t>(record.Values820[0]), static_cast<int8_t>(record.Values820[1])};
  for (int i = 0; i < 4; ++i) ShowText(*this, ids[i], Number(values[i]));
}

// The sixteen percentage texts and the platinum amount.
void KNFieldScene::ShowPercentTexts(const CharacterRecord& record) {
  const std::string texts[16] = {
      Tenths(EquipmentSum(record, 56)),
      Tenths(EquipmentSum(record, 57)),
      Percent(g_ServerValues[3]),
      Percent(g_ServerValues[2]),
      Tenths(EquipmentSum(record, 103)),
      Tenths(EquipmentSum(record, 40)),
      Number(record.Byte811),
      Number(static_cast<int8_t>(record.Byte818)),
      Number(static_cast<int8_t>(record.Byte819)),
      Tenths(4 * record.Byte810),
      Number(AttackRange(record)),
      Number(EquipmentSum(record, 98)),
      Tenths(4 * record.Byte810),
      Percent(4 * static_cast<int8_t>(record.Byte817)),
      Percent(g_ServerValues[0]),
      Percent(g_ServerValues[1]),
  };
  for (uint32_t i = 0; i < 16; ++i) ShowText(*this, 67768 + i, texts[i]);
  ShowText(*this, 3000069, Number(g_ServerValues[4]));
}

// The mount panel, shown while the character rides.
void KNFieldScene::ShowMountPanel(const CharacterRecord& record) {
  auto* panel = As<SPanel>(kMountPanel);
  if (panel == nullptr) return;
  const bool riding = Player->Mounted != 0 && Player->MountType != kPlainMount;
  panel->SetVisible(riding ? 1 : 0);
  if (!riding) return;
  const ItemData& mount = record.Equipment[kMountSlot];
  int32_t kind = Player->MountType;
  if (mount.ItemIndex >= 3503 && mount.ItemIndex <= 3506 && kind == 2) kind = 33;
  panel->sprite.setEntry = MountIconEntry(kind);
  const ItemListEntry* row = FindItemRow(mount.ItemIndex);
  ShowText(*this, kMountName, row != nullptr ? std::string(row->Name, strnlen(row->Name, sizeof row->Name)) : "");
  for (int i = 0; i < 2; ++i)
    ShowText(*this, kMountValues[i], std::string(StrDef(80 + i)) + " " + Number(GetItemAbility(&mount, 3 + i)));
}

// The switch of the second status display (the R key) works on some mounts only.
void KNFieldScene::ShowAltDisplaySwitch() {
  auto* button = As<SButton>(kAltDisplaySwitch);
  if (button == nullptr) return;
  const bool usable = HasAltDisplayMount();
  button->SetEnabled(usable ? 1 : 0);
  if (usable) button->SetSelected(g_AltDisplayFlag);
  button->Update();  // its picture follows at once, not at the pointer's next move
}

bool KNFieldScene::HasAltDisplayMount() const {
  const KNHuman* p = Player;
  if (p == nullptr || p->Mounted == 0) return false;
  const int kind = p->MountType;
  return kind == 31 || kind == 39 || kind == 40 || (kind == 20 && p->MountLook.Parts[0].Mesh != 7);
}
