// The auction window's list: the catalogue, the eight rows and their clicks, the column
// headers, the action captions and the page text.
#include <algorithm>
#include <cstdio>

#include "game/core/data/GameTables.h"
#include "game/core/data/ItemRules.h"
#include "game/core/scene/KNScene.h"
#include "game/field/KNFieldScene.h"
#include "game/ui/UIContext.h"
#include "game/ui/controls/SButton.h"
#include "game/ui/controls/SCursor.h"
#include "game/ui/controls/SEditableText.h"
#include "game/ui/controls/SScrollBar.h"
#include "game/ui/controls/SText.h"
#include "game/windows/trading/AuctionCatalogue.h"
#include "game/windows/trading/AuctionWindow.h"
#include "game/windows/trading/TradingHelpers.h"
#include "platform/Cp1252.h"

namespace {

// Turns the rows at hand, a server page or the local catalogue, into the eight visible rows, and
// clicks on them into a selection or an action. RefreshList rewrites headers, captions and page
// text and calls ScrollList, which limits firstRow and redraws through DrawRows; when only the
// selection or scroll position changes, DrawRows alone is enough. The data, tab and mode must be
// set before either is called. A RowPanel knows only its place on screen, and SelectRow turns that
// into a row of the page.
constexpr uint32_t kLeftPress = 513, kDoubleClick = 515;
constexpr uint32_t kDoubleClickMs = 400;
constexpr uint32_t kOwnColour = 0xFF90E0FF, kDimColour = 0xFFA09888;
constexpr uint32_t kSelectedTint = 0x50C8A050, kHoverTint = 0x18FFFFFF;
// Indexed by a box entry's kind, 1 to 4; DrawRow checks the range before reading.
const char* const kBoxKinds[5] = {"", "Comprado", "Venda", "Devolução", "Item devolvido"};

bool CursorEmpty() { return g_SCursor == nullptr || g_SCursor->carried == nullptr; }

}  // namespace

void ShowItemInCell(SGridControl* cell, const ItemData& item, int32_t price) {
  // Cleared before the table lookup, so an unknown index leaves an empty cell and not the previous
  // item.
  cell->Clear();
  cell->gridKind = price > 0 ? kGridPrice : kGridLocked;
  cell->priceValue = price > 0 ? price : 0;
  if (FindItemRow(item.ItemIndex) == nullptr) return;
  // The cell gets its own copy, because the listings are overwritten when the next page arrives.
  cell->PlaceItem(new SGridControlItem(0, 0, new ItemData(item)), 0, 0);
}

RowPanel::RowPanel(AuctionWindow* window, int i, float px, float py, float w, float h)
    : SPanel(-2, px, py, w, h, 0, 4), owner(window), index(i) {}

int RowPanel::OnMouseEvent(uint32_t message, uintptr_t, int px, int py) {
  const bool inside = HoverTest(px, py) != 0;
  if (!inside) return 0;
  // A press while the cursor carries an item is not a selection, but the event still counts as
  // handled.
  if (message == kLeftPress && g_LeftPressStarted != 0 && CursorEmpty()) owner->SelectRow(index, false);
  else if (message == kDoubleClick) owner->SelectRow(index, true);
  return 1;
}

void RowPanel::AddToDrawList(UISpriteLayer* layers, float parentX, float parentY, int layer, int selected) {
  // Worked out at each draw, so changing rowSelected is enough to change the tint. Selection wins
  // over hovering.
  sprite.color = rowSelected != 0 ? kSelectedTint : hovered != 0 ? kHoverTint : 0;
  SPanel::AddToDrawList(layers, parentX, parentY, layer, selected);
}

void AuctionWindow::BuildCatalogue() {
  CatalogueFilter filter;
  filter.type = typeFilter;
  filter.classBit = classFilter;
  filter.key = NormalizeSearchKey(searchBox != nullptr ? searchBox->GetEditText() : "");
  catalogue = BuildCatalogueList(filter);
  // A new filter can give a shorter list in which the old page no longer exists.
  cataloguePage = 0;
}

