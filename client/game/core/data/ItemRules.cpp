/*
 * Works out an item's numbers from the kind's entry in g_ItemList, the code and value pairs the
 * item itself carries, and a refine level packed into one of those pairs. The ability functions
 * first add up the table part, then let mounts and fixed-stat items return early, and then add own
 * pairs, scale by refine, or both. They differ in which parts count and in their index ranges, so
 * one cannot stand in for another. The amount functions use the same pairs as storage and can
 * overwrite them.
 */
#include "game/core/data/ItemRules.h"

#include <algorithm>
#include <initializer_list>

#include "game/core/data/GameTables.h"

namespace {

bool In(int v, int lo, int hi) { return v >= lo && v <= hi; }
bool OneOf(int v, std::initializer_list<int> values) {
  return std::find(values.begin(), values.end(), v) != values.end();
}

bool IsMount(int index) { return In(index, 2330, 2389); }
// Items whose bytes after the index are not effect pairs, or that carry no refine.
bool HasNoOwnEffects(int index) { return IsMount(index) || In(index, 3200, 3299) || In(index, 3980, 3999); }
bool IsMountEquipment(int index) { return In(index, 4190, 4232) || In(index, 4235, 4241); }

// Value 1 of code 26 stands for 10 here, and SumTableEffects applies the same rule to the table's
// effects.
int32_t PairValue(int code, uint8_t value) { return code == 26 && value == 1 ? 10 : value; }

int32_t SumOwnPairs(const ItemData& item, int code) {
  int32_t sum = 0;
  for (const ItemEffect& e : item.Effects)
    if (e.Code == code) sum += PairValue(code, e.Value);
  return sum;
}

// Two passes are needed because code 43 wins wherever it stands, even behind a pair with a code of
// 115..126.
const ItemEffect* RefinePair(const ItemData& item) {
  for (const ItemEffect& e : item.Effects)
    if (e.Code == 43) return &e;
  for (const ItemEffect& e : item.Effects)
    if (In(e.Code, 115, 126)) return &e;
  return nullptr;
}

// The refine level used for scaling: one more from level 9 on for kinds worn in the
// positions of bits 8..11.
int RefineScale(const ItemData& item) {
  // The item index must already be checked by the caller, since it goes straight into the table.
  const int level = GetItemRefineLevel(&item);
  const bool boosted = level >= 9 && (g_ItemList[static_cast<size_t>(item.ItemIndex)].PositionMask & 0xF00);
  return level + (boosted ? 1 : 0);
}

// Up to 10 each level adds a tenth, and the division drops the fraction: 15 at h = 3 gives 195 /
// 10 = 19. From 11 on the percentages take over, so 15 at h = 11 gives 33.
int32_t ScaleByRefine(int32_t value, int h) {
  static constexpr int kHighPercent[] = {220, 250, 280, 320, 370, 400};  // h = 11..16
  if (h <= 10) return value * (h + 10) / 10;
  if (h <= 16) return value * kHighPercent[h - 11] / 100;
  return value * (h - 10) / 100;
}

bool NeverScaled(int code) {
  return OneOf(code, {1, 17, 18, 21, 22, 23, 24, 25, 27, 33, 38, 78, 84, 86});
}

// The kind's own field for the codes that have one.
int32_t TableField(const ItemListEntry& e, int code) {
  switch (code) {
    case 1: return e.RequiredLevel;
    case 22: return e.Requirement22;
    case 23: return e.Requirement23;
    case 24: return e.Requirement24;
    case 25: return e.Requirement25;
    case 17: return static_cast<int32_t>(e.PositionMask);
    default: return 0;
  }
}

// Code 78 counts only from the item's own pairs. The two flags settle how codes 45 and 69 mix: the
// first adds 45 effects to a query for 69, the second leaves both codes out.
int32_t SumTableEffects(const ItemListEntry& e, int code, bool count45For69, bool skip45And69) {
  if (code == 78) return 0;
  int32_t sum = 0;
  for (const ItemTableEffect& t : e.Effects) {
    if (skip45And69 && (t.Code == 45 || t.Code == 69)) continue;
    if (t.Code == code || (count45For69 && code == 69 && t.Code == 45))
      sum += code == 26 && t.Value == 1 ? 10 : t.Value;
  }
  return sum;
}

// Abilities 42, 45, 46, 53 (and 2 for position mask 32) read as their second codes when
// the item's second or third pair carries that code.
int ChangedCode(const ItemData& item, const ItemListEntry& e, int code) {
  // The first pair is not looked at. When 45 turns into 69, GetItemAbility still counts the
  // table's 45 effects, while GetItemBaseAbility drops them.
  auto laterPairHas = [&item](int c) { return item.Effects[1].Code == c || item.Effects[2].Code == c; };
  struct Change { int from, to; };
  for (Change c : {Change{42, 71}, Change{45, 69}, Change{46, 70}, Change{53, 72}})
    if (code == c.from && laterPairHas(c.to)) return c.to;
  if (code == 2 && e.PositionMask == 32 && laterPairHas(73)) return 73;
  return code;
}

// The mount rules; false when the item is no mount and the general rules go on.
bool MountAbility(const ItemData& item, int code, int32_t s, int32_t& result) {
  const int index = item.ItemIndex;
  if (!IsMount(index)) return false;
  // Offsets count from the start of the item, whose index takes bytes 0 and 1. Offset 5 gives pair
  // (5 - 2) / 2 = 1 and, being odd, its Value.
  const auto bytes = [&item](int offset) {  // the state bytes after the index
    const ItemEffect& pair = item.Effects[(offset - 2) / 2];
    return offset % 2 == 0 ? pair.Code : pair.Value;
  };
  // The low byte comes first and the result is signed: bytes 44 and 1 give 300, and a high byte of
  // 128 or more gives a negative state.
  const int16_t state = static_cast<int16_t>(bytes(2) | (bytes(3) << 8));
  switch (code) {
    case 80: result = state; return true;
    case 81: result = bytes(4); return true;
    case 79: result = bytes(5); return true;
    case 82: result = bytes(6); return true;
    case 83: result = bytes(7); return true;
    default: break;
  }
  result = s;
  // Mounts below 2362, and those whose state is zero or negative, keep the plain table value.
  if (!In(index, 2362, 2389) || state <= 0) return true;
  const int32_t* stats = g_MountStats[index - 2340];
  const int level = bytes(4);
  // At level 50 a stat of 200 gives 70 * 200 / 100 = 140.
  if (code == 2) result = (level + 20) * stats[0] / 100;
  else if (code == 60) result = (level + 15) * stats[1] / 100;
  else if (code == 40) result = stats[2];
  else if (code == 54) result = stats[3];
  return true;
}

// The second set of items with fixed stats; false when the item is not one of them.
bool FixedStatAbility(int index, int lastIndex, int code, int32_t s, int32_t& result) {
  // The callers pass different ends: items 3995..3999 get fixed stats from GetItemAbility but
  // follow the general rules in GetItemListAbility and GetItemBaseAbility.
  if (!In(index, 3980, lastIndex)) return false;
  const int32_t* stats = g_MountStats[index - 3980];
  switch (code) {
    case 2: result = stats[0]; break;
    case 60: result = stats[1]; break;
    case 40: result = stats[2]; break;
    case 54: result = stats[3]; break;
    default: result = s; break;
  }
  return true;
}

// Runs after scaling. A value of 5 is cut to 2 and becomes 3 from h = 9 on, while 0 stays 0, so
// refining alone never grants this ability.
int32_t LimitCode29(int32_t value, int h) {
  if (value >= 3) value = 2;
  if (value > 0 && h >= 9) value += 1;
  return value;
}

}  // namespace

