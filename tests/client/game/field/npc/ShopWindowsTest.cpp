// The special shop, the market and the donate shop windows, and the trash cleanup's
// question, through the field's dispatch and control events with its layout.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "../../windows/FieldWindowFixture.h"
#include "Found.h"
#include "game/core/data/GameTables.h"
#include "game/core/scene/ObjectManager.h"
#include "game/field/hud/FieldWindowPlaces.h"
#include "game/field/npc/DonateShop.h"
#include "game/field/npc/MarketEntry.h"
#include "game/ui/controls/SListBox.h"
#include "game/ui/controls/SMessageBox.h"
#include "game/ui/controls/SMessagePanel.h"
#include "game/ui/controls/SText.h"
#include "game/ui/grids/SGridControl.h"
#include "game/ui/grids/SGridControlItem.h"

namespace {

// Feeds hand-built server messages and control ids to the field scene, then reads back what the
// grids, texts and globals hold and what was queued for the server. The list messages go in
// through Send, button presses through OnControlEvent, and a question's OK through its own control
// or OnConfirmDialog. Offers, market entries, donate rows and the item table live in globals or on
// the scene, so a test fills them before it triggers the window, and the destructor puts the
// globals back for the next test.
class ShopWindows : public FieldWindowFixture {
protected:
  ShopWindows() { clock.Advance(100000); }
  ~ShopWindows() override {
    g_DonateShopRows.clear();
    g_MarketEntries.clear();
    g_DonateCategory = g_DonatePage = g_DonateSlot = 0;
    // These are the item table rows the tests below write. The table outlives the fixture, so a
    // test that fills another index must add it here or its price or name leaks into later tests.
    for (int i : {410, 412, 420, 427, 428, 500, 901, 902, 903, 1500}) g_ItemList[static_cast<size_t>(i)] = ItemListEntry{};
  }
  SControl* Layout(uint32_t id) { return testsupport::Found(scene->FindLayoutControl(id)); }
  // A control of another class makes the cast null, so a wrong id or type reaches Found as a null
  // pointer.
  std::string TextOf(uint32_t id) { return testsupport::Found(dynamic_cast<SText*>(Layout(id)))->GetText(); }
  SGridControl* Grid(uint32_t id) { return testsupport::Found(dynamic_cast<SGridControl*>(Layout(id))); }
  // An empty cell and an item without data both read as 0, so expecting 0 means that no usable
  // item is there.
  int16_t ItemAt(SGridControl* grid, int column, int row) {
    SGridControlItem* item = grid->GetItemAt(column, row);
    return item != nullptr && item->GetItemData() != nullptr ? item->GetItemData()->ItemIndex : 0;
  }
  // A hidden panel reads as empty even if its label still holds an earlier message, and the null
  // check keeps std::string from being built from a null pointer.
  std::string Notice() {
    return scene->NoticePanel->visible != 0 && scene->NoticePanel->label->GetText() != nullptr
               ? scene->NoticePanel->label->GetText()
               : "";
  }
};

TEST_F(ShopWindows, TheSpecialShopPlacesItsOffersAndTheOfferCell) {
  // The size is a 16-byte head plus ten offers of 16 bytes, 16 + 10 * 16 = 176, which is why 175
  // at the end is one byte short.
  auto p = Record(0x3E8, 176);
  for (int i = 0; i < 10; ++i) {
    WriteU32(p.data() + 16 + 16 * i, static_cast<uint32_t>(100 + i));
    // Offer 3 gets index 0 and offer 6 gets 0xFFFF, which is -1 as a signed 16-bit index. Both
    // still carry a nonzero leading number, 103 and 106, so the cleared entries checked below
    // follow from the index alone.
    WriteU16(p.data() + 20 + 16 * i, static_cast<uint16_t>(i == 3 ? 0 : i == 6 ? 0xFFFF : 401 + i));
  }
  scene->specialShopEntries[3][0] = 9;  // a stale offer is cleared
  EXPECT_EQ(Send(p), 1);
  EXPECT_EQ(objects->SpecialShopFlag, 1);
  EXPECT_TRUE(fieldwindows::Shown(scene->shopWindow));
  SGridControl* grid = testsupport::Found(scene->shopGrid);
  EXPECT_EQ(ItemAt(grid, 0, 0), 401);
  // Offers fill rows of five: offer 9 goes to column 9 % 5 = 4, row 9 / 5 = 1, and offer 6 to (1,
  // 1).
  EXPECT_EQ(ItemAt(grid, 4, 1), 410) << "offer 9 at (4, 1)";
  EXPECT_EQ(ItemAt(grid, 3, 0), 0) << "an empty offer";
  EXPECT_EQ(ItemAt(grid, 1, 1), 0) << "item index -1 is empty";
  // This cell is filled although the message carries no 4999.
  EXPECT_EQ(ItemAt(grid, 4, 7), 4999);
  EXPECT_EQ(ReadI32(scene->specialShopEntries[9]), 109);
  EXPECT_EQ(scene->specialShopEntries[3][0], 0);
  EXPECT_EQ(scene->specialShopEntries[6][0], 0);
  scene->ShowShopWindow(false);
  EXPECT_EQ(objects->SpecialShopFlag, 0);
  EXPECT_EQ(Send(Record(0x3E8, 175)), 0) << "a short list";
}

// A market list of entries named "A", "B", ..., entry k holding `items[k]` items from slot 0.
std::vector<uint8_t> MarketList(const std::vector<int>& items, int32_t count) {
  // The size must fit 16 bits: 121 entries give 16 + 540 * 121 = 65356, while 122 would wrap. The
  // count is passed separately so that it can disagree with the entries carried.
  auto p = FieldWindowFixture::Record(0xA08, static_cast<uint16_t>(16 + 540 * items.size()));
  WriteU32(p.data() + 12, static_cast<uint32_t>(count));
  for (size_t k = 0; k < items.size(); ++k) {
    uint8_t* entry = p.data() + 16 + 540 * k;
    entry[0] = static_cast<uint8_t>('A' + k);
    WriteU16(entry + 16, 2100), WriteU16(entry + 18, static_cast<uint16_t>(2200 + k));
    WriteU32(entry + 20, 7), WriteU32(entry + 24, 1000);
    // Slot i holds item i + 1, so an item number seen in the grid tells which slot it came from.
    // Items start at byte 28 and take 8 bytes, so 64 of them fill the 540-byte entry.
    for (int i = 0; i < items[k]; ++i) WriteU16(entry + 28 + 8 * i, static_cast<uint16_t>(1 + i));
  }
  return p;
}

TEST_F(ShopWindows, TheMarketListsItsEntriesAndShowsThirtyFiveItemsAView) {
  EXPECT_EQ(Send(MarketList({40, 3}, 2)), 1);
  auto* list = testsupport::Found(dynamic_cast<SListBox*>(Layout(478472)));
  ASSERT_EQ(list->rowCount, 2);
  EXPECT_STREQ(list->GetItem(1)->GetText(), "B");
  EXPECT_EQ(list->GetItem(0)->TextColor(), 0xFFFFFF2Eu);
  EXPECT_EQ(TextOf(478487), "A");
  EXPECT_EQ(TextOf(478477), "Posição: 2100 2200");
  EXPECT_EQ(TextOf(478489), " 1000");
  EXPECT_EQ(TextOf(478490), " 7");
  SGridControl* grid = Grid(478473);
  EXPECT_EQ(grid->items.size(), 35u);
  // Cell (4, 6) is the last of the 5 by 7 view: 6 * 5 + 4 = 34, which holds item 35.
  EXPECT_EQ(ItemAt(grid, 4, 6), 35);
  EXPECT_EQ(grid->gridKind, 5);
  EXPECT_EQ(scene->marketView.lastIndex, 34);
  // The second tab is the next page: the other five, from the first cell.
  scene->OnControlEvent(478485, 0);
  EXPECT_EQ(grid->items.size(), 5u);
  EXPECT_EQ(ItemAt(grid, 0, 0), 36);
  EXPECT_EQ(scene->marketView.shownItems[4], 40);
  scene->OnControlEvent(478485, 0);
  EXPECT_TRUE(grid->items.empty()) << "nothing after the last item";
  // Another entry restarts the view.
  list->selectedIndex = 1;
  scene->OnControlEvent(478472, 1);
  EXPECT_EQ(TextOf(478487), "B");
  EXPECT_EQ(grid->items.size(), 3u);
  EXPECT_EQ(scene->marketView.shownName, "B");
}

TEST_F(ShopWindows, TheMarketsCountIsHeldToTheRecordAndItsCap) {
  struct Row {
    // The count the message claims; held is how many entries it really carries. A claim of 5 with
    // 2 carried gives 2, and -3 gives none.
    int32_t count;
    int held;
    size_t entries;
  } rows[] = {{2, 2, 2}, {5, 2, 2}, {-3, 2, 0}, {0, 1, 0}, {121, 121, 121}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.count);
    EXPECT_EQ(Send(MarketList(std::vector<int>(static_cast<size_t>(row.held), 1), row.count)), 1);
    // The sizes would add up over the rows if a new list did not replace the one before.
    EXPECT_EQ(g_MarketEntries.size(), row.entries);
  }
}