void AuctionWindow::ScrollList(int32_t first) {
  // The highest first row that still fills the window: 20 rows give 12, so a wish for 15 becomes
  // 12. With 8 rows or fewer it is 0 and the bar is hidden.
  const int32_t most = std::max(RowsAvailable() - kVisibleRows, 0);
  firstRow = std::clamp(first, 0, most);
  if (scrollBar == nullptr) return;
  scrollBar->SetMax(most);
  if (scrollBar->GetValue() != firstRow) scrollBar->SetValue(firstRow);
  scrollBar->SetVisible(most > 0 ? 1 : 0);
  DrawRows();
}

void AuctionWindow::SetCaption(int button, const char* caption) {
  // A null caption hides both the button and its label.
  const int shown = caption != nullptr ? 1 : 0;
  actionButtons[button]->SetVisible(shown);
  actionCaptions[button]->SetVisible(shown);
  actionCaptions[button]->SetText(caption != nullptr ? caption : "");
}

void AuctionWindow::RefreshList() {
  if (!IsBuilt()) return;
  const bool listing = catalogueMode == 0;
  headers[0]->SetText(listing ? "Item" : "Item (catálogo)");
  headers[1]->SetText(listing ? "Qtd." : "");
  headers[2]->SetText(!listing ? "" : tab == kBoxTab ? "Gold" : "Preço un.");
  headers[3]->SetText(!listing || tab == kBoxTab ? "" : "Total");
  // Passes the current first row, so a refresh keeps the scroll position as far as the new row
  // count allows. Callers that want the top set it to 0 first.
  ScrollList(firstRow);
  static constexpr const char* kCaptions[4][4] = {
      {"Comprar", "Vender", "Criar pedido", "Atualizar"},
      {"Vender a este", "Vender", "Criar pedido", "Atualizar"},
      {"Cancelar ordem", "Vender", "Criar pedido", "Atualizar"},
      {"Retirar", "Retirar tudo", nullptr, "Atualizar"},
  };
  static constexpr const char* kCatalogueCaptions[4] = {"Selecionar", "Voltar", nullptr, nullptr};
  // Tabs 2 and 3 share the third set, and the box tab takes the fourth. Each column must fit what
  // OnActionButton does for that button.
  const char* const* captions = !listing ? kCatalogueCaptions : kCaptions[tab == kBoxTab ? 3 : std::min(tab, 2)];
  for (int b = 0; b < 4; ++b) SetCaption(b, captions[b]);
  char text[32];
  // PageCount stops at 50 for these tabs, so a larger total reads "1 / 50+"; exactly 50 full pages
  // show no plus.
  const bool many = listing && tab != kBoxTab && total > kAuctionPageRows * 50;
  std::snprintf(text, sizeof text, many ? "%d / %d+" : "%d / %d", CurrentPage() + 1, PageCount());
  pageText->SetText(text);
}

void AuctionWindow::DrawRows() {
  if (!IsBuilt()) return;
  for (int i = 0; i < kVisibleRows; ++i) {
    const Row& row = rows[i];
    const int32_t r = firstRow + i;
    // Rows past the end are hidden and their cells emptied, so no item of an earlier page stays
    // behind in them.
    if (r >= RowsAvailable()) {
      row.panel->SetVisible(0);
      ShowItemInCell(row.cell, ItemData{}, 0);
      continue;
    }
    row.panel->SetVisible(1);
    // The catalogue and the server page keep separate selections.
    row.panel->rowSelected = r == (catalogueMode != 0 ? catalogueSelection : selectedRow) ? 1 : 0;
    DrawRow(row, r);
  }
  g_FieldHoverItemIndex = -1;  // the next hover builds the item tooltip again
}

