// The platinum exchange's life, book, form and requests.
#include "game/windows/trading/ExchangeWindow.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "game/core/net/SendPacket.h"
#include "game/core/scene/ObjectManager.h"
#include "game/field/KNFieldScene.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/UIContext.h"
#include "game/ui/controls/SButton.h"
#include "game/ui/controls/SCursor.h"
#include "game/ui/controls/SText.h"
#include "game/windows/trading/TradingHelpers.h"

// Bound as a reference, so reads see the current server value; FrameMove compares it with
// shownPlatinum to notice a change.
int32_t& g_PlatinumBalance = g_ServerValues[4];

namespace {

// Elapsed times are unsigned differences against these limits, which stay right when the
// millisecond clock wraps around.
constexpr uint32_t kPendingLimitMs = 15000, kRequestSpacingMs = 999, kDisarmMs = 4000, kBookPollMs = 5000,
                   kBookSpacingMs = 400;
constexpr uint32_t kLeftPress = 513;
constexpr uint32_t kTitleColour = 0xFFFFE8A0, kTextColour = 0xFFE8DCC0, kDimColour = 0xFFA09888, kGoldColour = 0xFFFFD860,
                   kRedColour = 0xFFFF7060, kOpenColour = 0xFF9EE8FF;
constexpr int32_t kSellSide = 1, kBuySide = 0;
// Indexed by action, kBuyNow 0 to kSellOrder 3. CancelConfirm puts these captions back after
// "Confirmar?".
const char* const kActionLabels[4] = {"Comprar agora", "Pedido de compra", "Vender agora", "Ordem de venda"};

int64_t PlayerGold() { return g_ObjectManager != nullptr ? g_ObjectManager->OwnCharacter.Gold : 0; }
uint16_t OwnId() { return static_cast<uint16_t>(g_ObjectManager != nullptr ? g_ObjectManager->OwnObjectId : 0); }

// A line with one gold amount.
void GoldLine(SText* line, const char* format, int64_t amount, uint32_t colour) {
  char gold[32], text[96];
  FormatGold(gold, amount);
  // The format must hold exactly one %s, because the amount arrives here already formatted as
  // text.
  std::snprintf(text, sizeof text, format, gold);
  line->SetText(text);
  line->SetTextColor(colour);
}

void SetBox(NumberEdit* box, int32_t value) {
  char text[16] = "";
  // A value below 1 empties the box instead of showing 0.
  if (value >= 1) std::snprintf(text, sizeof text, "%d", value);
  box->SetEditText(text);
}

int32_t BoxValue(const NumberEdit* box) { return ParseGoldAmount(box->GetEditText()); }

}  // namespace

LevelPanel::LevelPanel(ExchangeWindow* window, int s, int l, float px, float py)
    : SPanel(-2, px, py, 224, 15, 0, 4), owner(window), side(s), level(l) {}

int LevelPanel::OnMouseEvent(uint32_t message, uintptr_t, int px, int py) {
  if (HoverTest(px, py) == 0) return 0;
  // A press while the cursor carries something picks nothing, but the return below still consumes
  // the message.
  if (message == kLeftPress && g_LeftPressStarted != 0 && (g_SCursor == nullptr || g_SCursor->carried == nullptr))
    owner->PickLevel(side, level);
  return 1;
}

void LevelPanel::AddToDrawList(UISpriteLayer* layers, float parentX, float parentY, int layer, int selected) {
  // The tint must be set before the base class draws, so it follows the hover state of the same
  // frame.
  sprite.color = hovered != 0 ? 0x20FFFFFF : 0;
  SPanel::AddToDrawList(layers, parentX, parentY, layer, selected);
}

bool ExchangeWindow::IsVisible() const { return panel != nullptr && panel->visible != 0; }

void ExchangeWindow::Toggle() {
  if (IsVisible()) Close();
  else Open();
}

void ExchangeWindow::Open() {
  if (!IsBuilt()) return;
  PlaceTradingWindow(panel);
  panel->SetVisible(1);
  // Forgets the shown balances; RefreshBook below fills them again through RefreshBalances.
  shownGold = shownPlatinum = -1;
  CancelConfirm();
  RefreshBook();
  RefreshOwnOrders();
  RefreshTotal();
  // Clears the spacing in RequestBook, so that reopening the window shortly after a poll still
  // asks for a fresh book at once.
  lastBookRequest = 0;
  RequestBook();
}

