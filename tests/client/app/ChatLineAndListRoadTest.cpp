// The chat as a player uses it in the running client, against the game-server peer: a line
// typed straight after Enter reaches the server whole, and the grown chat list keeps its rows
// above the bottom bar.
#include <string>

#include "CharacterRoad.h"
#include "ClientProcess.h"

namespace {

using namespace roadtest;

// In the 1024 x 768 window: the bottom bar's row and, left of the bar, the frame-rate corner
// (the bar's own cells have yellow marks); the column above them where the chat list grows.
constexpr int kBarTop = 698, kBarHeight = 768 - kBarTop, kBarLeft = 222;
constexpr int kChatWidth = 320;

bool WhisperYellow(long rgb) { return (rgb >> 16 & 0xFF) > 0xC8 && (rgb >> 8 & 0xFF) > 0xC8 && (rgb & 0xFF) < 0x60; }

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

}  // namespace
