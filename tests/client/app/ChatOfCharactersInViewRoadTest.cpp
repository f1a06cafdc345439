// Chat from a character standing in view, in the running client against the game-server
// peer: Bia, on the cell east of Ana, sends her a plain chat line and then says a line;
// both show in the chat list, the said line also in a balloon over Bia's head.
#include <string>

#include "CharacterRoad.h"
#include "WindowPicture.h"

namespace {

using namespace roadtest;

// In the 1024 x 768 window: the grown chat list left of the bottom bar, and the column over
// Bia (on the cell east of Ana, her feet near (552, 298)) where her balloon stands.
constexpr int kInViewChatX = 0, kInViewChatY = 384, kInViewChatW = 300, kInViewChatH = 300;
constexpr int kOverBiaX = 552 - 128, kOverBiaY = 120, kOverBiaW = 256, kOverBiaH = 150;

bool PlainChatYellow(int64_t c) { return (c >> 16 & 0xFF) > 0xC8 && (c >> 8 & 0xFF) > 0xC8 && (c & 0xFF) < 0x60; }
bool SaidWhite(int64_t c) { return (c >> 16 & 0xFF) > 0xE0 && (c >> 8 & 0xFF) > 0xE0 && (c & 0xFF) > 0xE0; }

// The plain line ("[Bia] : Ana> ...", yellow) passes the citizen switch set-up turns on; the
// said line ("[Bia]> ...", white) passes the whisper switch and puts up her balloon.
TEST_F(CharacterRoad, ALineFromACharacterInViewShowsInTheChatListAndHerBalloon) {
  ASSERT_NO_FATAL_FAILURE(EnterBeside(2048, 2050, "equip 6 211\n", "bia.character id=500"));
  ASSERT_TRUE(WaitFor([&] { return Log().find(">> Init Field Scene::End") != std::string::npos; }, 90s)) << Log();
  Key("plus");  // the chat list grows into view
  const auto chatPixels = [&](bool (*matches)(int64_t)) {
    return PixelsInWindow(client, kInViewChatX, kInViewChatY, kInViewChatW, kInViewChatH, matches);
  };
  const int whiteBefore = chatPixels(SaidWhite);
  RunScript("send chat 500 \"Bia\" \"oi Ana, vamos ao mercado\" 0\n");
  ASSERT_TRUE(ScriptDone()) << Log();
  int yellow = 0;
  EXPECT_TRUE(WaitFor([&] { return (yellow = chatPixels(PlainChatYellow)) > 40; })) << "yellow pixels " << yellow;
  Shoot("in-view-plain-line");
  RunScript("send whisper 500 \"*bom dia a todos\"\n");
  ASSERT_TRUE(ScriptDone()) << Log();
  int balloon = 0, white = 0;
  EXPECT_TRUE(WaitFor([&] {
    balloon = PixelsInWindow(client, kOverBiaX, kOverBiaY, kOverBiaW, kOverBiaH, SaidWhite);
    white = chatPixels(SaidWhite);
    return balloon > 40 && white > whiteBefore + 40;
  })) << "balloon " << balloon << ", white in the chat list " << white << " (before " << whiteBefore << ")";
  Shoot("in-view-said-line");
}

}  // namespace
