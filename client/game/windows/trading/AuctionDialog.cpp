// The auction dialog: listing an inventory item (sell), buying from a listing (buy) and
// placing a buy order (order), with the amounts, the fee and the best buy order.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "game/core/data/GameTables.h"
#include "game/core/data/ItemRules.h"
#include "game/core/net/SendPacket.h"
#include "game/core/scene/ObjectManager.h"
#include "game/field/KNFieldScene.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/UIContext.h"
#include "game/ui/controls/SButton.h"
#include "game/ui/controls/SCursor.h"
#include "game/ui/controls/SText.h"
#include "game/windows/trading/AuctionCatalogue.h"
#include "game/windows/trading/AuctionWindow.h"
#include "game/windows/trading/TradingHelpers.h"

namespace {

constexpr uint32_t kMove = 512, kLeftRelease = 514;
constexpr uint32_t kTextColour = 0xFFE8DCC0, kDimColour = 0xFFA09888, kAffordable = 0xFFFFD860, kTooDear = 0xFFFF7060;
// The inventory pages have consecutive control ids, which lets the drop code turn an id into a
// page number by subtraction.
constexpr uint32_t kFirstInventoryPage = 67072, kLastInventoryPage = 67075;
constexpr int kInventoryCells = 60;
constexpr uint8_t kAmountCode = 61;

// Without an object manager the gold is 0, so any positive amount counts as too dear.
int64_t PlayerGold() { return g_ObjectManager != nullptr ? g_ObjectManager->OwnCharacter.Gold : 0; }
uint16_t OwnId() { return static_cast<uint16_t>(g_ObjectManager != nullptr ? g_ObjectManager->OwnObjectId : 0); }

uint32_t AffordableColour(int64_t amount) { return amount <= PlayerGold() ? kAffordable : kTooDear; }

// The format needs exactly one %s for the gold text, and a literal percent sign must be doubled,
// as in the fee line.
void SetLine(SText* line, uint32_t colour, const char* format, int64_t amount) {
  char gold[32], text[96];
  FormatGold(gold, amount);
  std::snprintf(text, sizeof text, format, gold);
  line->SetText(text);
  line->SetTextColor(colour);
}

// The stack amount of the item's '=' pair; 1 when it has none or it is 0.
int32_t StackAmount(const ItemData& item) {
  for (const ItemEffect& e : item.Effects)
    if (e.Code == kAmountCode) return e.Value != 0 ? e.Value : 1;
  return 1;
}

}  // namespace

SellSlotGrid::SellSlotGrid(AuctionWindow* window, int32_t textureIndex, float px, float py, float w, float h)
    : ShowGrid(textureIndex, 1, 1, px, py, w, h, 0), owner(window) {
  gridKind = kGridLocked;
}

// Handles a drop itself and lets the base grid see only moves made with an empty cursor. Presses
// inside the cell end here, so the base grid gets no chance to pick up the displayed item.
int SellSlotGrid::OnMouseEvent(uint32_t message, uintptr_t wParam, int px, int py) {
  const bool inside = Contains(static_cast<float>(px), static_cast<float>(py));
  auto* carried = g_SCursor != nullptr ? dynamic_cast<SGridControlItem*>(g_SCursor->carried) : nullptr;
  if (inside && message == kLeftRelease && g_SCursor != nullptr && g_SCursor->carried != nullptr) {
    // The source grid is read before TakeCarried releases the item. Something carried that is not
    // a grid item leaves the id at 0.
    SGridControl* from = carried != nullptr ? carried->GetOwnerGrid() : nullptr;
    const uint32_t id = from != nullptr ? from->controlID : 0;
    g_SCursor->TakeCarried();  // the item stays where it was
    // The id test also protects the pointer: an id in this range can only come from a non-null
    // carried item.
    if (id >= kFirstInventoryPage && id <= kLastInventoryPage && carried->GetItemData() != nullptr) {
      // Each page has 3 rows of 5 cells. Page id 67073, row 2, column 4 gives (1 * 3 + 2) * 5 + 4
      // = slot 29.
      const int32_t slot = (static_cast<int32_t>(id - kFirstInventoryPage) * 3 + carried->row) * 5 + carried->column;
      if (slot >= 0 && slot < kInventoryCells) owner->OnItemDropped(slot, *carried->GetItemData());
    }
    return 1;
  }
  if (message == kMove && g_SCursor != nullptr && g_SCursor->carried == nullptr) return SGridControl::OnMouseEvent(message, wParam, px, py);
  return inside ? 1 : 0;
}

// A value below 1 empties the box, so opening a dialog with price 0 leaves the price to be typed.
void AuctionWindow::SetBoxNumber(NumberEdit* box, int32_t value) {
  char text[16] = "";
  if (value >= 1) std::snprintf(text, sizeof text, "%d", value);
  box->SetEditText(text);
}

