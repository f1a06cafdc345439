// NPC services against the game-server peer over loopback TCP: the peer announces a
// merchant and a priest; a click on the merchant asks for its goods, the peer's list opens
// the shop and a press on its first cell buys it, and the peer's answer gives the item and
// lowers the gold the windows show; a click on the priest asks first, and the
// OK sends the action request the peer reads; the peer's scroll macros use a scroll of the
// inventory at most once per 400 ms and walk the player to the landing.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "../../core/net/PeerLoopback.h"
#include "../TestField.h"
#include "Found.h"
#include "GamePeer.h"
#include "Script.h"
#include "TempFolder.h"
#include "game/characters/KNHuman.h"
#include "game/core/net/ProtocolConstants.h"
#include "game/field/hud/FieldWindowPlaces.h"
#include "game/field/npc/MacroFactory.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SMessageBox.h"
#include "game/ui/controls/SText.h"
#include "game/ui/grids/SGridControl.h"
#include "game/ui/grids/SGridControlItem.h"
#include "game/world/terrain/KNGround.h"
#include "platform/MessageLoop.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/ScriptedClock.h"

namespace {

using namespace std::chrono_literals;

// The scene fixtures record what is sent on fake sockets; this one speaks TCP.
class NpcShopLoopback : public ::testing::Test {
protected:
  ~NpcShopLoopback() override { objects.reset(); }
  void SetUp() override {
    g_CDataPending = 0;  // the field stands in a folder without "cdata.bin"
    loopback.Connect();
    scene = testsupport::Found(EnterTestField(*objects, folder.Path().string()));
    clock.Advance(100000);
    std::ofstream(folder.Path() / "trader.character") << "name \"Mercador\"\nlevel 10\nhp 100 100\nkind 1\n";
    std::ofstream(folder.Path() / "priest.character") << "name \"Sacerdote\"\nlevel 10\nhp 100 100\nkind 10\n";
  }
  // Runs the peer's script lines (sends and expectations) in order.
  void Peer(const std::string& script) {
    const auto result = gameserver::RunScript(peer, gameserver::ParseScript(script, folder.Path()));
    EXPECT_TRUE(result.ok) << (result.failures.empty() ? "" : result.failures[0]);
  }
  bool Deliver(size_t count) { return loopback.Deliver(*objects, count); }
  // The announced character under the cursor, clicked.
  void Click(int32_t id) {
    auto* npc = testsupport::Found(dynamic_cast<KNHuman*>(objects->FindNodeInGroup2(id)));
    npc->CursorOver = 1;
    scene->Targets[0] = npc;
    const float ground[3] = {0, -10000, 0};
    scene->OnObjectClick(ground, loopback.timer.GetServerTime());
    clock.Advance(1000);  // the next click is outside the NPC guard
  }

  testsupport::TempFolder folder;
  platform::testing::ScriptedClock clock;
  platform::testing::MessageBoxRecorder boxes;
  PeerLoopback loopback;
  gameserver::GamePeer& peer = loopback.peer;
  std::unique_ptr<ObjectManager> objects = std::make_unique<ObjectManager>();
  KNFieldScene* scene = nullptr;
};

TEST_F(NpcShopLoopback, AClickedMerchantsListOpensTheShopAndAPressBuysItsCell) {
  Peer("send create-human trader.character id=1500 tile 2102 2100\n");
  ASSERT_TRUE(Deliver(1));
  Click(1500);
  // 1500 = 0x05DC: the click names the merchant; its list opens the shop.
  Peer("expect 0x27B 10000 id=77 size=16 at=12:DC05\nsend shop-list 1 1500 412 100 7\n");
  ASSERT_TRUE(Deliver(1));
  EXPECT_TRUE(fieldwindows::Shown(scene->shopWindow));
  SGridControl* shop = testsupport::Found(scene->shopGrid);
  ASSERT_NE(shop->GetItemAt(0, 0), nullptr);
  EXPECT_EQ(shop->merchantId, 1500);
  scene->currentInventoryGrid = scene->inventoryGrids[0];
  shop->OnCellPress(1, 0);
  // The buy names the clicked merchant, shop slot 1 and inventory slot 0.
  Peer("expect 0x379 10000 id=77 size=24 at=12:DC0501000000\n");
  // The server gives the item and sets the gold the purchase left: the inventory's and the
  // shop's gold texts show it.
  objects->OwnCharacter.Gold = 5000;
  Peer("send item-received 77 0 100\nsend gold-set 77 3800\n");
  ASSERT_TRUE(Deliver(2));
  EXPECT_EQ(objects->OwnCharacter.Gold, 3800);
  for (const uint32_t goldText : {65564u, 1041u}) {
    const auto* text = dynamic_cast<SText*>(scene->ControlContainer->FindControl(goldText));
    ASSERT_NE(text, nullptr) << goldText;
    EXPECT_NE(std::string(text->GetText()).find("3800"), std::string::npos) << goldText << ": " << text->GetText();
  }
}

TEST_F(NpcShopLoopback, APriestAsksFirstAndTheOkSendsItsActionRequest) {
  Peer("send create-human priest.character id=1600 tile 2102 2101\n");
  ASSERT_TRUE(Deliver(1));
  Click(1600);
  ASSERT_EQ(scene->QuestionBox->visible, 1);
  EXPECT_EQ(scene->QuestionBox->GetContext(), 10);
  scene->OnConfirmDialog(loopback.timer.GetServerTime());
  // 1600 = 0x0640, mode 1 for a merchant purpose; nothing else went out before it.
  Peer("expect 0x28B 10000 id=77 size=20 at=12:40060000,16:01000000\n");
  loopback.Flush(77);
  for (const gameserver::Frame& f : peer.Received()) EXPECT_NE(f.type, 0x27B) << "a priest has no goods";
}

TEST_F(NpcShopLoopback, ThePeersScrollMacroUsesAScrollOnceAndWalksToTheLanding) {
  g_WaterMacroLastUse = 0;
  for (const auto& [column, index] : {std::pair{0, int16_t{3173}}, std::pair{1, int16_t{3178}}}) {
    ItemData scroll;
    scroll.ItemIndex = index;
    ASSERT_EQ(scene->inventoryGrids[0]->PlaceItem(new SGridControlItem(0, 0, new ItemData(scroll)), column, 0), 1);
  }
  // Scroll 3175 at (1100, 3500), in field (8, 27): the higher 3178 at page 0, cell 1.
  const std::string macro3175 = "send packet 0x755 0 670C00004C040000AC0D0000\n";
  Peer(macro3175);
  ASSERT_TRUE(Deliver(1));
  Peer("expect 0x373 10000 id=77 size=36 at=12:0100000001000000,32:6A0C0000\n");
  // The same message 300 ms later uses nothing.
  clock.Advance(300);
  Peer(macro3175);
  ASSERT_TRUE(Deliver(1));
  loopback.Flush(77);
  int uses = 0;
  for (const gameserver::Frame& f : peer.Received()) uses += f.type == 0x373 ? 1 : 0;
  EXPECT_EQ(uses, 1);
  // Scroll 780 at (1960, 1770), inside the landing box: the walk of 52 bytes at speed 255.
  Peer("send packet 0x755 0 0C030000A8070000EA060000\n");
  ASSERT_TRUE(Deliver(1));
  Peer("expect 0x36C 10000 id=77 size=52 at=16:00000000FF000000\n");
  g_WaterMacroLastUse = 0;
}

}  // namespace
