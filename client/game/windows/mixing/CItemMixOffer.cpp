// The item-mixing window's offer: the automatic collection from the inventory, the items
// added by hand, and the mix request.
#include <cstring>

#include "game/core/data/GameTables.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/net/PacketHeader.h"
#include "game/core/net/SendPacket.h"
#include "game/ui/controls/SMessagePanel.h"
#include "game/ui/grids/SGridControl.h"
#include "game/ui/grids/SGridControlItem.h"
#include "game/windows/mixing/CItemMix.h"

namespace {

// Items fill 12..75 and positions 76..83, one entry of each per offered item; entry k of both
// describes the same item.
constexpr int kItemsAt = 12, kPositionsAt = 76;
constexpr int kPages = 4, kPageRows = 3, kPageColumns = 5, kPageCells = kPageRows * kPageColumns;
constexpr uint8_t kAmountEffect = 61;
constexpr int16_t kStackA = 412, kStackB = 413;
constexpr int32_t kAmountCategory = 27;
constexpr int32_t kNoticeNothing = 412, kNoticeIncomplete = 413, kNoticeGold = 414;
constexpr int32_t kNoticeMs = 2000;
constexpr int32_t kListMissingAllowed = 54;

bool IsStack(const ItemData& item) { return item.ItemIndex == kStackA || item.ItemIndex == kStackB; }
// A stack of more than one piece, which a mix never takes whole.
bool IsSplitStack(const ItemData& item) {
  // Effect 61 in the first pair holds the count: {61, 1} is a single piece, {61, 10} is a split
  // stack, and an item without that effect passes as one piece.
  return item.Effects[0].Code == kAmountEffect && item.Effects[0].Value != 1;
}
// The tint doubles as state: recolouring an inventory sprite elsewhere changes what can still be
// offered.
bool Taken(const SGridControlItem* item) { return item->sprite.color == kMixTakenColour; }

}  // namespace

void ShowMixNotice(SMessagePanel* notices, int32_t entry) {
  if (notices == nullptr) return;
  const char* text = StrDef(entry);
  // strnlen stops at the entry's size, so an entry that fills its whole field without a NUL is not
  // read past its end.
  notices->SetText(std::string_view(text, strnlen(text, kStrDefEntrySize)), kNoticeMs);
  notices->Show(1, 1);
}

// Rebuilds the offer from nothing: request, counts and tints are cleared, then each slot in turn
// walks the pages and claims what matches. A claimed item is tinted, so a later slot cannot claim
// it again. With null pages the offer stays empty and the labels are not rewritten.
void CItemMix::MatchInventory(SGridControl* const* inventory) {
  pages = inventory;
  ResetRequest();
  for (Slot& slot : slots) slot.placed = 0;  // every offered item is untinted below
  if (pages == nullptr) return;
  for (int p = 0; p < kPages; ++p)
    if (pages[p] != nullptr)
      for (SGridControlItem* item : pages[p]->items) item->sprite.color = 0xFFFFFFFF;
  for (int j = 0; j < kMixIngredientCount; ++j) {
    Slot& slot = slots[j];
    if (slot.value <= 0) continue;
    const bool category = slot.exact == 0;
    // Category does not check its index, so a value of 100 or more must be dropped before the
    // table is read.
    if (category && slot.value >= kMixCategoryCount) continue;
    const MixCategory wanted = category ? list.Category(slot.value) : MixCategory{};
    const int32_t required = Required(slot);
    for (int p = 0; p < kPages; ++p) {
      if (pages[p] == nullptr) continue;
      for (int row = 0; row < kPageRows; ++row)
        for (int column = 0; column < kPageColumns; ++column) {
          SGridControlItem* cell = pages[p]->GetItemByOrigin(column, row);
          if (cell == nullptr || cell->GetItemData() == nullptr || Taken(cell)) continue;
          const ItemData& item = *cell->GetItemData();
          bool take;
          if (!category) {
            // An exact slot takes one item, and a 412 or 413 stack only when its amount is 1.
            take = item.ItemIndex == slot.value && slot.placed < 1 && !(IsStack(item) && IsSplitStack(item));
          } else {
            const ItemEffect rule = wanted.itemTemplate.rules[0];
            const bool sameAmount = IsStack(item) && rule.Code == kAmountEffect &&
                                    item.Effects[0].Code == kAmountEffect && rule.Value == item.Effects[0].Value;
            // Count 4 makes the template's index compulsory, so a category defined by ranges
            // (index 0) claims no item with a real index here and is left to PlaceIngredient. A
            // stack goes in whole when its amount equals the first rule's, such as {61, 10} on
            // both sides.
            take = MatchTemplate(wanted.itemTemplate, item, 4) && slot.placed < required &&
                   (sameAmount || !IsSplitStack(item));
          }
          if (!take) continue;
          cell->sprite.color = kMixTakenColour;
          ++slot.placed;
          // The search for a free entry (item index 0) starts at the slot's own number. If slot 0
          // claims three pieces they fill entries 0, 1 and 2, and slot 1 goes on at entry 3.
          for (int k = j; k < kMixIngredientCount; ++k) {
            if (ReadU16(request + kItemsAt + kItemDataSize * k) != 0) continue;
            EncodeItemData(item, request + kItemsAt + kItemDataSize * k);
            // One byte names the cell: page 2, row 1, column 3 gives 15 * 2 + 5 * 1 + 3 = 38.
            // OfferedItem reverses this, so the two must change together.
            request[kPositionsAt + k] = static_cast<uint8_t>(kPageCells * p + kPageColumns * row + column);
            break;
          }
        }
    }
  }
  RefreshIngredientTexts();
}

