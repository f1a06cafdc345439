// The text-input box and the channel window on a set-up field scene: the purposes' records,
// "all", the refusals, the stack split's checks, Enter in the edit, the quit sent once,
// and the channel list from a status document served over HTTP on loopback.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../FieldPacketsFixture.h"
#include "ChannelWindowRows.h"
#include "Found.h"
#include "HeldHttpServer.h"
#include "StaticHttpServer.h"
#include "TableWriters.h"
#include "game/core/app/NewApp.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/ItemRules.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/scene/ObjectManager.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SButton.h"
#include "game/ui/controls/SCursor.h"
#include "game/ui/controls/SEditableText.h"
#include "game/ui/controls/SListBox.h"
#include "game/ui/controls/SListBoxItem.h"
#include "game/ui/controls/SMessagePanel.h"
#include "game/ui/controls/SText.h"
#include "game/ui/grids/SGridControl.h"
#include "game/ui/grids/SGridControlItem.h"

using testsupport::Found;

namespace {

// The event and lookup ids the tests share: the box whose visibility they read, its edit and OK
// button, and the two gold buttons that open it.
constexpr uint32_t kBox = 65885, kEdit = 65889, kOk = 65886, kGold = 65563, kStorageGold = 65688;

class TextInputBox : public FieldPackets {
protected:
  // The scene and the player must exist before this runs; the asserts stop a test that would
  // otherwise dereference null.
  void SetUp() override {
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(scene->Player, nullptr);
    // Records queued while the scene was built are dropped, so the size checks count a test's own
    // records.
    socket.Queued.clear();
    // The clock is non-zero so that a stamp taken from it can be told from the cleared value 0.
    timer.SetServerTime(500000);
    g_QuitRequestTime = 0;
    // Each entry gets its own text, so a notice read back tells which string was chosen.
    for (int entry : {23, 25, 34, 70, 136, 137, 138, 409})
      std::snprintf(g_StrDef[entry], kStrDefEntrySize, "entry %d", entry);
    objects->OwnCharacter.Status.Hp = 100;
    // Carried and stored gold differ so that a filled-in amount shows which of the two it came
    // from.
    objects->OwnCharacter.Gold = 5000;
    objects->storageGold = 800;
  }
  void TearDown() override { g_QuitRequestTime = 0; }
  SControl* C(uint32_t id) { return scene->ControlContainer->FindControl(id); }
  SEditableText& Edit() { return *Found(dynamic_cast<SEditableText*>(C(kEdit))); }
  // A control that is not there counts as hidden, so EXPECT_FALSE(On(...)) also passes for a null
  // result.
  static bool On(const SControl* c) { return c != nullptr && c->visible != 0; }
  std::string NoticeText() { return scene->NoticePanel->label->GetText(); }
  // The box open for `purpose` with `typed` in the edit, then OK.
  int Submit(int32_t purpose, const char* typed) {
    scene->OpenTextInputBox(purpose, 136);
    Edit().SetEditText(typed);
    return scene->OnControlEvent(kOk, 0);
  }
};

// One gold button serves two windows: it gives purpose 0 while the storage window shows and
// purpose 1 while the trade window shows. The storage's own button gives 2. The windows are shown
// one at a time, so the purpose must follow from the one that is open.
TEST_F(TextInputBox, TheGoldButtonsChooseThePurposeByTheOpenWindow) {
  scene->storageWindow->SetVisible(1);
  EXPECT_EQ(scene->OnControlEvent(kGold, 0), 0);
  EXPECT_EQ(scene->textInputPurpose, 0);
  EXPECT_STREQ(Found(dynamic_cast<SText*>(C(65888)))->GetText(), "entry 136");
  EXPECT_TRUE(On(C(kBox)));
  scene->OnControlEvent(kStorageGold, 0);
  EXPECT_EQ(scene->textInputPurpose, 2);
  scene->storageWindow->SetVisible(0);
  scene->tradeWindow->SetVisible(1);
  scene->OnControlEvent(kGold, 0);
  EXPECT_EQ(scene->textInputPurpose, 1);
  // A trade that already carries gold takes no more.
  WriteU32(objects->TradeBuffer + 148, 10);
  // 9 is a purpose no gold button gives, so finding it unchanged shows that the click was turned
  // away before it wrote a purpose.
  scene->textInputPurpose = 9;
  scene->OnControlEvent(kGold, 0);
  EXPECT_EQ(scene->textInputPurpose, 9);
  scene->tradeWindow->SetVisible(0);
  scene->OnControlEvent(kGold, 0);
  EXPECT_FALSE(On(C(kBox))) << "neither window: the box closes";
}

// Each row opens the box afresh, types and presses OK. A good amount leaves one record, a closed
// box and an empty edit; a refusal leaves the queue empty and, where it has a notice, the box
// open.
TEST_F(TextInputBox, EachPurposeSendsItsRecordOrRefusesWithItsNotice) {
  struct Case {
    int32_t purpose;
    const char* typed;
    uint16_t type;       // 0: nothing sent
    int32_t amount;
    const char* notice;  // the notice left, "" none
  };
  // The amounts sit on the limits: 5001 is one above the 5000 carried, 2147483647 is the largest
  // signed 32-bit value, 4294967295 would wrap to -1 in 32 bits, and the twenty nines do not fit
  // 64 bits either. Purpose 9 sends its amount although it is far above the carried gold. Purpose
  // 12 has its own notice for text that is no number, entry 409 instead of 34.
  const Case cases[] = {
      {0, "1200", 904, 1200, ""},
      {0, "5001", 0, 0, "entry 34"},       // more than the carried gold
      {2, "300", 903, 300, ""},
      {7, "12", 977, 12, ""},
      {9, "2147483647", 3799, 2147483647, ""},
      {10, "7", 3800, 7, ""},
      {10, "4294967295", 0, 0, "entry 34"},  // never sent as -1
      {10, "99999999999999999999", 0, 0, "entry 34"},
      {2, "12a", 0, 0, "entry 34"},
      {2, "-5", 0, 0, "entry 34"},
      {12, "3x", 0, 0, "entry 409"},
      {3, "5", 0, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.purpose) + " " + c.typed);
    socket.Queued.clear();
    // The bar is emptied first, otherwise the notice of the row before could satisfy this one.
    scene->NoticePanel->SetText("", 0);
    Submit(c.purpose, c.typed);
    EXPECT_EQ(NoticeText(), c.notice);
    if (c.type == 0) {
      EXPECT_TRUE(socket.Queued.empty());
      // Purpose 3 sends nothing and says nothing, so its row makes no claim about the box.
      if (c.notice[0] != '\0') {
        EXPECT_TRUE(On(C(kBox))) << "the box stays for a correction";
      }
      continue;
    }
    const auto sent = Sent(c.type);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].size(), 16u);
    EXPECT_EQ(ReadU16(sent[0].data() + 6), 77);
    // The amount follows a 12-byte header and is compared as signed, so a wrapped value would show
    // up as negative.
    EXPECT_EQ(static_cast<int32_t>(ReadU32(sent[0].data() + 12)), c.amount);
    EXPECT_FALSE(On(C(kBox)));
    EXPECT_STREQ(Edit().GetEditText(), "");
  }
}

