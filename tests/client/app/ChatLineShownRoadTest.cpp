// The chat line as the player types in it, in the running client against the game-server
// peer: once Enter opens it, the typed letters show in the chat's row, over the chat panel
// that shares the row with it.
#include <string>

#include "CharacterRoad.h"
#include "ClientProcess.h"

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

}  // namespace