int32_t AuctionWindow::DialogQuantity() const { return ParseGoldAmount(quantityBox->GetEditText()); }
// When buying, the price box is hidden and may hold text from an earlier dialog, so the listing's
// price is used instead.
int32_t AuctionWindow::DialogPrice() const {
  return dialogMode == kModeBuy ? fixedUnitPrice : ParseGoldAmount(priceBox->GetEditText());
}

// Callers must set dialogMode, dialogSlot and the best bid fields first, because ShowBestBid
// derives its line and button from them.
void AuctionWindow::ShowDialog(const char* titleText, const char* confirm, bool fixedPriceShown) {
  dialogTitle->SetText(titleText);
  confirmCaption->SetText(confirm);
  fixedPrice->SetVisible(fixedPriceShown ? 1 : 0);
  priceBox->SetVisible(fixedPriceShown ? 0 : 1);
  priceBack->SetVisible(fixedPriceShown ? 0 : 1);
  ShowBestBid();
  dialogPanel->SetVisible(1);
}

// Opens with an empty cell; the item arrives later through OnItemDropped. Until then dialogSlot is
// -1, which ConfirmDialog and SellToBestBid both refuse.
void AuctionWindow::OpenSellDialog(int32_t unitPrice) {
  if (!IsBuilt()) return;
  dialogMode = kModeSell;
  dialogItem = ItemData{};
  dialogSlot = -1;
  available = 0;
  orderItem = 0;
  const int32_t selected = SelectedListing();
  // Remembers the item of the selected row only when a price came along. It serves the hint below
  // and the mismatch notice on a drop; the sell request does not use it.
  if (tab == 1 && selected >= 0 && unitPrice >= 1) orderItem = listings[static_cast<size_t>(selected)].item.ItemIndex;
  ShowItemInCell(sellGrid, ItemData{}, 0);
  if (const ItemListEntry* row = FindItemRow(orderItem)) {
    char text[96];
    std::snprintf(text, sizeof text, "Arraste: %.63s", row->Name);  // SetText shows '_' as blanks
    itemName->SetText(text);
  } else {
    itemName->SetText("Arraste um item do inventário");
  }
  itemInfo->SetText("para o espaço ao lado.");
  SetBoxNumber(quantityBox, 1);
  SetBoxNumber(priceBox, unitPrice);
  // Clears what an earlier item left behind; with bestBidItem at 0 the best bid line is blank.
  bestBidItem = bestBidPrice = bestBidQuantity = 0;
  ShowDialog("Vender item", "Anunciar", false);
  // The inventory is the source of the drag, so it is opened too. The call is a toggle, hence the
  // test: on a visible window it would not serve to show it.
  if (KNFieldScene* field = dynamic_cast<KNFieldScene*>(g_CurrentScene);
      field != nullptr && (field->inventoryWindow == nullptr || field->inventoryWindow->visible == 0))
    field->ToggleInventoryWindow();
  RefreshForm();
}

void AuctionWindow::OnItemDropped(int32_t slot, const ItemData& item) {
  if (dialogMode != kModeSell || FindItemRow(item.ItemIndex) == nullptr) return;
  if (IsUntradeableItem(item.ItemIndex)) {
    ShowWindowNotice(AuctionResultText(4));
    return;
  }
  // Only a notice: the drop goes on, and the item can be listed as usual.
  if (orderItem != 0 && orderItem != item.ItemIndex)
    ShowWindowNotice("Este não é o item do pedido selecionado; vai virar um anúncio comum.");
  dialogItem = item;
  dialogSlot = slot;
  // Must be set before ShowDialogItem, which may show the amount. The quantity box then starts
  // with the whole stack.
  available = StackAmount(item);
  ShowDialogItem(item, true);
  SetBoxNumber(quantityBox, available);
  Focus(priceBox);
  RefreshForm();
  bestBidItem = item.ItemIndex;
  // -1 marks a request still waiting for its answer. ShowBestBid then shows the waiting text and
  // hides the sell-now button, so the price for a previously dropped item cannot be used for this
  // one.
  bestBidPrice = -1;
  bestBidQuantity = 0;
  bestBidTime = UINow();
  SendWord(kAuctionBestBidRequestType, item.ItemIndex);
  ShowBestBid();
}

void AuctionWindow::ShowDialogItem(const ItemData& item, bool showAvailable) {
  ShowItemInCell(sellGrid, item, 0);
  char name[128], attributes[160];
  DescribeItem(item, name, attributes);
  itemName->SetText(name);
  // The amount borrows the attribute line, so it appears only for a stack above 1 whose item has
  // no attributes to list.
  if (showAvailable && available > 1 && attributes[0] == '\0')
    std::snprintf(attributes, sizeof attributes, "Disponível: %d", available);
  itemInfo->SetText(attributes);
}

