// The peer's chat line: built as the client must build it, and every way a received one
// can be malformed is named.
#include <gtest/gtest.h>

#include "Records.h"
#include "Script.h"

namespace {

using gameserver::Frame;
using gameserver::ReadWhisper;
using gameserver::Whisper;

TEST(Whisper, BuildsAndReadsBothSizes) {
  const Frame shortLine = Whisper(42, "partychat off");
  EXPECT_EQ(shortLine.type, 0x333);
  EXPECT_EQ(shortLine.id, 42);
  EXPECT_EQ(shortLine.Size(), 144u);
  EXPECT_EQ(ReadWhisper(shortLine).text, "partychat off");
  EXPECT_EQ(ReadWhisper(shortLine).problem, "");

  const Frame longLine = Whisper(1, std::string(300, 'x'));
  EXPECT_EQ(longLine.Size(), 272u);
  EXPECT_EQ(ReadWhisper(longLine).text, std::string(255, 'x'));
  EXPECT_EQ(Whisper(1, std::string(127, 'x')).Size(), 144u);
  EXPECT_EQ(Whisper(1, std::string(128, 'x')).Size(), 272u);
}

// The client types its lines in Windows-1252: a script's UTF-8 text meets them, and the
// length checks count the bytes on the wire.
TEST(Whisper, ReadsTheClientsWindows1252AsUtf8) {
  const struct {
    std::string wire, text;
  } cases[] = {
      {"Ol\xE1, pra\xE7" "a", "Olá, praça"},
      {"\x80 5 \x93ok\x94", "€ 5 “ok”"},
      {"\x81", "\xEF\xBF\xBD"},  // undefined in 1252
  };
  for (const auto& c : cases) EXPECT_EQ(ReadWhisper(Whisper(7, c.wire)).text, c.text) << c.text;
  EXPECT_EQ(ReadWhisper(Whisper(7, std::string(127, '\xE1'))).problem, "") << "127 bytes fit the short line";
}

TEST(Whisper, NamesWhatIsWrongWithALine) {
  auto with = [](auto change) {
    Frame f = Whisper(1, "whisper on");
    change(f);
    return ReadWhisper(f).problem;
  };
  EXPECT_EQ(with([](Frame& f) { f.type = 0x334; }), "not a chat line");
  EXPECT_EQ(with([](Frame& f) { f.body.resize(100); }), "size 112");
  EXPECT_EQ(with([](Frame& f) { f.body[1] = 7; }), "bytes 12..15 are not zero");
  EXPECT_EQ(with([](Frame& f) { std::fill(f.body.begin() + 4, f.body.end(), 'a'); }),
            "text without its terminator");
  EXPECT_EQ(with([](Frame& f) { f.body.resize(260); }), "size 272 for a text of 10 characters");
}

TEST(Whisper, ScriptsSendAndExpectChatLines) {
  const auto steps = gameserver::ParseScript(
      "send whisper 9 \"guildchat on\"\nexpect-whisper \"kingdomchat off\" 500 id=3\n");
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(steps[0].frame.body.data() + 4)), "guildchat on");
  EXPECT_EQ(steps[0].frame.Size(), 272u) << "the server's line is read whole";
  EXPECT_EQ(steps[0].frame.id, 9);
  EXPECT_EQ(steps[1].type, 0x333);
  EXPECT_EQ(steps[1].whisper, "kingdomchat off");
  EXPECT_EQ(steps[1].ms, 500);
  EXPECT_EQ(steps[1].id, 3u);
}

}  // namespace