int32_t GetItemRefineCode(const ItemData* item) {
  const ItemEffect* pair = RefinePair(*item);
  return pair ? pair->Code : 0;
}

int32_t GetItemRefineLevel(const ItemData* item) {
  if (HasNoOwnEffects(item->ItemIndex)) return 0;
  const ItemEffect* pair = RefinePair(*item);
  const int v = pair ? pair->Value : 0;
  if (OneOf(item->ItemIndex, {786, 1936, 1937})) return v;
  // Below 230 the last digit is the level, so 47 gives 7. From 230 on four values share a level:
  // 238..241 give 12, and 255 gives 16.
  return v < 230 ? v % 10 : 10 + (v - 230) / 4;
}

// Takes the first matching pair in order, without the preference for code 43 that RefinePair has.
int32_t GetItemRefineValue(const ItemData* item) {
  for (const ItemEffect& e : item->Effects)
    if (e.Code == 43 || In(e.Code, 115, 125)) return e.Value;
  return 0;
}

int32_t GetItemRefineTier(const ItemData* item) {
  if (HasNoOwnEffects(item->ItemIndex)) return 0;
  const int32_t v = GetItemRefineValue(item);
  // The tens hold the tier: 47 gives 4, and a value above 210 gives 0.
  return v > 210 ? 0 : v / 10;
}