void AuctionWindow::DrawRow(const Row& row, int32_t r) {
  char name[128], attributes[160], text[96], amount[32];
  // Each kind of row fills only some of the labels, so all are emptied first and the info colour
  // reset; otherwise a reused row would keep text or colour from its last use.
  for (SText* label : {row.name, row.second, row.quantity, row.unitPrice, row.total, row.info}) label->SetText("");
  row.info->SetTextColor(kDimColour);
  if (catalogueMode != 0) {
    ItemData item;
    // Stays within the catalogue because DrawRows passes only rows below RowsAvailable.
    item.ItemIndex = static_cast<int16_t>(catalogue[static_cast<size_t>(cataloguePage * kAuctionPageRows + r)]);
    DescribeItem(item, name, attributes);
    row.name->SetText(name);
    row.second->SetText(kAuctionTypeNames[AuctionItemCategory(item.ItemIndex)]);
    if (const ItemListEntry* entry = FindItemRow(item.ItemIndex); entry != nullptr && entry->RequiredLevel > 0) {
      std::snprintf(text, sizeof text, "Nível %d", entry->RequiredLevel);
      row.info->SetText(text);
    }
    ShowItemInCell(row.cell, item, 0);
    return;
  }
  if (tab == kBoxTab) {
    const AuctionBoxEntry& entry = boxEntries[static_cast<size_t>(r)];
    row.info->SetText(entry.kind >= 1 && entry.kind <= 4 ? kBoxKinds[entry.kind] : "");
    // An entry without an item index is gold: it shows its amount in the price column and an empty
    // cell.
    if (entry.item.ItemIndex < 1) {
      row.name->SetText("Gold");
      FormatGold(amount, entry.gold);
      row.unitPrice->SetText(amount);
      ShowItemInCell(row.cell, ItemData{}, 0);
      return;
    }
    DescribeItem(entry.item, name, attributes);
    row.name->SetText(name);
    row.second->SetText(attributes);
    std::snprintf(text, sizeof text, "%d", entry.count);
    row.quantity->SetText(text);
    ShowItemInCell(row.cell, entry.item, 0);
    return;
  }
  const ListingRow& listing = listings[static_cast<size_t>(r)];
  DescribeItem(listing.item, name, attributes);
  row.name->SetText(name);
  row.second->SetText(attributes);
  std::snprintf(text, sizeof text, "%d", listing.quantity);
  row.quantity->SetText(text);
  FormatGold(amount, listing.unitPrice);
  row.unitPrice->SetText(amount);
  // Widened before multiplying: 1,000 pieces at 5,000,000 make 5,000,000,000, more than 32 bits
  // hold.
  FormatGold(amount, static_cast<int64_t>(listing.quantity) * listing.unitPrice);
  row.total->SetText(amount);
  char left[24];
  FormatTimeLeft(listing.minutesLeft, left, sizeof left);
  // On the player's own tabs the name is left out and only the time remaining is shown.
  if (tab == 2 || tab == 3) {
    std::snprintf(text, sizeof text, "Expira em %s", left);
  } else {
    // The middle dot is UTF-8: the other player's name (Windows-1252) is converted to join it.
    const std::string other = platform::Cp1252ToUtf8(listing.name);
    std::snprintf(text, sizeof text, "%s  ·  %s", other.c_str(), left);
  }
  row.info->SetText(text);
  row.info->SetTextColor(listing.Own() ? kOwnColour : kDimColour);
  ItemData shown = listing.item;
  // Works on a copy so the listing keeps its item as received. A listing of 20 whose item has
  // amount 1 shows 20 in the cell; outside 2 to 255, or when the item already has a larger amount,
  // nothing is written.
  if (listing.quantity >= 2 && listing.quantity <= 255 && GetItemAmount(&shown) <= 1) SetItemAmount(&shown, listing.quantity);
  ShowItemInCell(row.cell, shown, listing.unitPrice);
}

void AuctionWindow::SelectRow(int index, bool doubleClick) {
  // With the dialog open the selection must not move, as the dialog was opened for a particular
  // row.
  if (DialogShown()) return;
  const int32_t r = firstRow + index;
  if (r >= RowsAvailable()) return;
  const uint32_t now = UINow();
  // A second press on the same row in under 400 ms counts as a double click. The remembered row is
  // then set to -1, so presses at 0, 300 and 500 ms run the action once, and the third only
  // selects.
  if (!doubleClick && r == lastClickedRow && now - lastClickTime < kDoubleClickMs) doubleClick = true;
  lastClickTime = now;
  lastClickedRow = doubleClick ? -1 : r;
  (catalogueMode != 0 ? catalogueSelection : selectedRow) = r;
  DrawRows();
  // Runs after the selection is stored, because the first action button works on the selected row.
  if (doubleClick) OnActionButton(0);
}
