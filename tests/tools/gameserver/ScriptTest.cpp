/*
 * Checks the peer's script language from its text to the bytes and the session it leads to.
 * ParseScript turns text into steps, whose frames, checks and times are compared with what the
 * words ask for; a bad script must throw std::invalid_argument. File names in a script are looked
 * up in the folder given as the second argument, either a temporary one or that of the shipped
 * scripts. The tests that play steps give them to RunScript with a GamePeer, on a second thread
 * where the test has to act meanwhile. Two of them redirect std::cout, which the whole process
 * shares, and put it back before they compare.
 */
#include "Script.h"

#include "GamePeer.h"
#include "LoopbackConnect.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "TempFolder.h"

namespace {

using gameserver::ParseScript;
using Kind = gameserver::Step::Kind;

// The comment line and the blank line give no step, which leaves ten.
TEST(Script, ParsesEveryStep) {
  const auto steps = ParseScript(R"(# a session
accept 5000
send notice "Bem-vindo \"ao\" jogo"   # quoted, with escapes
send formatted 12 "a b c" 1
send packet 0x36C 7 0102ff
send-raw 0b00
expect 0x3AE 2000 id=5 size=16 key=0xFE

expect-none 0x367 300
expect-close
sleep 10
close)");
  ASSERT_EQ(steps.size(), 10u);
  EXPECT_EQ(steps[0].kind, Kind::Accept);
  EXPECT_EQ(steps[0].ms, 5000);
  EXPECT_EQ(steps[1].frame.type, 0x101);
  // Building the string from a bare pointer stops at the first zero byte, so this also needs the
  // text to be terminated inside the body.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(steps[1].frame.body.data())), "Bem-vindo \"ao\" jogo");
  EXPECT_EQ(steps[2].frame.body[4], 1) << "the flag";
  EXPECT_EQ(steps[3].frame.type, 0x36C);
  EXPECT_EQ(steps[3].frame.id, 7);
  // The hex word is read in pairs: 0102ff becomes 1, 2 and 0xFF.
  EXPECT_EQ(steps[3].frame.body, (std::vector<uint8_t>{1, 2, 0xFF}));
  EXPECT_EQ(steps[4].bytes, (std::vector<uint8_t>{0x0B, 0}));
  EXPECT_EQ(steps[5].type, 0x3AE);
  EXPECT_EQ(steps[5].ms, 2000);
  EXPECT_EQ(steps[5].id, 5u);
  EXPECT_EQ(steps[5].size, 16u);
  EXPECT_EQ(steps[5].key, 0xFEu);
  EXPECT_EQ(steps[5].line, 7);
  EXPECT_EQ(steps[6].kind, Kind::ExpectNone);
  EXPECT_EQ(steps[7].ms, 10000) << "the default time-out";
  EXPECT_EQ(steps[9].kind, Kind::Close);
}

// A record checked whole: every check of an expectation on one line.
TEST(Script, TakesEveryCheckOfAnExpectationAtOnce) {
  const auto steps = ParseScript("expect 0x379 300000 id=77 size=24 key=3 at=12:DC05,16:0A00 others=skip");
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_EQ(steps[0].ms, 300000);
  EXPECT_EQ(steps[0].id, 77u);
  EXPECT_EQ(steps[0].size, 24u);
  EXPECT_EQ(steps[0].key, 3u);
  // The comma parts two places to check, 12:DC05 and 16:0A00, each an offset with its expected
  // bytes.
  EXPECT_EQ(steps[0].bytesAt.size(), 2u);
  EXPECT_TRUE(steps[0].skipOthers);
}

TEST(Script, NamesTheLineOfABadStep) {
  struct Case {
    const char* script;
    const char* message;
  };
  // The limit for times is 3600000 ms, and one more is already refused. A bad pair in a hex body
  // is reported with 0x in front, so zz appears as 0xzz.
  const Case cases[] = {
      {"accept\ndance", "line 2: unknown step: dance"},
      {"send notice", "line 1: wrong count of words"},
      {"send gift 1", "line 1: unknown record: gift"},
      {"send message 40000", "line 1: out of range: 40000"},
      {"send notice \"open", "line 1: unterminated quote"},
      {"\n\nexpect 0x3AE colour=1", "line 3: unknown check: colour"},
      {"expect 12ab", "line 1: not a number: 12ab"},
      {"send message --5", "line 1: not a number: --5"},
      {"send-raw 0b0", "line 1: odd count of hex digits"},
      {"send packet 1 2 zz", "line 1: not a number: 0xzz"},
      {"expect-none 0x367", "line 1: wrong count of words"},
      {"expect-zone-report", "line 1: wrong count of words"},
      {"print", "line 1: wrong count of words"},
      {"hold-for", "line 1: wrong count of words"},
      {"sleep 3600001", "line 1: out of range: 3600001"},  // time-outs and spans: an hour at most
      {"expect 0x3AE 7200000", "line 1: out of range: 7200000"},
  };
  for (const Case& c : cases) {
    try {
      ParseScript(c.script);
      // ADD_FAILURE does not stop the loop, so the remaining cases are still tried.
      ADD_FAILURE() << "accepted: " << c.script;
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), c.message) << c.script;
    }
  }
}

