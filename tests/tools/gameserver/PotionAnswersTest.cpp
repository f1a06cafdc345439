// The peer's answer to a potion drunk: the stack one smaller, the points healed, kept from
// one use to the next, and given at once, also while the session only waits.
#include "PotionAnswers.h"
#include "LoopbackConnect.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "CharacterDescription.h"
#include "GamePeer.h"
#include "Script.h"

namespace {

using gameserver::Frame;

// The pair "61 2" makes a stack of two and "61 5" one of five. Item 211 has no pair and is not in
// the potion table, so it stands for an item that cannot be drunk. Life and mana are given as
// current, then maximum.
constexpr const char* kPotionDrinker = "name \"Ana\"\nhp 310 400\nmp 90 120\nitem 0 400 61 2\nitem 1 405 61 5\nitem 2 211\nown-id 77\n";

// Kind and slot are four bytes each, low byte first, at packet offsets 12 and 16; the other 16
// body bytes stay zero. Both are signed so that a slot of -1 can be sent, as four 0xFF bytes.
Frame PotionUse(int32_t kind, int32_t slot) {
  Frame use;
  use.type = gameserver::kItemUseType;
  use.id = 77;
  use.body.assign(24, 0);
  for (int i = 0; i < 4; ++i) {
    use.body[static_cast<size_t>(i)] = static_cast<uint8_t>(kind >> (8 * i));
    use.body[static_cast<size_t>(4 + i)] = static_cast<uint8_t>(slot >> (8 * i));
  }
  return use;
}

int32_t PotionI32At(const Frame& f, size_t at) {
  return static_cast<int32_t>(f.body[at - 12] | f.body[at - 11] << 8 | f.body[at - 10] << 16 | f.body[at - 9] << 24);
}
// The cast to 16 bits restores the sign, which the two joined bytes lose in an int.
int16_t PotionI16At(const Frame& f, size_t at) { return static_cast<int16_t>(f.body[at - 12] | f.body[at - 11] << 8); }

gameserver::PotionAnswers DrinkerAnswers() {
  // Each table row is an item, whether it restores mana instead of life, and how many points it is
  // worth.
  return gameserver::PotionAnswers(gameserver::ParseCharacterDescription(kPotionDrinker),
                                   {{400, false, 100}, {405, true, 50}});
}

TEST(PotionAnswers, APotionHealsUpToTheMaximumAndEmptiesItsStack) {
  // One object serves all three uses, because the stack and the life left by one use are the
  // starting point of the next.
  auto answers = DrinkerAnswers();
  // Slot 0: two life potions. The first heals 90 of its 100 (the maximum is 400).
  auto first = answers(PotionUse(1, 0));
  // The slot's new content comes first and the points second. Life goes from 310 to 400, so the
  // second frame names 90 and not the potion's worth of 100.
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[0].type, 0x182);
  EXPECT_EQ(PotionI16At(first[0], 14), 0) << "slot 0";
  EXPECT_EQ(first[0].body[4] | first[0].body[5] << 8, 400) << "the item stays";
  EXPECT_EQ(first[0].body[6], 61);
  EXPECT_EQ(first[0].body[7], 1) << "one left";
  EXPECT_EQ(first[1].type, 0x18A);
  EXPECT_EQ(first[1].id, 77);
  EXPECT_EQ(PotionI32At(first[1], 12), 400);
  EXPECT_EQ(PotionI16At(first[1], 16), 90);
  // The last one empties the slot; at full life it heals nothing.
  auto second = answers(PotionUse(1, 0));
  ASSERT_EQ(second.size(), 2u);
  // At zero the item number is cleared as well as the count. The potion is used up even though
  // life was already at 400 and nothing was healed.
  EXPECT_EQ(second[0].body[4] | second[0].body[5] << 8, 0) << "the slot is empty";
  EXPECT_EQ(PotionI16At(second[1], 16), 0);
  EXPECT_TRUE(answers(PotionUse(1, 0)).empty()) << "nothing left to drink";
}

TEST(PotionAnswers, AManaPotionAnswersWithThePoints) {
  auto answers = DrinkerAnswers();
  auto used = answers(PotionUse(1, 1));
  ASSERT_EQ(used.size(), 2u);
  EXPECT_EQ(used[0].body[7], 4) << "four left of five";
  // Mana is answered with both current values instead of the amount gained: life stays at 310, and
  // 90 + 50 = 140 is cut to the maximum of 120.
  EXPECT_EQ(used[1].type, 0x181);
  EXPECT_EQ(PotionI32At(used[1], 12), 310);
  EXPECT_EQ(PotionI32At(used[1], 16), 120) << "90 + 50, at most 120";
}

