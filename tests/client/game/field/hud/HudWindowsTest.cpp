// The field's large windows on a set-up field scene: Escape's order of 21 windows, the
// interaction modes each window gives the inventory and equipment grids, the toggles'
// rules, the trade close with and without its cancel, the request buffers' resets as
// bytes, the parked item of the text-input box and the K and N switches.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Found.h"
#include "../FieldPacketsFixture.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/net/PacketType.h"
#include "game/field/hud/FieldWindowPlaces.h"
#include "game/ui/controls/SButton.h"
#include "game/ui/controls/SCheckBox.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SEditableText.h"
#include "game/ui/grids/SGridControl.h"
#include "game/ui/grids/SGridControlItem.h"
#include "game/ui/controls/SMessageBox.h"
#include "game/ui/controls/SText.h"
#include "game/windows/options/AddSettingsPanel.h"
#include "game/windows/options/SettingsPanel.h"

namespace {

using namespace fieldwindows;

// Opens, closes and toggles the windows of a field scene and reads back what is shown, how the
// grids are set, how items are coloured and which packets were queued. Set-up hides every window
// Escape's rows can resolve and then empties the socket's queue, so a test starts with those
// windows closed and nothing sent. Tests put windows and items in place by hand, call the scene,
// and compare. Sent filters the whole queue, so a test that counts the packets of one step must
// clear the queue before that step.
class HudWindows : public FieldPackets {
protected:
  // Does not call the base class's SetUp: the scene and its player must already exist when this
  // runs. A failed assertion here keeps the test body from running.
  void SetUp() override {
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(scene->Player, nullptr);
    // A row can resolve to null when its window has not been made, so each result is tested before
    // use.
    for (const KNFieldScene::EscapeRow& row : KNFieldScene::EscapeRows())
      if (SControl* window = row.window(*scene)) window->SetVisible(0);
    // Cleared last, so that whatever was queued up to this point is not counted by the tests.
    socket.Queued.clear();
  }
  // Copies out the queued packets whose 16-bit type, at byte 4, matches, in the order they were
  // queued. Each queued packet must be at least 6 bytes long for the read to stay inside it.
  std::vector<std::vector<uint8_t>> Sent(uint16_t type) const {
    std::vector<std::vector<uint8_t>> out;
    for (const auto& p : socket.Queued)
      if (ReadU16(p.data() + 4) == type) out.push_back(p);
    return out;
  }
  SControl* C(uint32_t id) { return scene->Control(id); }
  // A null control counts as not shown, so an expected "closed" also holds for a control that does
  // not exist.
  static bool On(const SControl* c) { return c != nullptr && c->visible != 0; }
  // Sets the flag on the control itself and goes round the scene's own Show and Toggle methods, so
  // none of their rules run. The assertion leaves only this helper; the calling test goes on.
  static void Open(SControl* c) {
    ASSERT_NE(c, nullptr);
    c->SetVisible(1);
  }
  // The returned pointer is for recolouring or checking the item while it lies in the grid. Once
  // the scene empties that grid, the pointer must not be used again.
  SGridControlItem* PutItem(SGridControl* grid, int16_t index, int column = 0, int row = 0) {
    auto* data = new ItemData;
    data->ItemIndex = index;
    auto* item = new SGridControlItem(0, 0, data);
    grid->PlaceItem(item, column, row);
    return item;
  }
  // A missing page is reported as -1, which no test expects, so it shows up as a mismatch instead
  // of a crash.
  std::vector<int32_t> PageModes() const {
    std::vector<int32_t> modes;
    for (SGridControl* page : scene->inventoryGrids) modes.push_back(page != nullptr ? page->gridKind : -1);
    return modes;
  }
  std::vector<int32_t> EquipmentModes() const {
    std::vector<int32_t> modes;
    for (SGridControl* grid : scene->equipmentGrids) modes.push_back(grid != nullptr ? grid->gridKind : -1);
    return modes;
  }
};

// The window each of Escape's rows closes, in order; `next` is a lower row that stays open.
TEST_F(HudWindows, EscapeClosesTheFirstShownWindowOfItsTwentyOneInOrder) {
  const auto rows = KNFieldScene::EscapeRows();
  ASSERT_EQ(rows.size(), 21u);
  scene->portalListWindow = C(8964);  // any spare panel stands for the destination list
  // Nineteen control ids for rows 1 to 19. The message box and the system menu, rows 20 and 21,
  // follow other rules and are tried after the loop.
  const std::vector<uint32_t> expected = {640,     1054256, 8705,   8961,   589832, 65567, 3000011,
                                          478471,  65696,   576,    475136, 65692,  65686, 6400,
                                          65885,   669,     864,    12288,  8964};
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE("row " + std::to_string(i + 1));
    SControl* window = rows[i].window(*scene);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window, C(expected[i]));
    // The next row's window, except the text-input box, which the item-target window's
    // close takes with it.
    SControl* next = rows[i + 1 == 14 ? i + 2 : i + 1].window(*scene);
    // Everything is hidden again for each row, since a window left open higher in the order would
    // take the key press first.
    for (const auto& row : rows)
      if (SControl* w = row.window(*scene)) w->SetVisible(0);
    if (i + 1 == 13) C(65692)->SetVisible(0);  // the shop is storage's second panel
    Open(window);
    // The neighbour proves that one press closes one window. Row 14 (i = 13) takes index 15, which
    // is row 16, as its neighbour. At row 19 the neighbour is the message box, so no second window
    // is opened there.
    const bool checksNext = next != scene->QuestionBox && next != C(kSystemMenu);
    if (checksNext) Open(next);
    EXPECT_EQ(scene->OnEscapeKey(), 1);
    EXPECT_FALSE(On(window));
    if (checksNext) {
      EXPECT_TRUE(On(next));
    }
  }
  // Row 20, the message box, then row 21: the system menu closes when shown and opens
  // when nothing else was.
  for (const auto& row : rows)
    if (SControl* w = row.window(*scene)) w->SetVisible(0);
  // Three presses, one step each: the first may only close the box, so the menu must still be
  // hidden after it. The second finds nothing open and shows the menu, and the third hides it.
  scene->QuestionBox->SetVisible(1);
  scene->OnEscapeKey();
  EXPECT_FALSE(On(scene->QuestionBox));
  EXPECT_FALSE(On(C(kSystemMenu)));
  scene->OnEscapeKey();
  EXPECT_TRUE(On(C(kSystemMenu)));
  scene->OnEscapeKey();
  EXPECT_FALSE(On(C(kSystemMenu)));
}