TEST_F(ShopWindows, TheDonateShopsButtonsRefillTheSlotsAndTheOkBuysTheChosenSlot) {
  std::strcpy(g_ItemList[412].Name, "Elmo");
  // The leading numbers are category and page, and the last is the slot. Slot n has its grid at
  // 3000012 + 4 * (n - 1), with price, quantity and button at the next three ids, so slot 2 is
  // 3000016 to 3000019. By that spacing slot 13 would land on 3000060, the close button.
  g_DonateShopRows = {DonateShopRow{1, 0, {}, 10, 5, 2}, DonateShopRow{1, 1, {}, 20, 6, 3},
                      DonateShopRow{0, 0, {}, 30, 7, 1}, DonateShopRow{1, 0, {}, 40, 8, 13}};
  g_DonateShopRows[0].Item.ItemIndex = 412, g_DonateShopRows[1].Item.ItemIndex = 413;
  g_DonateShopRows[2].Item.ItemIndex = 414, g_DonateShopRows[3].Item.ItemIndex = 415;
  scene->OnControlEvent(3000065, 0);
  EXPECT_EQ(g_DonateCategory, 0) << "the window is closed";
  scene->OnControlEvent(656433, 0);
  ASSERT_TRUE(fieldwindows::Shown(Layout(3000011)));
  // A leftover page, so that the reset to 0 below is really seen.
  g_DonatePage = 2;
  scene->OnControlEvent(3000065, 0);
  EXPECT_EQ(g_DonateCategory, 1);
  EXPECT_EQ(g_DonatePage, 0) << "a category starts at its first page";
  EXPECT_EQ(ItemAt(Grid(3000016), 0, 0), 412);
  EXPECT_EQ(TextOf(3000017), "$: 10");
  EXPECT_EQ(TextOf(3000018), "Qtd: 5");
  EXPECT_EQ(ItemAt(Grid(3000012), 0, 0), 0) << "category 0's row";
  scene->OnControlEvent(3000062, 0);
  EXPECT_EQ(g_DonatePage, 1);
  EXPECT_EQ(ItemAt(Grid(3000016), 0, 0), 0) << "a slot without a row is emptied";
  EXPECT_EQ(TextOf(3000017), "");
  EXPECT_EQ(ItemAt(Grid(3000020), 0, 0), 413);
  // An empty slot asks nothing; a slot with its item asks to buy it.
  scene->OnControlEvent(3000015, 0);
  // The press is remembered even though the slot is empty; only the question is held back.
  EXPECT_EQ(g_DonateSlot, 1);
  EXPECT_FALSE(fieldwindows::Shown(Layout(3000080)));
  // Back to page 0, where slot 2 has item 412 again; on page 1 it was emptied.
  scene->OnControlEvent(3000061, 0);
  scene->OnControlEvent(3000019, 0);
  EXPECT_EQ(g_DonateSlot, 2);
  ASSERT_TRUE(fieldwindows::Shown(Layout(3000080)));
  EXPECT_EQ(TextOf(3000083), "Buy item Elmo");
  socket.Queued.clear();
  scene->OnControlEvent(3000081, 0);
  EXPECT_FALSE(fieldwindows::Shown(Layout(3000080)));
  const auto sent = Sent(0x334);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].size(), 128u);
  EXPECT_STREQ(reinterpret_cast<const char*>(sent[0].data() + 12), "xLojaDonateX");
  // Category 1, page 0 and slot 2, as text after the 16 bytes of the command name.
  EXPECT_STREQ(reinterpret_cast<const char*>(sent[0].data() + 28), "1 0 2");
  // Cancel sends nothing; the close button hides the window.
  scene->OnControlEvent(3000019, 0);
  scene->OnControlEvent(3000082, 0);
  // Sent takes the messages it returns out of the queue, so the earlier purchase is not counted
  // again.
  EXPECT_TRUE(Sent(0x334).empty());
  scene->OnControlEvent(3000060, 0);
  EXPECT_FALSE(fieldwindows::Shown(Layout(3000011)));
}