int32_t GetItemRefineVariant(const ItemData* item) {
  if (GetItemRefineLevel(item) <= 9) return 0;
  // The remainder within a group of four picks the variant 5..8: 235 is level 11 and gives 5 + 5 %
  // 4 = 6.
  for (const ItemEffect& e : item->Effects)
    if (e.Code == 43 || In(e.Code, 115, 126)) return 5 + (e.Value - 230) % 4;
  return 5;
}

bool ItemHasRefineEffect(const ItemData* item) {
  // An empty pair, code 0, also makes the answer true.
  for (const ItemEffect& e : item->Effects)
    if (e.Code == 0 || e.Code == 43 || In(e.Code, 116, 125)) return true;
  return false;
}

int32_t GetItemAbility(const ItemData* item, int code) {
  const int index = item->ItemIndex;
  if (!In(index, 1, kItemCount - 1)) return 0;
  const ItemListEntry& e = g_ItemList[static_cast<size_t>(index)];
  if ((code == 67 || code == 68) && !In(e.Class, 41, 50)) return 0;
  // This is bit 16, the place of mount equipment, and it replaces whatever mask the table holds.
  if (code == 17 && IsMountEquipment(index)) return 0x10000;
  // Must come before the table is read, so that field, effects and own pairs all use the same
  // code.
  code = ChangedCode(*item, e, code);
  int32_t s = TableField(e, code) + SumTableEffects(e, code, true, false);
  int32_t result = 0;
  if (MountAbility(*item, code, s, result) || FixedStatAbility(index, 3999, code, s, result)) return result;

  s += SumOwnPairs(*item, code);
  // Items up to index 40 are never scaled.
  const int h = index > 40 ? RefineScale(*item) : 0;
  // These two codes are multiplied by the level itself, so an unrefined item gives 0 here, while
  // GetItemListAbility leaves the table value as it is.
  if (code == 47 || code == 48) s *= h;
  else if (h > 0 && !NeverScaled(code) && !OneOf(code, {87, 88, 112, 113})) s = ScaleByRefine(s, h);
  if (code == 29) s = LimitCode29(s, h);
  if (code == 33 && !In(s, 0, 7)) s = 0;
  return s;
}

// The item's own pairs matter only through the refine level, and the code is not exchanged by
// ChangedCode.
int32_t GetItemListAbility(const ItemData* item, int code) {
  const int index = item->ItemIndex;
  if (!In(index, 1, kItemCount - 1) || In(index, 3200, 3300)) return 0;
  const ItemListEntry& e = g_ItemList[static_cast<size_t>(index)];
  int32_t s = TableField(e, code) + SumTableEffects(e, code, false, false);
  int32_t result = 0;
  if (MountAbility(*item, code, s, result) || FixedStatAbility(index, 3994, code, s, result)) return result;

  const int h = RefineScale(*item);
  if (h > 0 && (code == 47 || code == 48)) s *= h;
  else if (h > 0 && !NeverScaled(code)) s = ScaleByRefine(s, h);
  if (code == 29) s = LimitCode29(s, h);
  return s;
}

