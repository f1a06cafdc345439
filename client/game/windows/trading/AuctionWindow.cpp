// The auction window's life, requests and server records.
#include "game/windows/trading/AuctionWindow.h"

#include <algorithm>
#include <cstdio>

#include "game/core/net/SendPacket.h"
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/ui/controls/SButton.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SEditableText.h"
#include "game/ui/controls/SText.h"
#include "game/ui/UIContext.h"
#include "game/windows/trading/AuctionCatalogue.h"
#include "game/windows/trading/TradingHelpers.h"
#include "game/characters/KNHuman.h"
#include "game/world/KNObject.h"

namespace {

// Runs the auction window from opening to closing and links its controls to the server. Page
// changes are only noted by RequestPage and sent later from FrameMove, while cancelling and
// collecting must first pass BeginRequest and are then sent at once. Replies come back through the
// On... handlers: a page goes through FinishPage, which stores its header and redraws, and a
// result frees the gate and asks the current page again. catalogueMode turns the same rows, page
// buttons and action buttons over to a local item list, so most paths test it first. FrameMove
// needs steady calls with the clock UINow uses, as the waits and time limits, all in milliseconds,
// are measured there.
constexpr uint32_t kPendingLimitMs = 15000, kRequestSpacingMs = 999, kPageSettleMs = 350, kPageSpacingMs = 400,
                   kBestBidWaitMs = 3000;
// Tested on x and z separately, so the reach is a square: 14 away on both axes still keeps the
// window open.
constexpr float kNpcReach = 15.0f;
// Applies to the order tabs but not to the box. RefreshList repeats the number 50 for its "+"
// mark, so the two must change together.
constexpr int32_t kPagesShown = 50;
constexpr uint32_t kChosenTab = 0xFFFFFFFF, kChosenCaption = 0xFFFFE8A0, kOtherTab = 0xFF8C8478;

// Whether the request sent at `since` (0: none) is younger than `limit` at `now`.
bool Within(uint32_t now, uint32_t since, uint32_t limit) { return since != 0 && now - since <= limit; }

}  // namespace

bool AuctionWindow::IsVisible() const { return panel != nullptr && panel->visible != 0; }

// Rows on the current page. In catalogue mode this is what remains after the earlier pages, held
// between 0 and one full page, so a page past the end has no rows. DrawRows relies on it to stay
// inside the arrays.
int32_t AuctionWindow::RowsAvailable() const {
  if (catalogueMode == 0) return rowsOnPage;
  const int64_t left = static_cast<int64_t>(catalogue.size()) - static_cast<int64_t>(cataloguePage) * kAuctionPageRows;
  return static_cast<int32_t>(std::clamp<int64_t>(left, 0, kAuctionPageRows));
}

void AuctionWindow::Open(int32_t id) {
  // Stored before the early return, so opening again at another auctioneer moves the distance
  // check there and leaves the shown tab as it is.
  npcId = id;
  if (!IsBuilt() || IsVisible()) return;
  PlaceTradingWindow(panel);
  panel->SetVisible(1);
  // Differs from an ordinary amount, so the next FrameMove writes the gold line.
  shownGold = -1;
  RefreshFilterCaptions();
  CloseDialog();
  catalogueMode = 0;
  SelectTab(tab);
}

// Drops the page still waiting to be sent but leaves `pending` alone: the answer to a request
// already sent can arrive while the window is hidden, and OnResult clears it then.
void AuctionWindow::Close() {
  if (!IsVisible()) return;
  CloseDialog();
  panel->SetVisible(0);
  pendingPage = -1;
  // Focus is released only when the search box holds it, so a hidden box does not keep the
  // keyboard and another control's focus is untouched.
  if (container != nullptr && searchBox != nullptr && container->focused == searchBox) container->SetFocus(nullptr);
  if (g_CurrentScene != nullptr && g_CurrentScene->TooltipPanel != nullptr) g_CurrentScene->TooltipPanel->SetVisible(0);
}

void AuctionWindow::RefreshFilterCaptions() {
  char caption[48];
  std::snprintf(caption, sizeof caption, "Tipo: %s", kAuctionTypeNames[typeFilter]);
  typeCaption->SetText(caption);
  // classFilter runs from -1 to 3, so the name table is read one place further on: -1 takes entry
  // 0.
  std::snprintf(caption, sizeof caption, "Classe: %s", kAuctionClassNames[classFilter + 1]);
  classCaption->SetText(caption);
}

