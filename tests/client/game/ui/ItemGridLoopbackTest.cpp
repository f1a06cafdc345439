// The skill bar in the running client against the game-server peer on loopback: the
// Delete key, posted to the window, empties the highlighted slot, and the peer reads the
// slots the client sends in its own numbering.
#include <gtest/gtest.h>

#include <algorithm>

#include "../core/app/PeerSession.h"
#include "SceneFileWriters.h"
#include "TempFolder.h"
#include "game/core/net/PacketSocket.h"
#include "game/core/scene/ObjectManager.h"
#include "game/field/KNFieldScene.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/SGridControl.h"
#include "game/world/KNGround.h"
#include "platform/MessageLoop.h"

namespace {

constexpr int kDeleteKey = 46;
constexpr int kHighlightedColumn = 3;

// A field with a skill bar of ten skill icons whose fourth is the highlighted one; once
// connected it posts the Delete key to the window.
class SkillBarField : public KNFieldScene {
public:
  int InitializeScene() override {
    if (KNFieldScene::InitializeScene() == 0) return 0;
    // The layout's own skill bars and the chat line set-up focuses stand aside: the key is
    // meant for this bar.
    ControlContainer->SetFocus(nullptr);
    for (SGridControl* layoutBar : skillBarGrids)
      if (layoutBar != nullptr) layoutBar->gridKind = kGridPlain;
    bar = new SGridControl(-1, 1, 10, 100, 500, 240, 24, 0);
    bar->gridKind = kGridSkillBar;
    for (int column = 0; column < 10; ++column) {
      auto* data = new ItemData;
      data->ItemIndex = static_cast<int16_t>(5010 + column);
      bar->PlaceItemAsIcon(new SGridControlItem(0, 0, data), column, 0);
    }
    bar->items[kHighlightedColumn]->sprite.textureIndex = 200;
    ControlContainer->AddControl(bar);
    skillBarGrids[0] = bar;
    return 1;
  }
  int FrameMove(uint32_t time) override {
    if (!connectTried) {
      connectTried = true;
      if (ConnectToServer("127.0.0.1") != platform::kNoSocket)
        platform::PostMessage(g_App->Window, platform::WM_KEYDOWN, kDeleteKey, 0);
    }
    return KNFieldScene::FrameMove(time);
  }

  SGridControl* bar = nullptr;
  bool connectTried = false;
};

TEST(ItemGridLoopback, DeleteOnTheHighlightedSkillBarSlotSendsTheSlotsOnce) {
  testsupport::TempFolder folder;
  peersession::PrepareEnvironment(folder.Path());
  const auto game = folder.Path() / "game";
  ASSERT_TRUE(scenefiles::MakeGameFolder(game.string(), "127.0.0.1"));

  gameserver::GamePeer peer;
  g_GameServerPort = peer.Port();
  // Class 2: class skills 50 and 110 go as 2 and 86; 130 and the empty 255 as they are.
  const auto steps = gameserver::ParseScript(
      "accept 30000\n"
      "expect-quick-slots \"2 86 130 255 255 255 255 255 255 255 "
      "255 255 255 255 255 255 255 255 255 255\" 30000 id=42 size=32\n"
      "expect-none 0x378 500\n"
      "close\nsleep 300\n");

  NewApp* app = peersession::StartClient(game);
  ASSERT_NE(app, nullptr);
  app->Objects->OwnObjectId = 42;
  CharacterRecord& me = app->Objects->OwnCharacter;
  me.Class = 2;
  me.Status.Hp = 100;
  // The pre-game scenes read "cdata.bin" before the field; read inside the field it closes
  // the client, and the quit it starts holds the field's keys.
  g_CDataPending = 0;
  uint8_t* slots = app->Objects->SkillBar;
  std::fill(slots, slots + kQuickSlots, 255);
  slots[0] = 50, slots[1] = 110, slots[2] = 130, slots[kHighlightedColumn] = 60;
  auto* field = new SkillBarField;
  app->Objects->SetCurrentScene(field);
  field->InitializeScene();
  app->Objects->Root->AddChild(field);

  const peersession::Outcome outcome = peersession::RunWithPeer(app, peer, steps);

  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_TRUE(outcome.result.ok) << (outcome.result.failures.empty() ? ""
                                                                     : outcome.result.failures[0]);
  EXPECT_TRUE(peer.Problems().empty()) << peer.Problems().front();
}

}  // namespace
