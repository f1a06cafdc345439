/*
 * Decides who may wear an item and where, rates ability values by colour, and maps items to weapon
 * types and model numbers. Most answers rest on two masks read with GetItemAbility: ability 17 has
 * one bit for each equipment slot, ability 18 one bit for each class group. The wear checks split
 * a class value into group and rank, then compare masks, rank and level. CanEquipItem answers for
 * one slot, while CheckItemRequirements fills separate flags from similar but not identical rules.
 */
#include "game/core/data/ItemEquip.h"

#include <algorithm>
#include <initializer_list>

#include "game/core/Log.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/ItemRules.h"

namespace {

bool In(int v, int lo, int hi) { return v >= lo && v <= hi; }
bool OneOf(int v, std::initializer_list<int> values) {
  return std::find(values.begin(), values.end(), v) != values.end();
}
bool IsMountEquipment(int index) { return In(index, 4190, 4232) || In(index, 4235, 4241); }
bool IsHandMask(int32_t mask) { return mask == 64 || mask == 128 || mask == 192; }
// Indexes the table unchecked, so callers must have tested the item index first.
int ItemClass(const ItemData& item) { return g_ItemList[static_cast<size_t>(item.ItemIndex)].Class; }

struct ClassValue {
  int group, rank;
  bool High() const { return rank >= 6; }
};

// The values 22..25 and 32 are replaced by the alternative before the split. For example 17 gives
// group 1, rank 7, which counts as high.
ClassValue SplitClassValue(int v, int alternative) {
  if (In(v, 22, 25) || v == 32) v = alternative;
  return {v / 10, v % 10};
}

bool MountEquipmentFits(const ItemData& item, const ItemData* equipment) {
  return IsMountEquipment(item.ItemIndex) && In(equipment[14].ItemIndex, 2360, 2389);
}

// Two hands: a first-hand piece (mask 64) pairs only with a class-46 piece.
bool HandsFit(const ItemData& item, const ItemData& other) {
  // An empty other hand accepts anything; the test also keeps a bad index away from ItemClass.
  if (!In(other.ItemIndex, 1, kItemCount - 1)) return true;
  const int32_t mine = GetItemAbility(&item, 17), theirs = GetItemAbility(&other, 17);
  if (mine != 64 && theirs != 64) return true;
  const bool mine46 = ItemClass(item) == 46, theirs46 = ItemClass(other) == 46;
  // With mask 64 on either side, one piece must be of class 46 and the other must have mask 128.
  // Two pieces of mask 64 therefore never fit together.
  return (mine46 && theirs == 128) || (!mine46 && theirs46 && mine == 128);
}

bool ClassMaskAllows(const ItemData& item, ClassValue cv) {
  // The group range keeps the shift within an int. High ranks that miss their group bit may still
  // use items whose slot mask is purely for the hands.
  if (cv.group >= 0 && cv.group < 31 && (GetItemAbility(&item, 18) & (1 << cv.group))) return true;
  return cv.High() && IsHandMask(GetItemAbility(&item, 17));
}

// Refuses classes 9, 19, 29 and 39 to ranks up to 5; class 49 is not affected.
bool LowRankCannotWear(const ItemData& item, ClassValue cv) {
  const int c = ItemClass(item);
  return c % 10 == 9 && c < 40 && cv.rank <= 5;
}

// The order matters: GetItemNameColor keeps the largest value as the item's colour.
enum Colour { kNeutral = 1, kGreen, kYellow, kOrange };

// Band(x, 45, 54) gives green up to 44, yellow for 45..54 and orange from 55. Equal limits leave a
// single yellow value.
Colour Band(int32_t x, int32_t greenBelow, int32_t yellowUpTo) {
  if (x < greenBelow) return kGreen;
  return x <= yellowUpTo ? kYellow : kOrange;
}

// The limits depend on the slot mask as well as the ability code, since the same value can be
// ordinary in one slot and high in another. Codes without limits are green, and kNeutral is never
// returned.
Colour AbilityColour(uint32_t p, int c, int32_t x) {
  if (p >= 64) {
    if (!IsHandMask(static_cast<int32_t>(p))) return kGreen;
    if (OneOf(c, {2, 67, 73})) return Band(x, 45, 54);
    if (OneOf(c, {60, 68})) return Band(x, 20, 24);
    if (OneOf(c, {26, 74})) return Band(x, 21, 24);
    return kGreen;
  }
  if (OneOf(c, {60, 68})) return p == 2 ? Band(x, 12, 14) : Band(x, 6, 6);
  if (OneOf(c, {42, 71})) return Band(x, 50, 59);
  if (OneOf(c, {26, 74})) return Band(x, 12, 12);
  if (OneOf(c, {3, 53, 72})) return p == 16 ? Band(x, 30, 30) : Band(x, 15, 15);
  if (OneOf(c, {2, 67, 73})) return p == 32 ? Band(x, 24, 30) : Band(x, 18, 18);
  if (OneOf(c, {4, 45, 69})) return Band(x, 40, 40);
  return kGreen;
}

uint32_t ColourValue(Colour c) {
  switch (c) {
    case kGreen: return kColorGreen;
    case kYellow: return kColorYellow;
    case kOrange: return kColorOrange;
    default: return kColorNeutral;
  }
}

}  // namespace

