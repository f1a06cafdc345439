// The market window: the server's list of stalls by name, and the chosen stall's place,
// values and items, 35 items a view with a next page for the rest.
#include <algorithm>
#include <cstdio>

#include "game/core/data/FixedText.h"
#include "game/core/data/LittleEndian.h"
#include "game/field/KNFieldScene.h"
#include "game/field/items/ShopGridFill.h"
#include "game/field/npc/MarketEntry.h"
#include "game/field/scene/ServerListCount.h"
#include "game/ui/controls/SListBox.h"
#include "game/ui/controls/SText.h"
#include "game/ui/grids/SGridControl.h"

// Keeps the stalls from the server's latest list and shows the one selected in the list box. A
// packet replaces all entries, rebuilds the rows and shows the first stall; ShowMarketEntry then
// serves both a new selection and the next page. The selected row's text is the link back to the
// entry, and marketView remembers between calls which stall is shown and how far its items have
// been paged.
std::vector<MarketEntry> g_MarketEntries;

namespace {

constexpr int kEntriesAt = 16, kNameSize = 16;
constexpr uint32_t kMarketList = 478472, kMarketGrid = 478473;
constexpr uint32_t kNameText = 478487, kPlaceText = 478477, kFirstValueText = 478489, kSecondValueText = 478490;
constexpr uint32_t kRowColour = 0xFFFFFF2E;
constexpr int32_t kMarketGridKind = 5, kGridColumns = 5;

// Does nothing without the control. The text is cut at 63 bytes, and strings must be passed as
// c_str().
void SetTextOf(const KNFieldScene& scene, uint32_t id, const char* format, auto... values) {
  auto* text = dynamic_cast<SText*>(scene.FindLayoutControl(id));
  if (text == nullptr) return;
  char line[64];
  std::snprintf(line, sizeof line, format, values...);
  text->SetText(line);
}

// With two stalls of the same name the first is returned. The pointer reaches into
// g_MarketEntries, so it must not be kept past the next list packet, which clears the vector.
const MarketEntry* FindMarketEntry(const char* name) {
  for (const MarketEntry& entry : g_MarketEntries)
    if (entry.name == name) return &entry;
  return nullptr;
}

}  // namespace

MarketEntry ReadMarketEntry(const uint8_t* bytes) {
  MarketEntry entry;
  entry.name = ReadFixedText(bytes, kNameSize);
  entry.x = ReadI16(bytes + 16), entry.y = ReadI16(bytes + 18);
  // The record holds the second value ahead of the first, at bytes 20 and 24; the items follow
  // from byte 28.
  entry.secondValue = ReadI32(bytes + 20), entry.firstValue = ReadI32(bytes + 24);
  for (int i = 0; i < kMarketEntryItems; ++i) entry.items[i] = DecodeItemData(bytes + 28 + kItemDataSize * i);
  return entry;
}

// The count is the server's word: only the entries the record holds are read, at most 200.
int KNFieldScene::OnMarketListPacket(const uint8_t* packet) {
  const int32_t count = ServerListCount(packet, kMarketEntrySize, kMarketEntryCap);
  g_MarketEntries.clear();
  for (int32_t i = 0; i < count; ++i) g_MarketEntries.push_back(ReadMarketEntry(packet + kEntriesAt + kMarketEntrySize * i));
  // The entries are already stored at this point, so they are kept even when the window has no
  // list control.
  auto* list = dynamic_cast<SListBox*>(FindLayoutControl(kMarketList));
  if (list == nullptr) return 1;
  list->Clear();
  // Rows of the entries' names, 13 high (a negative height would draw no row).
  for (const MarketEntry& entry : g_MarketEntries)
    list->AddItem(new SListBoxItem(entry.name.c_str(), kRowColour, -9, 15, 90, 13, 0, 0));
  if (list->rowCount > 0) {
    // The selection has to come first, because ShowMarketEntry finds its stall through the
    // selected row.
    list->selectedIndex = 0;
    ShowMarketEntry(0);
  }
  return 1;
}

// Zero shows the stall from its first item and sets the labels; any other value continues after
// the last item placed and leaves the labels as they are. Returns 0 when no stall is selected or
// the grid is missing.
int KNFieldScene::ShowMarketEntry(int nextPage) {
  auto* list = dynamic_cast<SListBox*>(FindLayoutControl(kMarketList));
  SListBoxItem* row = list != nullptr ? list->GetItem(list->GetSelectedIndex()) : nullptr;
  const MarketEntry* entry = row != nullptr && row->GetText() != nullptr ? FindMarketEntry(row->GetText()) : nullptr;
  if (entry == nullptr) return 0;
  if (nextPage == 0) {
    SetTextOf(*this, kNameText, "%s", entry->name.c_str());
    SetTextOf(*this, kPlaceText, "Posição: %d %d", entry->x, entry->y);
    SetTextOf(*this, kFirstValueText, " %d", entry->firstValue);
    SetTextOf(*this, kSecondValueText, " %d", entry->secondValue);
  }
  // Another stall starts with a fresh view, so its paging does not continue from the previous
  // stall's position. For the same stall lastIndex must survive, as the next page starts from it.
  if (entry->name != marketView.shownName) marketView = MarketView{entry->name};
  auto* grid = dynamic_cast<SGridControl*>(FindLayoutControl(kMarketGrid));
  if (grid == nullptr) return 0;
  grid->Clear();
  grid->gridKind = kMarketGridKind;
  std::fill(std::begin(marketView.shownItems), std::end(marketView.shownItems), 0);
  // lastIndex is a position in the stall's items, not a count of shown ones, because empty items
  // are skipped. If item 3 is the only gap, a view of 35 ends at index 35 and the next page starts
  // at 36.
  const int32_t start = nextPage == 0 ? 0 : marketView.lastIndex + 1;
  int shown = 0;
  for (int32_t i = start; i < kMarketEntryItems && shown < kMarketViewItems; ++i) {
    const ItemData& item = entry->items[i];
    if (item.ItemIndex == 0) continue;
    // Cells fill row by row without gaps: the eighth shown item (shown = 7) goes to column 2, row
    // 1.
    PlaceInOneCell(*grid, item, shown % kGridColumns, shown / kGridColumns);
    marketView.lastIndex = i;
    // shownItems follows the order of the cells, and entries past the last shown item keep the 0
    // from the fill above.
    marketView.shownItems[shown++] = item.ItemIndex;
  }
  return 1;
}