TEST_F(HudWindows, EscapeCancelsAnAimOrClosesTheOptionsOrWaitsWhileInputIsSuspended) {
  // The inventory stays open as a witness. The first three presses must each be used up or ignored
  // before they reach it, and only the fourth closes it.
  Open(scene->inventoryWindow);
  scene->skillCastState[10] = 3;
  scene->skillCastState[13] = 4;
  scene->OnEscapeKey();
  // The two slots have different idle values: a cancelled aim leaves -1 in slot 10 but 0 in slot
  // 13.
  EXPECT_EQ(scene->skillCastState[10], -1);
  EXPECT_EQ(scene->skillCastState[13], 0);
  EXPECT_TRUE(On(scene->inventoryWindow)) << "an aim is all the key cancels";

  scene->settingsPanel = AddSettingsPanel(scene->ControlContainer);
  scene->settingsPanel->Open();
  scene->OnEscapeKey();
  EXPECT_FALSE(On(scene->settingsPanel));
  EXPECT_TRUE(On(scene->inventoryWindow)) << "the options are all the key closes";

  // This is a global, so it is put back right after the press. Left at 1, it would also swallow
  // the last press of this test.
  g_InputSuspended = 1;
  scene->OnEscapeKey();
  g_InputSuspended = 0;
  EXPECT_TRUE(On(scene->inventoryWindow));
  scene->OnEscapeKey();
  EXPECT_FALSE(On(scene->inventoryWindow));
}