// A driver waits for the session to reach a step by reading the peer's output.
TEST(Script, APrintStepWritesItsLineWhenTheSessionReachesIt) {
  gameserver::GamePeer peer;
  std::ostringstream out;
  // std::cout writes into this buffer until the old one is put back. That has to happen before
  // `out` is destroyed, or std::cout would be left with a dangling buffer.
  std::streambuf* const kept = std::cout.rdbuf(out.rdbuf());
  // Without an accept step the session needs no client, so it can run on the test's own thread.
  const auto result = gameserver::RunScript(peer, ParseScript("print \"campo pronto\"\nsleep 1\nprint \"a b\"\n"));
  std::cout.rdbuf(kept);
  EXPECT_TRUE(result.ok);
  EXPECT_EQ(out.str(), "campo pronto\na b\n");
}

// A driver's screenshot holds the session: the step goes on when the file comes, and goes on
// all the same when it never does.
TEST(Script, AHoldGoesOnWhenItsFileComesOrItsTimeHasPassed) {
  testsupport::TempFolder folder;
  gameserver::GamePeer peer;
  std::ostringstream out;
  std::streambuf* const kept = std::cout.rdbuf(out.rdbuf());
  // The first hold may last two minutes, far longer than the file takes to come; the second waits
  // 1 ms for a file that nobody writes. The quotes keep the name with a space one word.
  const auto steps = ParseScript("hold-for \"shot one.png\" 120000\nprint after\nhold-for never.png 1\nprint done\n",
                                 folder.Path());
  EXPECT_EQ(steps[0].kind, Kind::HoldFor);
  // The hold blocks its thread, so the session runs beside the test, which writes the awaited
  // file. The thread uses `peer` and `steps` by reference and must be joined before they go.
  std::thread session([&] { EXPECT_TRUE(gameserver::RunScript(peer, steps).ok); });
  // The unnamed stream is closed at the end of the statement. The file may come before or after
  // the session reaches its hold, and the test passes either way.
  std::ofstream(folder.Path() / "shot one.png") << "png";
  // The session prints through std::cout, so it has to end before the buffer is changed back and
  // read.
  session.join();
  std::cout.rdbuf(kept);
  EXPECT_EQ(out.str(), "after\ndone\n");
}