// Decides whether a hand-picked item fits slot j, which must be a category slot with an empty
// cell. The template's index decides first, then the ranges, then a lone index. Setting endClick
// tells PlaceIngredient to give up instead of trying later slots.
bool CItemMix::Accepts(int j, const ItemData& item, bool& endClick) const {
  const Slot& slot = slots[j];
  SGridControl* cell = ingredientCells[j];
  if (slot.value <= 0 || slot.exact != 0 || cell == nullptr || !cell->items.empty()) return false;
  if (slot.value >= kMixCategoryCount) return false;
  const MixCategory wanted = list.Category(slot.value);
  const ItemTemplate& t = wanted.itemTemplate;
  if (t.index > 0) return item.ItemIndex == t.index && MatchTemplate(t, item, 4);
  if (wanted.ranges[0][0] == 0) return MatchTemplate(t, item, 1) && CheckCategoryRules(slot.value, item);
  const auto index = static_cast<uint32_t>(item.ItemIndex);
  bool inRange = false;
  // Bounds are inclusive, and an unused {0, 0} range matches index 0 alone. The unsigned cast
  // above turns a negative index into a huge one.
  for (const auto& range : wanted.ranges) inRange = inRange || (index >= range[0] && index <= range[1]);
  if (inRange && MatchTemplate(t, item, 1) && CheckCategoryRules(slot.value, item)) {
    if (slot.value != kAmountCategory || item.ItemIndex != kStackB) return true;
    // Only the ten-piece stack counts here; any other ends the click.
    if (item.Effects[0].Code == kAmountEffect && item.Effects[0].Value == 10) return true;
    endClick = true;
    return false;
  }
  // A first range with high 0 names a single item: {500, 0} contains nothing as a range, but
  // accepts index 500 here.
  return wanted.ranges[0][1] == 0 && index == wanted.ranges[0][0] && CheckCategoryRules(slot.value, item);
}

// One click fills at most one slot, the first that accepts the item. The ingredient cell gets a
// copy, while the inventory item stays in place and is only tinted.
void CItemMix::PlaceIngredient(SGridControlItem* clicked, SGridControl* const* inventory, int32_t page) {
  if (selected < 0 || clicked == nullptr || clicked->GetItemData() == nullptr || Taken(clicked)) return;
  if (inventory == nullptr) return;
  for (int p = 0; p < kPages; ++p)
    if (inventory[p] == nullptr) return;
  if (page < 0 || page >= kPages) page = 0;
  const ItemData& item = *clicked->GetItemData();
  for (int j = 0; j < kMixIngredientCount; ++j) {
    bool endClick = false;
    if (!Accepts(j, item, endClick)) {
      if (endClick) return;
      continue;
    }
    ingredientCells[j]->PlaceItem(new SGridControlItem(0, 0, new ItemData(item)), 0, 0);
    for (int k = j; k < kMixIngredientCount; ++k) {
      if (ReadU16(request + kItemsAt + kItemDataSize * k) != 0) continue;
      clicked->sprite.color = kMixTakenColour;
      EncodeItemData(item, request + kItemsAt + kItemDataSize * k);
      request[kPositionsAt + k] = static_cast<uint8_t>(kPageCells * page + kPageColumns * clicked->row + clicked->column);
      break;
    }
    // Accepts wants an empty cell, so a slot filled by hand holds exactly one item.
    slots[j].placed = 1;
    RefreshIngredientTexts();
    return;
  }
}

void CItemMix::SendMix(SMessagePanel* notices, SGridControl* const* inventory, int32_t gold) {
  int count = 0;
  const Slot* single = nullptr;
  for (const Slot& slot : slots)
    if (slot.value > 0) ++count, single = &slot;
  if (count == 0) return ShowMixNotice(notices, kNoticeNothing);
  // The piece count is compared only for a recipe with one ingredient; there `single` is that
  // slot.
  if (count == 1 && single->placed < Required(*single)) return ShowMixNotice(notices, kNoticeIncomplete);
  if (keys[0] != kListMissingAllowed)
    for (int k = 0; k < count; ++k)
      if (static_cast<int8_t>(request[kPositionsAt + k]) < 0) return ShowMixNotice(notices, kNoticeNothing);
  if (selected < 0) return ShowMixNotice(notices, kNoticeNothing);
  const MixRecipe recipe = list.Recipe(selected);
  // Widening keeps the unsigned price intact: 3000000000 would turn negative as a 32-bit int and
  // pass any gold check.
  if (static_cast<int64_t>(recipe.price) > gold) return ShowMixNotice(notices, kNoticeGold);
  if (!ValidateMix(notices, inventory)) return;
  // The header is written whole here: the request's items and positions were reset since.
  PacketHeader header;
  header.Size = kMixRequestSize;
  header.Type = recipe.packetType;
  header.ID = static_cast<uint16_t>(ownId);
  header.Write(request);
  SendPacketThrottled(request, kMixRequestSize);
}
