#pragma once
// The auction house ("Casa de Leilões"): pages of the players' sale listings and buy
// orders, the player's own, and the box bought items and earned gold wait in; the item
// catalogue a buy order's item is picked from; and the dialog through which the player
// lists, buys and places orders. The server keeps everything; the window shows the pages
// it asks for, one request at a time, and closes when the player walks away from the
// auctioneer.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/core/data/ItemData.h"
#include "game/ui/IEventListener.h"
#include "game/windows/InspectWindow.h"
#include "game/windows/trading/AuctionRecords.h"

class AuctionWindow;
class NumberEdit;
class SButton;
class SControl;
class SControlContainer;
class SEditableText;
class SPanel;
class SScrollBar;
class SText;
struct TradingSkin;

// A cell that only shows its item (hover and tooltip).
using ShowGrid = InspectGrid;

// Shows a copy of the item in a one-cell grid (kind 9 with the price in its tooltip when
// the price is above 0, else kind 8), or nothing for an index outside the table.
void ShowItemInCell(SGridControl* cell, const ItemData& item, int32_t price);

// One of the eight list rows: tinted when selected or hovered; presses select.
class RowPanel : public SPanel {
public:
  RowPanel(AuctionWindow* owner, int index, float px, float py, float w, float h);
  int OnMouseEvent(uint32_t message, uintptr_t wParam, int x, int y) override;
  void AddToDrawList(UISpriteLayer* layers, float parentX, float parentY, int layer, int selected) override;

  uint8_t rowSelected = 0;
  AuctionWindow* owner;
  int index;
};

// The dialog's item cell: an inventory item dropped on it is offered for sale.
class SellSlotGrid : public ShowGrid {
public:
  SellSlotGrid(AuctionWindow* owner, int32_t textureIndex, float px, float py, float w, float h);
  int OnMouseEvent(uint32_t message, uintptr_t wParam, int x, int y) override;
  AuctionWindow* owner;
};

class AuctionWindow : public IEventListener {
public:
  static constexpr uint32_t kCloseButton = 1, kFirstTab = 10, kTypeButton = 20, kClassButton = 21,
                            kSearchButton = 22, kSearchBox = 23, kPreviousPage = 30, kNextPage = 31,
                            kFirstAction = 40, kScrollBar = 50, kConfirm = 60, kCancel = 61, kQuantityBox = 62,
                            kPriceBox = 63, kSellNow = 64;
  static constexpr int kVisibleRows = 8, kTabs = 5, kBoxTab = 4;
  static constexpr int32_t kModeClosed = 0, kModeSell = 1, kModeBuy = 2, kModeOrder = 3;

  struct Row {
    RowPanel* panel = nullptr;
    ShowGrid* cell = nullptr;
    SText* name = nullptr;
    SText* second = nullptr;
    SText* quantity = nullptr;
    SText* unitPrice = nullptr;
    SText* total = nullptr;
    SText* info = nullptr;
  };

  // Builds every control once, hidden; nothing without a container.
  void Create(SControlContainer* container);
  // Shows the window for the auctioneer (placing it when it was hidden) and asks the tab's
  // first page.
  void Open(int32_t npcId);
  void Close();
  void FrameMove(uint32_t now);
  int OnControlEvent(uint32_t controlId, int code) override;
  // The mouse wheel and the scroll bar: the first of the eight shown rows.
  void ScrollList(int32_t first);
  void RefreshList();
  // A page past the end steps back to the last page and asks it; false when the page is in
  // range.
  bool ShowEmptyPage();
  // The server's records, checked against their minimum sizes by the field.
  void OnResult(const uint8_t* packet);
  void OnOrdersPage(const uint8_t* packet);
  void OnBoxPage(const uint8_t* packet);
  void OnBestBid(const uint8_t* packet);

  void SelectTab(int32_t tab);
  void RequestPage(int32_t page);
  int32_t PageCount() const;
  void BuildCatalogue();
  void DrawRows();
  void SelectRow(int index, bool doubleClick);
  void OnActionButton(int button);
  // The request gate: one request at a time, at least a second apart; false (with its
  // notice) when refused.
  bool BeginRequest();

  // The dialog.
  void OpenSellDialog(int32_t unitPrice);
  void OnItemDropped(int32_t slot, const ItemData& item);
  void ShowDialogItem(const ItemData& item, bool showAvailable);
  void OpenBuyDialog();
  void OpenOrderDialog(int32_t index, int32_t unitPrice);
  void RefreshForm();
  void ShowBestBid();
  void SellToBestBid();
  void ConfirmDialog();
  void CloseDialog();