TEST_F(HudWindows, EachWindowGivesTheGridsItsInteractionMode) {
  // Seventeen equipment grids. The one at index 14 has mode 8 even with no window open, so
  // "normal" is not all zeros; a locking window brings the other sixteen to 8 as well.
  const std::vector<int32_t> normal = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 0, 0};
  const std::vector<int32_t> locked(17, 8);
  struct Case {
    const char* what;
    std::function<void()> act;
    int32_t pages;
    std::vector<int32_t> equipment;
  };
  // The cases run in order on one scene. Each closing case undoes the opening before it and must
  // bring back the normal modes, so keep the pairs together. The item-target window comes last
  // because it has no closing case; it locks the equipment but leaves the pages at 0.
  const Case cases[] = {
      {"shop open", [&] { scene->ShowShopWindow(true); }, 3, locked},
      {"shop closed", [&] { scene->ShowShopWindow(false); }, 0, normal},
      {"trade open", [&] { scene->ShowTradeWindow(true); }, 7, locked},
      {"trade closed", [&] { scene->ShowTradeWindow(false); }, 0, normal},
      {"NPC item window A", [&] { scene->ShowNpcItemWindowA(true); }, 13, locked},
      {"A closed", [&] { scene->ShowNpcItemWindowA(false); }, 0, normal},
      {"NPC item window B", [&] { scene->ShowNpcItemWindowB(true); }, 15, locked},
      {"B closed", [&] { scene->ShowNpcItemWindowB(false); }, 0, normal},
      {"item mixing", [&] { scene->ShowItemMixWindow(true); }, 16, locked},
      {"mixing closed", [&] { scene->ShowItemMixWindow(false); }, 0, normal},
      {"missions", [&] { scene->ShowMissionWindow(true); }, 13, locked},
      {"missions closed", [&] { scene->ShowMissionWindow(false); }, 0, normal},
      {"item target", [&] { scene->ShowItemTargetWindow(true, 1); }, 0, locked},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.act();
    // Comparing whole vectors also fixes the number of grids: four inventory pages that share one
    // mode, and seventeen equipment grids.
    EXPECT_EQ(PageModes(), std::vector<int32_t>(4, c.pages));
    EXPECT_EQ(EquipmentModes(), c.equipment);
  }
}

TEST_F(HudWindows, TheTogglesFollowTheirRules) {
  // The steps below build on each other: windows left open or hidden by one step are the starting
  // point of the next, so they cannot be reordered freely.
  SControl* target = C(kItemTargetWindow);
  // I with the item-target window open: the window goes (its reel idle) and the inventory
  // opens, whatever its flag said.
  Open(target);
  Open(scene->inventoryWindow);
  scene->ToggleInventoryWindow();
  EXPECT_FALSE(On(target));
  EXPECT_TRUE(On(scene->inventoryWindow));
  // A turning reel keeps the item-target window.
  Open(target);
  // A 2 in the reel's first state slot makes it count as turning. Both the toggle and the plain
  // close must then leave the window alone; with the slot back at 0 the same close call works.
  testsupport::Found(dynamic_cast<SReelPanel*>(scene->reelPanelB))->state[0] = 2;
  scene->ToggleInventoryWindow();
  EXPECT_TRUE(On(target));
  scene->ShowItemTargetWindow(false, 0);
  EXPECT_TRUE(On(target)) << "nor can it be closed while the reel turns";
  testsupport::Found(dynamic_cast<SReelPanel*>(scene->reelPanelB))->state[0] = 0;
  scene->ShowItemTargetWindow(false, 0);
  EXPECT_FALSE(On(target));

  // The skill master a second time hides the skill window and keeps itself.
  scene->ToggleSkillShopWindow();
  EXPECT_TRUE(On(scene->skillShopWindow));
  EXPECT_TRUE(On(scene->skillWindow));
  scene->ToggleSkillShopWindow();
  EXPECT_TRUE(On(scene->skillShopWindow));
  EXPECT_FALSE(On(scene->skillWindow));

  // Storage: opening hides the shop and the skill window, closing shows both.
  scene->ShowStorageWindow(true);
  EXPECT_TRUE(On(scene->storageWindow));
  EXPECT_FALSE(On(scene->shopWindow));
  EXPECT_FALSE(On(scene->skillWindow));
  EXPECT_TRUE(On(scene->inventoryWindow));
  // An NPC item window opened beside storage keeps it open.
  scene->ShowNpcItemWindowA(true);
  EXPECT_TRUE(On(scene->storageWindow));
  EXPECT_TRUE(On(C(kNpcItemWindowA)));
  scene->ShowStorageWindow(false);
  EXPECT_FALSE(On(scene->storageWindow));
  // The skill window was already hidden when storage opened, because the second skill-master
  // toggle hid it. Closing storage therefore shows it outright and does not restore an earlier
  // state.
  EXPECT_TRUE(On(scene->shopWindow));
  EXPECT_TRUE(On(scene->skillWindow));
  // Storage refuses to open over the item-target window.
  Open(target);
  scene->ShowStorageWindow(true);
  EXPECT_FALSE(On(scene->storageWindow));
}