bool ExchangeWindow::CloseOrderPanel() {
  if (orderAction == -1) return false;
  orderAction = -1;
  if (orderPanel != nullptr) orderPanel->SetVisible(0);
  // Focus is dropped only when one of this panel's boxes holds it; a focus elsewhere is left
  // alone.
  if (container != nullptr && (container->focused == panelPlatinum || container->focused == panelPrice))
    container->SetFocus(nullptr);
  return true;
}

void ExchangeWindow::Close() {
  if (!IsVisible()) return;
  // Comes along with the window so that orderAction returns to -1; otherwise the next Open would
  // start with the main form's controls ignored.
  CloseOrderPanel();
  panel->SetVisible(0);
  CancelConfirm();
  if (container != nullptr && (container->focused == platinumBox || container->focused == priceBox)) container->SetFocus(nullptr);
}

void ExchangeWindow::FrameMove(uint32_t now) {
  if (!IsVisible()) return;
  // An answer that never comes would leave busy set and stop the polling below. This runs only
  // while the window is visible, so BeginRequest tests the same limit itself.
  if (busy != 0 && now - pendingSince > kPendingLimitMs) {
    busy = 0;
    statusLine->SetText("");
  }
  // The first click of a trade expires after 4 s, so a much later click asks for confirmation
  // again instead of sending.
  if (armedAction >= 0 && now - armedTime > kDisarmMs) CancelConfirm();
  // Polling pauses while a request is pending; OnResult asks for the book itself.
  if (busy == 0 && now - lastBookRequest > kBookPollMs) RequestBook();
  // Balances change outside this window, so they are compared each frame. The form is refreshed
  // too because its balance line turns red when the total is not covered.
  if (PlayerGold() != shownGold || g_PlatinumBalance != shownPlatinum) {
    RefreshBalances();
    RefreshTotal();
    RefreshForm();
  }
}

void ExchangeWindow::Send(uint8_t* packet, int size) { SendPacketThrottled(packet, size); }

void ExchangeWindow::SendWord(uint16_t type, int32_t value) {
  uint8_t packet[kExchangeWordSize];
  WriteExchangeWord(packet, type, OwnId(), value);
  Send(packet, kExchangeWordSize);
}

void ExchangeWindow::RequestBook() {
  const uint32_t now = UINow();
  // Requests closer than 400 ms are dropped without a notice: after one at 1000, a call at 1300
  // does nothing and one at 1400 sends.
  if (now - lastBookRequest < kBookSpacingMs) return;
  lastBookRequest = now;
  SendWord(kExchangeBookRequestType, 0);
}

// The gate for orders, cancels and collecting. On true the window is already marked busy, so the
// caller must send right away; on false the player has been told why. Book requests do not pass
// through here.
bool ExchangeWindow::BeginRequest() {
  const uint32_t now = UINow();
  if (busy != 0 && now - pendingSince < kPendingLimitMs) return Refuse(AuctionResultText(10));
  // A quick answer clears busy, so this spacing also holds between finished requests: 999 ms after
  // the last one is refused, 1000 ms passes. Zero means none was sent yet.
  if (lastRequestSend != 0 && now - lastRequestSend <= kRequestSpacingMs) return Refuse("Aguarde um instante.");
  busy = 1;
  pendingSince = lastRequestSend = now;
  statusLine->SetText("Enviando...");
  return true;
}

// Returns false so that BeginRequest can show the notice and fail in one statement.
bool ExchangeWindow::Refuse(const char* notice) {
  ShowWindowNotice(notice);
  return false;
}

void ExchangeWindow::OnBook(const uint8_t* packet) {
  std::copy_n(packet, kExchangeBookSize, book);
  // Must come before the refreshes, and keeps the rule that the stored bytes hold clamped counts.
  ClampExchangeBook(book);
  bookReceived = 1;
  // A book that arrives while the window is closed is still stored, and Open draws from it until a
  // newer one comes.
  if (!IsVisible()) return;
  RefreshBook();
  RefreshOwnOrders();
  // The order panel's hint about trading at once depends on the best price, which may have moved
  // with this book.
  RefreshForm();
}

