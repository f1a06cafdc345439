// The reconnect record "bot_reconnect.ini": the reader's line rules, the round trip, the
// write that replaces the file only once the new one is whole, and the lost connection
// through the scene base (loaded once per process, the three flags cleared, saved).
#include <gtest/gtest.h>

#include <optional>

#include <filesystem>

#include "../combat/SkillFixture.h"
#include "TempFolder.h"
#include "game/core/app/NewApp.h"
#include "game/field/hunt/BotReconnectState.h"
#include "platform/MessageLoop.h"

namespace {

constexpr const char* kWrittenDefaults =
    "armed=0\r\npending=0\r\nstart_farm=0\r\nfarm_x=0\r\nfarm_y=0\r\nloot=1\r\nflee=1\r\nflee_hp=30\r\nsupport=0\r\n";

TEST(BotReconnect, TheReaderTakesKeysWithoutCaseAndIgnoresMalformedLines) {
  const struct {
    const char* text;
    int32_t fleeHp, farmX, loot, support;
  } cases[] = {
      {"flee_hp=50\n", 50, 0, 1, 0},
      {"FLEE_HP=51\r\nFarm_X=-12\r\n", 51, -12, 1, 0},
      {"flee_hp =52\n", 30, 0, 1, 0},            // a blank before '=' belongs to the key
      {"flee_hp=\nfarm_x\nloot=x\n", 30, 0, 1, 0},  // no number, no '='
      {"=5\nloot=0\nsupport=7\n", 30, 0, 0, 1},   // no key; switches take any non-zero as 1
      {"flee_hp=  -3 tail\n", -3, 0, 1, 0},
      {"flee_hp=99999999999\n", INT32_MAX, 0, 1, 0},
      {"unknown=4\nflee_hp=8", 8, 0, 1, 0},        // the last line without its line feed
  };
  for (const auto& c : cases) {
    BotReconnectState r;
    ParseBotReconnect(c.text, r);
    EXPECT_EQ(r.flee_hp, c.fleeHp) << c.text;
    EXPECT_EQ(r.farm_x, c.farmX) << c.text;
    EXPECT_EQ(r.loot, c.loot) << c.text;
    EXPECT_EQ(r.support, c.support) << c.text;
  }
  // A key of 64 characters is too long; a line over 127 characters is read in pieces.
  BotReconnectState r;
  ParseBotReconnect(std::string(64, 'k') + "=1\nflee_hp=" + std::string(117, '0') + "77flee_hp=9\n", r);
  EXPECT_EQ(r.flee_hp, 9) << "the piece after the 127th character is a line of its own";
}

TEST(BotReconnect, LoadClearsTheFlagsAndWritesTheRecordBack) {
  testsupport::TempFolder folder;
  BotReconnectState r;
  EXPECT_FALSE(r.Load());
  EXPECT_EQ(r.loaded, 1);
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / kBotReconnectFile)) << "a missing file stays missing";

  folder.Write(kBotReconnectFile, "ARMED=1\npending=1\nstart_farm=1\nfarm_x=2048\nfarm_y=2050\nflee_hp=50\n");
  ASSERT_TRUE(r.Load());
  EXPECT_EQ(r.armed + r.pending + r.start_farm, 0);
  EXPECT_EQ(r.flee_hp, 50);
  EXPECT_EQ(folder.Read(kBotReconnectFile),
            "armed=0\r\npending=0\r\nstart_farm=0\r\nfarm_x=2048\r\nfarm_y=2050\r\nloot=1\r\nflee=1\r\nflee_hp=50\r\n"
            "support=0\r\n");
  // What is written reads back the same.
  BotReconnectState again;
  ASSERT_TRUE(again.Load());
  EXPECT_EQ(FormatBotReconnect(again), FormatBotReconnect(r));
}