TEST(PotionAnswers, OnlyAPotionOfTheInventoryIsAnswered) {
  // An empty list means that no frame is sent. Slot 0 does hold a potion, so the use with kind 0
  // is refused for its kind alone, while 64 and -1 test both ends of the slot range.
  auto answers = DrinkerAnswers();
  EXPECT_TRUE(answers(PotionUse(1, 2)).empty()) << "a sword is no potion";
  EXPECT_TRUE(answers(PotionUse(1, 3)).empty()) << "an empty slot";
  EXPECT_TRUE(answers(PotionUse(0, 0)).empty()) << "equipment";
  EXPECT_TRUE(answers(PotionUse(1, 64)).empty()) << "past the inventory";
  EXPECT_TRUE(answers(PotionUse(1, -1)).empty());
}

TEST(PotionAnswers, TheScriptNamesEachPotionsWorth) {
  // The item number needs its worth behind it, as in the hp=100 of the session test below; neither
  // a bare number nor an unknown name will do.
  EXPECT_THROW(gameserver::ParseScript("answer-potions drinker.character 400\n"), std::invalid_argument);
  EXPECT_THROW(gameserver::ParseScript("answer-potions drinker.character 400 xp=3\n"), std::invalid_argument);
}

// Reads one frame the peer sent; false when none came within the time.
bool ReadPeerFrame(int fd, Frame& frame, int ms) {
  // Bytes are taken one at a time so that nothing of the next frame is consumed: the two answers
  // can arrive together, and the second call must find its frame whole.
  std::vector<uint8_t> bytes;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  // The size is asked for only once the header is complete; until then the first comparison keeps
  // the loop going.
  while (bytes.size() < gameserver::kHeaderSize || bytes.size() < gameserver::SizeOf(bytes)) {
    // The wait is worked out anew for each byte, so the limit covers the whole frame and slowly
    // arriving bytes cannot extend it.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd p{fd, POLLIN, 0};
    if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
    uint8_t byte = 0;
    // recv returns 0 when the peer has closed the connection, which ends the read like an error.
    if (recv(fd, &byte, 1, 0) != 1) return false;
    bytes.push_back(byte);
  }
  return gameserver::Decode(bytes, frame) == gameserver::DecodeResult::Ok;
}

// A player drinks while the session sleeps: the answer comes at once, not when it wakes.
TEST(PotionAnswers, ThePeerAnswersWhileItsSessionSleeps) {
  gameserver::GamePeer peer;
  const std::string script = "accept 10000\nanswer-potions drinker.character 400 hp=100\nsleep 6000\n";
  const std::string folder = ::testing::TempDir();
  std::ofstream(folder + "/drinker.character") << kPotionDrinker;
  gameserver::ScriptResult result;
  // The script blocks in its accept and sleep steps, so it runs on its own thread while this one
  // plays the client. The result is written there and may be read only after join.
  std::thread session([&] { result = gameserver::RunScript(peer, gameserver::ParseScript(script, folder)); });
  const int fd = gameservertest::ConnectTo(peer.Port());
  ASSERT_GE(fd, 0);
  std::vector<uint8_t> bytes{0x52, 0x59, 0x4E, 0x2E};
  const std::vector<uint8_t> use = gameserver::Encode(PotionUse(1, 0));
  // The four opening bytes and the first frame go out in one send, so the peer has to separate
  // them itself.
  bytes.insert(bytes.end(), use.begin(), use.end());
  ASSERT_EQ(send(fd, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
  Frame slot, heal;
  // The 4000 ms limit is shorter than the 6000 ms sleep: an answer held back until the session
  // wakes would miss it.
  EXPECT_TRUE(ReadPeerFrame(fd, slot, 4000));
  EXPECT_TRUE(ReadPeerFrame(fd, heal, 4000));
  EXPECT_EQ(slot.type, 0x182);
  EXPECT_EQ(heal.type, 0x18A);
  close(fd);
  // Waits for the rest of the sleep. The script must still end well although the client has
  // already closed its side.
  session.join();
  EXPECT_TRUE(result.ok);
}

}  // namespace
