// Field records for the embedded windows: the dungeon ready check, the inspect window,
// the platinum exchange and the auction house.
#include <algorithm>
#include <cstring>

#include "game/core/data/LittleEndian.h"
#include "game/field/FieldSceneControls.h"
#include "game/field/KNFieldScene.h"
#include "game/ui/SGridControl.h"

namespace {

// Takes server records for the embedded windows, hands them on or copies them into the window's
// fields, and redraws what is shown. Every packet handler returns 1, also for a record it ignores.
// The two auction list handlers accept a page only for the view that is open, clamp its numbers
// and share FinishAuctionPage for the last steps.
constexpr int kAuctionRowSize = 44, kAuctionRows = 20, kAuctionBoxBytes = 480;
constexpr int32_t kAuctionBoxPage = 4;
constexpr int32_t kFirstAuctioneerId = 1000;

bool IsShown(const SControl* panel) { return panel != nullptr && panel->visible != 0; }


}  // namespace

int KNFieldScene::OnDungeonReadyPacket(const uint8_t* packet) {
  readyCheckWindow.Create(ControlContainer);
  readyCheckWindow.Update(packet);
  return 1;
}

int KNFieldScene::OnDungeonRefusedPacket(const uint8_t* packet) {
  readyCheckWindow.OnRefused(packet);
  return 1;
}

// Only the player the inspect hotkey asked about is shown, in the window beside the own
// equipment window, a cell over each of its equipment slots (the face, slot 0, has none).
int KNFieldScene::OnInspectPacket(const uint8_t* packet) {
  const auto id = static_cast<int32_t>(ReadU32(packet + 12));
  if (id == 0 || id != pendingInspectId) return 1;
  // Cleared on the first match, so a repeated answer for the same player is ignored.
  pendingInspectId = 0;
  inspectTargetId = id;
  SGridControl* cells[kInspectSlots] = {};
  for (int slot = 1; slot < kInspectSlots; ++slot) cells[slot] = As<SGridControl>(fieldcontrols::kEquipmentSlotGrid[slot]);
  inspectWindow.Create(ControlContainer, inventoryWindow, cells);
  inspectWindow.Show(packet);
  return 1;
}

int KNFieldScene::OnExchangeBookPacket(const uint8_t* packet) {
  uint8_t* book = exchangeWindow.book;
  std::memcpy(book, packet, sizeof(exchangeWindow.book));
  // Counts are limited inside the copied book: they are read as signed, so -3 becomes 0, and 25 at
  // offset 340 becomes 20.
  const auto clampCount = [book](int offset, int32_t most) { WriteU32(book + offset, std::clamp(ReadI32(book + offset), 0, most)); };
  clampCount(12, 10);
  clampCount(176, 10);
  clampCount(340, 20);
  // Set even while the panel is hidden: the book is kept and only the redraw is left out.
  exchangeWindow.bookReceived = 1;
  if (IsShown(exchangeWindow.panel)) {
    exchangeWindow.RefreshBook();
    exchangeWindow.RefreshOwnOrders();
    exchangeWindow.RefreshForm();
  }
  return 1;
}

int KNFieldScene::OnExchangeResultPacket(const uint8_t* packet) {
  exchangeWindow.OnResult(packet);
  return 1;
}

// A page of the auction list arrived: an empty page says so unless the window asks again.
void KNFieldScene::FinishAuctionPage(const char* emptyText) {
  AuctionWindow& w = auctionWindow;
  // ShowEmptyPage is called only when requestFlag is 0; if it returns true, the lines below are
  // skipped.
  if (w.requestFlag != 0 || w.ShowEmptyPage()) return;
  w.statusText = w.total != 0 ? "" : emptyText;
  w.scrollPosition = 0;
  w.selections[0] = w.selections[1] = -1;
  w.RefreshList();
}

int KNFieldScene::OnAuctionOrdersPacket(const uint8_t* packet) {
  AuctionWindow& w = auctionWindow;
  // The order list and the box share page, total and rowCount, so a page for the view not shown is
  // dropped before it overwrites them.
  if (!IsShown(w.panel) || w.pageKind == kAuctionBoxPage) return 1;
  w.page = std::max(0, ReadI32(packet + 16));
  w.total = std::max(0, ReadI32(packet + 20));
  w.rowCount = std::clamp(ReadI32(packet + 24), 0, kAuctionRows);
  std::memcpy(w.orderRows, packet + 28, sizeof(w.orderRows));
  // The last byte of each row, index 43, is forced to 0, so text running to the end of a row is
  // terminated.
  for (auto& row : w.orderRows) row[kAuctionRowSize - 1] = 0;
  FinishAuctionPage("Nenhuma ordem.");
  return 1;
}

int KNFieldScene::OnAuctionBoxPacket(const uint8_t* packet) {
  AuctionWindow& w = auctionWindow;
  if (!IsShown(w.panel) || w.pageKind != kAuctionBoxPage) return 1;
  w.page = std::max(0, ReadI32(packet + 12));
  w.total = std::max(0, ReadI32(packet + 16));
  w.rowCount = std::clamp(ReadI32(packet + 20), 0, kAuctionRows);
  std::memcpy(w.boxRows, packet + 24, kAuctionBoxBytes);
  FinishAuctionPage("Caixa vazia.");
  return 1;
}

int KNFieldScene::OnAuctionListedPacket(const uint8_t* packet) {
  auctionWindow.OnResult(packet);
  return 1;
}

int KNFieldScene::OnAuctionOpenPacket(const uint8_t* packet) {
  const int32_t auctioneer = ReadI32(packet + 12);
  if (auctioneer < kFirstAuctioneerId) return 1;
  // Ids below 1000 do not get this far. The window is created by the first accepted record and
  // reused while its panel exists.
  if (auctionWindow.panel == nullptr) auctionWindow.Create(ControlContainer);
  auctionWindow.Open(auctioneer);
  return 1;
}

int KNFieldScene::OnAuctionBestBidPacket(const uint8_t* packet) {
  AuctionWindow& w = auctionWindow;
  // An answer for a listing other than askedListing would show the wrong price in the form, so it
  // is dropped.
  if (!IsShown(w.panel) || w.sellFormOpen == 0 || ReadI32(packet + 12) != w.askedListing) return 1;
  w.bestBidPrice = std::max(0, ReadI32(packet + 16));
  w.bestBidQuantity = std::max(0, ReadI32(packet + 20));
  w.ShowBestBid();
  return 1;
}