// A file that cannot be opened gives an empty text and no error, so a caller has to check for that
// itself.
std::string ShippedScript(const char* name) {
  std::ifstream in(std::string(GAMESERVER_SCRIPTS) + "/" + name);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(Script, TheShippedScriptsParse) {
  for (const char* name : {"common-packets.txt", "enter-world.txt", "chat-and-looks.txt", "numeric-password.txt"}) {
    const std::string text = ShippedScript(name);
    // Tells a missing file apart from a script that parses.
    ASSERT_FALSE(text.empty()) << name;
    EXPECT_NO_THROW(ParseScript(text, GAMESERVER_SCRIPTS)) << name;
  }
}

TEST(Script, AWorldEntryComesFromACharacterFileBesideTheScript) {
  const auto steps = ParseScript(ShippedScript("enter-world.txt"), GAMESERVER_SCRIPTS);
  ASSERT_GE(steps.size(), 2u);
  const gameserver::Frame& entry = steps[1].frame;
  EXPECT_EQ(entry.type, 0x114);
  EXPECT_EQ(entry.Size(), 1728u);
  EXPECT_EQ(entry.tick, 0u) << "the peer's own time when sent";
  // With tick= the script fixes the time itself, in place of the 0 that leaves it to the peer. An
  // option of another name, such as tock=, is refused.
  const auto night = ParseScript("send enter-world ana.character tick=6600000", GAMESERVER_SCRIPTS);
  EXPECT_EQ(night[0].frame.tick, 6600000u);
  EXPECT_THROW(ParseScript("send enter-world ana.character tock=5", GAMESERVER_SCRIPTS), std::invalid_argument);
  const auto report = ParseScript("expect-zone-report 2 9000 id=77");
  EXPECT_EQ(report[0].type, 0x291);
  // The zone is kept as text and not turned into a number.
  EXPECT_EQ(report[0].recordText, "2");
  EXPECT_EQ(report[0].id, 77u);
  try {
    ParseScript("send enter-world missing.character", GAMESERVER_SCRIPTS);
    ADD_FAILURE() << "a missing file was accepted";
  } catch (const std::invalid_argument& e) {
    // The message goes on after these words, so a part of it is looked for.
    EXPECT_NE(std::string(e.what()).find("line 1: cannot read"), std::string::npos) << e.what();
  }
}

// A server follows its answer to a creation or a deletion with the account's new list.
TEST(Script, TheAnswerToACreationOrADeletionIsFollowedByTheAccountsList) {
  testsupport::TempFolder folder;
  // The account names its character's file, which is found in the same folder; the 1 is the slot.
  folder.Write("account.txt", "account \"jogador\"\npassword \"senha\"\ncharacter 1 novato.character\n");
  folder.Write("novato.character", "name \"Novato\"\nclass 2\n");
  // The third step sends type 0x110 as well, but as plain bytes. It shows that the list is tied to
  // the words char-created and char-deleted, not to the packet's type.
  const auto steps =
      ParseScript("send char-created account.txt\nsend char-deleted account.txt\nsend packet 0x110 0 00", folder.Path());
  ASSERT_EQ(steps.size(), 3u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(steps[i].frame.type, i == 0 ? 0x110 : 0x112);
    ASSERT_EQ(steps[i].followUps.size(), 1u) << i;
    const gameserver::Frame& list = steps[i].followUps[0];
    EXPECT_EQ(list.type, 0x1E1);
    EXPECT_EQ(list.Size(), 3632u);
    // Slot 1's name: the second of the first page's four names (page at 16, names at 16).
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(list.body.data() + 4 + 16 + 16)), "Novato");
  }
  EXPECT_TRUE(steps[2].followUps.empty()) << "a packet sent as bytes is sent alone";
}

