// The window procedure: keys, commands, mouse, the socket message and the quit exchange.
#include "AppFixture.h"
#include "SceneFileWriters.h"
#include "game/characters/KNHuman.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/net/CipherPacket.h"
#include "game/core/net/PacketHeader.h"
#include "game/field/KNFieldScene.h"
#include "platform/MessageLoop.h"

namespace {

using namespace platform;
using WindowProcedure = AppFixture;

TEST_F(WindowProcedure, AHeldKeyReachesTheTreeOnceEachWay) {
  InstallScene();
  for (int i = 0; i < 5; ++i) Send(WM_KEYDOWN, 'W');
  Send(WM_KEYUP, 'W');
  Send(WM_KEYUP, 'W');
  Send(WM_KEYDOWN, VK_ESCAPE);
  EXPECT_EQ(trace, (std::vector<std::string>{"down 87", "up 87", "down 27", "char 27"}));
}

TEST_F(WindowProcedure, CtrlShortcutsAreSceneCommandsNotKeys) {
  InstallScene();
  keys->held = {VK_CONTROL};
  struct Case {
    WPARAM key;
    const char* reached;
  };
  for (const Case c : {Case{VK_OEM_PLUS, "command 40047"}, Case{VK_ADD, "command 40047"},
                       Case{VK_SUBTRACT, "command 40048"}, Case{VK_OEM_4, "command 40027"},
                       Case{VK_OEM_6, "command 40028"}, Case{VK_OEM_7, "command 40029"},
                       Case{'Q', "down 81"}}) {
    trace.clear();
    Send(WM_KEYDOWN, c.key);
    EXPECT_EQ(trace, (std::vector<std::string>{c.reached})) << c.key;
  }
  trace.clear();
  Send(WM_CHAR, 'q');  // characters typed with Ctrl held are not text
  EXPECT_TRUE(trace.empty());
}

TEST_F(WindowProcedure, ButtonPressesComeFromTheMousePollReleasesFromMessages) {
  InstallScene();
  Send(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(30, 40));
  EXPECT_TRUE(trace.empty());
  EXPECT_EQ(g_LastClickX, 30);
  EXPECT_EQ(g_LastClickY, 40);
  Send(WM_LBUTTONUP, 0, MakeLParam(-5, 41));
  Send(WM_MOUSEMOVE, 0, MakeLParam(7, 8));
  EXPECT_EQ(trace, (std::vector<std::string>{"mouse 514 -5,41", "mouse 512 7,8"}));
  EXPECT_EQ(keys->ButtonState, 0u);
}

TEST_F(WindowProcedure, ClosingInTheFieldAsksTheServerFirst) {
  auto* field = new KNFieldScene;
  app->Objects->SetCurrentScene(field);
  app->Objects->Root->AddChild(field);
  KNHuman player;
  player.Id = 0x1234;
  field->Player = &player;
  app->Clock->SetServerTime(100000);

  EXPECT_EQ(Send(WM_CLOSE), 0);
  ASSERT_EQ(connection->Queued.size(), 1u);
  const auto& quit = connection->Queued[0];
  EXPECT_EQ(quit.size(), 16u);
  EXPECT_EQ(ReadU16(quit.data() + 4), 0x3AE);
  EXPECT_EQ(ReadU16(quit.data() + 6), 0x1234);

  clock.Advance(2999);
  Send(WM_CLOSE);  // within 3 s: ignored
  EXPECT_EQ(connection->Queued.size(), 1u);
  EXPECT_EQ(app->CleanedUp, 0);

  // No answer: after 5 s the field closes the window itself.
  clock.Advance(2001);
  field->FrameMove(0);
  Msg msg;
  ASSERT_TRUE(PeekMessage(msg, true));
  EXPECT_EQ(msg.message, WM_CLOSE);
  field->Player = nullptr;
  Send(WM_CLOSE);
  EXPECT_EQ(app->CleanedUp, 1);
  EXPECT_EQ(g_Closing, 1);
  EXPECT_EQ(g_QuitRequestTime, 0u);
  ASSERT_TRUE(PeekMessage(msg, true));
  EXPECT_EQ(msg.message, WM_QUIT);
}

TEST_F(WindowProcedure, OutsideTheFieldCloseEndsAtOnce) {
  InstallScene(kKindSelectServer);
  Send(WM_CLOSE);
  EXPECT_EQ(app->CleanedUp, 1);
  EXPECT_TRUE(app->Connection == nullptr);
  EXPECT_EQ(g_ObjectManager, nullptr);
  LogOpen();  // the close shut the log
}

TEST_F(WindowProcedure, ASocketCloseReachesTheScenesAsPacketZero) {
  // Character selection leaves a lost connection to the base scene (server selection
  // handles it itself and stays).
  ASSERT_TRUE(scenefiles::SaveCharacterSet(folder.Path().string()));
  app->Objects->ChangeScene(kSceneSelectChar);
  KNScene* before = g_CurrentScene;
  connection->ReceiveLength = 40;
  Send(kSocketMessage, connection->Socket, 0x20);  // a close notification
  EXPECT_EQ(connection->Socket, platform::kNoSocket);
  EXPECT_EQ(connection->HelloDone, 0);
  EXPECT_EQ(connection->ReceiveLength, 0);
  EXPECT_NE(g_CurrentScene, before) << "back to a fresh server selection";
}

TEST_F(WindowProcedure, ANoticeOfASocketClosedBeforeIsIgnored) {
  KNScene* scene = InstallScene();
  const platform::SocketHandle current = connection->Socket;
  Send(kSocketMessage, current + 1, 0x20);  // the close of a socket a reconnect replaced
  EXPECT_EQ(connection->Socket, current);
  EXPECT_EQ(connection->HelloDone, 1);
  EXPECT_EQ(g_CurrentScene, scene);
}

TEST_F(WindowProcedure, PacketsOfOneReceiveArriveInOrderAndNudgeTheClockOnce) {
  KNScene* scene = InstallScene();
  scene->FieldSettled = 1;
  app->Clock->SetServerTime(100000);
  g_LastClockCheck = 0;
  std::vector<uint8_t> stream;
  for (uint16_t type : {0x900, 0x901}) {
    std::vector<uint8_t> packet(12);
    SetPacketSizeField(packet.data(), 12);
    WriteU16(packet.data() + 4, type);
    WriteU32(packet.data() + 8, 100000 + 600);  // the server is 600 ms ahead
    packet[2] = 7;
    CipherPacket(packet.data(), 12, true);
    stream.insert(stream.end(), packet.begin(), packet.end());
  }
  connection->sockets.Deliver(stream);
  Send(kSocketMessage, connection->Socket, FD_READ);
  EXPECT_EQ(trace, (std::vector<std::string>{"packet 2304", "packet 2305"}));
  EXPECT_EQ(g_LastServerTick, 100600u);
  EXPECT_EQ(app->Clock->GetServerTime(), 100085u) << "85 ms toward the server, once";
  EXPECT_EQ(g_LastClockCheck, 100000u);
}

TEST_F(WindowProcedure, APacketWithABadCheckByteIsDroppedAndTheRestOfTheReceiveDispatched) {
  InstallScene();
  std::vector<uint8_t> stream;
  for (uint16_t type : {0x900, 0x902, 0x901}) {
    std::vector<uint8_t> packet(16);
    SetPacketSizeField(packet.data(), 16);
    WriteU16(packet.data() + 4, type);
    packet[2] = 3;
    CipherPacket(packet.data(), 16, true);
    if (type == 0x902) packet[3] ^= 0x5A;  // damaged on the way
    stream.insert(stream.end(), packet.begin(), packet.end());
  }
  connection->sockets.Deliver(stream);
  Send(kSocketMessage, connection->Socket, FD_READ);
  EXPECT_EQ(trace, (std::vector<std::string>{"packet 2304", "packet 2305"}));
  EXPECT_EQ(connection->ReceiveLength, 0) << "all three consumed";
}

TEST_F(WindowProcedure, RestartOutsideTheFieldClosesTheWindow) {
  app->Objects->ChangeScene(kSceneSelectServer);
  g_RestartRequested = 0;
  EXPECT_TRUE(RequestRestart());
  EXPECT_EQ(g_RestartRequested, 1);
  Msg msg;
  ASSERT_TRUE(PeekMessage(msg, true));
  EXPECT_EQ(msg.message, WM_CLOSE);
}

TEST_F(WindowProcedure, RestartInTheFieldGoesThroughTheQuitExchange) {
  ASSERT_TRUE(scenefiles::SaveEmptyField(folder.Path().string(), 0, 0));  // the record's field
  app->Objects->ChangeScene(kSceneField);
  app->Clock->SetServerTime(5000);
  g_RestartRequested = 0;
  EXPECT_TRUE(RequestRestart());
  EXPECT_EQ(g_RestartRequested, 1);
  EXPECT_NE(g_QuitRequestTime, 0u);
  EXPECT_EQ(connection->Queued.size(), 1u);
  g_QuitRequestTime = 0;
}

}  // namespace