bool CanEquipItem(const ItemData* item, const int16_t* level, int slot, int classValue,
                  const ItemData* equipment, int alternativeClassValue, uint8_t flag) {
  const int index = item->ItemIndex;
  if (!In(index, 1, kItemCount - 1) || slot == 15) return false;
  // Slot 16 takes mount equipment only, and only while slot 14 holds a mount from 2360..2389.
  // Class, rank and level are not asked.
  if (slot == 16) return MountEquipmentFits(*item, equipment);
  if (IsMountEquipment(index)) return slot == -1 && MountEquipmentFits(*item, equipment);
  const ClassValue cv = SplitClassValue(classValue, alternativeClassValue);
  // Slot -1 asks whether the item can be worn at all, so the slot mask and the other hand are
  // skipped.
  if (slot != -1) {
    if (slot < 0 || slot > 17 || !(GetItemAbility(item, 17) & (1 << slot))) return false;
    // 13 - slot names the opposite hand: 7 for slot 6, and 6 for slot 7.
    if ((slot == 6 || slot == 7) && !HandsFit(*item, equipment[13 - slot])) return false;
  }
  if (slot == 1 && cv.High() && !OneOf(index, {747, 3303, 3500, 3501, 3502, 3507})) return false;
  // Kind 1 needs rank 6 or more, kind 2 rank 5 or less, and kind 3 a high rank together with a
  // nonzero flag.
  const int32_t rankKind = GetItemAbility(item, 112);
  if ((rankKind == 1 && !cv.High()) || (rankKind == 2 && cv.rank > 5) ||
      (rankKind == 3 && (!cv.High() || !flag)))
    return false;
  if (!ClassMaskAllows(*item, cv) || LowRankCannotWear(*item, cv)) return false;
  int32_t required = GetItemAbility(item, 1);
  // In slot 7 such an item needs 130 percent of its level, rounded down: 50 becomes 65, 33 becomes
  // 42.
  if (slot == 7 && GetItemAbility(item, 21) % 10 > 1) required = required * 130 / 100;
  // Rank 5 already skips the level test, although it does not count as high.
  return cv.rank >= 5 || *level >= required;
}

int CheckItemRequirements(uint8_t* result, const ItemData* item, const int16_t* level,
                          int classValue, int alternativeClassValue) {
  if (!result) return 0;
  // The caller provides six bytes. They stay zero on the early returns below, so a refused item
  // shows every requirement as unmet.
  std::fill(result, result + 6, 0);
  const int index = item->ItemIndex;
  const ClassValue cv = SplitClassValue(classValue, alternativeClassValue);
  if (!In(index, 1, kItemCount - 1)) return 0;
  // Within each run of 30 these are offsets 19 and 20, such as 2319 and 2320.
  if (In(index, 2300, 2389) && OneOf((index - 2300) % 30, {19, 20}) && cv.rank <= 5) return 0;
  const int32_t rankKind = GetItemAbility(item, 112);
  const int32_t mask = GetItemAbility(item, 17);
  const bool hasGroup = cv.group >= 0 && cv.group < 31 && (GetItemAbility(item, 18) & (1 << cv.group));
  const int effectiveClass = cv.group * 10 + cv.rank;
  bool allowed = true;
  if ((rankKind == 1 && cv.rank < 6) || (rankKind == 2 && cv.rank >= 6)) allowed = false;
  if (!hasGroup && (!cv.High() || !IsHandMask(mask))) allowed = false;
  // For mask 2, class value 30 is refused while 31 and 36 pass.
  if (effectiveClass <= 31 && cv.rank != 1 && mask == 2) allowed = false;
  if (LowRankCannotWear(*item, cv)) allowed = false;
  result[0] = allowed;
  result[1] = *level >= GetItemAbility(item, 1);
  std::fill(result + 2, result + 6, 1);
  return 1;
}