void AuctionWindow::SelectTab(int32_t t) {
  tab = t >= 0 && t < kTabs ? t : 0;
  catalogueMode = 0;
  for (int i = 0; i < kTabs; ++i) {
    const bool chosen = i == tab;
    tabButtons[i]->normalColor = tabButtons[i]->sprite.color = chosen ? kChosenTab : kOtherTab;
    tabCaptions[i]->SetTextColor(chosen ? kChosenCaption : kOtherTab);
  }
  // With no rows, nothing is drawn until the new page arrives. Without this the box tab would draw
  // boxEntries using the row count of an order page, or the other way round.
  rowsOnPage = total = 0;
  selectedRow = catalogueSelection = -1;
  RefreshList();
  RequestPage(0);
}

// In catalogue mode the page turns at once. Otherwise the call only records the wish, and a
// further call replaces it and restarts the settling time, so quick clicks end in one request for
// the last page wanted.
void AuctionWindow::RequestPage(int32_t wanted) {
  const int32_t p = std::max(0, wanted);
  if (catalogueMode != 0) {
    cataloguePage = std::min(p, PageCount() - 1);
    catalogueSelection = -1;
    ScrollList(0);
    RefreshList();
    return;
  }
  const size_t keyLength = NormalizeSearchKey(searchBox->GetEditText()).size();
  // A name of one or two letters is refused, while an empty one passes and asks without a name.
  // The waiting page is dropped too, or it would go out with the short text. The box tab takes no
  // search text and skips the test.
  if (tab != kBoxTab && (keyLength == 1 || keyLength == 2)) {
    statusText->SetText("");
    pendingPage = -1;
    ShowWindowNotice("Digite pelo menos 3 letras para buscar por nome.");
    return;
  }
  pendingPage = p;
  pageAskedTime = UINow();
  statusText->SetText("Carregando...");
}

// Rounds up, so one row more than a full page gives 2 pages. An empty list still counts as 1 page,
// which keeps the last page index at 0 or above for the callers that subtract 1.
int32_t AuctionWindow::PageCount() const {
  const int64_t rowsKnown = catalogueMode != 0 ? static_cast<int64_t>(catalogue.size()) : total;
  int64_t pages = (rowsKnown + kAuctionPageRows - 1) / kAuctionPageRows;
  if (catalogueMode == 0 && tab != kBoxTab) pages = std::min<int64_t>(pages, kPagesShown);
  return static_cast<int32_t>(std::clamp<int64_t>(pages, 1, INT32_MAX));
}

void AuctionWindow::FrameMove(uint32_t now) {
  if (!IsVisible()) return;
  // Looked up afresh each frame instead of keeping a pointer, so an auctioneer that is gone closes
  // the window.
  const auto* npc = g_ObjectManager != nullptr ? dynamic_cast<KNObject*>(g_ObjectManager->FindNodeInGroup2(npcId)) : nullptr;
  const KNObject* player = g_CurrentScene != nullptr ? g_CurrentScene->Player : nullptr;
  if (npc == nullptr || player == nullptr || std::abs(npc->x - player->x) > kNpcReach ||
      std::abs(npc->z - player->z) > kNpcReach) {
    Close();
    return;
  }
  // A request without an answer is given up after 15 seconds. The unsigned subtraction stays right
  // when the millisecond clock wraps.
  if (pending != 0 && now - pendingSince > kPendingLimitMs) {
    pending = 0;
    statusText->SetText("");
  }
  // Waits until 350 ms have passed since the last ask and 400 ms since the last send. Clicks at 0,
  // 100 and 200 ms thus send one request, in the first frame from 550 ms on. A lastListSend of 0
  // skips the second wait.
  if (pendingPage >= 0 && now - pageAskedTime >= kPageSettleMs &&
      (lastListSend == 0 || now - lastListSend >= kPageSpacingMs)) {
    const int32_t asked = pendingPage;
    pendingPage = -1;
    lastListSend = now;
    if (catalogueMode == 0) SendPageRequest(asked);
  }
  // After 3 seconds -1 (asking) becomes -2 (unavailable). A late answer for the same item is still
  // accepted by OnBestBid.
  if (dialogMode == kModeSell && bestBidPrice == -1 && now - bestBidTime > kBestBidWaitMs) {
    bestBidPrice = -2;
    ShowBestBid();
  }
  const int64_t gold = g_ObjectManager != nullptr ? g_ObjectManager->OwnCharacter.Gold : 0;
  // The text is rebuilt only when the amount changes, and an open dialog refreshes its form with
  // it.
  if (gold != shownGold) {
    shownGold = gold;
    char amount[32], line[48];
    FormatGold(amount, gold);
    std::snprintf(line, sizeof line, "Gold: %s", amount);
    goldText->SetText(line);
    if (DialogShown()) RefreshForm();
  }
  searchHint->SetVisible(searchBox->GetEditText()[0] == '\0' && searchBox->focused == 0 ? 1 : 0);
}