TEST_F(HudWindows, ClosingTheTradeClearsBothOffersAndCancelsOnlyAVisibleTrade) {
  // The hidden trade goes first. Both passes must clear the same data, and the cancel packet is
  // the only difference between them.
  for (const bool visible : {false, true}) {
    SCOPED_TRACE(visible ? "visible" : "hidden");
    socket.Queued.clear();
    SGridControl* own = scene->As<SGridControl>(kOwnOfferGrid);
    SGridControl* partner = scene->As<SGridControl>(kPartnerOfferGrid + 14);
    ASSERT_NE(own, nullptr);
    ASSERT_NE(partner, nullptr);
    PutItem(own, 100);
    PutItem(partner, 101);
    // Filled with a value that is not expected anywhere afterwards, so a byte the close fails to
    // rewrite is noticed.
    std::memset(objects->TradeMessage, 0x5A, sizeof objects->TradeMessage);
    WriteU16(objects->TradeBuffer + 154, 3);
    objects->TradeBuffer[152] = 1;
    // An inventory item marked as reserved, as if it were on offer. The close must give it the
    // free colour again but leave it in its page.
    SGridControlItem* reserved = PutItem(scene->inventoryGrids[2], 200);
    reserved->sprite.color = kReservedItemColour;
    if (visible) scene->ShowTradeWindow(true);
    scene->ShowTradeWindow(false);
    EXPECT_TRUE(own->items.empty());
    EXPECT_TRUE(partner->items.empty());
    EXPECT_EQ(reserved->sprite.color, kFreeItemColour);
    EXPECT_EQ(ReadU16(objects->TradeBuffer + 154), 0);
    EXPECT_EQ(objects->TradeBuffer[152], 0);
    // The cleared message is zero except for bytes 132 to 146, fifteen bytes of 0xFF.
    uint8_t expected[156] = {};
    std::memset(expected + 132, 0xFF, 15);
    EXPECT_EQ(std::memcmp(objects->TradeMessage, expected, sizeof expected), 0);
    // Asserted, not just expected, because the next lines read element 0 of the result.
    ASSERT_EQ(Sent(PacketType::TradeCancel).size(), visible ? 1u : 0u);
    if (visible) {
      EXPECT_EQ(Sent(PacketType::TradeCancel)[0].size(), 12u);
      EXPECT_EQ(ReadU16(Sent(PacketType::TradeCancel)[0].data() + 6), 77);
    }
    EXPECT_STREQ(testsupport::Found(scene->As<SText>(619))->GetText(), "         0");
    EXPECT_FALSE(On(scene->tradeWindow));
    EXPECT_FALSE(On(scene->inventoryWindow));
    // The close leaves this item in the page, so it is taken out and deleted here; the second pass
    // needs the same cell free.
    delete scene->inventoryGrids[2]->RemoveItemByOrigin(0, 0);
  }
}

TEST_F(HudWindows, RequestResetsFreeTheirPagesAndRewriteTheirBuffers) {
  // One reserved item on the first page and one on the second, to tell a reset that covers all
  // pages from one that skips the first.
  SGridControlItem* first = PutItem(scene->inventoryGrids[0], 300);
  SGridControlItem* second = PutItem(scene->inventoryGrids[1], 301);
  first->sprite.color = second->sprite.color = kReservedItemColour;
  SGridControl* slot = scene->As<SGridControl>(kNpcSlotGridsA + 7);
  ASSERT_NE(slot, nullptr);
  PutItem(slot, 302);
  std::memset(objects->FixedMessages[0], 0x33, 84);
  scene->ResetNpcItemRequestA();
  EXPECT_EQ(first->sprite.color, kReservedItemColour) << "window A reserves pages 1..3 only";
  EXPECT_EQ(second->sprite.color, kFreeItemColour);
  EXPECT_TRUE(slot->items.empty());
  // The whole 84-byte request: zeros, the type at byte 4, 77 at byte 6, and 0xFF in bytes 76 to
  // 83.
  uint8_t expected[84] = {};
  WriteU16(expected + 4, 934);
  WriteU16(expected + 6, 77);
  std::memset(expected + 76, 0xFF, 8);
  EXPECT_EQ(std::memcmp(objects->FixedMessages[0], expected, 84), 0);

  std::memset(objects->FixedMessages[1], 0x33, 84);
  scene->ResetNpcItemRequestB();
  // Window B's request differs from window A's only in its type, so the same expected buffer is
  // used again with that one field changed.
  WriteU16(expected + 4, 960);
  EXPECT_EQ(std::memcmp(objects->FixedMessages[1], expected, 84), 0);

  scene->ResetMissionRequest();
  EXPECT_EQ(first->sprite.color, kFreeItemColour) << "missions reserve all four pages";
  // The mission request carries the same type, 960, as window B's.
  EXPECT_EQ(ReadU16(scene->mission.request + 4), 960);
  EXPECT_EQ(ReadU16(scene->mission.request + 6), 77);
}