// Typing "all" only replaces the text with the amount: the box stays open and nothing is queued,
// so a second OK has to send it. Purposes 0, 1 and 7 take the carried gold, purpose 2 the stored
// gold.
TEST_F(TextInputBox, AllFillsTheGoldAndTheTradeGoldGoesWithTheTradeRecord) {
  for (int32_t purpose : {0, 1, 7}) {
    Submit(purpose, "all");
    EXPECT_STREQ(Edit().GetEditText(), "5000") << purpose;
    EXPECT_TRUE(On(C(kBox)));
  }
  Submit(2, "all");
  EXPECT_STREQ(Edit().GetEditText(), "800");
  Submit(10, "all");
  EXPECT_STREQ(Edit().GetEditText(), "all") << "other purposes leave it";
  EXPECT_TRUE(socket.Queued.empty());

  // Both accept marks go out with the gold, shown at once.
  auto* ownMark = Found(dynamic_cast<SButton*>(C(617)));
  auto* partnerMark = Found(dynamic_cast<SButton*>(C(601)));
  // Both marks are lit beforehand, so the entry 0 read below has to come from sending the gold.
  ownMark->ShowSelected(1);
  partnerMark->ShowSelected(1);
  Submit(1, "4500");
  EXPECT_EQ(ownMark->sprite.setEntry, 0);
  EXPECT_EQ(partnerMark->sprite.setEntry, 0);
  const auto trades = Sent(899);
  ASSERT_EQ(trades.size(), 1u);
  EXPECT_EQ(trades[0].size(), 156u);
  // Offset 148 is the one the gold button test fills in TradeBuffer to make the trade carry gold
  // already.
  EXPECT_EQ(ReadU32(trades[0].data() + 148), 4500u);
  // The amount is padded on the left to ten characters: six blanks and the four digits.
  EXPECT_STREQ(Found(dynamic_cast<SText*>(C(619)))->GetText(), "      4500");
  EXPECT_EQ(scene->tradeState, timer.GetServerTime());
}

