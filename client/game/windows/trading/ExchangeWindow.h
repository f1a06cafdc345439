#pragma once
// The platinum exchange ("Câmbio de Platina"): the best ten price levels on each side of
// the server's order book, the player's own open buy and sell orders, what waits to be
// collected and the last price. The player trades at once against the book (two clicks),
// places a standing order (at most one per side), cancels and collects. The server
// matches; the window shows the book, asks for it every 5 s while idle, and sends requests
// one at a time.
#include <cstdint>

#include "game/ui/IEventListener.h"
#include "game/ui/grids/SGridControl.h"
#include "game/windows/trading/ExchangeRecords.h"

class ExchangeWindow;
class NumberEdit;
class SButton;
class SControlContainer;
class SPanel;
class SText;

// The player's platinum: the fifth of the server values (bytes 28..31 of record 0x2132);
// 0 until the server sent it.
extern int32_t& g_PlatinumBalance;

// The notice of an exchange result code (unknown codes as the auction's).
const char* ExchangeResultText(int32_t code, int32_t requestType);

// One price level of the book; a press copies it into the form.
class LevelPanel : public SPanel {
public:
  LevelPanel(ExchangeWindow* owner, int side, int level, float px, float py);
  int OnMouseEvent(uint32_t message, uintptr_t wParam, int x, int y) override;
  void AddToDrawList(UISpriteLayer* layers, float parentX, float parentY, int layer, int selected) override;
  ExchangeWindow* owner;
  int side, level;
};

// The own-order boxes' icons: they take no mouse at all.
class IconGrid : public SGridControl {
public:
  using SGridControl::SGridControl;
  int OnMouseEvent(uint32_t, uintptr_t, int, int) override { return 0; }
};

class ExchangeWindow : public IEventListener {
public:
  static constexpr uint32_t kCloseButton = 1, kCollect = 2, kPlatinumBox = 3, kPriceBox = 4, kFirstAction = 10,
                            kCancelSell = 20, kCancelBuy = 21, kPanelConfirm = 30, kPanelCancel = 31,
                            kPanelPlatinum = 32, kPanelPrice = 33;
  // The field interface's button that opens and closes the window.
  static constexpr uint32_t kToggleControl = 65794;
  static constexpr int32_t kBuyNow = 0, kBuyOrder = 1, kSellNow = 2, kSellOrder = 3;

  struct Level {
    LevelPanel* panel = nullptr;
    SText* price = nullptr;
    SText* platinum = nullptr;
  };
  struct OwnBox {
    SText* lines[3] = {};
    SText* time = nullptr;
    SButton* cancel = nullptr;
    SText* cancelCaption = nullptr;
  };

  // Builds every control once, hidden; nothing without a container.
  void Create(SControlContainer* container);
  bool IsBuilt() const { return panel != nullptr && orderPanel != nullptr; }
  bool IsVisible() const;
  void Toggle();
  void Open();
  void Close();
  // Escape with the order panel open closes the panel; false when it was closed.
  bool CloseOrderPanel();
  void FrameMove(uint32_t now);
  int OnControlEvent(uint32_t controlId, int code) override;
  // The server's records, checked against their minimum sizes by the field.
  void OnBook(const uint8_t* packet);
  void OnResult(const uint8_t* packet);

  void RequestBook();
  bool BeginRequest();
  void RefreshBalances();
  void RefreshBook();
  void RefreshOwnOrders();
  // The best price another player offers in a column (0 asks, 1 bids); 0 when none.
  int32_t BestPrice(int column) const;
  void RefreshTotal();
  void PickLevel(int side, int level);
  void TradeNow(int32_t action);
  void CancelConfirm();
  void OpenOrderPanel(int32_t action);
  void RefreshForm();
  void PlaceOrder();

  SControlContainer* container = nullptr;
  SControl* panel = nullptr;  // the window
  SText* waitingLine = nullptr;
  SText* platinumText = nullptr;
  SText* goldText = nullptr;
  SText* lastPriceText = nullptr;
  Level levels[2][kExchangeLevels];  // asks, bids
  NumberEdit* platinumBox = nullptr;
  NumberEdit* priceBox = nullptr;
  SText* totalLine = nullptr;
  SText* statusLine = nullptr;
  OwnBox ownBoxes[2];  // sell, buy
  SButton* actionButtons[4] = {};
  SText* actionCaptions[4] = {};
  SPanel* orderPanel = nullptr;
  SText* orderTitle = nullptr;
  NumberEdit* panelPlatinum = nullptr;
  NumberEdit* panelPrice = nullptr;
  SText* panelLines[4] = {};

  int32_t orderAction = -1;  // -1 closed, 1 buy order, 3 sell order
  uint8_t book[kExchangeBookSize] = {};  // the last book, its counts clamped
  int32_t bookReceived = 0;
  int32_t armedAction = -1;
  uint32_t armedTime = 0;
  int32_t lastSide = 0, lastImmediate = 0;
  int32_t busy = 0;  // a request is on its way
  uint32_t pendingSince = 0;
  uint32_t lastRequestSend = 0;
  uint32_t lastBookRequest = 0;
  int64_t shownGold = -1, shownPlatinum = -1;

private:
  void CreateOrderPanel(const struct TradingSkin& skin);
  void CreateOwnBox(int box, const struct TradingSkin& skin);
  void Send(uint8_t* packet, int size);
  void SendWord(uint16_t type, int32_t value);
  // The first own order of a side among the received book's, or null.
  const ExchangeOwnOrder* FindOwnOrder(const ExchangeBook& b, int32_t side) const;
  void Focus(SControl* control);
  void OnBoxEdited();
  bool Refuse(const char* notice);
};
