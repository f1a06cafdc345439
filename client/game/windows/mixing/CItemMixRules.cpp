// The item rules of mixing: templates, category lists and ranges, and the fixed checks of
// the mixing NPCs.
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "game/core/data/GameTables.h"
#include "game/core/data/ItemRules.h"
#include "game/ui/grids/SGridControl.h"
#include "game/ui/grids/SGridControlItem.h"
#include "game/windows/mixing/CItemMix.h"

namespace {

constexpr int kPositionsAt = 76, kPageCells = 15, kPageColumns = 5, kPages = 4;
constexpr uint8_t kRefineRule = 43, kAmountRule = 61;
constexpr int kAbilityGrade = 112, kAbilityKind = 18;
constexpr int32_t kNoticeRefused = 274, kNoticeGrade = 359, kNoticeNotAlike = 262;
constexpr int32_t kNoticeClass = 273, kNoticeSecond = 275, kNoticeSlots = 276;

struct Range {
  int low, high;
};

// Both ends are inclusive, so a single index is written as a range with equal ends.
bool InRanges(int index, std::initializer_list<Range> ranges) {
  for (const Range& r : ranges)
    if (index >= r.low && index <= r.high) return true;
  return false;
}

// The pieces the upgrade NPCs work on.
bool InSetS(int index) {
  return InRanges(index, {{1234, 1237}, {1369, 1372}, {1519, 1522}, {1669, 1672}, {1714, 1714}, {1901, 1910}});
}

// Each upgrade piece's partners: a piece of a four-piece run takes the partner at its own
// place in the partner run, the 1901..1910 pieces any of four.
struct Partner {
  Range pieces;
  int firstPartner;
  bool samePlace;
};
// By place, 1235 is second in its run and takes 1222, second from 1221. The other rows accept four
// in a row: 1901 takes any of 2491..2494.
constexpr Partner kPartners[] = {
    {{1234, 1237}, 1221, true}, {{1369, 1372}, 1356, true}, {{1519, 1522}, 1506, true}, {{1669, 1672}, 1656, true},
    {{1714, 1714}, 1711, true}, {{1901, 1901}, 2491, false}, {{1902, 1902}, 2551, false}, {{1903, 1903}, 2611, false},
    {{1904, 1904}, 2671, false}, {{1905, 1905}, 2731, false}, {{1906, 1906}, 2791, false}, {{1907, 1907}, 2859, false},
    {{1908, 1908}, 2863, false}, {{1909, 1909}, 2895, false}, {{1910, 1910}, 2935, false},
};

bool IsPartner(int piece, int partner) {
  // The first row containing the piece decides; a piece outside the table has no partner.
  for (const Partner& p : kPartners) {
    if (piece < p.pieces.low || piece > p.pieces.high) continue;
    if (p.samePlace) return partner == p.firstPartner + (piece - p.pieces.low);
    return partner >= p.firstPartner && partner <= p.firstPartner + 3;
  }
  return false;
}

// Asks whether an item is a partner of some piece, without knowing which. The end of a by-place
// run follows from its length: 1221 + (1237 - 1234) = 1224.
bool IsAnyPartner(int index) {
  for (const Partner& p : kPartners) {
    const int last = p.samePlace ? p.firstPartner + (p.pieces.high - p.pieces.low) : p.firstPartner + 3;
    if (index >= p.firstPartner && index <= last) return true;
  }
  return false;
}

int ClassDigit(const ItemData& item) {
  const ItemListEntry* row = FindItemRow(item.ItemIndex);
  // The remainder keeps the sign of the class, hence abs: -13 gives 3. An item without a table row
  // gives 0, the same as a class ending in 0, so callers that must tell them apart also test
  // ClassWord.
  return row != nullptr ? std::abs(row->Class % 10) : 0;
}
int ClassWord(const ItemData& item) {
  const ItemListEntry* row = FindItemRow(item.ItemIndex);
  return row != nullptr ? row->Class : 0;
}
uint32_t SlotMask(const ItemData& item) {
  const ItemListEntry* row = FindItemRow(item.ItemIndex);
  return row != nullptr ? row->PositionMask : 0;
}
bool SameName(const ItemData& a, const ItemData& b) {
  const ItemListEntry* ra = FindItemRow(a.ItemIndex);
  const ItemListEntry* rb = FindItemRow(b.ItemIndex);
  // Two items without table rows do not count as alike. The comparison is bounded by the name
  // field, which need not end in a NUL.
  return ra != nullptr && rb != nullptr && std::strncmp(ra->Name, rb->Name, sizeof ra->Name) == 0;
}

// The refine level a template's refine rule asks for.
int32_t RequiredRefine(const ItemTemplate& t) {
  if (InRanges(t.index, {{2330, 2389}, {3200, 3299}, {3980, 3999}})) return 0;
  int32_t level = 0;
  bool found = false;
  // The first rule of code 43 wins; codes 115..126 are consulted only when there is none.
  for (const ItemEffect& rule : t.rules)
    if (!found && rule.Code == kRefineRule) level = static_cast<int8_t>(rule.Value), found = true;
  for (const ItemEffect& rule : t.rules)
    if (!found && rule.Code >= 115 && rule.Code <= 126) level = static_cast<int8_t>(rule.Value), found = true;
  const bool raw = t.index == 786 || t.index == 1936 || t.index == 1937;
  // Except for three indices only the last digit counts: a rule value of 19 asks for level 9, but
  // for 786 it stays 19.
  return raw ? level : level % 10;
}

}  // namespace