TEST(Script, ChatLookEquipmentAndItemSlotRecordsTakeTheirLayouts) {
  const auto steps = ParseScript(R"(send chat 5 "Ana" "Olá" 3
send look 5 "0x2015 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16" "1 2 3 4 5 6 7 8" -3
send equipment 77 ana.character
send item-slot 77 2 119 5 1 2)",
                                 GAMESERVER_SCRIPTS);
  ASSERT_EQ(steps.size(), 4u);
  // Offsets count from the packet's start while the body begins after the 12 header bytes, so
  // offset 12 is body[0]. A smaller offset would wrap round, and operator[] does not check it.
  const auto at = [](const gameserver::Frame& f, size_t offset) { return f.body[offset - 12]; };
  EXPECT_EQ(steps[0].frame.type, 0x334);
  EXPECT_EQ(steps[0].frame.Size(), 288u);
  EXPECT_EQ(steps[0].frame.id, 5);
  EXPECT_EQ(at(steps[0].frame, 12), 'A');
  EXPECT_EQ(at(steps[0].frame, 28), 'O');
  EXPECT_EQ(at(steps[0].frame, 284), 3);
  EXPECT_EQ(steps[1].frame.type, 0x36B);
  EXPECT_EQ(steps[1].frame.Size(), 63u);
  // The look's words are little-endian: 0x2015 lies as 0x15 at 12 and 0x20 at 13.
  EXPECT_EQ(at(steps[1].frame, 12), 0x15);
  EXPECT_EQ(at(steps[1].frame, 13), 0x20);
  EXPECT_EQ(at(steps[1].frame, 48), 1);
  // The last of the 63 bytes holds the -3 as a signed byte: 256 - 3 = 253, or 0xFD.
  EXPECT_EQ(at(steps[1].frame, 62), 0xFD);
  EXPECT_EQ(steps[2].frame.type, 0x336);
  EXPECT_EQ(steps[2].frame.Size(), 149u);
  EXPECT_EQ(at(steps[2].frame, 12), 41) << "the level";
  EXPECT_EQ(at(steps[2].frame, 126), 12) << "the guild";
  EXPECT_EQ(steps[3].frame.type, 0x182);
  EXPECT_EQ(steps[3].frame.Size(), 24u);
  // The 77 goes into the header as the id, and the other numbers follow from 12: 2, 119 and 5 lie
  // two bytes apart, the last two in single bytes.
  EXPECT_EQ(at(steps[3].frame, 12), 2);
  EXPECT_EQ(at(steps[3].frame, 14), 119);
  EXPECT_EQ(at(steps[3].frame, 16), 5);
  EXPECT_EQ(at(steps[3].frame, 18), 1);
  EXPECT_EQ(at(steps[3].frame, 19), 2);
  // A look needs sixteen words and this one has two; the item slot below has five numbers where
  // six are needed.
  EXPECT_THROW(ParseScript("send look 5 \"1 2\" \"1 2 3 4 5 6 7 8\" 0"), std::invalid_argument);
  EXPECT_THROW(ParseScript("send item-slot 5 0 1 2 3"), std::invalid_argument);
}

// A shop's goods, an item given into the inventory and the answer to a move, as the field
// reads them.
TEST(Script, ShopItemGiftAndMoveAnswerTakeTheirLayouts) {
  const auto steps = ParseScript("send shop-list 1 1500 210 412\nsend item-received 77 12 210 61 3\n"
                                 "send item-move 77 1 12 0 6");
  ASSERT_EQ(steps.size(), 3u);
  const auto at = [](const gameserver::Frame& f, size_t offset) { return f.body[offset - 12]; };
  const gameserver::Frame& shop = steps[0].frame;
  EXPECT_EQ(shop.type, 0x17C);
  ASSERT_EQ(shop.Size(), 236u);
  EXPECT_EQ(at(shop, 12), 1);
  EXPECT_EQ(at(shop, 16), 210);
  // 412 does not fit one byte: 0x9C at 24 and 1 at 25 give 156 + 256. The goods lie 8 bytes apart
  // from 16 on, so the second is at 24.
  EXPECT_EQ(at(shop, 24) | at(shop, 25) << 8, 412);
  EXPECT_EQ(at(shop, 32), 0) << "the rest of the 27 goods empty";
  // The script names the 1500 before the goods, but it lies behind them: 27 goods of 8 bytes from
  // 16 end at 16 + 216 = 232.
  EXPECT_EQ(at(shop, 232) | at(shop, 233) << 8, 1500);
  const gameserver::Frame& gift = steps[1].frame;
  EXPECT_EQ(gift.type, 0x171);
  ASSERT_EQ(gift.Size(), 28u);
  EXPECT_EQ(gift.id, 77);
  EXPECT_EQ(at(gift, 16), 12);
  EXPECT_EQ(at(gift, 20), 210);
  EXPECT_EQ(at(gift, 22), 61);
  EXPECT_EQ(at(gift, 23), 3);
  const gameserver::Frame& move = steps[2].frame;
  EXPECT_EQ(move.type, 0x376);
  ASSERT_EQ(move.Size(), 20u);
  EXPECT_EQ((std::vector<uint8_t>(move.body.begin(), move.body.begin() + 4)), (std::vector<uint8_t>{1, 12, 0, 6}))
      << "the source first";
  EXPECT_THROW(ParseScript("send item-received 77 12 210 61"), std::invalid_argument);
  // 256 does not fit the single byte each of these numbers takes, and it is refused, not cut to 0.
  EXPECT_THROW(ParseScript("send item-move 77 1 12 0 256"), std::invalid_argument);
  EXPECT_THROW(ParseScript("send item-move 77 1 12 0"), std::invalid_argument);
}

}  // namespace

