// The trading windows' server records with both windows open: the first byte picks the
// auction's state (bit 0 the sell dialog with an item dropped, bit 1 the box tab, bit 2
// the catalogue, bit 3 the exchange's order panel); the rest is a run of plain packets,
// each as long as its own size field says (the size field is set to the bytes given),
// handed to the field scene's dispatch, each followed by a frame step of both windows.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "GameFolder.h"
#include "PlainPackets.h"
#include "SceneFileWriters.h"
#include "game/characters/KNHuman.h"
#include "game/core/TimerManager.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/net/testing/RecordingConnection.h"
#include "game/core/scene/ObjectManager.h"
#include "game/field/KNFieldScene.h"
#include "game/windows/trading/AuctionRecords.h"
#include "platform/MessageLoop.h"
#include "platform/testing/ScriptedClock.h"

namespace {

constexpr int32_t kAuctioneer = 1001;

void OpenWindows(KNFieldScene& scene, uint8_t state) {
  auto* npc = new KNObject;
  npc->Id = kAuctioneer;
  npc->x = scene.Player->x, npc->z = scene.Player->z;
  scene.CharacterGroup->AddChild(npc);
  uint8_t open[kAuctionOpenSize] = {};
  WriteU16(open, kAuctionOpenSize);
  WriteU16(open + 4, kAuctionOpenType);
  WriteU32(open + 12, kAuctioneer);
  scene.OnPacketEvent(kAuctionOpenType, open);
  AuctionWindow& auction = scene.auctionWindow;
  if (state & 2) auction.SelectTab(AuctionWindow::kBoxTab);
  if (state & 4) auction.OnActionButton(2);
  if (state & 1) {
    auction.OpenSellDialog(0);
    ItemData item;
    item.ItemIndex = 1;
    item.Effects[0] = {61, 30};
    auction.OnItemDropped(0, item);
  }
  scene.OnControlEvent(ExchangeWindow::kToggleControl, 0);
  if (state & 8) scene.exchangeWindow.TradeNow(ExchangeWindow::kBuyOrder);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  fuzz::ClearGameFolder();
  scenefiles::SaveFieldSceneLayout(fuzz::ScratchFolder::root().string());
  scenefiles::SaveEmptyField(fuzz::ScratchFolder::root().string(), 0, 0);
  platform::testing::ScriptedClock clock;
  clock.Advance(100000);
  TimerManager timer;
  g_TimerManager = &timer;
  static RecordingConnection& connection = *new RecordingConnection;
  g_PacketSocket = &connection;
  {
    auto objects = std::make_unique<ObjectManager>();
    objects->ChangeScene(kSceneField);
    if (auto* scene = dynamic_cast<KNFieldScene*>(g_CurrentScene); scene != nullptr && scene->Player != nullptr) {
      OpenWindows(*scene, data[0]);
      for (auto& packet : fuzz::PlainPackets(data + 1, size - 1)) {
        WriteU16(packet.data(), static_cast<uint16_t>(packet.size()));
        scene->OnPacketEvent(ReadU16(packet.data() + 4), packet.data());
        clock.Advance(400);
        scene->auctionWindow.FrameMove(timer.GetServerTime());
        scene->exchangeWindow.FrameMove(timer.GetServerTime());
        connection.Queued.clear();
      }
    }
  }
  g_PacketSocket = nullptr;
  g_TimerManager = nullptr;
  platform::Msg posted;
  while (platform::PeekMessage(posted, true)) {
  }
  return 0;
}
