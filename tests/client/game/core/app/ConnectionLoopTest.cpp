// The real client loop against the game-server peer on loopback: the hello and enciphered
// packets both ways through the socket message, the scene tree and the send gate.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include "GamePeer.h"
#include "PeerSession.h"
#include "Script.h"
#include "SceneFileWriters.h"
#include "TableWriters.h"
#include "TempFolder.h"
#include "game/core/Log.h"
#include "game/core/TimerManager.h"
#include "game/core/app/NewApp.h"
#include "game/core/data/GameDataFiles.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/net/PacketSocket.h"
#include "game/core/net/PacketType.h"
#include "game/core/net/SendPacket.h"
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/render/MeshManager.h"
#include "game/render/RenderDevice.h"
#include "game/ui/controls/SMessageBox.h"
#include "game/ui/controls/SMessagePanel.h"
#include "platform/MessageLoop.h"

namespace {

constexpr uint16_t kLoginAccepted = 0x10A;
constexpr uint16_t kKeyProbe = 0x500, kPlainProbe = 0x501;
constexpr uint16_t kAttackDrill = 0x600, kReport = 0x601;

// What the probe scene saw, kept past the scene's life.
struct Seen {
  bool connected = false;
  std::string notice, message, formatted;
  int32_t messageDuration = 0;
  bool boxShown = false;
  bool connectionClosed = false;
} g_Seen;

// Stands where the login scene will: connects, takes the login's keys, and sends what
// the server asks for.
class ProbeScene : public KNScene {
public:
  ProbeScene() { Kind = kKindSelectServer; }

  int FrameMove(uint32_t time) override {
    if (!connectTried_) {
      connectTried_ = true;
      g_Seen.connected = ConnectToServer("127.0.0.1") != platform::kNoSocket;
    }
    if (drillStart_ != 0 && g_TimerManager->GetServerTime() - drillStart_ >= 1100) {
      drillStart_ = 0;
      Send(PacketType::Attack1, 6, true);  // a second later the gate is open again
      Send(PacketType::Attack3, 7, true);  // and closes behind it
    }
    return KNScene::FrameMove(time);
  }

  int OnPacketEvent(int type, const uint8_t* packet) override {
    if (packet == nullptr) g_Seen.connectionClosed = true;
    const int handled = KNScene::OnPacketEvent(type, packet);
    WatchNoticeBar();
    if (handled == 1) return 1;
    switch (ReadU16(packet + 4)) {
      case kLoginAccepted:
        std::memcpy(g_PacketSocket->SendKeys, packet + 12, 16);
        g_PacketSocket->SendKeyPosition = g_PacketSocket->ReceiveKeyPosition = 0;
        for (uint16_t id = 1; id <= 17; ++id) Send(kKeyProbe, id, false);
        return 1;
      case kAttackDrill: {
        Send(PacketType::Attack1, 1, true);
        Send(PacketType::Attack2, 2, true);  // an attack right after an attack: dropped
        uint8_t forced[72] = {};
        WriteU16(forced + 4, PacketType::Attack3);
        WriteU16(forced + 6, 3);
        WriteU32(forced + 64, static_cast<uint32_t>(-2));  // always let through
        SendPacketThrottled(forced, sizeof forced);
        Send(kPlainProbe, 4, true);
        Send(PacketType::Attack2, 5, true);  // after a plain packet: sent
        drillStart_ = g_TimerManager->GetServerTime();
        return 1;
      }
      case kReport:
        g_Seen.boxShown = QuestionBox->visible == 1;
        return 1;
      default: return 0;
    }
  }

private:
  // The notice bar as each packet leaves it: a loaded machine may run no frame between
  // two of the peer's texts.
  void WatchNoticeBar() const {
    const std::string text = NoticePanel->label->GetText();
    if (text.rfind("Bem-vindo", 0) == 0) g_Seen.notice = text;
    if (text.rfind("Evento", 0) == 0) g_Seen.message = text, g_Seen.messageDuration = NoticePanel->duration;
    if (text.rfind("Ana", 0) == 0) g_Seen.formatted = text;
  }