TEST_F(ShopWindows, TheTrashCleanupCountsOnlyCheapUnrefinedOrdinaryItems) {
  // Rewrites the table row, so index 1500 can be tried with several prices and use kinds in turn.
  const auto item = [](int16_t index, int32_t price, int16_t useKind = 0) {
    ItemListEntry& row = g_ItemList[static_cast<size_t>(index)];
    row.Price = price;
    row.Effects[0] = {38, useKind};
  };
  struct Row {
    int16_t index;
    int32_t price;
    int16_t useKind;
    uint8_t refine;
    bool junk;
  } rows[] = {
      {420, 100, 0, 0, true},   {427, 5000, 0, 0, true},  {1500, 1, 0, 0, true},    {1500, 5001, 0, 0, false},
      {1500, 0, 0, 0, false},    {1500, 100, 0, 1, false},  {1500, 100, 11, 0, false}, {1500, 100, 14, 0, false},
      {1500, 100, 15, 0, true},  {428, 100, 0, 0, false},  {500, 100, 0, 0, false}, {901, 100, 10, 0, true},
  };
  CharacterRecord& record = objects->OwnCharacter;
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.index << " price " << row.price << " use " << row.useKind);
    item(row.index, row.price, row.useKind);
    // The record is a reference to the own character, so this empties the real inventory and
    // leaves slot 7 as the only candidate.
    record = CharacterRecord{};
    record.Inventory[7].ItemIndex = row.index;
    if (row.refine > 0) record.Inventory[7].Effects[0] = {43, row.refine};
    // Both are hidden first, or a question left from a junk row would make the next row look like
    // junk too.
    scene->QuestionBox->SetVisible(0), scene->NoticePanel->SetVisible(0);
    scene->PromptTrashCleanup();
    EXPECT_EQ(scene->QuestionBox->visible != 0, row.junk);
    EXPECT_EQ(Notice(), row.junk ? "" : "Nenhum item de lixo no inventario.");
  }
  // Items 400..419 never count; the last four slots are not the pages'.
  record = CharacterRecord{};
  item(902, 100), item(903, 100);
  // Slots 0 and 59 are the ends of the pages' range. With 903 in slot 60 and 410 in slot 1 left
  // out, the count is 3 rather than 5.
  for (int slot : {0, 30, 59}) record.Inventory[slot].ItemIndex = 902;
  record.Inventory[60].ItemIndex = 903;
  g_ItemList[410].Price = 100;
  record.Inventory[1].ItemIndex = 410;
  scene->QuestionBox->SetVisible(0);
  scene->PromptTrashCleanup();
  ASSERT_EQ(scene->QuestionBox->visible, 1);
  EXPECT_STREQ(scene->QuestionBox->line1->GetText(), "Excluir 3 itens de lixo?");
  EXPECT_EQ(scene->QuestionBox->GetContext(), 741);
  g_ItemList[410] = ItemListEntry{};
  // Its OK asks the server; the client keeps every item.
  scene->OnConfirmDialog(timer.GetServerTime());
  EXPECT_EQ(Sent(0x2E6).size(), 1u);
  EXPECT_EQ(record.Inventory[0].ItemIndex, 902);
}

}  // namespace