void ExchangeWindow::RefreshBalances() {
  shownGold = PlayerGold();
  shownPlatinum = g_PlatinumBalance;
  GoldLine(platinumText, "Platina: %s", shownPlatinum, kTextColour);
  GoldLine(goldText, "Gold: %s", shownGold, kTextColour);
}

void ExchangeWindow::RefreshBook() {
  if (!IsBuilt()) return;
  RefreshBalances();
  const ExchangeBook b = ReadExchangeBook(book);
  for (int side = 0; side < 2; ++side) {
    // Until the first book arrives the count is 0, so the rows are drawn empty rather than from
    // the zeroed buffer.
    const int32_t count = bookReceived != 0 ? (side == 0 ? b.askCount : b.bidCount) : 0;
    const ExchangeLevel* column = side == 0 ? b.asks : b.bids;
    for (int i = 0; i < kExchangeLevels; ++i) {
      const Level& level = levels[side][i];
      if (i < count) {
        const ExchangeLevel& l = column[i];
        GoldLine(level.price, "%s", l.price, kGoldColour);
        // The star marks a level with own platinum in it. With 50 offered and 20 own it reads "50
        // *" in the normal colour; with all 50 own it is dimmed, as BestPrice passes over such a
        // level.
        GoldLine(level.platinum, l.own > 0 ? "%s *" : "%s", l.platinum, l.own >= l.platinum ? kDimColour : kTextColour);
        level.panel->SetVisible(1);
      } else {
        // Row 0 stays visible in an empty column to carry the dash, so it can still be pressed;
        // PickLevel has to reject that press.
        level.price->SetText(i == 0 && bookReceived != 0 ? "-" : "");
        level.platinum->SetText("");
        level.panel->SetVisible(i == 0 ? 1 : 0);
      }
    }
  }
  if (bookReceived != 0 && b.lastPrice > 0) GoldLine(lastPriceText, "Último: %s", b.lastPrice, kDimColour);
  else lastPriceText->SetText("");
  if (bookReceived != 0 && (b.goldWaiting >= 1 || b.platinumWaiting >= 1)) {
    char gold[32], platinum[32], text[96];
    FormatGold(gold, b.goldWaiting);
    FormatGold(platinum, b.platinumWaiting);
    std::snprintf(text, sizeof text, "A receber: %s gold e %s platina", gold, platinum);
    waitingLine->SetText(text);
    waitingLine->SetTextColor(kGoldColour);
  } else {
    waitingLine->SetText("A receber: nada");
    waitingLine->SetTextColor(kDimColour);
  }
}

// The result points into the book passed in, so the caller must keep that book alive as long as it
// uses the order.
const ExchangeOwnOrder* ExchangeWindow::FindOwnOrder(const ExchangeBook& b, int32_t side) const {
  if (bookReceived == 0) return nullptr;
  for (int i = 0; i < b.ownCount; ++i)
    if (b.own[i].side == side) return &b.own[i];
  return nullptr;
}

void ExchangeWindow::RefreshOwnOrders() {
  if (!IsBuilt()) return;
  const ExchangeBook b = ReadExchangeBook(book);
  for (int box = 0; box < 2; ++box) {
    OwnBox& own = ownBoxes[box];
    const ExchangeOwnOrder* order = FindOwnOrder(b, box == 0 ? kSellSide : kBuySide);
    // The cancel button exists only visually with an order; its handler looks the order up again
    // before sending.
    const int shown = order != nullptr ? 1 : 0;
    own.cancel->SetVisible(shown);
    own.cancelCaption->SetVisible(shown);
    if (order == nullptr) {
      own.time->SetText("");
      own.lines[0]->SetText("Nenhuma aberta.");
      own.lines[1]->SetText("Crie no botão abaixo.");
      own.lines[2]->SetText("");
      own.lines[0]->SetTextColor(kDimColour);
      own.lines[1]->SetTextColor(kDimColour);
      continue;
    }
    char time[24], open[32], amount[32], text[96];
    FormatTimeLeft(order->minutesLeft, time, sizeof time);
    own.time->SetText(time);
    FormatGold(open, order->open);
    FormatGold(amount, order->amount);
    // An untouched order shows one number; one with 30 of 100 left shows "30/100".
    if (order->open == order->amount) std::snprintf(text, sizeof text, "Platina: %s", open);
    else std::snprintf(text, sizeof text, "Platina: %s/%s", open, amount);
    own.lines[0]->SetText(text);
    own.lines[0]->SetTextColor(kOpenColour);
    GoldLine(own.lines[1], "Gold/un.: %s", order->price, kTextColour);
    // Only the part still open counts. One factor is widened first, since 100000 * 50000 =
    // 5000000000 does not fit in 32 bits.
    GoldLine(own.lines[2], "Total: %s", static_cast<int64_t>(order->open) * order->price, kGoldColour);
  }
}

