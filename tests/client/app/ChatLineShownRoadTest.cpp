// The chat line as the player types in it, in the running client against the game-server
// peer: once Enter opens it, the typed letters show in the chat's row, over the chat panel
// that shares the row with it; it stays open after a said line; the chat panel's plate
// shows on a game started before.
#include <string>

#include "CharacterRoad.h"
#include "ClientProcess.h"
#include "OptionListing.h"

namespace {

using namespace roadtest;

// The chat's row in the 1024 x 768 window, left of the channel button: the chat line and
// the chat panel under it.
constexpr int kRowX = 0, kRowY = 672, kRowW = 320, kRowH = 30;

bool TypedWhite(long rgb) { return (rgb >> 16 & 0xFF) > 0xE0 && (rgb >> 8 & 0xFF) > 0xE0 && (rgb & 0xFF) > 0xE0; }

TEST_F(CharacterRoad, TheTypedLineShowsInTheChatRow) {
  ASSERT_NO_FATAL_FAILURE(EnterFieldAsAna(true));
  const auto typed = [&] { return PixelsInWindow(client, kRowX, kRowY, kRowW, kRowH, TypedWhite); };
  const int before = typed();
  Key("Return");
  Type("Mmmm Wwww");
  int shown = 0;
  EXPECT_TRUE(WaitFor([&] { return (shown = typed()) > before + 60; })) << "white pixels in the chat row: " << shown
                                                                         << ", before Enter " << before;
  Shoot("chat-line-typed");
}

// A said line leaves the chat line open, its caret blinking in the emptied line: a second
// line typed at once, with no Enter first, goes to the server whole, none of its letters
// taken by the field's hotkeys ("i", "c" and "m" open windows).
TEST_F(CharacterRoad, AfterASaidLineTheLineStaysOpenAndTakesTheNextLineWhole) {
  ASSERT_NO_FATAL_FAILURE(EnterFieldAsAna(true));
  RunScript("expect-whisper \"oi bia\" 90000\nexpect-whisper \"vem comigo\" 90000\n");
  Key("Return");
  Type("oi bia");
  Key("Return");
  // Closed, the row would show its grey hint; open and empty, only the white caret.
  const auto caret = [&] { return PixelsInWindow(client, kRowX, kRowY, 40, kRowH, TypedWhite); };
  EXPECT_TRUE(WaitFor([&] { return caret() > 0; })) << "no caret in the emptied chat line";
  Shoot("chat-line-after-a-said-line");
  Type("vem comigo");
  Key("Return");
  ASSERT_TRUE(ScriptDone()) << Log();
  EXPECT_TRUE(result.ok) << Failures() << Log();
}

// A game started before has its window size stored (1024 x 768, the third size) and runs
// at 32 bits a pixel, where the world's alpha test once dropped every translucent plate:
// the chat panel's row keeps its dark plate there too.
TEST_F(CharacterRoad, TheChatPanelKeepsItsPlateInAGameStartedBefore) {
  ASSERT_TRUE(optionfiles::WriteOptionFiles(optionfiles::BuildOptionFiles("res_index 3\n"), Game().string()));
  ASSERT_NO_FATAL_FAILURE(EnterFieldAsAna());
  const auto plate = [](int64_t c) { return ColourNear(c, 0x1A1C24); };
  int shown = 0;
  EXPECT_TRUE(WaitFor([&] { return (shown = PixelsInWindow(client, 20, 680, 400, 16, plate)) > 400 * 16 / 2; }))
      << "plate pixels in the chat row: " << shown;
  Shoot("chat-panel-plate");
}

}  // namespace