void AuctionWindow::SendPageRequest(int32_t p) {
  if (tab == kBoxTab) {
    SendWord(kAuctionBoxRequestType, p);
    return;
  }
  AuctionSearch search;
  // The four order tabs are two flags: side is 1 for the buy-order tabs 1 and 3, own is 1 for the
  // player's tabs 2 and 3. Tab 3 therefore sends side 1 and own 1.
  search.side = tab == 1 || tab == 3 ? 1 : 0;
  search.page = p;
  search.type = typeFilter;
  search.classFilter = classFilter;
  search.own = tab == 2 || tab == 3 ? 1 : 0;
  search.text = searchBox->GetEditText();
  uint8_t packet[kAuctionSearchSize];
  WriteAuctionSearch(packet, static_cast<uint16_t>(g_ObjectManager != nullptr ? g_ObjectManager->OwnObjectId : 0), search);
  SendPacketThrottled(packet, kAuctionSearchSize);
}

// One packet shape serves three uses: the value is a page for the box, an order id for cancelling,
// and an entry id for collecting, where 0 collects everything.
void AuctionWindow::SendWord(uint16_t type, int32_t value) {
  uint8_t packet[kAuctionIdRequestSize];
  WriteAuctionWord(packet, type, static_cast<uint16_t>(g_ObjectManager != nullptr ? g_ObjectManager->OwnObjectId : 0),
                   value);
  SendPacketThrottled(packet, kAuctionIdRequestSize);
}

// On true the gate is already closed and the status line set, so the caller must send its request
// right away. The spacing also holds after a quick answer: with a request at 0 ms answered at 200,
// a try at 500 is refused and one at 1000 passes.
bool AuctionWindow::BeginRequest() {
  const uint32_t now = UINow();
  if (pending != 0 && now - pendingSince < kPendingLimitMs) {
    ShowWindowNotice(AuctionResultText(10));
    return false;
  }
  if (Within(now, lastRequestSend, kRequestSpacingMs)) {
    ShowWindowNotice("Aguarde um instante.");
    return false;
  }
  pending = 1;
  pendingSince = lastRequestSend = now;
  statusText->SetText("Enviando...");
  return true;
}

void AuctionWindow::OnOrdersPage(const uint8_t* packet) {
  // Tested before the record is read, so a late order page does not touch the listings once the
  // box tab is shown.
  if (!IsVisible() || tab == kBoxTab) return;
  FinishPage(ReadAuctionOrders(packet, listings), "Nenhuma ordem.");
}

void AuctionWindow::OnBoxPage(const uint8_t* packet) {
  if (!IsVisible() || tab != kBoxTab) return;
  FinishPage(ReadAuctionBox(packet, boxEntries), "Caixa vazia.");
}

void AuctionWindow::FinishPage(const AuctionPageHeader& header, const char* emptyText) {
  page = header.page, total = header.total, rowsOnPage = header.rows;
  // In catalogue mode the header and rows are kept without a redraw, and LeaveCatalogue shows them
  // later.
  if (catalogueMode != 0 || ShowEmptyPage()) return;
  firstRow = 0;
  selectedRow = catalogueSelection = -1;
  statusText->SetText(total == 0 ? emptyText : "");
  RefreshList();
}