int32_t ExchangeWindow::BestPrice(int column) const {
  if (bookReceived == 0) return 0;
  const ExchangeBook b = ReadExchangeBook(book);
  const int32_t count = column == 0 ? b.askCount : b.bidCount;
  const ExchangeLevel* levelsOf = column == 0 ? b.asks : b.bids;
  // Takes the first level where somebody else offers something, relying on the book listing the
  // best price first. With 500 (30 offered, 30 own) followed by 510 (80 offered, 10 own) the
  // result is 510.
  for (int i = 0; i < count; ++i)
    if (levelsOf[i].platinum > levelsOf[i].own) return levelsOf[i].price;
  return 0;
}

void ExchangeWindow::RefreshTotal() {
  if (!IsBuilt()) return;
  const int32_t a = BoxValue(platinumBox), p = BoxValue(priceBox);
  if (a < 1 || p < 1) {
    totalLine->SetText("Clique num preço ou digite os valores.");
    totalLine->SetTextColor(kDimColour);
    return;
  }
  // Widened before multiplying, so an oversized total is compared with the limit as its true value
  // instead of overflowing.
  const int64_t total = static_cast<int64_t>(a) * p;
  if (total > kMaxGoldAmount) {
    totalLine->SetText("Total acima de 2 bilhões de gold.");
    totalLine->SetTextColor(kRedColour);
    return;
  }
  GoldLine(totalLine, "Total: %s gold", total, kGoldColour);
}

void ExchangeWindow::PickLevel(int side, int level) {
  if (bookReceived == 0 || level < 0 || level >= kExchangeLevels) return;
  const ExchangeBook b = ReadExchangeBook(book);
  // Catches a press on the placeholder row of an empty column, where level 0 is not below a count
  // of 0.
  if (level >= (side == 0 ? b.askCount : b.bidCount)) return;
  const ExchangeLevel& l = (side == 0 ? b.asks : b.bids)[level];
  // The player's own share is left out of the suggested amount, as BestPrice also ignores it.
  int64_t n = static_cast<int64_t>(l.platinum) - l.own;
  // Picking a bid means selling, so the amount is capped by the balance: 80 offered with 20 own
  // gives 60, and a balance of 45 lowers it to 45. Asks are not capped by gold here; TradeNow
  // checks that.
  if (side == 1) n = std::min<int64_t>(n, g_PlatinumBalance);
  // With the order panel open only its price is replaced; the amount typed there stays.
  if (orderAction != -1) {
    SetBox(panelPrice, l.price);
    RefreshForm();
    return;
  }
  SetBox(priceBox, l.price);
  // When nothing is left to suggest, the amount already in the box is kept.
  if (n > 0) SetBox(platinumBox, static_cast<int32_t>(n));
  // The second click sends whatever the boxes hold, so a confirmation given for the old values
  // must not carry over to the new ones.
  CancelConfirm();
  RefreshTotal();
}

void ExchangeWindow::Focus(SControl* control) {
  if (container != nullptr) container->SetFocus(control);
}

void ExchangeWindow::OnBoxEdited() {
  // An edit withdraws a pending confirmation for the same reason as in PickLevel: the player would
  // confirm values the notice did not show.
  CancelConfirm();
  RefreshTotal();
  RefreshForm();
}

