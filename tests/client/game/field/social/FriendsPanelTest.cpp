// The friends panel: "friend_ui.ini" (both keys needed, values that are not finite numbers
// count as missing, a saved place off the window pulled back), the panel's size by its
// rows, the blinking request row, the request sent and the request received.
#include <fstream>
#include <string>

#include "../FieldPacketsFixture.h"
#include "Found.h"
#include "game/ui/UIContext.h"
#include "game/ui/controls/SButton.h"
#include "game/ui/controls/SListBox.h"
#include "game/ui/controls/SListBoxItem.h"

using testsupport::Found;

namespace {

// The tests share one scene and one "friend_ui.ini" in the working directory, so a place saved by
// SaveIni stays on disk until the next SaveIni replaces it.
class FriendsPanel : public FieldPackets {
protected:
  SControl& Panel() { return *Found(scene->friendsPanel); }
  SListBox& List() { return *Found(scene->friendList); }
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before a following LoadFriendPanelPosition reads it.
  void SaveIni(const std::string& text) { std::ofstream("friend_ui.ini") << text; }
};

TEST(FriendPanelFile, BothKeysMustHoldFiniteNumbers) {
  // The second row mixes key case, blanks around "=", comment lines and CRLF ends, and must still
  // parse. The value -1e300 is finite as a double but lies outside the range of float, so it
  // counts as missing.
  const struct {
    const char* text;
    bool found;
    float x, y;
  } cases[] = {
      {"pos_x=120.5\npos_y=40\n", true, 120.5f, 40},
      {"# comment\n; other\n  POS_X = 7 \r\nPos_Y=8\r\n", true, 7, 8},
      {"pos_x=120\n", false, 0, 0},                    // one key: the default place
      {"pos_x=nan\npos_y=40\n", false, 0, 0},          // not a finite number: missing
      {"pos_x=10\npos_y=inf\n", false, 0, 0},
      {"pos_x=10\npos_y=-1e300\n", false, 0, 0},
      {"pos_x 10\npos_y=40\n", false, 0, 0},           // no "=": ignored
      {"pos_x=\npos_y=40\n", false, 0, 0},
      {"", false, 0, 0},
  };
  for (const auto& c : cases) {
    const FriendPanelPosition p = ParseFriendPanelPosition(c.text);
    EXPECT_EQ(p.found, c.found) << c.text;
    // x and y mean something only when found is set, so the zeros in the other rows are
    // placeholders and are not compared.
    if (!c.found) continue;
    EXPECT_FLOAT_EQ(p.x, c.x);
    EXPECT_FLOAT_EQ(p.y, c.y);
  }
}

TEST_F(FriendsPanel, ASavedPlaceIsKeptOnTheWindowAndAMissingOneGoesUnderThePartyPanel) {
  ASSERT_EQ(Panel().visible, 0);
  EXPECT_EQ(Found(scene->friendsButton)->visible, 0);
  // Both coordinates lie off the window, on opposite sides: 5000 is pulled back until the panel's
  // right edge meets the window's, and -30 becomes 0.
  SaveIni("pos_x=5000\npos_y=-30\n");
  scene->LoadFriendPanelPosition(1);
  EXPECT_FLOAT_EQ(Panel().x, ClientWidth() - Panel().width);
  EXPECT_FLOAT_EQ(Panel().y, 0);
  Panel().SetPos(3, 4);
  // The file still holds 5000 and -30, so a load that applied it would move the panel away from 3.
  scene->LoadFriendPanelPosition(0);
  EXPECT_FLOAT_EQ(Panel().x, 3) << "not moved without apply";
  // One bad key discards the good one too: y must come from the party panel's lower edge plus 8
  // scaled units, not from the 20 in the file.
  SaveIni("pos_x=nan\npos_y=20\n");
  scene->LoadFriendPanelPosition(1);
  const SControl& party = *Found(scene->Control(475136));
  EXPECT_FLOAT_EQ(Panel().x, party.x);
  EXPECT_FLOAT_EQ(Panel().y, party.y + party.height + 8 * g_UIScale);
  const SControl& check = *Found(scene->Control(5742));
  EXPECT_FLOAT_EQ(scene->friendsButton->x, check.x);
  EXPECT_FLOAT_EQ(scene->friendsButton->y, check.y - 28 * g_UIScale);
}

TEST_F(FriendsPanel, ThePanelFitsItsRowsAndTheRequestBlinksOnTop) {
  const float s = g_UIScale;
  scene->RefreshFriendList();
  EXPECT_FLOAT_EQ(Panel().height, 50 * s);
  EXPECT_EQ(Found(scene->friendAcceptButton)->visible, 0) << "no friends, no accept button";
  // Records 0 and 4 are filled with a gap between them, so the list has to skip empty names
  // instead of stopping at the first one.
  std::snprintf(scene->friendRecords[0], 16, "Ana");
  std::snprintf(scene->friendRecords[4], 16, "Bia");
  // friendListState shares its index with friendRecords: only index 4 is set, so Bia is online and
  // Ana, at index 0, stays offline.
  scene->friendListState[4] = 1;
  std::snprintf(scene->pendingFriendName, 16, "Caio");
  scene->pendingFriendRequest = 1;
  scene->RefreshFriendList();
  // The request takes row 0 and the friends follow in record order: Ana in row 1, Bia in row 2.
  ASSERT_EQ(List().rowCount, 3);
  auto* request = dynamic_cast<SListBoxPartyItem*>(List().GetItem(0));
  ASSERT_NE(request, nullptr);
  EXPECT_STREQ(request->GetText(), "Caio");
  EXPECT_EQ(request->blinkName, 1);
  EXPECT_EQ(Found(List().GetItem(1))->TextColor(), 0xFFAAAAAAu) << "offline";
  EXPECT_EQ(Found(List().GetItem(2))->TextColor(), 0xFFFFFFFFu) << "online";
  EXPECT_FLOAT_EQ(Panel().height, 90 * s);
  EXPECT_EQ(scene->friendAcceptButton->visible, 1);
  // The pending request is still set, so 30 friends ask for 31 rows, and the height has to stop at
  // its limit instead of following them.
  for (int i = 0; i < 30; ++i) std::snprintf(scene->friendRecords[i], 16, "F%d", i);
  scene->RefreshFriendList();
  EXPECT_FLOAT_EQ(Panel().height, 300 * s) << "at most 300";
  scene->ToggleFriendsPanel();
  EXPECT_EQ(Panel().visible, 1);
  EXPECT_EQ(scene->friendsButton->selected, 1);
  scene->ToggleFriendsPanel();
  EXPECT_EQ(Panel().visible, 0);
}

TEST_F(FriendsPanel, RequestsGoOutWithFifteenCharactersAndComeInAsABlinkingRow) {
  // The name has 16 characters. Its field starts at byte 16 of the record, and only 15 may go out
  // so that a terminator still follows them.
  scene->SendFriendRequest(1, "SixteenCharName!");
  auto sent = Sent(0x906);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].size(), 36u);
  EXPECT_EQ(ReadU16(sent[0].data() + 6), 77);
  EXPECT_EQ(ReadU32(sent[0].data() + 12), 1u);
  EXPECT_STREQ(reinterpret_cast<const char*>(sent[0].data() + 16), "SixteenCharName");
  scene->SendFriendRequest(1, "");
  // Sent must leave out records it has already handed over, or the 0x906 collected above would
  // make this check fail.
  EXPECT_TRUE(Sent(0x906).empty()) << "no name, no request";
  // The incoming record holds the id at byte 12, the name at 16 to 31 and the two blink values at
  // 32 and 34. All 16 name bytes are filled, so there is no terminator and the handler has to cut
  // the name itself.
  auto p = Record(0x90C, 36);
  WriteU32(p.data() + 12, 5);
  std::memcpy(p.data() + 16, "SixteenCharName!", 16);
  p[32] = 7;
  WriteU16(p.data() + 34, 9);
  // The copy shows whether the handler wrote into the received bytes, for instance to end the name
  // in place.
  const auto before = p;
  ASSERT_EQ(Send(p), 1);
  EXPECT_EQ(p, before);
  EXPECT_EQ(scene->pendingFriendRequest, 1);
  EXPECT_EQ(scene->pendingFriendId, 5);
  EXPECT_STREQ(scene->pendingFriendName, "SixteenCharName");
  EXPECT_EQ(scene->pendingFriendBlink[0], 7);
  EXPECT_EQ(scene->pendingFriendBlink[1], 9);
  ASSERT_EQ(List().rowCount, 1);
  // An incoming friend request also brings up the party panel, control 475136.
  EXPECT_EQ(Found(scene->Control(475136))->visible, 1);
  SListBox& chat = *Found(scene->chatList);
  // Two plain rows, 300 wide, without the system texts' "[Zef]> " head.
  const SListBoxItem& asks = *Found(chat.GetItem(chat.rowCount - 2));
  const SListBoxItem& hint = *Found(chat.GetItem(chat.rowCount - 1));
  EXPECT_STREQ(asks.GetText(), "SixteenCharName deseja ser seu amigo.");
  EXPECT_STREQ(hint.GetText(), "Clique no nome piscando para aceitar.");
  for (const SListBoxItem* row : {&asks, &hint}) {
    EXPECT_FLOAT_EQ(row->width, 300);
    EXPECT_EQ(row->TextColor(), 0xFFCCAAFFu);
  }
  scene->ClearPendingFriendRequest();
  EXPECT_EQ(scene->pendingFriendRequest, 0);
  EXPECT_STREQ(scene->pendingFriendName, "");
  // An empty name is no request.
  auto empty = Record(0x90C, 36);
  // The record still counts as handled and returns 1. The flag was cleared just above, so a 1
  // there could come only from this record.
  EXPECT_EQ(Send(empty), 1);
  EXPECT_EQ(scene->pendingFriendRequest, 0);
}

}  // namespace