void AuctionWindow::OpenBuyDialog() {
  const int32_t selected = SelectedListing();
  if (!IsBuilt() || selected < 0) return;
  const ListingRow& row = listings[static_cast<size_t>(selected)];
  if (row.Own()) {
    ShowWindowNotice(AuctionResultText(12));
    return;
  }
  // The listing's id, price and quantity are copied into the dialog, so what is confirmed does not
  // depend on the row staying in place in the listings.
  dialogMode = kModeBuy;
  dialogItem = row.item;
  dialogSlot = -1;
  listingId = row.id;
  fixedUnitPrice = row.unitPrice;
  available = row.quantity;
  ShowDialogItem(row.item, false);
  SetBoxNumber(quantityBox, 1);
  char gold[32];
  FormatGold(gold, fixedUnitPrice);
  fixedPrice->SetText(gold);
  ShowDialog("Comprar", "Comprar", true);
  Focus(quantityBox);
  RefreshForm();
}

void AuctionWindow::OpenOrderDialog(int32_t index, int32_t unitPrice) {
  if (!IsBuilt() || FindItemRow(index) == nullptr) return;
  dialogMode = kModeOrder;
  // An order names just an item index, so the rest of the record stays at its defaults.
  // ConfirmDialog sends orderItem, not this record.
  dialogItem = ItemData{};
  dialogItem.ItemIndex = static_cast<int16_t>(index);
  dialogSlot = -1;
  orderItem = index;
  ShowDialogItem(dialogItem, false);
  // Has to follow ShowDialogItem, which writes its own text to the same line.
  itemInfo->SetText("Qualquer refinação e adicionais.");
  SetBoxNumber(quantityBox, 1);
  SetBoxNumber(priceBox, unitPrice);
  ShowDialog("Pedido de compra", "Criar pedido", false);
  Focus(priceBox);
  RefreshForm();
}

void AuctionWindow::RefreshForm() {
  if (!IsBuilt()) return;
  const int32_t q = DialogQuantity(), p = DialogPrice();
  // One factor is widened before multiplying: 2,000 pieces at 2,000,000 make 4,000,000,000, more
  // than 32 bits signed can hold. The sum stays 0 until both boxes hold at least 1.
  const int64_t sum = q >= 1 && p >= 1 ? static_cast<int64_t>(q) * p : 0;
  const int64_t gold = PlayerGold();
  // Text and colour are both reset, as each mode sets only some of them and a warning colour would
  // otherwise linger.
  for (SText* line : formLines) {
    line->SetText("");
    line->SetTextColor(kTextColour);
  }
  char text[64];
  switch (dialogMode) {
    case kModeSell:
      SetLine(formLines[0], kTextColour, "Valor total: %s", sum);
      // A total the confirm refuses has no fee to show.
      if (sum <= kMaxGoldAmount)
        SetLine(formLines[1], AffordableColour(AuctionFee(sum)), "Taxa (4%% + 2,5%%): %s", AuctionFee(sum));
      SetLine(formLines[2], kTextColour, "Seu gold: %s", gold);
      break;
    case kModeBuy:
      SetLine(formLines[0], AffordableColour(sum), "Total: %s", sum);
      std::snprintf(text, sizeof text, "Disponível: %d", available);
      formLines[1]->SetText(text);
      SetLine(formLines[2], kTextColour, "Seu gold: %s", gold);
      break;
    case kModeOrder:
      SetLine(formLines[0], AffordableColour(sum), "Gold reservado: %s", sum);
      SetLine(formLines[1], kTextColour, "Seu gold: %s", gold);
      formLines[2]->SetText("Sem taxa; o que sobrar volta para você.");
      formLines[2]->SetTextColor(kDimColour);
      break;
    default: break;
  }
  // Comes after the switch because it replaces the third line, whichever mode filled it.
  if (sum > kMaxGoldAmount) {
    formLines[2]->SetText("Total acima de 2.000.000.000.");
    formLines[2]->SetTextColor(kTooDear);
  }
}