uint32_t GetAbilityTextColor(uint32_t positionMask, int code, int32_t value) {
  return ColourValue(AbilityColour(positionMask, code, value));
}

uint32_t GetItemNameColor(const ItemData* item) {
  if (!item) return kColorGreen;
  // Stays neutral when no ability has a nonzero value; otherwise the highest band found wins, so
  // one orange value outweighs several green ones.
  Colour held = kNeutral;
  const uint32_t p = static_cast<uint32_t>(GetItemAbility(item, 17));
  for (int code : kAbilityRowCodes) {
    if (code == 47 || code == 48) continue;
    // The changed code is used for both the lookup and the limits; 70 has no limits and so rates
    // green.
    if (code == 45) code = 69;
    else if (code == 46) code = 70;
    const bool base = code == 42 || code == 53 || (p == 32 && code == 2);
    const int32_t x = base ? GetItemBaseAbility(item, code) : SumItemEffect(item, code);
    if (x == 0) continue;
    held = std::max(held, AbilityColour(p, code, x));
  }
  return ColourValue(held);
}

int ItemClassToWeaponType(int itemClass) {
  struct Motion { int type; std::initializer_list<int> classes; };
  static const Motion kMotions[] = {
      {0, {1, 4, 34, 36, 39, 40, 60, 63}}, {1, {2, 8, 37, 38, 61}}, {2, {21, 25}}, {3, {26}},
      {4, {30}}, {5, {62}}, {6, {29}}, {7, {32}}, {8, {33}}, {9, {54}}, {10, {55}}, {11, {46}},
      {12, {57}}, {20, {16}}, {21, {17}}, {22, {18}}, {23, {19, 45}}, {24, {20}}, {25, {22}},
      {26, {23}}, {27, {24}}, {28, {27}}, {29, {28, 35}}, {30, {42}}, {31, {43}}, {32, {31}},
      {33, {44}}, {34, {48}}, {35, {47}}, {36, {49}}, {37, {50}}, {38, {51}}, {39, {52}},
      {40, {53}}, {41, {56}}, {42, {58}}, {43, {59}}, {44, {64}}, {45, {66}}, {46, {67}},
      {47, {68}}, {48, {69}}, {53, {70}}, {54, {71}}, {55, {72}}, {56, {73}}, {57, {74}},
      {69, {41}}};
  for (const Motion& m : kMotions)
    if (OneOf(itemClass, m.classes)) return m.type;
  // An unknown class is logged and gets type 0, which is also a valid type, so callers cannot tell
  // the two apart.
  LogPrintf("Invalide Item Class %d\n", itemClass);
  return 0;
}

int GetItemModelIndex(int itemIndex) {
  if (!In(itemIndex, 0, kItemCount - 1)) return 0;
  // An item without effects, so that only the index decides the masks.
  ItemData plain;
  plain.ItemIndex = static_cast<int16_t>(itemIndex);
  const int32_t p = GetItemAbility(&plain, 17), k = GetItemAbility(&plain, 18);
  const int m = g_ItemList[static_cast<size_t>(itemIndex)].MeshIndex;
  if (In(m, 40, 49) && (p & (4 | 8 | 16 | 32))) {
    if (m == 40) return 0;
    const int c = k == 2 ? 2 : k == 4 ? 1 : k == 8 ? 3 : 0;
    const int s = (p & 4) ? 0 : (p & 8) ? 1 : (p & 16) ? 2 : 3;
    // Each step of c + m spans four models, one for each slot. Mesh 41 with k = 4 and p = 8 gives
    // 1237 + 4 * 42 + 1 = 1406.
    return 1237 + 4 * (c + m) + s;
  }
  if (k > 8) return m;
  const int offset = k == 2 ? 200 : k == 4 ? 20 : k == 8 ? 220 : 0;
  static constexpr int kBits[] = {2, 4, 8, 16, 32};
  static constexpr int kBases[] = {1001, 1041, 1081, 1121, 1161};
  // The lowest matching slot bit chooses the base: mesh 5 with k = 2 and p = 4 gives 5 + 200 +
  // 1041 = 1246. Items without these bits keep their mesh index.
  for (int i = 0; i < 5; ++i)
    if (p & kBits[i]) return m + offset + kBases[i];
  return m;
}
