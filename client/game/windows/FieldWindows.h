#pragma once
// The game windows the field scene embeds: the built ones, and stand-ins for those that
// have not landed, each keeping the state the scene's re-layout and set-up touch and
// doing nothing visible.
#include <cstdint>

#include "game/core/data/ItemData.h"
#include "game/windows/CItemMix.h"
#include "game/windows/CharStateHud.h"
#include "game/windows/CMission.h"
#include "game/windows/InspectWindow.h"
#include "game/windows/OnMenu.h"
#include "game/windows/ReadyCheckWindow.h"

class SControl;
class SControlContainer;
class SGridControl;
class SText;
class SProgressBar;
class SPanel;

class AuctionWindow {
public:
  void Close() {}
  void FrameMove(uint32_t) {}
  void Create(SControlContainer*) {}
  void Open(int32_t) {}
  void RefreshList() {}
  void ShowBestBid() {}
  // True when it stepped back a page and asked again.
  bool ShowEmptyPage() { return false; }
  void OnResult(const uint8_t*) {}
  // Stand-ins until the auction list is bound: its dialog, its first row and its scroll.
  bool DialogShown() const { return false; }
  void CloseDialog() {}
  // Stand-ins until the auction dialog is bound: the sell form and an inventory item
  // offered to it (slot 0..59 with its page offset).
  void OpenSellDialog(const uint8_t*) {}
  void OnItemDropped(int32_t, const ItemData&) {}
  int32_t FirstRow() const { return 0; }
  void ScrollList(int32_t) {}
  SControl* panel = nullptr;
  // Written by the field's auction records.
  int32_t page = 0, total = 0, rowCount = 0;
  uint8_t orderRows[20][44] = {};
  uint8_t boxRows[480] = {};
  const char* statusText = "";
  int32_t scrollPosition = 0;
  int32_t selections[2] = {-1, -1};
  int32_t bestBidPrice = 0, bestBidQuantity = 0;
  int32_t requestFlag = 0;
  int32_t pageKind = 0;  // 4: the box page
  int32_t sellFormOpen = 0;
  int32_t askedListing = 0;
};

// The platinum exchange.
class ExchangeWindow {
public:
  void Close() {}
  // Escape lets go of a selected order row; false when none was selected.
  bool ClearSelectedRow() {
    if (selectedRow < 0) return false;
    selectedRow = -1;
    return true;
  }
  int32_t selectedRow = -1;
  void FrameMove(uint32_t) {}
  int32_t busy = 0;  // a request is on its way
  void RefreshBook() {}
  void RefreshOwnOrders() {}
  void RefreshForm() {}
  void OnResult(const uint8_t*) {}
  SControl* panel = nullptr;
  // The order book as the server sent it (its three row counts clamped).
  uint8_t book[836] = {};
  int32_t bookReceived = 0;
};


// Centres the resurrection bar; stand-in until the resurrection messages land.
inline void CenterResurrectionBar() {}