TEST(BotReconnect, AFailedWriteLeavesTheOldFileWhole) {
  testsupport::TempFolder folder;
  folder.Write(kBotReconnectFile, "flee_hp=44\n");
  // The sibling the new record is written to cannot be made: the old file must survive.
  std::filesystem::create_directory(folder.Path() / (std::string(kBotReconnectFile) + ".tmp"));
  BotReconnectState r;
  r.flee_hp = 12;
  EXPECT_FALSE(r.Save());
  EXPECT_EQ(folder.Read(kBotReconnectFile), "flee_hp=44\n");
  std::filesystem::remove(folder.Path() / (std::string(kBotReconnectFile) + ".tmp"));
  EXPECT_TRUE(r.Save());
  EXPECT_NE(folder.Read(kBotReconnectFile).find("flee_hp=12\r\n"), std::string::npos);
  const auto entries = std::distance(std::filesystem::directory_iterator(folder.Path()), {});
  EXPECT_EQ(entries, 1) << "nothing but the file is left";
}

class LostConnection : public skill_testing::SkillFixture {
protected:
  void SetUp() override {
    SkillFixture::SetUp();
    game.emplace();
    saved = g_BotReconnect;
    g_BotReconnect = BotReconnectState{};
  }
  void TearDown() override {
    g_BotReconnect = saved;
    game.reset();
    SkillFixture::TearDown();
  }
  BotReconnectState saved;
  std::optional<testsupport::TempFolder> game;  // made after the device: it reads its files first
};

TEST_F(LostConnection, TheRecordIsLoadedOnceAndSavedWithItsFlagsClearedEachTime) {
  game->Write(kBotReconnectFile, "armed=1\nstart_farm=1\nflee_hp=50\nfarm_x=7\n");
  EXPECT_EQ(scene->OnPacketEvent(PacketType::ConnectionClosed, nullptr), 1);
  const std::string first = game->Read(kBotReconnectFile);
  EXPECT_EQ(first, "armed=0\r\npending=0\r\nstart_farm=0\r\nfarm_x=7\r\nfarm_y=0\r\nloot=1\r\nflee=1\r\nflee_hp=50\r\n"
                   "support=0\r\n");
  // The second lost connection does not read the file again, but writes the record.
  game->Write(kBotReconnectFile, "flee_hp=90\narmed=1\n");
  objects->SetCurrentScene(scene);  // the first one asked for server selection
  scene->OnPacketEvent(PacketType::ConnectionClosed, nullptr);
  EXPECT_EQ(game->Read(kBotReconnectFile), first);
}

// The first loss asks for server selection; a second one reaching the field that is no longer
// current has nothing to read and nothing to do.
TEST_F(LostConnection, ALossReachingTheFieldNoLongerCurrentIsLeftAlone) {
  EXPECT_EQ(scene->OnPacketEvent(PacketType::ConnectionClosed, nullptr), 1);
  EXPECT_EQ(scene->OnPacketEvent(PacketType::ConnectionClosed, nullptr), 0);
}

// The connection lost during the quit countdown ("Saindo em 4") ends the game as the
// countdown would have; without a quit asked for, the game stays open.
TEST_F(LostConnection, ALossDuringTheQuitCountdownStillClosesTheWindow) {
  const auto closeAsked = [] {
    bool asked = false;
    platform::Msg msg;
    while (platform::PeekMessage(msg, true)) asked = asked || msg.message == platform::WM_CLOSE;
    return asked;
  };
  closeAsked();
  scene->OnPacketEvent(PacketType::ConnectionClosed, nullptr);
  EXPECT_FALSE(closeAsked());
  objects->SetCurrentScene(scene);
  g_QuitRequestTime = 1234;
  scene->OnPacketEvent(PacketType::ConnectionClosed, nullptr);
  EXPECT_TRUE(closeAsked());
  g_QuitRequestTime = 0;
}

TEST_F(LostConnection, WithoutAFileTheDefaultsAreWritten) {
  scene->OnPacketEvent(PacketType::ConnectionClosed, nullptr);
  EXPECT_EQ(game->Read(kBotReconnectFile), kWrittenDefaults);
}

}  // namespace