int32_t GetItemBaseAbility(const ItemData* item, int code) {
  const int index = item->ItemIndex;
  // Index 0 is let through here, unlike in GetItemAbility, so the own pairs of such an item are
  // still summed.
  if (!In(index, 0, kItemCount - 1)) return 0;
  const ItemListEntry& e = g_ItemList[static_cast<size_t>(index)];
  if ((code == 67 || code == 68) && !In(e.Class, 41, 50)) return 0;
  code = ChangedCode(*item, e, code);
  int32_t s = TableField(e, code) + SumTableEffects(e, code, false, true);
  int32_t result = 0;
  if (MountAbility(*item, code, s, result) || FixedStatAbility(index, 3994, code, s, result)) return result;
  return s + SumOwnPairs(*item, code);
}

int32_t SumItemEffect(const ItemData* item, int code) {
  const int index = item->ItemIndex;
  if (!In(index, 1, kItemCount) || IsMount(index) || In(index, 3200, 3300) || In(index, 3980, 3999)) return 0;
  return SumOwnPairs(*item, code);
}

int32_t GetItemEffectTotal(const ItemData* item, int code) {
  const int index = item->ItemIndex;
  if (!In(index, 1, kItemCount - 1) || IsMount(index) || In(index, 3200, 3300) || In(index, 3980, 3999)) return 0;
  // Summing comes before scaling, which changes the rounding: two pairs of 5 at h = 3 give 13,
  // where scaling each would give 12.
  const int32_t s = SumOwnPairs(*item, code);
  const int h = RefineScale(*item);
  return h > 0 && !NeverScaled(code) ? ScaleByRefine(s, h) : s;
}

int32_t GetEquipAbility(const CharacterRecord* record, int code) {
  // Code 27 takes the best item instead of a sum. A first item of index 22..25 decides alone, and
  // class 3 with skill bit 19 gets at least 2.
  if (code == 27) {
    const ItemData& first = record->Equipment[0];
    if (In(first.ItemIndex, 22, 25)) return GetItemAbility(&first, 27);
    int32_t best = 0;
    for (const ItemData& item : record->Equipment) best = std::max(best, GetItemAbility(&item, 27));
    if (best < 2 && record->Class == 3 && (record->LearnedSkills & (1u << 19))) best = 2;
    return best;
  }
  int32_t sum = 0;
  for (const ItemData& item : record->Equipment) sum += GetItemAbility(&item, code);
  // Negative items may lower the sum, but the total does not fall below 0.
  return std::max(sum, 0);
}

// A missing pair and a stored 0 both read as one piece.
int32_t GetItemAmount(const ItemData* item) {
  for (const ItemEffect& e : item->Effects)
    if (e.Code == 61) return e.Value ? e.Value : 1;
  return 1;
}

void SetItemAmount(ItemData* item, int32_t amount) {
  const int index = item->ItemIndex;
  // For these items the code 59 pairs are cleared first, which frees a place that the amount can
  // take below.
  if (OneOf(index, {412, 413, 419, 420}) || In(index, 2390, 2418)) {
    for (ItemEffect& e : item->Effects)
      if (e.Code == 59) e = {};
  }
  for (ItemEffect& e : item->Effects) {
    if (e.Code == 61) {
      // The amount is kept in one byte: 255 is the largest that fits, and 256 would be stored as 0
      // and read back as 1.
      e.Value = static_cast<uint8_t>(amount);
      return;
    }
  }
  // Without a 61 pair the first empty one is used; if none is empty, the item stays unchanged.
  for (ItemEffect& e : item->Effects) {
    if (e.Code == 0) {
      e = {61, static_cast<uint8_t>(amount)};
      return;
    }
  }
}