// Count selects the strictness: 1 checks the first rule alone, 4 checks the index and all three
// rules. Refinement is a minimum while an amount must be equal and sit in the same effect position
// as its rule. Rules with other codes are ignored, so a template without rules accepts everything
// the index test lets through.
bool CItemMix::MatchTemplate(const ItemTemplate& t, const ItemData& item, int count) {
  if (count > 3 && item.ItemIndex != t.index) return false;
  const int pairs = count > 3 ? 3 : count;
  for (int i = 0; i < pairs; ++i) {
    const ItemEffect rule = t.rules[i];
    if (rule.Code == kRefineRule && GetItemRefineLevel(&item) < RequiredRefine(t)) return false;
    if (rule.Code == kAmountRule && (item.Effects[i].Code != kAmountRule || item.Effects[i].Value != rule.Value))
      return false;
  }
  return true;
}

// Runs the rules the category has and refuses at the first that fails. `held` records that at
// least one was met; it matters at the end, where a category with bounds needs a met rule and one
// without bounds passes.
bool CItemMix::CheckCategoryRules(int32_t category, const ItemData& item) const {
  if (category < 0 || category >= kMixCategoryCount) return false;
  const MixCategory c = list.Category(category);
  bool held = false;
  if (category == 15) {
    if (!InSetS(item.ItemIndex)) return false;
    held = true;
  }
  if (category == 16) {
    if (!IsAnyPartner(item.ItemIndex)) return false;
    held = true;
  }
  if (c.ability112[0] != 0) {
    // The 64-bit type keeps a negative ability below the unsigned bounds; in 32 bits it would
    // compare as a huge value.
    const int64_t grade = GetItemAbility(&item, kAbilityGrade);
    if (grade < c.ability112[0] || grade > c.ability112[1]) return false;
    held = true;
  }
  if (category == 20) {
    const int digit = ClassDigit(item);
    const int highest = GetItemAbility(&item, kAbilityKind) == 1 ? 6 : 5;
    // Class digits 1..5 are refused, and 6 as well when ability 18 is 1. Class 0, which a missing
    // table row also gives, is refused too. Passing does not set `held`.
    if (ClassWord(item) == 0 || (digit >= 1 && digit <= highest)) return false;
  }
  if (c.slotMask[0] != 0) {
    const uint32_t mask = SlotMask(item);
    // The mask is compared as a number, not bit by bit.
    if (mask < c.slotMask[0] || mask > c.slotMask[1]) return false;
    held = true;
  }
  // A low bound of 0 switches its check off, but a high bound beside it still counts as a bound:
  // with {0, 5} alone the category passes only if 15 or 16 set `held`.
  const bool noBounds = c.ability112[0] == 0 && c.ability112[1] == 0 && c.slotMask[0] == 0 && c.slotMask[1] == 0;
  return held || noBounds;
}

