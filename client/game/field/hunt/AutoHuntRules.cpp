#include "game/field/hunt/AutoHuntRules.h"

#include <algorithm>
#include <initializer_list>

#include "game/characters/look/EquipmentRules.h"
#include "game/core/data/ItemRules.h"
#include "game/field/KNFieldScene.h"

namespace {

bool Among(std::initializer_list<int> values, int value) {
  return std::find(values.begin(), values.end(), value) != values.end();
}

constexpr int kNeverFedRows = 27;  // rows 27..29: the mounts the hunt never feeds

// The row of the mount capacity table the hunt reads for an item, -1 for none.
int HuntMountRow(int item) {
  switch (item) {
    case 2378: return 18;
    case 2379: return 19;
    case 2380: case 2388: return 21;
    case 2381: case 2387: return 20;
    case 2389: return 22;
    default: break;
  }
  if (item >= 3980 && item <= 3988) return 27 + (item - 3980) / 3;
  if (item >= 1 && item <= 2386) return std::max(item - 2360, 0);
  return -1;
}

constexpr int kMountSlot = 14;
constexpr int kFoodAbility = 80, kMountStateAbility = 82;

// A percentage of a maximum, in 64 bits: max HP x 90 does not fit 32.
int64_t PercentOf(int64_t value, int percent) { return value * percent / 100; }

}  // namespace

int HuntMountCapacity(int item) {
  const int row = HuntMountRow(item);
  if (row < 0) return -1;
  return row >= kNeverFedRows ? 0 : MountCapacity(row);
}

std::vector<HuntSupply> DueHuntSupplies(const CharacterRecord& record, int foodPercent, int potionPercent,
                                        bool noMpPotions) {
  const CharacterStatus& s = record.Status;
  const ItemData& mount = record.Equipment[kMountSlot];
  const int capacity = HuntMountCapacity(mount.ItemIndex);
  const int32_t food = GetItemAbility(&mount, kFoodAbility), state = GetItemAbility(&mount, kMountStateAbility);
  std::vector<HuntSupply> due;
  if (capacity > 0 && food > 0 && food < PercentOf(capacity, foodPercent)) due.push_back(HuntSupply::MountFood);
  if (s.Hp < PercentOf(s.MaxHp, potionPercent)) due.push_back(HuntSupply::HpPotion);
  if (!noMpPotions && s.Mp < PercentOf(s.MaxMp, potionPercent)) due.push_back(HuntSupply::MpPotion);
  if (capacity > 0 && state >= 1 && state <= 5) due.push_back(HuntSupply::MountFood);
  return due;
}

bool IsHuntBuffSkill(int skill) {
  return Among({3, 5, 9, 11, 41, 43, 44, 45, 46, 53, 54, 64, 66, 68, 70, 71, 75, 76, 77, 81, 85, 87, 89, 92}, skill);
}

bool IsHuntPeriodicSkill(int skill) { return skill >= 56 && skill <= 63; }

int64_t BuffRenewalMs(int skill, const CharacterStatus& status, const SkillDataEntry& row) {
  int tree = 0;
  if (Among({3, 5, 53, 54, 74, 76, 77}, skill)) tree = 1;
  else if (Among({9, 11, 13, 15, 86, 87}, skill)) tree = 2;
  else if (Among({41, 43, 44, 45, 46, 64, 66, 68, 70, 71, 89, 90}, skill)) tree = 3;
  if (tree == 0) return 0;
  return int64_t{status.Attributes[tree]} * row.Word44 * 100;
}

// An affect shows the icon of the skill that keeps it up (the affects of the toggle skills
// 103 and 104 show icons 103 and 104), so the buff-icon table read backwards is the table
// of the skills the affects belong to.
int AffectSkill(int affectType) {
  const int32_t icon = BuffIconCell(affectType);
  return icon > 0 ? icon : -1;
}