// While visible, the window consumes each event it gets, even one that leads to no action. The
// order of the branches matters: a nonzero code from a panel box moves the focus to the other box,
// and only then can the same ids reach PlaceOrder with code 0.
int ExchangeWindow::OnControlEvent(uint32_t id, int code) {
  if (!IsVisible()) return 0;
  if (id == kCloseButton) {
    Close();
  } else if (id == kPanelCancel) {
    CloseOrderPanel();
  } else if ((id == kPanelPlatinum || id == kPanelPrice) && code != 0) {
    Focus(id == kPanelPlatinum ? panelPrice : panelPlatinum);
  } else if (id == kPanelConfirm || id == kPanelPlatinum || id == kPanelPrice) {
    PlaceOrder();
  } else if (orderAction == -1) {
    if (id == kCollect) {
      CancelConfirm();
      if (BeginRequest()) SendWord(kExchangeCollectType, 0);
    } else if (id == kPlatinumBox || id == kPriceBox) {
      Focus(code != 0 ? (id == kPlatinumBox ? priceBox : platinumBox) : nullptr);
    } else if (code == 0 && id >= kFirstAction && id < kFirstAction + 4) {
      // The ids run in the order of the actions: 12 - 10 = 2 is kSellNow.
      TradeNow(static_cast<int32_t>(id - kFirstAction));
    } else if (code == 0 && (id == kCancelSell || id == kCancelBuy)) {
      CancelConfirm();
      const ExchangeBook b = ReadExchangeBook(book);
      const ExchangeOwnOrder* order = FindOwnOrder(b, id == kCancelSell ? kSellSide : kBuySide);
      // The order is tested first, because BeginRequest would mark the window busy with nothing to
      // send. The order may have vanished with a newer book.
      if (order != nullptr && BeginRequest()) SendWord(kExchangeCancelType, order->id);
    }
  }
  return 1;
}

// The two order actions only open the panel. The two immediate ones need two clicks: the first
// arms the action, the second sends it. Both clicks go through all the checks, since prices and
// balances may change in between.
void ExchangeWindow::TradeNow(int32_t action) {
  if (action == kBuyOrder || action == kSellOrder) {
    CancelConfirm();
    OpenOrderPanel(action);
    return;
  }
  const bool buying = action == kBuyNow;
  const int32_t a = BoxValue(platinumBox), p = BoxValue(priceBox);
  const int64_t total = static_cast<int64_t>(a) * p;
  const char* refusal = nullptr;
  int32_t best = 0;
  // The first failing test decides the notice. The price lookup stores its result inside the chain
  // for the last two tests: a buy limit of 500 against a cheapest ask of 510 is refused, while 510
  // or more passes.
  if (a < 1 || p < 1) refusal = "Informe a quantidade de platina e o gold por platina (ou clique num preço do livro).";
  else if (total > kMaxGoldAmount) refusal = AuctionResultText(2);
  else if (buying && total > PlayerGold()) refusal = AuctionResultText(3);
  else if (!buying && a > g_PlatinumBalance) refusal = "Platina insuficiente.";
  else if ((best = BestPrice(buying ? 0 : 1)) == 0) refusal = "Não há oferta de outro jogador a esse preço.";
  else if (buying && p < best) refusal = "A platina mais barata custa mais que o seu preço. Clique nela no livro.";
  else if (!buying && best < p) refusal = "O melhor pedido de compra paga menos que o seu preço. Clique nele no livro.";
  if (refusal != nullptr) {
    // A failed check also disarms, so after a price change the player has to confirm afresh.
    CancelConfirm();
    ShowWindowNotice(refusal);
    return;
  }
  if (armedAction == action) {
    // Disarmed before the gate, so a send refused by BeginRequest needs two new clicks.
    CancelConfirm();
    if (!BeginRequest()) return;
    // The decoded result does not tell the side or whether the trade was immediate, so both are
    // remembered here for the wording in OnResult.
    lastSide = buying ? kBuySide : kSellSide;
    lastImmediate = 1;
    uint8_t packet[kExchangeOrderSize];
    WriteExchangeOrder(packet, OwnId(), lastSide, 1, a, p);
    Send(packet, kExchangeOrderSize);
    return;
  }
  // Restores the caption of another action that may be armed, so at most one button asks for
  // confirmation.
  CancelConfirm();
  armedAction = action;
  armedTime = UINow();
  actionCaptions[action]->SetText("Confirmar?");
  actionCaptions[action]->SetTextColor(kTitleColour);
  char gold[32], text[256];
  FormatGold(gold, p);
  std::snprintf(text, sizeof text,
                "%s até %d platina %s %s gold cada (só o que houver no melhor preço). Clique de novo para confirmar.",
                buying ? "Comprar" : "Vender", a, buying ? "pagando no máximo" : "recebendo no mínimo", gold);
  ShowWindowNotice(text);
}

