// Chat-channel toggles through the real send path over loopback TCP to the game-server
// peer, which checks each chat line as the client must build it; also as the options
// window previews them.
#include "game/windows/options/ChatChannels.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "../../core/net/PeerLoopback.h"
#include "GamePeer.h"
#include "Records.h"
#include "Script.h"
#include "TempFolder.h"
#include "game/core/TimerManager.h"
#include "game/core/net/PacketHeader.h"
#include "game/core/net/PacketSocket.h"
#include "game/core/net/PacketType.h"
#include "game/core/net/SendPacket.h"
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/core/Log.h"
#include "game/core/app/NewApp.h"
#include "game/windows/options/ClientSettings.h"
#include "game/windows/options/SettingsPanel.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/ScriptedClock.h"

namespace {

using namespace std::chrono_literals;

// The client runs against a real peer over loopback. Tests change g_Settings, let the client
// compare it with g_ChatChannelsSent and check what reaches the peer.
class ChatChannelSync : public ::testing::Test {
protected:
  ChatChannelSync() {
    g_Settings = ClientSettings{};
    g_SettingsLoaded = 1;
    g_ChatSyncEnabled = 1;
    g_ChatSyncPending = 0;
    // Starts with every channel on in the server's view, which matches the default settings, so
    // only what a test changes can differ.
    for (uint8_t& sent : g_ChatChannelsSent) sent = 1;
    // The scripts check this number as id=42.
    objects->OwnObjectId = 42;
  }
  ~ChatChannelSync() override { objects.reset(); }
  void SetUp() override { loopback.Connect(); }

  // A scene stand-in of that kind as the current scene.
  void EnterScene(int32_t kind) {
    // Kind is set before the scene becomes current, because the channel sync acts only in the
    // field. This skips ChangeScene, so entering this way does not run the pending comparison.
    auto* scene = new KNScene;
    scene->Kind = kind;
    objects->SetCurrentScene(scene);
    scene->InitializeScene();
    objects->Root->AddChild(scene);
  }

  // The peer runs the script against what the client sent.
  void Expect(const char* script) {
    const auto result = gameserver::RunScript(peer, gameserver::ParseScript(script));
    EXPECT_TRUE(result.ok) << (result.failures.empty() ? "" : result.failures[0]);
  }

  // Everything sent before it has arrived.
  void Flush() { loopback.Flush(42); }
  // Counts whispers received since the connection was made, whatever their text. Call Flush first,
  // or lines still on their way are missed and a count of 0 proves nothing.
  size_t ChatLinesReceived() const {
    size_t count = 0;
    for (const gameserver::Frame& f : peer.Received()) count += f.type == gameserver::kWhisperType;
    return count;
  }

  testsupport::TempFolder folder;
  platform::testing::ScriptedClock clock;
  platform::testing::MessageBoxRecorder boxes;
  PeerLoopback loopback;
  gameserver::GamePeer& peer = loopback.peer;
  // Declared after the loopback, so the manager is destroyed before the connection.
  std::unique_ptr<ObjectManager> objects = std::make_unique<ObjectManager>();
};

// The citizen option is channel 1, whose command says "partychat". The first call records 0 as
// sent, so the second finds no difference and the count stays at one.
TEST_F(ChatChannelSync, SwitchingTheCitizenChannelOffInTheFieldSendsOneToggle) {
  EnterScene(kKindField);
  g_Settings.chat_cidadao = 0;
  g_Settings.SyncChatChannels();
  g_Settings.SyncChatChannels();  // nothing differs any more
  Expect("expect-whisper \"partychat off\" 10000 id=42 size=144\n");
  Flush();
  EXPECT_EQ(ChatLinesReceived(), 1u);
  EXPECT_EQ(g_ChatChannelsSent[1], 0);
}

// Takes the two conditions in turn: first toggles disabled in the field, then enabled outside it.
// The sent state must stay 1, or the difference would be lost for a later sync.
TEST_F(ChatChannelSync, NothingIsSentToAServerWithoutTogglesOrOutsideTheField) {
  EnterScene(kKindField);
  g_ChatSyncEnabled = 0;
  g_Settings.chat_reino = g_Settings.chat_pvt = 0;
  g_Settings.SyncChatChannels();
  g_ChatSyncEnabled = 1;
  EnterScene(kKindSelectChar);
  g_Settings.SyncChatChannels();
  Flush();
  EXPECT_EQ(ChatLinesReceived(), 0u);
  EXPECT_EQ(g_ChatChannelsSent[0], 1) << "the server was told nothing";
}

TEST_F(ChatChannelSync, EnteringTheFieldSendsWhatDiffersFromTheServersChannels) {
  EnterScene(kKindSelectChar);
  g_ChatSyncPending = 1;
  g_Settings.chat_reino = 0, g_Settings.chat_guilda = 0;
  g_Settings.SyncChatChannels();
  EXPECT_EQ(g_ChatSyncPending, 1) << "no comparison outside the field";
  // Changing to the field runs the comparison left pending and clears the flag. Only the two
  // channels that differ are sent, and the later "guildchat on" brings the total to three.
  objects->ChangeScene(kSceneField);
  EXPECT_EQ(g_ChatSyncPending, 0);
  Expect("expect-whisper \"kingdomchat off\" 10000 id=42\n"
         "expect-whisper \"guildchat off\" 10000 id=42\n");
  g_Settings.chat_guilda = 1;
  g_Settings.SyncChatChannels();
  Expect("expect-whisper \"guildchat on\" 10000\n");
  Flush();
  EXPECT_EQ(ChatLinesReceived(), 3u);
}

TEST_F(ChatChannelSync, TheOptionsWindowSendsAChannelAsItIsClickedAndCancelSendsItBack) {
  EnterScene(kKindField);
  NewApp app;  // the window previews through the application
  // Files opened by a relative path now land in the temporary folder.
  std::filesystem::current_path(folder.Path());
  LogClose();
  SettingsPanel window;
  window.Open();
  // The click tells the server at once, before anything is saved. Cancel therefore has to send
  // "on" again to bring the server back to the unchanged settings.
  EXPECT_EQ(window.OnControlEvent(67240, 0), 1);  // "Reino"
  Expect("expect-whisper \"kingdomchat off\" 10000 id=42 size=144\n");
  EXPECT_EQ(window.OnControlEvent(67196, 0), 1);  // "Cancelar"
  Expect("expect-whisper \"kingdomchat on\" 10000 id=42\n");
  Flush();
  EXPECT_EQ(ChatLinesReceived(), 2u);
  EXPECT_EQ(g_Settings.chat_reino, 1) << "nothing was saved";
}

// A channel outside 0 to 3 has no name, which leaves only the blank and the state. The packet
// grows in steps: 127 characters fit in 144 bytes, and one more adds 128 bytes.
TEST(ChatChannelToggle, CommandsAndPacketSizes) {
  EXPECT_EQ(ChatChannelToggleCommand(0, true), "kingdomchat on");
  EXPECT_EQ(ChatChannelToggleCommand(1, false), "partychat off");
  EXPECT_EQ(ChatChannelToggleCommand(2, true), "whisper on");
  EXPECT_EQ(ChatChannelToggleCommand(3, false), "guildchat off");
  EXPECT_EQ(ChatChannelToggleCommand(4, true), " on");
  EXPECT_EQ(ChatChannelToggleCommand(-1, false), " off");
  EXPECT_EQ(ChatPacketSize(127), 144);
  EXPECT_EQ(ChatPacketSize(128), 272);
}

}  // namespace