TEST_F(HudWindows, ClosingTheTextInputBoxRestoresOnlyTheSameParkedItem) {
  // Page 1, cell (2, 1): index 15 + 7.
  SGridControlItem* item = PutItem(scene->inventoryGrids[1], 400, 2, 1);
  for (const bool same : {true, false}) {
    SCOPED_TRACE(same ? "same item" : "another item");
    item->sprite.color = kReservedItemColour;
    // Fifteen cells to a page and five to a row: page 1 gives 15, row 1 gives 5 and column 2 gives
    // 2, together 22.
    scene->savedGridIndex = 22;
    ItemData parked;
    // The saved record must match the item now in the cell. With 401 saved and 400 in the cell,
    // the colour is left alone, yet the saved index is still cleared and the box still closes.
    parked.ItemIndex = same ? 400 : 401;
    EncodeItemData(parked, scene->savedGridItem);
    // The saved state is the colour the item gets back.
    scene->savedGridState = static_cast<int32_t>(kFreeItemColour);
    Open(scene->textInputBox);
    scene->CloseTextInputBox();
    EXPECT_EQ(item->sprite.color, same ? kFreeItemColour : kReservedItemColour);
    EXPECT_EQ(scene->savedGridIndex, -1);
    EXPECT_FALSE(On(scene->textInputBox));
  }
}

TEST_F(HudWindows, KSendsThePlayerAttackSwitchEveryTimeAndNOnlyTicksItsBox) {
  g_PkMode = 0;
  // Starting from 0, each call flips the mode, so three calls must send 1, 0 and 1, with one
  // packet each time.
  for (const int32_t expected : {1, 0, 1}) {
    socket.Queued.clear();
    scene->TogglePkMode();
    const auto sent = Sent(PacketType::PkMode);
    ASSERT_EQ(sent.size(), 1u);
    const auto& record = sent[0];
    EXPECT_EQ(record.size(), 16u);
    EXPECT_EQ(ReadU16(record.data() + 6), 77);
    EXPECT_EQ(ReadU32(record.data() + 12), static_cast<uint32_t>(expected));
    // The two boxes show opposite things: pkCheckBox is ticked while the mode is 0, control 306
    // while it is 1.
    EXPECT_EQ(dynamic_cast<SCheckBox*>(scene->pkCheckBox)->isChecked, expected == 0 ? 1 : 0);
    EXPECT_EQ(dynamic_cast<SCheckBox*>(C(306))->isChecked, expected);
  }
  // The third call left the mode at 1, so the global is put back.
  g_PkMode = 0;
  socket.Queued.clear();
  const int32_t before = scene->OptionFlag;
  scene->ToggleNKeyOption();
  EXPECT_NE(scene->OptionFlag, before);
  // This box is inverted too: it is ticked when the option is 0.
  EXPECT_EQ(dynamic_cast<SCheckBox*>(C(307))->isChecked, scene->OptionFlag == 0 ? 1 : 0);
  EXPECT_TRUE(socket.Queued.empty());
}

TEST_F(HudWindows, ThePageTabsMarkTheThirdAndFourthPages) {
  // One flag set and one clear, so both pictures are seen: 527 for a set flag, 528 for a clear
  // one.
  scene->inventoryTabFlags[2] = 1, scene->inventoryTabFlags[3] = 0;
  scene->RefreshInventoryPageTabs();
  EXPECT_EQ(scene->As<SPanel>(67078)->sprite.textureIndex, 527);
  EXPECT_EQ(scene->As<SPanel>(67079)->sprite.textureIndex, 528);
}

TEST_F(HudWindows, TheAutomaticAttackShowsOnePipALevel) {
  // Level 11 lies above the ten pips: it is stored as given and simply lights them all. Level 4
  // lights controls 65775 to 65778 and leaves the other six dark.
  for (const int32_t level : {0, 4, 10, 11}) {
    scene->SetAutoAttackLevel(level);
    EXPECT_EQ(scene->autoAttackLevel, level);
    for (int32_t pip = 1; pip <= 10; ++pip) EXPECT_EQ(On(C(65774 + static_cast<uint32_t>(pip))), level >= pip) << level << " " << pip;
  }
}

}  // namespace