void ExchangeWindow::CancelConfirm() {
  // May be called when nothing is armed: -1 skips the caption, and so does a caption that was not
  // created.
  if (armedAction >= 0 && armedAction < 4 && actionCaptions[armedAction] != nullptr) {
    actionCaptions[armedAction]->SetText(kActionLabels[armedAction]);
    actionCaptions[armedAction]->SetTextColor(kTextColour);
  }
  armedAction = -1;
}

void ExchangeWindow::OpenOrderPanel(int32_t action) {
  const bool buy = action == kBuyOrder;
  const ExchangeBook b = ReadExchangeBook(book);
  // Keeps to one standing order per side as far as the last received book shows. The server can
  // report the same conflict with code 8.
  if (FindOwnOrder(b, buy ? kBuySide : kSellSide) != nullptr) {
    ShowWindowNotice(buy ? "Você já tem uma ordem de compra aberta. Cancele-a para criar outra."
                         : "Você já tem uma ordem de venda aberta. Cancele-a para criar outra.");
    return;
  }
  // Has to be set before RefreshForm, which returns at once while this is -1.
  orderAction = action;
  orderTitle->SetText(buy ? "Ordem de compra" : "Ordem de venda");
  const int32_t a = BoxValue(platinumBox);
  SetBox(panelPlatinum, a);
  SetBox(panelPrice, BoxValue(priceBox));
  orderPanel->SetVisible(1);
  // The focus goes to the first value still needed: the amount if it is missing, otherwise the
  // price, even when one was copied over.
  Focus(a < 1 ? panelPlatinum : panelPrice);
  RefreshForm();
}

void ExchangeWindow::RefreshForm() {
  if (orderAction == -1 || !IsBuilt()) return;
  const int32_t a = BoxValue(panelPlatinum), p = BoxValue(panelPrice);
  const int64_t total = static_cast<int64_t>(a) * p;
  // All four lines are cleared first, so the early returns below leave no text from earlier
  // values.
  for (SText* line : panelLines) {
    line->SetText("");
    line->SetTextColor(kTextColour);
  }
  if (a < 1 || p < 1) {
    panelLines[0]->SetText("Digite quantidade e preço.");
    panelLines[0]->SetTextColor(kDimColour);
    return;
  }
  if (total > kMaxGoldAmount) {
    panelLines[0]->SetText("Total acima de 2 bilhões.");
    panelLines[0]->SetTextColor(kRedColour);
    return;
  }
  const bool buy = orderAction == kBuyOrder;
  GoldLine(panelLines[0], "Total: %s gold", total, kGoldColour);
  // Red is only a hint while typing; PlaceOrder does the refusing with the same comparison.
  if (buy) GoldLine(panelLines[1], "Seu gold: %s", PlayerGold(), total <= PlayerGold() ? kTextColour : kRedColour);
  else GoldLine(panelLines[1], "Sua platina: %s", g_PlatinumBalance, g_PlatinumBalance < a ? kRedColour : kTextColour);
  panelLines[2]->SetText(buy ? "Reservado até negociar." : "Reservada até negociar.");
  panelLines[2]->SetTextColor(kDimColour);
  const int32_t best = BestPrice(buy ? 0 : 1);
  // The hint appears when the order would meet the book: a buy at 520 with the cheapest ask at 510
  // shows 510, and a sell needs a bid at or above its price.
  if (best >= 1 && (buy ? p >= best : best >= p)) GoldLine(panelLines[3], "Parte negocia já a %s", best, kTitleColour);
}