// Needs page and total from the newest header. If the third page (index 2) was emptied and two
// pages remain, index 1 is asked. Index 0 is in range even for an empty list, so the stepping back
// ends there.
bool AuctionWindow::ShowEmptyPage() {
  if (page < PageCount()) return false;
  rowsOnPage = 0;
  page = PageCount() - 1;
  selectedRow = catalogueSelection = -1;
  firstRow = 0;
  RefreshList();
  RequestPage(page);
  return true;
}

void AuctionWindow::OnBestBid(const uint8_t* packet) {
  const AuctionBestBid bid = ReadAuctionBestBid(packet);
  // The item is compared because the dialog may have moved on to another one since the question
  // was sent.
  if (!IsVisible() || dialogMode != kModeSell || bid.item != bestBidItem) return;
  bestBidPrice = bid.price;
  bestBidQuantity = bid.quantity;
  ShowBestBid();
}

void AuctionWindow::OnResult(const uint8_t* packet) {
  const AuctionListed result = ReadAuctionListed(packet);
  // Cleared before the visibility test, so a window closed in the meantime is not blocked when it
  // opens again.
  pending = 0;
  if (statusText != nullptr) statusText->SetText("");
  char text[128];
  if (result.code != 0) {
    ShowWindowNotice(AuctionResultText(result.code));
  } else {
    switch (result.requestType) {
      case kAuctionResultSell:
        if (result.atOnce < 1) std::snprintf(text, sizeof text, "Anúncio criado.");
        else std::snprintf(text, sizeof text, "Anúncio criado; %d vendido(s) na hora. O gold está em Retirar.", result.atOnce);
        break;
      case kAuctionResultOrder:
        if (result.atOnce < 1) std::snprintf(text, sizeof text, "Pedido de compra criado.");
        else
          std::snprintf(text, sizeof text, "Pedido criado; %d comprado(s) na hora. Os itens estão em Retirar.", result.atOnce);
        break;
      case kAuctionResultBuy:
        std::snprintf(text, sizeof text, "Compra feita: %d unidade(s). Retire na aba Retirar.", result.bought);
        break;
      case kAuctionResultCancel: std::snprintf(text, sizeof text, "Ordem cancelada. O que sobrou está em Retirar."); break;
      case kAuctionResultCollect: std::snprintf(text, sizeof text, "Retirado."); break;
      default: std::snprintf(text, sizeof text, "Pronto."); break;
    }
    ShowWindowNotice(text);
  }
  if (!IsVisible()) return;
  // A refused request leaves the dialog open with its entries. The page is asked again in both
  // cases, and zeroing lastListSend spares it the spacing wait.
  if (result.code == 0) CloseDialog();
  lastListSend = 0;
  if (catalogueMode == 0) RequestPage(page);
}

// Returns 0 only while hidden. `code` depends on the sender: the new first row from the scroll
// bar, 0 for a button press or a submitted text box, and another value from a box for its other
// events.
int AuctionWindow::OnControlEvent(uint32_t id, int code) {
  if (!IsVisible()) return 0;
  if (id == kScrollBar) {
    if (code != firstRow) {
      firstRow = code;
      DrawRows();
    }
    return 1;
  }
  const bool box = id == kSearchBox || id == kQuantityBox || id == kPriceBox;
  if (code != 0 && !box) return 1;
  // While the dialog is open, only the close button and the ids from kConfirm to kSellNow work. A
  // new dialog control needs an id in that range.
  if (DialogShown() && id != kCloseButton && (id < kConfirm || id > kSellNow)) return 1;
  if (id == kCloseButton) Close();
  else if (id >= kFirstTab && id < kFirstTab + kTabs) SelectTab(static_cast<int32_t>(id - kFirstTab));
  else if (id >= kFirstAction && id < kFirstAction + 4) OnActionButton(static_cast<int>(id - kFirstAction));
  else if (id == kTypeButton || id == kClassButton || id == kSearchButton || (id == kSearchBox && code == 0)) {
    if (id == kTypeButton) typeFilter = (typeFilter + 1) % kAuctionTypeCount;
    if (id == kClassButton) classFilter = classFilter >= 3 ? -1 : classFilter + 1;
    RefreshFilterCaptions();
    // Rebuilt before the page is asked, because RequestPage limits the page by the catalogue's
    // size.
    if (catalogueMode != 0) BuildCatalogue();
    RequestPage(0);
  } else if (id == kPreviousPage) {
    RequestPage(CurrentPage() - 1);
  } else if (id == kNextPage) {
    // The upper end is tested here because RequestPage limits server pages only at 0. The previous
    // button needs no test: -1 becomes 0 there.
    if (CurrentPage() + 1 < PageCount()) RequestPage(CurrentPage() + 1);
  } else if (id == kConfirm || ((id == kQuantityBox || id == kPriceBox) && code == 0)) {
    ConfirmDialog();
  } else if (id == kQuantityBox || id == kPriceBox) {
    NumberEdit* other = id == kQuantityBox ? priceBox : quantityBox;
    if (other->visible != 0) Focus(other);
  } else if (id == kCancel) {
    CloseDialog();
  } else if (id == kSellNow) {
    SellToBestBid();
  }
  if (id == kSearchBox && container != nullptr && container->focused == searchBox) container->SetFocus(nullptr);
  return 1;
}

