// The chat as a player uses it in the running client, against the game-server peer: a line
// typed straight after Enter reaches the server whole, and the grown chat list keeps its rows
// above the bottom bar and left of its scroll bar.
#include <cstdlib>
#include <string>

#include "CharacterRoad.h"
#include "ClientProcess.h"
#include "WindowPicture.h"

namespace {

using namespace roadtest;

// In the 1024 x 768 window: the bottom bar's row and, left of the bar, the frame-rate corner
// (the bar's own cells have yellow marks); the column above them where the chat list grows.
constexpr int kBarTop = 698, kBarHeight = 768 - kBarTop, kBarLeft = 222;
constexpr int kChatWidth = 320;
// The band of the grown chat list's rows, between Ana's name over her head and the bar.
constexpr int kRowsTop = kBarTop - 250;

bool WhisperYellow(long rgb) { return (rgb >> 16 & 0xFF) > 0xC8 && (rgb >> 8 & 0xFF) > 0xC8 && (rgb & 0xFF) < 0x60; }
// The blue of the chat list's scroll-bar arrows.
bool ArrowBlue(long rgb) { return std::abs((rgb >> 16 & 0xFF) - 0x74) < 12 && std::abs((rgb >> 8 & 0xFF) - 0x9A) < 12 && std::abs((rgb & 0xFF) - 0xD4) < 12; }

// Enter and the letters after it in one burst, as a fast typist's keys come: the first
// letters must not be taken by the field's hotkeys before the chat line opens.
TEST_F(CharacterRoad, ALineTypedStraightAfterEnterReachesTheServerWhole) {
  ASSERT_NO_FATAL_FAILURE(EnterFieldAsAna(true));
  RunScript("expect-whisper \"ola a todos\" 90000\n");
  Output("xdotool key --window " + Window() + " Return type --window " + Window() + " --delay 1 'ola a todos'");
  Key("Return");
  ASSERT_TRUE(ScriptDone()) << Log();
  EXPECT_TRUE(result.ok) << Failures() << Log();
}

// Twenty whispers fill the grown list; its rows show above the chat line and none runs into
// the bottom bar's row.
TEST_F(CharacterRoad, TheGrownChatListKeepsItsRowsAboveTheBottomBar) {
  ASSERT_NO_FATAL_FAILURE(EnterFieldAsAna(true));
  Key("plus");
  std::string lines;
  for (int i = 0; i < 20; ++i) lines += "send chat 600 \"Bob\" \"linha " + std::to_string(i) + " do Bob\" 0\n";
  RunScript(lines);
  ASSERT_TRUE(ScriptDone()) << Log();
  const auto above = [&] { return PixelsInWindow(client, 0, 0, kChatWidth, kBarTop, WhisperYellow); };
  int shown = 0;
  EXPECT_TRUE(WaitFor([&] { return (shown = above()) > 400; })) << "yellow pixels above the bar " << shown;
  Shoot("chat-list-grown");
  EXPECT_EQ(PixelsInWindow(client, 0, kBarTop, kBarLeft, kBarHeight, WhisperYellow), 0) << "a row beside the bottom bar";
}

// The longest rows the chat makes of a line from out of view (a 12-letter name, then the
// line's first 43 bytes) and a demo line with an accent cut before its cedilla: each row
// ends left of the list's scroll bar, none runs under it or past the list.
TEST_F(CharacterRoad, TheLongestChatRowsEndLeftOfTheChatListsScrollBar) {
  ASSERT_NO_FATAL_FAILURE(EnterFieldAsAna(true));
  Key("plus");
  RunScript("send chat 600 \"Maximilianos\" \"Bom dia a todos, amanha cedo vamos para a praca central\" 0\n"
            "send chat 601 \"Caio\" \"Bem-vindo! Estou longe, mas te vejo na pra\xc3\xa7" "a.\" 0\n");
  ASSERT_TRUE(ScriptDone()) << Log();
  const auto yellow = [&] { return PixelsInWindow(client, 0, 0, 1024, kBarTop, WhisperYellow); };
  int shown = 0;
  ASSERT_TRUE(WaitFor([&] { return (shown = yellow()) > 400; })) << "yellow pixels " << shown;
  Shoot("chat-rows-long");
  // The scroll bar's left edge: the leftmost column of its arrows' blue in the rows' band
  // over the chat row (above it, Ana's yellow name).
  const Picture picture = GrabWindow(client);
  int bar = -1;
  for (int x = 0; x < kBarLeft * 3 && bar < 0; ++x) {
    int blue = 0;
    for (int y = kRowsTop; y < kBarTop; ++y) blue += ArrowBlue(picture.At(x, y)) ? 1 : 0;
    if (blue >= 12) bar = x;
  }
  ASSERT_GT(bar, 0) << "the chat list's scroll bar";
  // Up to the greeting page's left edge, x 497 (its first line is yellow too).
  constexpr int kGreetingLeft = 497;
  const auto past = CountIn(picture, bar - 1, kRowsTop, kGreetingLeft - (bar - 1), kBarTop - kRowsTop,
                            [](int64_t c) { return WhisperYellow(static_cast<long>(c)); });
  EXPECT_EQ(past, 0) << "row pixels under or right of the scroll bar at x " << bar;
}

}  // namespace
