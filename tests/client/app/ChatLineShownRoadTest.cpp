// The chat line as the player types in it, in the running client against the game-server
// peer: once Enter opens it, the typed letters show in the chat's row, over the chat panel
// that shares the row with it; it stays open after a said line; the chat panel's plate
// shows on a game started before; and the small chat list's rows stand apart. The last
// three at each of the road's window sizes.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "CharacterRoad.h"
#include "ClientProcess.h"
#include "WindowPicture.h"

namespace {

using namespace roadtest;

// The chat's row, left of the channel button, at a window size: the chat line and the chat
// panel under it, 20 design units high at the design's y 510.
struct ChatRowPlace {
  explicit ChatRowPlace(const RoadWindow& window)
      : y(window.FromBottom(510)), width(window.Scaled(300)), height(window.Scaled(20)),
        caretWidth(window.Scaled(38)), plate{window.Scaled(20), y + window.Scaled(4), window.Scaled(380),
                                             window.Scaled(14)} {}
  int x = 0, y, width, height, caretWidth;
  // A band inside the panel, clear of its text.
  struct {
    int x, y, width, height;
  } plate;
};

bool TypedWhite(long rgb) { return (rgb >> 16 & 0xFF) > 0xE0 && (rgb >> 8 & 0xFF) > 0xE0 && (rgb & 0xFF) > 0xE0; }

TEST_F(CharacterRoad, TheTypedLineShowsInTheChatRow) {
  ASSERT_NO_FATAL_FAILURE(EnterFieldAsAna(true));
  // A first start opens the window at 1024 x 768.
  const ChatRowPlace row(kRoadWindows[0]);
  const auto typed = [&] { return PixelsInWindow(client, row.x, row.y, row.width, row.height, TypedWhite); };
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
TEST_P(CharacterRoadAtSize, AfterASaidLineTheLineStaysOpenAndTakesTheNextLineWhole) {
  ASSERT_NO_FATAL_FAILURE(EnterFieldAsAnaAtSize(true));
  const ChatRowPlace row(GetParam());
  RunScript("expect-whisper \"oi bia\" 90000\nexpect-whisper \"vem comigo\" 90000\n");
  Key("Return");
  Type("oi bia");
  Key("Return");
  // Closed, the row would show its grey hint; open and emptied, only the white caret at its
  // start, while the sent "oi bia" reached past the caret's place. The picture kept is the
  // frame that shows it: the caret blinks.
  Picture shot;
  EXPECT_TRUE(WaitFor([&] {
    shot = GrabWindow(client);
    return CountIn(shot, row.x, row.y, row.caretWidth, row.height, TypedWhite) > 0 &&
           CountIn(shot, row.x + row.caretWidth, row.y, row.width - row.caretWidth, row.height, TypedWhite) == 0;
  })) << "no caret in the emptied chat line";
  KeepPicture(shot, "chat-line-after-a-said-line-" + GetParam().Size());
  Type("vem comigo");
  Key("Return");
  ASSERT_TRUE(ScriptDone()) << Log();
  EXPECT_TRUE(result.ok) << Failures() << Log();
}

// A game started before has its window size stored and runs at 32 bits a pixel, where the
// world's alpha test once dropped every translucent plate: the chat panel's row keeps its
// dark plate there too.
TEST_P(CharacterRoadAtSize, TheChatPanelKeepsItsPlateInAGameStartedBefore) {
  ASSERT_NO_FATAL_FAILURE(EnterFieldAsAnaAtSize());
  const ChatRowPlace row(GetParam());
  const auto plate = [](int64_t c) { return ColourNear(c, 0x1A1C24); };
  const auto& band = row.plate;
  int shown = 0;
  EXPECT_TRUE(WaitFor([&] {
    return (shown = PixelsInWindow(client, band.x, band.y, band.width, band.height, plate)) > band.width * band.height / 2;
  }))
      << "plate pixels in the chat row: " << shown;
  Shoot("chat-panel-plate-" + GetParam().Size());
}

// The pixel rows of a picture's area in which a colour shows: first and last, -1 for none.
struct TextBand {
  int top = -1, bottom = -1;
};
template <typename Matches>
TextBand TextBandOf(const Picture& picture, int x, int y, int width, int height, Matches matches) {
  TextBand band;
  for (int row = y; row < std::min(y + height, picture.height); ++row)
    for (int column = x; column < std::min(x + width, picture.width); ++column)
      if (matches(picture.At(column, row))) {
        if (band.top < 0) band.top = row;
        band.bottom = row;
        break;
      }
  return band;
}

bool SmallListYellow(int64_t c) {
  const int64_t r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
  return r > 0x90 && g > 0x90 && b < 0x60 && std::abs(r - g) < 0x30;
}
bool SmallListGrey(int64_t c) {
  const int64_t r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
  return std::min({r, g, b}) > 0x90 && std::max({r, g, b}) - std::min({r, g, b}) < 0x18;
}

// Two lines from speakers out of view, a plain one (yellow) and one on the grey channel,
// land in the small chat list the field starts with: each stands in its own row, the
// first one's letters above the second's, no pixel row holding both.
TEST_P(CharacterRoadAtSize, TheSmallChatListsRowsDoNotShareAPixelRow) {
  ASSERT_NO_FATAL_FAILURE(EnterFieldAsAnaAtSize(true));
  const RoadWindow& window = GetParam();
  // The list stands on the chat's row, 60 design units high, its scroll bar at its right.
  const int listBottom = ChatRowPlace(window).y - window.Scaled(4), listTop = listBottom - window.Scaled(60);
  const int listX = window.Scaled(4), listWidth = window.Scaled(400);
  RunScript("send chat 600 \"Bia\" \"Ol\xc3\xa1, Cavaleiro! Bem-vindo a Velmora.\" 0\n"
            "send chat 601 \"Zef\" \"O servidor de demonstra\xc3\xa7\xc3\xa3o est\xc3\xa1 aberto.\" 7\n");
  ASSERT_TRUE(ScriptDone()) << Log();
  ASSERT_TRUE(result.ok) << Failures() << Log();
  Picture shot;
  TextBand yellow, grey;
  EXPECT_TRUE(WaitFor([&] {
    shot = GrabWindow(client);
    yellow = TextBandOf(shot, listX, listTop, listWidth, listBottom - listTop, SmallListYellow);
    grey = TextBandOf(shot, listX, listTop, listWidth, listBottom - listTop, SmallListGrey);
    return yellow.top >= 0 && grey.top >= 0;
  })) << "yellow row at " << yellow.top << ", grey row at " << grey.top;
  KeepPicture(shot, "small-chat-list-" + window.Size());
  EXPECT_LT(yellow.bottom, grey.top) << "the first row's letters reach y " << yellow.bottom << ", the second's start at y "
                                     << grey.top;
}

// The pink of the own said line's echo (0xFFFFAAAA), antialiased.
bool EchoPink(int64_t c) {
  const int64_t r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
  return r > 0xC0 && g > 0x60 && g < 0xC8 && std::abs(g - b) < 0x20 && r - g > 0x30;
}

// The rightmost column in which a colour shows, -1 for none.
template <typename Matches>
int RightmostOf(const Picture& picture, int x, int y, int width, int height, Matches matches) {
  for (int column = std::min(x + width, picture.width) - 1; column >= x; --column)
    for (int row = y; row < std::min(y + height, picture.height); ++row)
      if (matches(picture.At(column, row))) return column;
  return -1;
}

// A said line of 156 characters, typed as a player types it. Past what one rendered text
// draws (about 120 bytes) the chat line still shows what is typed, its end beside the caret
// and inside the line's box; the server gets the whole line; and the small chat list shows
// all of it, the name and 40 bytes, then four more rows, every row left of the list's scroll
// bar.
TEST_P(CharacterRoadAtSize, ALongLineShowsItsEndWhileTypedAndWholeInTheChatList) {
  ASSERT_NO_FATAL_FAILURE(EnterFieldAsAnaAtSize(true));
  const RoadWindow& window = GetParam();
  const ChatRowPlace row(window);
  const std::string line =
      "Pessoal, alguem viu o mercador perto da ponte velha? Preciso vender estas pocoes antes que a caravana "
      "parta para o norte, e o bau da caixa de entrada encheu";
  ASSERT_EQ(line.size(), 156u);
  RunScript("expect-whisper \"" + line + "\" 90000\n");
  // The line's box: 271 design units from x 8; beyond it the chat panel's empty row.
  const int boxEnd = window.Scaled(8 + 271), rowEnd = window.Scaled(440);
  const auto typedShown = [&](const std::string& name) {
    Picture shot;
    int shown = 0;
    const bool drawn = WaitFor([&] {
      shot = GrabWindow(client);
      return (shown = CountIn(shot, row.x, row.y, boxEnd, row.height, TypedWhite)) > 300;
    });
    KeepPicture(shot, name + "-" + window.Size());
    EXPECT_TRUE(drawn) << "white pixels in the chat line: " << shown;
    EXPECT_LE(RightmostOf(shot, row.x, row.y, rowEnd, row.height, TypedWhite), boxEnd) << "past the line's box";
  };
  Key("Return");
  Type(line.substr(0, 130));
  typedShown("chat-line-130-typed");
  Type(line.substr(130));
  typedShown("chat-line-156-typed");
  Key("Return");
  ASSERT_TRUE(ScriptDone()) << Log();
  EXPECT_TRUE(result.ok) << Failures() << Log();

  // The small list stands on the chat's row, 60 design units high: five rows 12 units apart,
  // each one's letters centred 8 units below its top. All five show the line (its rows are
  // the newest), each seen in the middle of its letters, clear of its neighbours' tails.
  const int listBottom = row.y - window.Scaled(4), listTop = listBottom - window.Scaled(60);
  const int listX = window.Scaled(4), listWidth = window.Scaled(440);
  const auto rowPixels = [&](const Picture& picture, int i) {
    return CountIn(picture, listX, listTop + window.Scaled(12 * i + 6), listWidth, window.Scaled(4), EchoPink);
  };
  Picture shot;
  std::string counts;
  EXPECT_TRUE(WaitFor([&] {
    shot = GrabWindow(client);
    counts.clear();
    bool all = true;
    for (int i = 0; i < 5; ++i) {
      const int n = rowPixels(shot, i);
      counts.append(1, ' ').append(std::to_string(n));
      all = all && n >= 10;
    }
    return all;
  }, 8s)) << "pixels of the line in the list's five rows:" << counts;
  KeepPicture(shot, "chat-list-long-line-" + window.Size());
  // The scroll bar's left edge: the leftmost column of its arrows' blue beside the rows.
  const auto arrowBlue = [](int64_t c) {
    return std::abs((c >> 16 & 0xFF) - 0x74) < 12 && std::abs((c >> 8 & 0xFF) - 0x9A) < 12 && std::abs((c & 0xFF) - 0xD4) < 12;
  };
  int bar = -1;
  for (int x = listX; x < listX + listWidth && bar < 0; ++x)
    if (CountIn(shot, x, listTop, 1, listBottom - listTop, arrowBlue) >= 4) bar = x;
  const int rightmost = RightmostOf(shot, listX, listTop, listWidth, listBottom - listTop, EchoPink);
  ASSERT_GT(bar, 0) << "the chat list's scroll bar";
  EXPECT_LT(rightmost, bar) << "a row runs under the scroll bar: the rows end at x " << rightmost << ", the bar at "
                            << bar;
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, CharacterRoadAtSize, ::testing::ValuesIn(kRoadWindows), RoadWindowName);

}  // namespace