  static void Send(uint16_t type, uint16_t id, bool gated) {
    uint8_t packet[16] = {};
    WriteU16(packet + 4, type);
    WriteU16(packet + 6, id);
    if (gated)
      SendPacketThrottled(packet, sizeof packet);
    else
      SendPacket(packet, sizeof packet);
  }

  bool connectTried_ = false;
  uint32_t drillStart_ = 0;
};

std::string Script() {
  std::string s = "accept 30000\n";
  s += "send packet 0x10A 0 ";
  for (int i = 0; i < 16; ++i) {
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02X", 0x10 + i);
    s += hex;
  }
  s += "\n";
  for (int id = 1; id <= 16; ++id)
    s += "expect 0x500 id=" + std::to_string(id) + " key=" + std::to_string(0xEF - (id - 1)) + "\n";
  s += "expect 0x500 id=17\n";
  s += "send notice \"Bem-vindo ao teste\"\nsleep 300\n";
  s += "send message -535\nsleep 300\n";
  s += "send formatted 5 \"Ana,Bia\"\nsleep 300\n";
  s += "send message-box\nsend challenge\nsend packet 0x601 0\nsleep 200\n";
  s += "send packet 0x600 0\n";
  s += "expect 0x367 id=1\nexpect 0x39E id=3 size=72\nexpect 0x501 id=4\nexpect 0x39D id=5\n";
  s += "expect 0x367 id=6 10000\nexpect-none 0x39E 500\n";
  s += "close\nsleep 500\n";
  return s;
}

TEST(ConnectionLoop, TheClientTalksToTheGameServerThroughItsLoop) {
  testsupport::TempFolder folder;
  peersession::PrepareEnvironment(folder.Path());
  const auto game = folder.Path() / "game";
  ASSERT_TRUE(scenefiles::MakeGameFolder(game.string(), "127.0.0.1"));
  ASSERT_TRUE(tables::SaveFile((game / "UI/strdef.bin").string(),
                               tables::WriteStrDef({{465, "Evento especial"},
                                                    {1005, "%s venceu %s"},
                                                    {13, "Conexao perdida"}})));

  gameserver::GamePeer peer;
  g_GameServerPort = peer.Port();
  const auto steps = gameserver::ParseScript(Script());

  NewApp* app = peersession::StartClient(game);
  ASSERT_NE(app, nullptr);
  LoadStrDef();  // from the game folder, now current
  // The first frame's work is taken as done: the probe scene stands in for server selection.
  auto* probe = new ProbeScene;
  app->Objects->SetCurrentScene(probe);
  probe->InitializeScene();
  app->Objects->Root->AddChild(probe);

  const peersession::Outcome outcome = peersession::RunWithPeer(app, peer, steps);

  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_TRUE(outcome.result.ok) << (outcome.result.failures.empty() ? "" : outcome.result.failures[0]);
  EXPECT_TRUE(peer.Problems().empty()) << peer.Problems().front();
  EXPECT_TRUE(g_Seen.connected);
  EXPECT_EQ(g_Seen.notice, "Bem-vindo ao teste");
  EXPECT_EQ(g_Seen.message, "Evento especial");
  EXPECT_EQ(g_Seen.messageDuration, 600000);
  EXPECT_EQ(g_Seen.formatted, "Ana venceu Bia");
  EXPECT_TRUE(g_Seen.boxShown);
  EXPECT_TRUE(g_Seen.connectionClosed);

  // Exactly what the client sent, in order: no answer to the challenge, the dropped
  // attacks never on the wire.
  std::vector<std::pair<uint16_t, uint16_t>> sent;
  for (const gameserver::Frame& frame : peer.Received()) sent.emplace_back(frame.type, frame.id);
  std::vector<std::pair<uint16_t, uint16_t>> expected;
  for (uint16_t id = 1; id <= 17; ++id) expected.emplace_back(kKeyProbe, id);
  for (auto [type, id] : std::vector<std::pair<uint16_t, uint16_t>>{
           {0x367, 1}, {0x39E, 3}, {0x501, 4}, {0x39D, 5}, {0x367, 6}})
    expected.emplace_back(type, id);
  EXPECT_EQ(sent, expected);
}

}  // namespace
