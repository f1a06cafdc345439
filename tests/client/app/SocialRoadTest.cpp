// Social play in the running client under Xvfb, against the game-server peer: a party
// invitation the player accepts with a click on its row, after which the party list shows
// the members the server sends; a friend request shown in the chat as two plain rows; the
// inspect window asked for with its key about the selected player; and a trade another
// player asks for, made in the demo folder's trade window.
#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>

#include "CharacterRoad.h"
#include "WindowPicture.h"

namespace {

using namespace roadtest;

// The party panel in the 1024 x 768 window (under the HUD switches, at y 112, in the column
// right of the one the friends list hangs in): its list's rows, 18 apart, the first row's
// text at y 142 and each row's hit-point gauge in a band from 144.
constexpr int kPartyRowsX = 166, kPartyRowW = 104, kPartyRowPitch = 18;
constexpr int kFirstRowText = 142, kFirstGaugeBand = 144, kGaugeBandH = 12;
// The grown chat list, left of the bottom bar.
constexpr int kChatX = 0, kChatY = 384, kChatW = 300, kChatH = 384;
// Where a character on the cell east of Ana stands once the camera settled behind her.
constexpr int kNeighbourX = 552, kNeighbourY = 298;
// The demo folder's trade window (400 x 300 at (300, 150) of the middle third) in the 1024 x
// 768 window: the player's own half on the left, the partner's on the right, each holding
// its offer's cells in up to three rows from 48 down and its accept switch at (10, 264).
constexpr int kTradeX = 330, kTradeY = 234, kTradeHalf = 200;
constexpr int kOfferTop = kTradeY + 48, kOfferHeight = 3 * 36, kAcceptY = kTradeY + 264;
// The cells of the inventory's first page beside it (the right third's window at (700, 35)).
constexpr int kInventoryCellsX = 768, kInventoryCellsY = 148, kInventoryCellsW = 162, kInventoryCellsH = 98;

// The dark grey plate of the demo folder's item icons, which the empty cells' bluish dark
// and the window's blue are not: an item in a cell.
bool IconPlate(int64_t c) {
  const int64_t r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
  return std::max({r, g, b}) - std::min({r, g, b}) <= 6 && r >= 0x28 && r <= 0x48;
}
// The pale gold of the golden sword's blade (the shield's cross and the swords' hilts are of
// a deeper gold).
bool PaleGold(int64_t c) { return (c >> 16 & 0xFF) >= 0xF0 && (c >> 8 & 0xFF) >= 0xD0 && (c & 0xFF) <= 0x70; }

// The invitation and friend lines' lilac (0xCCAAFF), bright enough to be the text itself.
bool Lilac(int64_t c) {
  const int64_t r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
  return b > 0xD0 && r > 0x98 && g > 0x78 && b > r + 0x18 && r > g + 0x10;
}

class SocialRoad : public CharacterRoad {
protected:
  // Ana enters at (2048, 2050) and the server announces Bia (player 500) on the cell east
  // of her; returns once the field is built. Use with ASSERT_NO_FATAL_FAILURE.
  void EnterBesideBia(const std::string& bia = "bia.character", const std::string& ana = "equip 6 211\n") {
    ASSERT_NO_FATAL_FAILURE(EnterBeside(2048, 2050, ana, bia + " id=500"));
    ASSERT_TRUE(WaitFor([&] { return Log().find(">> Init Field Scene::End") != std::string::npos; }, 90s)) << Log();
  }
  // Whether the trade window stands open: its blue over most of its rectangle (the field
  // under it has greys of an item's plate too).
  bool TradeWindowShown() const {
    return PixelsInWindow(client, kTradeX, kTradeY, 2 * kTradeHalf, 300, WindowBlue) > kTradeHalf * 300;
  }
  // The pixels of an offer's cells in the trade window that `matches`: the player's own half
  // or the partner's.
  template <class Matches>
  int OfferPixels(bool partners, Matches matches) const {
    return PixelsInWindow(client, kTradeX + (partners ? kTradeHalf : 0) + 10, kOfferTop, 180, kOfferHeight, matches);
  }
  // Whether the mount's icon (a square of its picture's brown, 0x9A6127) shows in a cell:
  // the field's soil has that brown too, but never as a solid square.
  bool MountIconShown() const {
    const Picture picture = GrabWindow(client);
    for (const Area& a : AreasOf(picture, [](int64_t c) { return ColourNear(c, 0x9A6127); }, 600))
      if (a.Width() <= 48 && std::abs(a.Width() - (a.bottom - a.top + 1)) <= 2 && a.pixels * 10 >= a.Width() * a.Width() * 9)
        return true;
    return false;
  }
  // The red pixels of party row `row`'s hit-point gauge (none without a row).
  int PartyGauge(int row) const {
    const int y = kFirstGaugeBand + row * kPartyRowPitch;
    return PixelsInWindow(client, kPartyRowsX, y, kPartyRowW, kGaugeBandH, HealthRed);
  }
  // The rows of the chat list that hold lilac text: the tops of the bands of lilac lines.
  std::vector<int> LilacRows() const {
    const Picture picture = GrabWindow(client);
    std::set<int> lines;
    for (int y = kChatY; y < std::min(kChatY + kChatH, picture.height); ++y)
      for (int x = kChatX; x < std::min(kChatX + kChatW, picture.width); ++x)
        if (Lilac(picture.At(x, y))) lines.insert(y);
    std::vector<int> bands;
    int last = -10;
    for (int y : lines) {
      if (y > last + 2) bands.push_back(y);
      last = y;
    }
    return bands;
  }
};

// The server invites Ana to Bia's party: the invitation row shows in the party panel, a
// click on it answers the server (the answer names Bia, 500 = 0x01F4), and the members the
// server then sends stand in the list, one row each with its hit-point gauge.
TEST_F(SocialRoad, AClickOnTheInvitationJoinsAndThePartyListShowsTheMembers) {
  ASSERT_NO_FATAL_FAILURE(EnterBesideBia());
  const std::string window = std::to_string(ClientWindow(client));
  RunScript("send party-join 500 Bia present=0\n");
  ASSERT_TRUE(ScriptDone()) << Log();
  ASSERT_TRUE(WaitFor([&] { return PartyGauge(0) > 60; })) << PartyGauge(0) << Log();
  EXPECT_EQ(PartyGauge(1), 0) << "one row: the invitation";
  Shoot("party-invitation");
  RunScript("expect 0x3AB 30000 size=32 id=77 at=12:F401,14:42696100\n"
            "send party-member 500 Bia index=0 hp=60 max=100\nsend party-member 600 Caio index=1\n");
  Output("xdotool mousemove --window " + window + " " + std::to_string(kPartyRowsX + 30) + " " +
         std::to_string(kFirstRowText) + " click 1");
  ASSERT_TRUE(ScriptDone()) << Log();
  ASSERT_TRUE(result.ok) << Failures() << Log();
  // Two member rows now: Bia's and, under it, Caio's.
  int second = 0;
  EXPECT_TRUE(WaitFor([&] { return (second = PartyGauge(1)) > 60; })) << "Caio's gauge: " << second;
  EXPECT_GT(PartyGauge(0), 60) << "Bia's row";
  Shoot("party-members");
}

// A player asks Ana to be her friend: the chat shows the two lines as plain rows, without
// the system texts' "[Zef]> " head, which would push the second line past 43 characters
// and onto a third row.
TEST_F(SocialRoad, AFriendRequestShowsAsTwoPlainChatRows) {
  ASSERT_NO_FATAL_FAILURE(EnterFieldAsAna(true));
  Key("plus");  // the chat list grows into view
  RunScript("send friend-request 600 Lia\n");
  ASSERT_TRUE(ScriptDone()) << Log();
  ASSERT_TRUE(result.ok) << Failures() << Log();
  std::vector<int> rows;
  EXPECT_TRUE(WaitFor([&] { return (rows = LilacRows()).size() >= 2; })) << rows.size() << " lilac rows";
  Shoot("friend-request");
  EXPECT_EQ(rows.size(), 2u) << "lilac rows from y " << (rows.empty() ? -1 : rows.front());
}

// Bia is selected with a click; once the target frame shows her, one press of "y" asks
// the server about her, and its answer opens the inspect window with her gear (her
// mount's picture in its cell); "y" again closes it.
TEST_F(SocialRoad, TheInspectKeyAsksAboutTheSelectedPlayerAndItsAnswerOpensTheWindow) {
  std::ofstream(folder.Path() / "bia-gear.character") << kBia << "equip 14 2362\n";
  ASSERT_NO_FATAL_FAILURE(EnterBesideBia());
  const std::string window = std::to_string(ClientWindow(client));
  // The keys must reach the field's hotkeys, not the chat line set-up focuses: the system
  // menu opening and closing on Escape shows they do.
  FreeTheKeys();
  ASSERT_FALSE(SystemMenuShown());
  // The target frame at the top shows her level, name and hit points in white.
  const auto targetFrame = [&] { return WhitePixelsInWindow(client, 395, 8, 140, 34); };
  ASSERT_TRUE(WaitFor([&] {
    Output("xdotool mousemove --window " + window + " " + std::to_string(kNeighbourX) + " " +
           std::to_string(kNeighbourY) + " click 1");
    return WaitFor([&] { return targetFrame() > 60; }, 3s);
  }, 90s)) << Log();
  // One press; the server hears one request naming her (500 = 0x01F4) and answers.
  RunScript("expect 0x3E0 30000 size=16 id=77 at=12:F4010000\nsend inspect bia-gear.character id=500 guild=Lobos\n"
            "expect-none 0x3E0 2000\n");
  Key("y");
  ASSERT_TRUE(ScriptDone()) << Log();
  ASSERT_TRUE(result.ok) << Failures() << Log();
  EXPECT_TRUE(WaitFor([&] { return MountIconShown(); }, 30s)) << Log();
  Shoot("inspect");
  Key("y");
  EXPECT_TRUE(WaitFor([&] { return !MountIconShown(); }, 30s)) << "a second press closes the window";
}

// The body of the trade record Ana sends back (from offset 12): Bia's request with Bia
// (500 = 0x01F4) as the partner, no items, no slots named, no gold, and the accept mark.
std::string TradeAnswer(int mark) {
  return "12:" + std::string(2 * 120, '0') + std::string(2 * 15, 'F') + "00" + "00000000" + (mark != 0 ? "01" : "00") +
         "00" + "F401";
}

// Bia asks Ana to trade: the question names her and her level; OK answers the server and
// opens the trade window, where Bia's offer (the golden sword) stands in her half under her
// name, and the shield Ana then clicks in her inventory in Ana's half under hers. Bia's
// accept lights her mark; a click on Ana's accept switch sends the accept, and the inventory the server then sends ends the
// trade: the window closes and the sword is in Ana's inventory.
TEST_F(SocialRoad, ATradeBiaAsksForIsMadeInTheTradeWindow) {
  ASSERT_NO_FATAL_FAILURE(MakeFolder(scenefiles::FolderUse::kDemo));
  std::ofstream(folder.Path() / "traded.character") << "name \"Ana\"\nitem 0 210\nown-id 77\n";
  ASSERT_NO_FATAL_FAILURE(EnterBesideBia("bia.character", "equip 6 211\nitem 0 212\n"));
  const FieldMessageBox box{kRoadWindows[0]};
  const int blank = box.TextPixels(client);
  RunScript("send trade 77 partner=500\nexpect 0x383 60000 size=156 id=77 at=" + TradeAnswer(0) +
            "\nsend trade 77 0:210\nexpect 0x383 60000 size=156 id=77 at=12:D400000000000000,132:00,152:00\n");
  ASSERT_TRUE(WaitFor([&] { return box.Shown(client) && box.TextPixels(client) > blank + 200; }, 60s))
      << box.TextPixels(client) << " white pixels in the box's text\n" << Log();
  Shoot("trade-question");
  Click(box.OkX(), box.OkY());
  ASSERT_TRUE(WaitFor([&] { return TradeWindowShown() && OfferPixels(true, IconPlate) > 300; }, 60s))
      << Failures() << Log();
  EXPECT_EQ(OfferPixels(false, IconPlate), 0) << "nothing in Ana's half yet";
  EXPECT_GT(OfferPixels(true, PaleGold), 20) << "the golden sword";
  Click(kInventoryCellsX + 18, kInventoryCellsY + 18);
  ASSERT_TRUE(WaitFor([&] { return OfferPixels(false, IconPlate) > 300; }, 60s)) << "the shield offered\n" << Log();
  ASSERT_TRUE(ScriptDone()) << Log();
  ASSERT_TRUE(result.ok) << Failures() << Log();
  Shoot("trade-window");
  // Bia accepts: her mark lights at once, with the pointer nowhere near it.
  RunScript("send trade 77 accepted=1 0:210\n");
  ASSERT_TRUE(ScriptDone()) << Log();
  EXPECT_TRUE(WaitFor([&] { return PixelsInWindow(client, kTradeX + kTradeHalf + 10, kAcceptY, 18, 18, PaleGold) > 40; }, 30s))
      << "Bia's accept mark lit";
  RunScript("expect 0x383 60000 size=156 id=77 at=" + TradeAnswer(1) + "\nsend inventory-reload traded.character\n");
  Click(kTradeX + 19, kAcceptY + 9);  // the middle of Ana's accept switch
  ASSERT_TRUE(ScriptDone()) << Log();
  ASSERT_TRUE(result.ok) << Failures() << Log();
  EXPECT_TRUE(WaitFor([&] {
    return !TradeWindowShown() &&
           PixelsInWindow(client, kInventoryCellsX, kInventoryCellsY, kInventoryCellsW, kInventoryCellsH, PaleGold) > 20;
  }, 30s)) << "the window closed, the sword in the inventory";
  Shoot("trade-done");
}

}  // namespace