// The edit raises its event under its own id, and the scene treats it like the OK button's. With
// purpose 0 the record goes out; with purpose 5 the same text and event leave the box open.
TEST_F(TextInputBox, EnterInTheEditActsAsOkExceptForPurposeFive) {
  scene->OpenTextInputBox(0, 136);
  Edit().SetEditText("10");
  scene->OnControlEvent(kEdit, 0);
  EXPECT_EQ(Sent(904).size(), 1u);
  scene->OpenTextInputBox(5, 136);
  Edit().SetEditText("10");
  scene->OnControlEvent(kEdit, 0);
  EXPECT_TRUE(On(C(kBox)));
  // An empty text keeps the box.
  Submit(0, "");
  EXPECT_TRUE(On(C(kBox)));
}

TEST_F(TextInputBox, ATypedTextBecomesTheCaptionOfTheItemOnTheCursor) {
  auto* data = new ItemData;
  data->ItemIndex = 412;
  auto* item = new SGridControlItem(0, 0, data);
  Found(scene->inventoryGrids[1])->PlaceItem(item, 2, 0);
  // The text goes to whatever the cursor carries, so the item must leave its grid first; PickUp
  // answers 1 when it took it.
  ASSERT_EQ(Found(g_SCursor)->PickUp(item), 1);
  scene->pendingDropGrid = nullptr;  // the drop itself is the grid's (its own tests)
  Submit(11, "Espada da Aurora");
  EXPECT_STREQ(item->sprite.caption, "Espada da Auror") << "15 characters";
  EXPECT_STREQ(item->countFont.text, "Espada da Auror") << "and drawn";
  EXPECT_FALSE(On(C(kBox)));
  EXPECT_TRUE(socket.Queued.empty()) << "the typed text sends nothing itself";
  // The cursor is a global, so the item is taken off it before the test ends and cannot turn up as
  // carried in a later one.
  g_SCursor->TakeCarried();
}

TEST_F(TextInputBox, AStackSplitGoesOnlyForTheSameItemAndLeavesOneBehind) {
  auto* data = new ItemData;
  data->ItemIndex = 412;
  // The value 10 is the size of the stack. Splitting off 9 leaves one behind and is sent, 10 would
  // leave none and 0 moves none, so both are refused.
  data->Effects[0] = {61, 10};
  auto* item = new SGridControlItem(0, 0, data);
  SGridControl* page = Found(scene->inventoryGrids[1]);
  page->PlaceItem(item, 2, 1);
  // A split works from a saved slot number and an encoded copy of the item. Both are renewed
  // before each submit, so no row depends on what the one before left there.
  const auto park = [&] {
    // Slot 22 is page 1 (15 slots to a page), row 1 (5 to a row), column 2, the cell where the
    // item was placed. The record must name the same number.
    scene->savedGridIndex = 15 + 5 + 2;
    EncodeItemData(*data, scene->savedGridItem);
  };
  struct Case {
    const char* typed;
    bool sent;
  };
  for (const Case& c : {Case{"0", false}, Case{"10", false}, Case{"9", true}, Case{"1", true}}) {
    SCOPED_TRACE(c.typed);
    socket.Queued.clear();
    park();
    EXPECT_EQ(Submit(12, c.typed), c.sent ? 1 : 0);
    // A count out of range closes the box, while text that is no number, such as "3x" for this
    // same purpose in the record table, keeps it open.
    EXPECT_FALSE(On(C(kBox)));
    const auto splits = Sent(741);
    ASSERT_EQ(splits.size(), c.sent ? 1u : 0u);
    if (!c.sent) continue;
    EXPECT_EQ(splits[0].size(), 24u);
    EXPECT_EQ(ReadU32(splits[0].data() + 12), 22u);
    EXPECT_EQ(ReadU32(splits[0].data() + 16), 412u);
    EXPECT_EQ(ReadU32(splits[0].data() + 20), static_cast<uint32_t>(std::stoi(c.typed)));
  }
  // The item changed since: nothing goes.
  socket.Queued.clear();
  park();
  // One flipped bit makes the saved copy differ from the item in the slot. The count 2 would be
  // valid, so only the mismatch can refuse it.
  scene->savedGridItem[0] ^= 1;
  EXPECT_EQ(Submit(12, "2"), 0);
  EXPECT_TRUE(Sent(741).empty());
}

