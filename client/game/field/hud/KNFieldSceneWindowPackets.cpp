// Field records for the embedded windows: the dungeon ready check, the inspect window,
// the platinum exchange and the auction house.

#include "game/core/data/LittleEndian.h"
#include "game/field/KNFieldScene.h"
#include "game/field/scene/FieldSceneControls.h"
#include "game/ui/controls/SPanel.h"
#include "game/ui/grids/SGridControl.h"

namespace {

constexpr int32_t kFirstAuctioneerId = 1000;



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

// The player the inspect hotkey asked about is shown, in the window beside the own
// equipment window, a cell over each of its equipment slots (the face, slot 0, has none);
// a later answer for the player the open window shows refreshes it in place. Other
// answers are dropped: the server cannot open the window unasked.
int KNFieldScene::OnInspectPacket(const uint8_t* packet) {
  const auto id = static_cast<int32_t>(ReadU32(packet + 12));
  const bool shown = inspectWindow.panel != nullptr && inspectWindow.panel->visible != 0 &&
                     static_cast<int32_t>(inspectWindow.inspectedId) == id;
  if (id == 0 || (id != pendingInspectId && !shown)) return 1;
  if (id == pendingInspectId) pendingInspectId = 0;
  inspectTargetId = id;
  SGridControl* cells[kInspectSlots] = {};
  for (int slot = 1; slot < kInspectSlots; ++slot) cells[slot] = As<SGridControl>(fieldcontrols::kEquipmentSlotGrid[slot]);
  inspectWindow.Create(ControlContainer, inventoryWindow, cells);
  inspectWindow.Show(packet);
  return 1;
}

int KNFieldScene::OnExchangeBookPacket(const uint8_t* packet) {
  exchangeWindow.OnBook(packet);
  return 1;
}

int KNFieldScene::OnExchangeResultPacket(const uint8_t* packet) {
  exchangeWindow.OnResult(packet);
  return 1;
}

int KNFieldScene::OnAuctionOrdersPacket(const uint8_t* packet) {
  auctionWindow.OnOrdersPage(packet);
  return 1;
}

int KNFieldScene::OnAuctionBoxPacket(const uint8_t* packet) {
  auctionWindow.OnBoxPage(packet);
  return 1;
}

int KNFieldScene::OnAuctionListedPacket(const uint8_t* packet) {
  auctionWindow.OnResult(packet);
  return 1;
}

int KNFieldScene::OnAuctionOpenPacket(const uint8_t* packet) {
  const int32_t auctioneer = ReadI32(packet + 12);
  if (auctioneer < kFirstAuctioneerId) return 1;
  if (!auctionWindow.IsBuilt()) auctionWindow.Create(ControlContainer);
  auctionWindow.Open(auctioneer);
  return 1;
}

int KNFieldScene::OnAuctionBestBidPacket(const uint8_t* packet) {
  auctionWindow.OnBestBid(packet);
  return 1;
}