namespace {

// Ana (ana.character beside the shipped scripts) announced into view, and a transfer order.
TEST(Script, AnnouncementsAndTransfersTakeTheirLayouts) {
  const auto steps = ParseScript(
      "send create-human ana.character\nsend create-human ana.character id=1500 tile 10 -2 arrival=3\n"
      "send server-transfer 77 \"*2\" jogador",
      GAMESERVER_SCRIPTS);
  ASSERT_EQ(steps.size(), 3u);
  // Here `at` reads two bytes, low one first, so 1500 and 2048 can be compared directly.
  const auto at = [](const gameserver::Frame& f, size_t offset) { return f.body[offset - 12] | f.body[offset - 11] << 8; };
  const gameserver::Frame& own = steps[0].frame;
  EXPECT_EQ(own.type, 0x364);
  ASSERT_EQ(own.Size(), 237u);
  EXPECT_EQ(own.id, 77);
  EXPECT_EQ(at(own, 12), 2048) << "the file's tile";
  EXPECT_EQ(at(own, 16), 77) << "the file's own id";
  // Body byte 6 is packet offset 18. The name takes 16 bytes from there, up to the look words at
  // 34.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(own.body.data() + 6)), "Ana");
  EXPECT_EQ(at(own, 34), 25) << "look word 0: the face";
  EXPECT_EQ(at(own, 140), 41) << "the status block's level";
  const gameserver::Frame& monster = steps[1].frame;
  // The id= of the script replaces the file's 77 in the record, as `tile` replaces the file's
  // place.
  EXPECT_EQ(at(monster, 16), 1500);
  EXPECT_EQ(at(monster, 12), 10);
  // A negative coordinate is a signed 16-bit number: -2 lies as 65536 - 2 = 0xFFFE.
  EXPECT_EQ(at(monster, 14), 0xFFFE);
  EXPECT_EQ(at(monster, 188), 3);
  const gameserver::Frame& transfer = steps[2].frame;
  EXPECT_EQ(transfer.type, 0x52A);
  ASSERT_EQ(transfer.Size(), 80u);
  // The packet holds the account first and the \"*2\" 16 bytes later, the other way round than the
  // script names them. The 19 letters of the account refused below would run into that second
  // field.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(transfer.body.data())), "jogador");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(transfer.body.data() + 16)), "*2");
  EXPECT_THROW(ParseScript("send create-human ana.character tile 3", GAMESERVER_SCRIPTS), std::invalid_argument);
  EXPECT_THROW(ParseScript("send server-transfer 77 \"*2\" contamuitomaislonga", GAMESERVER_SCRIPTS),
               std::invalid_argument);
}

// The login after a transfer carries no password and the order's ticket.
TEST(Script, AnExpectationMayPassOverPacketsThatFailItsChecks) {
  const auto steps = ParseScript("expect-attack \"SkillIndex=33\" 1000 id=77 others=skip\n"
                                 "expect-attack \"SkillIndex=-1\" 1000 id=77\nexpect 0x27B others=skip\n");
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_TRUE(steps[0].skipOthers);
  EXPECT_EQ(steps[0].id, 77u);
  EXPECT_FALSE(steps[1].skipOthers) << "a mismatch fails the step unless asked otherwise";
  EXPECT_TRUE(steps[2].skipOthers);
  EXPECT_THROW(ParseScript("expect 0x27B others=keep\n"), std::invalid_argument);
  // Here size= stands after others=skip-sizes and is accepted, while the line below has no size
  // and is refused. Whether a size is given can thus be judged only once the whole line is read.
  const auto sized = ParseScript("expect-attack \"Target0=1500\" 1000 others=skip-sizes size=72\n");
  EXPECT_TRUE(sized[0].skipOtherSizes);
  EXPECT_FALSE(sized[0].skipOthers) << "a strike of the awaited size that fails its checks still fails";
  EXPECT_THROW(ParseScript("expect 0x39D others=skip-sizes\n"), std::invalid_argument) << "no size to keep";
}

// The client's records of `sizes` (type 0x39D, id 77, zero bodies; id 78 for a size
// given negative) sent to a peer running `expectation`: whether the session passed.
bool SessionOverRecords(const std::string& expectation, const std::vector<int>& sizes) {
  // The session runs on its own thread, since accept and the expectation wait for the client that
  // this function plays. `result` is written by that thread and must not be read before the join.
  gameserver::GamePeer peer;
  gameserver::ScriptResult result;
  std::thread session([&] { result = gameserver::RunScript(peer, ParseScript("accept 10000\n" + expectation)); });
  const int fd = gameservertest::ConnectTo(peer.Port());
  EXPECT_GE(fd, 0);
  // The hello and the records go out in one send, so the peer has to part them itself.
  std::vector<uint8_t> bytes{0x52, 0x59, 0x4E, 0x2E};
  for (int size : sizes) {
    gameserver::Frame record;
    record.type = 0x39D;
    record.id = size < 0 ? 78 : 77;
    // The sizes count the header, so 72 gives a body of 60 bytes. A size below the header's would
    // wrap round in this subtraction.
    record.body.resize(static_cast<size_t>(std::abs(size)) - gameserver::kHeaderSize);
    const std::vector<uint8_t> wire = gameserver::Encode(record);
    bytes.insert(bytes.end(), wire.begin(), wire.end());
  }
  EXPECT_EQ(send(fd, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
  // The socket is closed after the session has ended, so that a closed connection cannot be what
  // decides the result.
  session.join();
  close(fd);
  return result.ok;
}

// A timed record of another size between two strikes is passed over with
// "others=skip-sizes"; a record of the awaited size that fails a check is not.
TEST(Script, AnExpectationMayPassOverRecordsOfAnotherSizeOnly) {
  // With skip-sizes a 168 is passed over and the 72 after it meets the step. For -72 the size is
  // right but the id is 78, which fails the step under skip-sizes and is passed over under skip.
  // Without either option the first record already decides.
  const std::string strike = "expect 0x39D 5000 size=72 id=77";
  const struct {
    std::string options;
    std::vector<int> sizes;
    bool ok;
  } cases[] = {
      {"", {168, 72}, false},
      {" others=skip-sizes", {168, 72}, true},
      {" others=skip-sizes", {168, 168, 72}, true},
      {" others=skip-sizes", {-72, 72}, false},
      {" others=skip", {-72, 72}, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SessionOverRecords(strike + c.options + "\n", c.sizes), c.ok) << c.options << " " << c.sizes.size();
}

TEST(Script, ATransferLoginIsCheckedForItsAccountPasswordAndTicket) {
  gameserver::AccountDescription account;
  account.account = "jogador";
  account.password = "senha";
  const auto request = [](const char* password, const char* ticket) {
    gameserver::Frame f;
    f.type = 0x20D;
    // The zeroed body also ends the texts, which are copied in without their terminators: password
    // at 0, account at 12, ticket at 28.
    f.body.assign(104, 0);
    std::memcpy(f.body.data(), password, std::strlen(password));
    std::memcpy(f.body.data() + 12, "jogador", 7);
    std::memcpy(f.body.data() + 28, ticket, std::strlen(ticket));
    return f;
  };
  // A ticket may have more text behind it: \"*2 x\" still meets \"*2\". The password must be
  // empty, so even the account's right one is refused below.
  EXPECT_EQ(gameserver::TransferLoginMismatch(request("", "*2 x"), account, "*2"), "");
  EXPECT_EQ(gameserver::TransferLoginMismatch(request("senha", "*2"), account, "*2"), "wrong password");
  EXPECT_NE(gameserver::TransferLoginMismatch(request("", "*3"), account, "*2"), "");
}

}  // namespace