TEST_F(TextInputBox, TheQuitButtonSendsItsRequestOnceARun) {
  EXPECT_EQ(scene->OnControlEvent(65882, 0), 0);
  const uint32_t first = g_QuitRequestTime;
  EXPECT_EQ(first, timer.GetServerTime());
  // Twenty seconds have passed since the first click, so the time gate is not what holds back a
  // second request.
  timer.SetServerTime(520000);  // past the six-second gate
  EXPECT_EQ(scene->OnControlEvent(65882, 0), 1);
  // The stamp keeps the time of the first click. It is a global that outlives the scene, hence the
  // resets in SetUp and TearDown.
  EXPECT_EQ(g_QuitRequestTime, first);
  const auto quits = Sent(0x3AE);
  ASSERT_EQ(quits.size(), 1u);
  EXPECT_EQ(ReadU32(quits[0].data() + 12), 0u);
}

TEST_F(TextInputBox, TheChannelWindowListsTheOwnGroupAndEntersEachRowsOwnSlot) {
  testsupport::StaticHttpServer http(folder.Path());
  ASSERT_GT(http.Port(), 0);
  // Counts of slots 1..5 as lines; slot 3 is a gap in the table.
  folder.Write("status.txt", "120\n500\n0\n0\n37\n");
  // Each row is group, slot and address, and slot 0 holds the status address instead of a channel.
  // Slots 3 and 4 are left out, so the third list row stands for slot 5 and takes the fifth count,
  // 37.
  folder.Write("serverlist.txt", tables::WriteServerListText({{0, 0, http.Url("status.txt")},
                                                              {0, 1, "127.0.0.1"},
                                                              {0, 2, "127.0.0.1"},
                                                              {0, 5, "127.0.0.1"}}));
  std::memset(g_ServerGroupNames, 0, sizeof g_ServerGroupNames);
  std::snprintf(g_ServerGroupNames[0], kServerGroupNameSize, "Rynhallow");
  objects->ServerGroup = 0;
  scene->OnControlEvent(65880, 0);
  EXPECT_EQ(NoticeText(), "entry 23");
  EXPECT_TRUE(On(C(12288)));
  auto* list = Found(dynamic_cast<SListBox*>(C(12289)));
  // The counts arrive after the window has opened, so the rows must be waited for before they are
  // read.
  ASSERT_TRUE(field_testing::WaitForChannelRows(*scene, 3));
  // The label carries the slot number, not the row number: the third row reads 5.
  const char* texts[] = {"Rynhallow-1", "Rynhallow-2", "Rynhallow-5"};
  const int32_t users[] = {120, 500, 37};
  for (int row = 0; row < 3; ++row) {
    auto* item = Found(dynamic_cast<SListBoxServerItem*>(list->rows[row]));
    EXPECT_STREQ(item->GetText(), texts[row]);
    EXPECT_EQ(item->userCount, users[row]);
  }
  // 500 users refuse; the row after the gap enters slot 5.
  const uint32_t now = timer.GetServerTime();
  // The event's second argument is the row counted from 0, so 1 is slot 2 with its 500 users.
  scene->OnControlEvent(12289, 1);
  EXPECT_EQ(NoticeText(), "entry 25");
  EXPECT_EQ(scene->chosenChannel, 0);
  scene->OnControlEvent(12289, 2);
  EXPECT_EQ(scene->chosenChannel, 5);
  EXPECT_EQ(scene->actionStamp4, now);
  EXPECT_EQ(scene->delayedSendState[1], 1);
  std::memset(g_ServerGroupNames, 0, sizeof g_ServerGroupNames);
}