void AuctionWindow::ShowBestBid() {
  if (!IsBuilt()) return;
  const bool sell = dialogMode == kModeSell;
  char text[96] = "";
  if (sell && bestBidItem > 0) {
    // Negative prices are states, not amounts: -1 is waiting and any other negative is
    // unavailable. 0 means there is no buyer.
    if (bestBidPrice == -1) std::snprintf(text, sizeof text, "Maior pedido: consultando...");
    else if (bestBidPrice < 0) std::snprintf(text, sizeof text, "Maior pedido: indisponível agora.");
    else if (bestBidPrice == 0) std::snprintf(text, sizeof text, "Ninguém está comprando este item.");
    else {
      char gold[32];
      FormatGold(gold, bestBidPrice);
      std::snprintf(text, sizeof text, "Maior pedido: %s (%d un.)", gold, bestBidQuantity);
    }
  }
  bestBidLine->SetText(text);
  bestBidLine->SetVisible(sell ? 1 : 0);
  // The shortcut needs a real bid and an item dropped from the inventory; without a slot there
  // would be nothing to send.
  const int sellNow = sell && bestBidPrice >= 1 && bestBidQuantity >= 1 && dialogSlot >= 0 ? 1 : 0;
  sellNowButton->SetVisible(sellNow);
  sellNowCaption->SetVisible(sellNow);
}

void AuctionWindow::SellToBestBid() {
  if (dialogMode != kModeSell || bestBidPrice <= 0 || bestBidQuantity <= 0 || dialogSlot < 0) return;
  // Sells no more than the stack or the order holds: 50 available against an order for 30 gives
  // 30. The numbers go through the boxes, so ConfirmDialog reads them back and applies its usual
  // checks.
  const int32_t n = std::min(available, bestBidQuantity);
  if (n <= 0) return;
  SetBoxNumber(quantityBox, n);
  SetBoxNumber(priceBox, bestBidPrice);
  RefreshForm();
  ConfirmDialog();
}

// Checks the form and sends the request for the current mode. Refusals show a notice and leave the
// dialog open with its contents, and BeginRequest is asked last, only once the local checks have
// passed.
void AuctionWindow::ConfirmDialog() {
  if (!DialogShown()) return;
  const int32_t q = DialogQuantity(), p = DialogPrice();
  const int64_t sum = static_cast<int64_t>(q) * p;
  if (q < 1 || p < 1 || sum > kMaxGoldAmount) {
    ShowWindowNotice(AuctionResultText(2));
    return;
  }
  // Sized for the sell request, at 32 bytes the larger of the two, so the 24-byte trade request
  // fits as well.
  uint8_t packet[kAuctionSellSize];
  if (dialogMode == kModeSell) {
    if (dialogSlot < 0 || dialogItem.ItemIndex == 0) {
      ShowWindowNotice("Arraste um item do inventário para o espaço do anúncio.");
      return;
    }
    // The slot is compared as encoded bytes with the item that was dropped, so a changed item
    // counts as moved even in the same slot. The second buffer starts zeroed to have defined
    // contents when the slot cannot be read.
    uint8_t stored[kItemDataSize], now[kItemDataSize] = {};
    EncodeItemData(dialogItem, stored);
    if (g_ObjectManager != nullptr && dialogSlot < kInventorySlots)
      EncodeItemData(g_ObjectManager->OwnCharacter.Inventory[dialogSlot], now);
    if (std::memcmp(stored, now, kItemDataSize) != 0) ShowWindowNotice("O item mudou de lugar no inventário; arraste de novo.");
    else if (q > available) ShowWindowNotice(AuctionResultText(2));
    else if (AuctionFee(sum) > PlayerGold()) ShowWindowNotice(AuctionResultText(3));
    else if (BeginRequest()) {
      WriteAuctionSell(packet, OwnId(), dialogSlot, dialogItem, q, p);
      SendPacketThrottled(packet, kAuctionSellSize);
    }
    return;
  }
  // Only a listing limits the quantity. Both buying and ordering need gold for the full total,
  // while selling needs it just for the fee.
  if (dialogMode == kModeBuy && q > available) ShowWindowNotice(AuctionResultText(2));
  else if (sum > PlayerGold()) ShowWindowNotice(AuctionResultText(3));
  else if (BeginRequest()) {
    const bool buy = dialogMode == kModeBuy;
    // Both requests share one layout; the type tells whether the target is a listing id or an item
    // index.
    WriteAuctionTrade(packet, buy ? kAuctionBuyListingType : kAuctionBuyOrderType, OwnId(), buy ? listingId : orderItem, q, p);
    SendPacketThrottled(packet, kAuctionTradeSize);
  }
}

void AuctionWindow::CloseDialog() {
  // Set before the panel test, so the mode is closed even when the window has not been built.
  dialogMode = kModeClosed;
  if (dialogPanel == nullptr) return;
  dialogPanel->SetVisible(0);
  ShowItemInCell(sellGrid, ItemData{}, 0);
  // Focus is dropped only if one of the dialog's boxes has it; otherwise typing would still go to
  // a hidden box, while focus held elsewhere is left alone.
  if (container != nullptr && (container->focused == quantityBox || container->focused == priceBox)) container->SetFocus(nullptr);
}