// Turns a position byte back into a cell: 38 is page 38 / 15 = 2, column 38 % 5 = 3, row 38 % 15 /
// 5 = 1. It reads the inventory as it is now, not the item bytes stored in the request.
const ItemData* CItemMix::OfferedItem(int k, SGridControl* const* inventory) const {
  const int position = static_cast<int8_t>(request[kPositionsAt + k]);
  if (inventory == nullptr || position < 0 || position >= kPages * kPageCells) return nullptr;
  SGridControl* page = inventory[position / kPageCells];
  if (page == nullptr) return nullptr;
  SGridControlItem* cell = page->GetItemAt(position % kPageColumns, position % kPageCells / kPageColumns);
  return cell != nullptr ? cell->GetItemData() : nullptr;
}

// The notice of the first failed rule of the list's NPC, or 0. A rule that reads an entry
// the offer left empty fails with its notice.
int CItemMix::ValidateNotice(SGridControl* const* inventory) const {
  const ItemData* first = OfferedItem(0, inventory);
  const ItemData* second = OfferedItem(1, inventory);
  // The list's first key picks the rules, and keys without a case pass unchecked.
  switch (keys[0]) {
    case 54:
      if (keys[1] != 19 || keys[2] != 13) return 0;
      // Only a missing second item is refused; an empty first entry passes this test.
      return (first != nullptr && InSetS(first->ItemIndex)) || second == nullptr ? kNoticeRefused : 0;
    case 55:
      // The loop also proves both pointers non-null for the name comparison below.
      for (const ItemData* item : {first, second}) {
        if (item == nullptr || InSetS(item->ItemIndex)) return kNoticeRefused;
        if (GetItemAbility(item, kAbilityGrade) == 3) return kNoticeGrade;
      }
      return SameName(*first, *second) ? 0 : kNoticeNotAlike;
    case 56: {
      if (first == nullptr || ClassDigit(*first) != 9) return kNoticeClass;
      // The first item must have at least one of the six lowest mask bits set.
      if ((SlotMask(*first) & 0x3F) == 0) return kNoticeSlots;
      if (second == nullptr || ClassWord(*second) == 0) return kNoticeSecond;
      const int digit = ClassDigit(*second);
      const bool kindOne = GetItemAbility(second, kAbilityKind) == 1;
      // Class 0 was refused above, so digit 0 here means a class such as 10 or 20.
      if (!(digit == 0 || digit == 7 || digit == 8 || (!kindOne && digit == 6))) return kNoticeSecond;
      const bool alike = GetItemAbility(first, kAbilityKind) == GetItemAbility(second, kAbilityKind) &&
                         SlotMask(*first) == SlotMask(*second);
      return alike ? 0 : kNoticeSlots;
    }
    case 67: {
      if (keys[1] != 25 || keys[2] != 13) return 0;
      if (first == nullptr) return kNoticeRefused;
      const int piece = first->ItemIndex;
      // These items go through at once, with no partner or third item asked for.
      if (InRanges(piece, {{413, 413}, {421, 421}, {3448, 3448}, {4043, 4043}, {4127, 4127}, {5110, 5133}})) return 0;
      if (!InSetS(piece) || GetItemRefineLevel(first) != 9) return kNoticeRefused;
      // The piece must be at exactly level 9, its partner at 15 or more. Piece 1235 thus needs
      // partner 1222 and item 542 third; piece 1714 needs 1711 and 772.
      if (second == nullptr || GetItemRefineLevel(second) < 15 || !IsPartner(piece, second->ItemIndex))
        return kNoticeRefused;
      const ItemData* third = OfferedItem(2, inventory);
      const int wanted = InRanges(piece, {{1901, 1910}, {1714, 1714}}) ? 772 : 542;
      return third != nullptr && third->ItemIndex == wanted ? 0 : kNoticeRefused;
    }
    default:
      return 0;
  }
}

// SendMix calls this last, after its own checks, so a notice from here means that offer and gold
// had already passed.
bool CItemMix::ValidateMix(SMessagePanel* notices, SGridControl* const* inventory) {
  const int notice = ValidateNotice(inventory);
  if (notice != 0) ShowMixNotice(notices, notice);
  return notice == 0;
}