// One click is enough here. The panel stays open after sending and is closed by OnResult on
// success, so a refused order keeps the typed values for another try.
void ExchangeWindow::PlaceOrder() {
  if (orderAction == -1) return;
  const bool buy = orderAction == kBuyOrder;
  const int32_t a = BoxValue(panelPlatinum), p = BoxValue(panelPrice);
  const int64_t total = static_cast<int64_t>(a) * p;
  if (a <= 0 || p <= 0) ShowWindowNotice("Digite a quantidade de platina e o gold por platina.");
  else if (total > kMaxGoldAmount) ShowWindowNotice(AuctionResultText(2));
  else if (buy && total > PlayerGold()) ShowWindowNotice(AuctionResultText(3));
  else if (!buy && a > g_PlatinumBalance) ShowWindowNotice("Platina insuficiente.");
  else if (BeginRequest()) {
    // Makes OnResult word the answer as a standing order and close the panel.
    lastImmediate = 0;
    lastSide = buy ? kBuySide : kSellSide;
    uint8_t packet[kExchangeOrderSize];
    WriteExchangeOrder(packet, OwnId(), lastSide, 0, a, p);
    Send(packet, kExchangeOrderSize);
  }
}

const char* ExchangeResultText(int32_t code, int32_t requestType) {
  // Only codes whose wording differs from the auction's are listed; the rest go to
  // AuctionResultText.
  switch (code) {
    case 1: return "Câmbio indisponível no momento. Tente de novo.";
    case 5:
      // The same code has two meanings: for a cancel the order is gone, otherwise there is no
      // offer to trade with.
      return requestType == kExchangeResultCancel ? "Esta ordem não está mais aberta."
                                                  : "Não há oferta de outro jogador a esse preço.";
    case 6: return "O melhor preço mudou. Confira o livro e tente de novo.";
    case 8: return "Você já tem uma ordem desse tipo aberta. Cancele-a para criar outra.";
    case 9: return "Seu gold ou sua platina já estão no limite.";
    case 11: return "Feche a troca para usar o câmbio.";
    case 13: return "Não há nada para receber.";
    case 15: return "Platina insuficiente.";
    default: return AuctionResultText(code);
  }
}

void ExchangeWindow::OnResult(const uint8_t* packet) {
  const ExchangeResult r = ReadExchangeResult(packet);
  // Cleared whatever the outcome, and also while the window is closed, so the next request is not
  // held up.
  busy = 0;
  if (statusLine != nullptr) statusLine->SetText("");
  char text[160], gold[32];
  // This must come before the general error branch, which would call the exchange unavailable. For
  // an order that reports no movement the player is told to check balance and orders instead.
  if (r.code == 1 && r.requestType == kExchangeResultOrder && r.goldMoved == 0 && r.platinumMoved == 0) {
    std::snprintf(text, sizeof text,
                  "Não foi possível confirmar a operação. Confira seu saldo e suas ordens; se faltar algo, fale com a equipe.");
  } else if (r.code != 0) {
    std::snprintf(text, sizeof text, "%s", ExchangeResultText(r.code, r.requestType));
  } else if (r.requestType == kExchangeResultOrder) {
    FormatGold(gold, r.price);
    // The wording follows what TradeNow or PlaceOrder stored when sending; BeginRequest keeps a
    // second request from replacing it while the first is pending, up to the 15 s limit.
    if (lastImmediate == 1)
      std::snprintf(text, sizeof text, lastSide == kSellSide ? "Vendeu %d platina a %s gold cada." : "Comprou %d platina a %s gold cada.",
                    r.traded, gold);
    else if (r.traded == 0) std::snprintf(text, sizeof text, "Ordem criada. Ela fica no livro até alguém negociar.");
    else std::snprintf(text, sizeof text, "Ordem criada; %d platina negociada na hora (último preço %s).", r.traded, gold);
  } else if (r.requestType == kExchangeResultCancel) {
    std::snprintf(text, sizeof text, "Ordem cancelada. O que sobrava voltou para você.");
  } else if (r.requestType == kExchangeResultCollect) {
    FormatGold(gold, r.goldMoved);
    std::snprintf(text, sizeof text, "Recebido: %s gold e %d platina.", gold, r.platinumMoved);
  } else {
    std::snprintf(text, sizeof text, "Pronto.");
  }
  ShowWindowNotice(text);
  // Only a standing order that succeeded closes the panel; cancels, collections and errors leave
  // it as it is.
  if (r.requestType == kExchangeResultOrder && r.code == 0 && lastImmediate == 0) CloseOrderPanel();
  // The result probably changed the book, so the 400 ms spacing is lifted and a visible window
  // asks again at once instead of waiting for the next poll.
  lastBookRequest = 0;
  if (IsVisible()) RequestBook();
}
