/*
 * Reduces the two hand weapons to one number: the larger ability 2 counts whole, the smaller by a
 * third, and a refined weapon may add a flat bonus. The overload without arguments runs the same
 * sum on the own record.
 */
#include "game/field/combat/WeaponDamage.h"

#include <algorithm>

#include "game/core/data/GameTables.h"
#include "game/core/data/ItemRules.h"

namespace {

constexpr int kRefinedBonus = 40;

int KindOf(const ItemData& item) { return GetItemAbility(&item, 21); }

// A weapon that takes the refine bonus: a listed hand weapon refined to 9 or more.
bool RefinedHandWeapon(const ItemData& item) {
  const ItemListEntry* row = FindItemRow(item.ItemIndex);
  return row != nullptr && (row->PositionMask == 64 || row->PositionMask == 192) && GetItemRefineLevel(&item) >= 9;
}

}  // namespace

int GetCombinedWeaponDamage(const CharacterRecord& record) {
  const ItemData& left = record.Equipment[6];
  const ItemData& right = record.Equipment[7];
  const int leftKind = KindOf(left), rightKind = KindOf(right);
  const int l = GetItemAbility(&left, 2);
  const int r = leftKind == 47 && rightKind == 45 ? 0 : GetItemAbility(&right, 2);
  // Integer division drops the remainder: hands of 90 and 50 give 90 + 16 = 106.
  int damage = std::max(l, r) + std::min(l, r) / 3;
  // A left kind of 44 or a right kind of 47 withholds both bonuses; left 47 or right 44 withholds
  // just that hand's.
  if (RefinedHandWeapon(left) && leftKind != 44 && leftKind != 47 && rightKind != 47) damage += kRefinedBonus;
  if (RefinedHandWeapon(right) && leftKind != 44 && rightKind != 47 && rightKind != 44) damage += kRefinedBonus;
  return damage;
}

int GetCombinedWeaponDamage() {
  const CharacterRecord* own = OwnCharacterRecord();
  return own != nullptr ? GetCombinedWeaponDamage(*own) : 0;
}