// The status host accepts but does not answer yet: the window opens at once showing that it
// is reading, chooses nothing meanwhile, and lists the channels once the answer comes.
TEST_F(TextInputBox, TheChannelWindowShowsItIsReadingWhileTheStatusHostHoldsItsAnswer) {
  // The answer is held until Release, so the reading state lasts as long as the test needs and
  // does not depend on timing.
  testsupport::HeldHttpServer http("75\n600\n");
  ASSERT_GT(http.Port(), 0);
  folder.Write("serverlist.txt", tables::WriteServerListText({{0, 0, http.Url()}, {0, 1, "127.0.0.1"},
                                                              {0, 2, "127.0.0.1"}}));
  std::memset(g_ServerGroupNames, 0, sizeof g_ServerGroupNames);
  std::snprintf(g_ServerGroupNames[0], kServerGroupNameSize, "Rynhallow");
  objects->ServerGroup = 0;
  scene->OnControlEvent(65880, 0);
  EXPECT_TRUE(On(C(12288)));
  auto* list = Found(dynamic_cast<SListBox*>(C(12289)));
  ASSERT_EQ(list->rowCount, 1);
  EXPECT_STREQ(list->rows[0]->GetText(), "Consultando os canais...");
  // The reading line takes up a list row but is not counted as a channel.
  EXPECT_EQ(scene->channelRowCount, 0);
  scene->OnControlEvent(12289, 0);
  EXPECT_EQ(scene->chosenChannel, 0) << "the reading row enters nothing";
  scene->StepChannelWindow();
  EXPECT_TRUE(On(scene->NoticePanel) && NoticeText() == "entry 23") << "the notice says it is reading";
  http.Release();
  ASSERT_TRUE(field_testing::WaitForChannelRows(*scene, 2));
  EXPECT_FALSE(On(scene->NoticePanel)) << "the list is read: the reading notice goes";
  auto* first = Found(dynamic_cast<SListBoxServerItem*>(list->rows[0]));
  EXPECT_STREQ(first->GetText(), "Rynhallow-1");
  EXPECT_EQ(first->userCount, 75);
  // A channel with 600 users is still listed; the test above shows 500 refusing only when its row
  // is chosen.
  EXPECT_EQ(Found(dynamic_cast<SListBoxServerItem*>(list->rows[1]))->userCount, 600);
  std::memset(g_ServerGroupNames, 0, sizeof g_ServerGroupNames);
}

// Closed before its list is read (Escape hides the window), the window takes its reading
// notice with it, also one the bar shows otherwise than its entry reads ('_' as a blank), but
// not a notice that has taken the bar's place meanwhile.
TEST_F(TextInputBox, TheReadingNoticeGoesWithTheWindowClosedWhileReading) {
  testsupport::HeldHttpServer http("75\n");
  ASSERT_GT(http.Port(), 0);
  folder.Write("serverlist.txt", tables::WriteServerListText({{0, 0, http.Url()}, {0, 1, "127.0.0.1"}}));
  objects->ServerGroup = 0;
  const struct {
    const char* what;
    const char* entry;        // the reading notice's string entry
    const char* laterNotice;  // shown after the reading notice, or null
    bool shownAfterClosing;
  } cases[] = {{"the reading notice", "entry 23", nullptr, false},
               {"the reading notice with blanks", "Lendo_os_servidores...", nullptr, false},
               {"a later notice", "entry 23", "entry 25", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::snprintf(g_StrDef[23], kStrDefEntrySize, "%s", c.entry);
    scene->OnControlEvent(65880, 0);
    scene->StepChannelWindow();
    ASSERT_TRUE(On(scene->NoticePanel));
    // The later notice takes over the same panel, so closing the window has to look at what the
    // bar shows and not just hide it.
    if (c.laterNotice != nullptr) scene->NoticePanel->SetText(c.laterNotice, 0);
    C(12288)->SetVisible(0);
    scene->StepChannelWindow();
    EXPECT_EQ(On(scene->NoticePanel), c.shownAfterClosing);
    // The bar is hidden by hand, so a notice left over from one case cannot pass the next case's
    // assert.
    scene->NoticePanel->Show(0, 0);
  }
  // Released only after the last case, so the list is unread at each of the three closings.
  http.Release();
}

}  // namespace