void AuctionWindow::Focus(SControl* control) {
  if (container != nullptr) container->SetFocus(control);
}

int32_t AuctionWindow::SelectedListing() const { return selectedRow >= 0 && selectedRow < rowsOnPage ? selectedRow : -1; }

// Gives the four buttons their meaning by mode and tab, and must agree with the captions in
// RefreshList. A double click on a row arrives here as button 0.
void AuctionWindow::OnActionButton(int button) {
  if (catalogueMode != 0) {
    if (button == 0) {
      // The selection counts within the page, so the rows of the earlier pages are added to find
      // the item in the whole catalogue.
      const int64_t at = static_cast<int64_t>(cataloguePage) * kAuctionPageRows + catalogueSelection;
      if (catalogueSelection < 0 || at >= static_cast<int64_t>(catalogue.size()))
        ShowWindowNotice("Selecione um item da lista.");
      else
        OpenOrderDialog(catalogue[static_cast<size_t>(at)], 0);
    } else if (button == 1) {
      LeaveCatalogue();
    }
    return;
  }
  const int32_t selected = SelectedListing();
  if (tab == kBoxTab) {
    if (button == 0) {
      // The selection is checked before BeginRequest; the other way round, a click with nothing
      // selected would close the gate without sending anything.
      if (selected < 0) ShowWindowNotice("Selecione o que retirar.");
      else if (BeginRequest()) SendWord(kAuctionCollectType, boxEntries[static_cast<size_t>(selected)].id);
    } else if (button == 1) {
      if (rowsOnPage == 0) ShowWindowNotice(AuctionResultText(13));
      else if (BeginRequest()) SendWord(kAuctionCollectType, 0);
    } else if (button == 3) {
      RequestPage(page);
    }
    return;
  }
  const ListingRow* row = selected >= 0 ? &listings[static_cast<size_t>(selected)] : nullptr;
  switch (button) {
    case 0:
      if (row == nullptr) ShowWindowNotice("Selecione uma ordem da lista.");
      else if (tab == 0) OpenBuyDialog();
      else if (tab == 1) OpenSellDialog(row->unitPrice);
      else if (BeginRequest()) SendWord(kAuctionCancelType, row->id);
      break;
    case 1: OpenSellDialog(0); break;
    case 2:
      // On the tabs of other players' orders a selected row supplies the item and price. With no
      // selection, or on the player's own tabs, the item is picked from the catalogue.
      if (row != nullptr && (tab == 0 || tab == 1)) OpenOrderDialog(row->item.ItemIndex, row->unitPrice);
      else StartCatalogue();
      break;
    case 3: RequestPage(page); break;
    default: break;
  }
}

void AuctionWindow::StartCatalogue() {
  catalogueMode = 1;
  cataloguePage = 0;
  selectedRow = catalogueSelection = -1;
  BuildCatalogue();
  ScrollList(0);
  RefreshList();
  ShowWindowNotice("Escolha o item do pedido (filtre por nome, tipo e classe).");
}

// Shows the last server page again from the rows still held, without asking for it.
void AuctionWindow::LeaveCatalogue() {
  catalogueMode = 0;
  selectedRow = catalogueSelection = -1;
  ScrollList(0);
  RefreshList();
}