  bool IsBuilt() const { return panel != nullptr && dialogPanel != nullptr; }
  bool IsVisible() const;
  bool DialogShown() const { return dialogMode != kModeClosed; }
  int32_t FirstRow() const { return firstRow; }
  // The rows the list has: the catalogue page's in catalogue mode, else the server page's.
  int32_t RowsAvailable() const;

  // Controls (null until Create).
  SControlContainer* container = nullptr;
  SControl* panel = nullptr;  // the window
  SText* title = nullptr;
  SButton* closeButton = nullptr;
  SButton* tabButtons[kTabs] = {};
  SText* tabCaptions[kTabs] = {};
  SEditableText* searchBox = nullptr;
  SText* searchHint = nullptr;
  SButton* typeButton = nullptr;
  SText* typeCaption = nullptr;
  SButton* classButton = nullptr;
  SText* classCaption = nullptr;
  SText* headers[4] = {};
  Row rows[kVisibleRows];
  SScrollBar* scrollBar = nullptr;
  SText* goldText = nullptr;
  SText* pageText = nullptr;
  SText* statusText = nullptr;
  SButton* actionButtons[4] = {};
  SText* actionCaptions[4] = {};
  SPanel* dialogPanel = nullptr;
  SText* dialogTitle = nullptr;
  SellSlotGrid* sellGrid = nullptr;
  SText* itemName = nullptr;
  SText* itemInfo = nullptr;
  NumberEdit* quantityBox = nullptr;
  NumberEdit* priceBox = nullptr;
  SPanel* priceBack = nullptr;
  SText* fixedPrice = nullptr;
  SText* formLines[3] = {};
  SText* bestBidLine = nullptr;
  SButton* sellNowButton = nullptr;
  SText* sellNowCaption = nullptr;
  SText* confirmCaption = nullptr;

  // The list.
  int32_t tab = 0;
  uint8_t catalogueMode = 0;
  int32_t typeFilter = 0;
  int32_t classFilter = -1;
  int32_t page = 0, total = 0, firstRow = 0, selectedRow = -1, rowsOnPage = 0;
  std::array<ListingRow, kAuctionPageRows> listings{};
  std::array<AuctionBoxEntry, kAuctionPageRows> boxEntries{};
  std::vector<int32_t> catalogue;
  int32_t cataloguePage = 0, catalogueSelection = -1;

  // The dialog.
  int32_t dialogMode = kModeClosed;
  ItemData dialogItem;
  int32_t dialogSlot = -1;
  int32_t listingId = 0;
  int32_t available = 0;
  int32_t fixedUnitPrice = 0;
  int32_t orderItem = 0;

  int32_t npcId = 0;
  // The best buy order shown in sell mode: price -1 while asking, -2 unavailable, 0 none.
  int32_t bestBidItem = 0, bestBidPrice = 0, bestBidQuantity = 0;
  uint32_t bestBidTime = 0;

  // Requests.
  uint8_t pending = 0;
  uint32_t pendingSince = 0;
  uint32_t lastListSend = 0;
  bool listSent = false;
  int32_t pendingPage = -1;
  uint32_t pageAskedTime = 0;
  uint32_t lastRequestSend = 0;

  int64_t shownGold = -1;
  int32_t lastClickedRow = -1;
  uint32_t lastClickTime = 0;

private:
  void CreateRows(int cellSet);
  void CreateDialog(const TradingSkin& skin);
  void SetCaption(int button, const char* caption);
  void RefreshFilterCaptions();
  void DrawRow(const Row& row, int32_t r);
  int32_t CurrentPage() const { return catalogueMode != 0 ? cataloguePage : page; }
  void SendPageRequest(int32_t page);
  void SendWord(uint16_t type, int32_t value);
  void FinishPage(const AuctionPageHeader& header, const char* emptyText);
  void StartCatalogue();
  void LeaveCatalogue();
  int32_t SelectedListing() const;
  int32_t DialogQuantity() const;
  int32_t DialogPrice() const;
  void ShowDialog(const char* title, const char* confirm, bool fixedPriceShown);
  void SetBoxNumber(NumberEdit* box, int32_t value);
  void Focus(SControl* control);
};
