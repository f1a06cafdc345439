// The grid actions in the field scene: what a press, release, drop and right click do to
// the grids and the own record, and the bytes they send.
#include "ItemGridActionsFixture.h"

#include "game/characters/combat/PacketAttack.h"
#include "game/ui/controls/SButton.h"
#include "game/ui/controls/SMessageBox.h"
#include "game/ui/controls/SMessagePanel.h"
#include "game/ui/controls/SListBox.h"
#include "game/ui/UIContext.h"

namespace gridactions {
namespace {

// Drives the grids of a field scene with Windows mouse messages and direct drop calls, then checks
// the queued packets byte by byte along with the grids and the own record. Put fills a grid,
// PickUp hangs an item on the cursor, and a release over a target grid completes the action. Sent
// reads a queue that keeps growing, so later counts include earlier packets. Presses, moves and
// uses are held back by time, so tests move the clock by hand. Packet contents start at byte 12,
// and an inventory slot is page * 15 + row * 5 + column.
constexpr uint32_t kMove = 512, kLeftPress = 513, kLeftRelease = 514, kRightPress = 516, kRightRelease = 517;

// The four bytes are target place, target slot, source place and source slot. Place 1 is the
// inventory: cell (3, 2) of page 1 is 15 + 13 = 28 and cell (1, 0) is 16. The item stays on the
// cursor after a release, which is why one PickUp serves the whole test.
TEST_F(GridActions, AMoveIsSentOnceWithinASecondAndNeverOntoItsOwnCell) {
  ASSERT_NE(nullptr, Page(1));
  Put(Page(1), Data(kPotion, 3), 1, 0);
  PickUp(Page(1), 1, 0);
  Mouse(Page(1), kLeftRelease, 1, 0);
  EXPECT_TRUE(Sent(kPacketItemMove).empty()) << "its own cell";
  Mouse(Page(1), kLeftRelease, 3, 2);
  Mouse(Page(1), kLeftRelease, 3, 2);
  auto moves = Sent(kPacketItemMove);
  ASSERT_EQ(1u, moves.size());
  EXPECT_EQ((std::vector<uint8_t>{1, 15 + 13, 1, 16}), std::vector<uint8_t>(moves[0].begin() + 12, moves[0].begin() + 16));
  // A repeat is recognised by its destination, so slot 29 goes out at once although no time has
  // passed since the move to 28.
  Mouse(Page(1), kLeftRelease, 4, 2);
  EXPECT_EQ(2u, Sent(kPacketItemMove).size()) << "another destination";
  clock.Advance(1000);
  Mouse(Page(1), kLeftRelease, 4, 2);
  EXPECT_EQ(3u, Sent(kPacketItemMove).size()) << "a second later";
  EXPECT_EQ(nullptr, g_PendingMoveItem);
}

// Place 0 is the equipment and place 2 the storage. Storage pages have 40 cells, so cell (2, 5) of
// the second page is 40 + 5 * 5 + 2 = 67, and the source is 2 * 15 + 5 = 35.
TEST_F(GridActions, MovesToEquipmentAndStorageNameTheirSlots) {
  Put(Page(2), Data(kHelmet), 0, 1);
  PickUp(Page(2), 0, 1);
  SGridControl* head = Equipment(2);
  ASSERT_NE(nullptr, head);
  Mouse(head, kLeftRelease, 0, 0);
  auto moves = Sent(kPacketItemMove);
  ASSERT_EQ(1u, moves.size());
  EXPECT_EQ((std::vector<uint8_t>{0, 2, 1, 35}), std::vector<uint8_t>(moves[0].begin() + 12, moves[0].begin() + 16));
  // The helmet's mask 4 has bit 2 alone, so slot 3 refuses it. It stays on the cursor and can
  // still go to the storage next.
  Mouse(Equipment(3), kLeftRelease, 0, 0);
  EXPECT_EQ(1u, Sent(kPacketItemMove).size()) << "a place the mask lacks";
  Mouse(Storage(1), kLeftRelease, 2, 5);
  moves = Sent(kPacketItemMove);
  ASSERT_EQ(2u, moves.size());
  EXPECT_EQ((std::vector<uint8_t>{2, 40 + 27, 1, 35}), std::vector<uint8_t>(moves[1].begin() + 12, moves[1].begin() + 16));
}

TEST_F(GridActions, AStoneAppliedToAnEquippedItemIsSentAndUsedUp) {
  SGridControl* hand = Equipment(6);
  ASSERT_NE(nullptr, hand);
  Put(hand, Data(kSword), 0, 0);
  // Put copies items into the own record for inventory pages only, so the equipment record has to
  // be filled by hand.
  objects->OwnCharacter.Equipment[6] = Data(kSword);
  SGridControlItem* stones = Put(Page(3), Data(kStone, 2), 4, 2);
  PickUp(Page(3), 4, 2);
  Mouse(hand, kLeftRelease, 0, 0);
  // The use packet names its source at 12 and 16 (place 1, slot 3 * 15 + 14 = 59) and its target
  // at 20 and 24 (place 0, slot 6).
  auto uses = Sent(kPacketItemUse);
  ASSERT_EQ(1u, uses.size());
  EXPECT_EQ(36u, uses[0].size());
  EXPECT_EQ(1u, ReadU32(uses[0].data() + 12));
  EXPECT_EQ(59u, ReadU32(uses[0].data() + 16)) << "page 3, cell 14";
  EXPECT_EQ(0u, ReadU32(uses[0].data() + 20));
  EXPECT_EQ(6u, ReadU32(uses[0].data() + 24));
  EXPECT_EQ(0u, ReadU32(uses[0].data() + 28)) << "no position for an applied item";
  EXPECT_EQ(1, GetItemAmount(stones->GetItemData()));
  EXPECT_STREQ("", stones->sprite.caption) << "one left shows no count";
  EXPECT_EQ(nullptr, cursor()->carried);
  EXPECT_TRUE(Sent(kPacketItemMove).empty()) << "applied, not moved";

  PickUp(Page(3), 4, 2);
  clock.Advance(100);
  // The refused use leaves the stone on the cursor, so the release 100 ms later needs no second
  // PickUp. By then exactly 200 ms have passed since the first use, which is enough.
  Mouse(hand, kLeftRelease, 0, 0);
  EXPECT_EQ(1u, Sent(kPacketItemUse).size()) << "within 200 ms of the last use";
  clock.Advance(100);
  Mouse(hand, kLeftRelease, 0, 0);
  EXPECT_EQ(2u, Sent(kPacketItemUse).size());
  EXPECT_EQ(nullptr, Page(3)->GetItemAt(4, 2)) << "the last one leaves its grid";
  EXPECT_EQ(0, objects->OwnCharacter.Inventory[59].ItemIndex) << "and its record";
  EXPECT_EQ(nullptr, cursor()->carried);
}

// The shop cells (4, 1) and (3, 3) are the ninth and eighteenth counting from 0, and go out as 27
// and 54. Slot 30 is taken, and the search goes down the column, so it finds 35 before 31. The
// two-high sword fits there too, and gets the same slot because buying places nothing in the page
// by itself.
TEST_F(GridActions, BuyingFindsTheFirstFreeBlockAndNumbersTheShopCell) {
  SGridControl* shop = field->shopGrid;
  ASSERT_NE(nullptr, shop);
  shop->gridKind = kGridShop;
  g_ClickedNpcId = 300;
  Put(shop, Data(kPotion), 4, 1);
  Put(shop, Data(kSword), 3, 3);
  field->currentInventoryGrid = Page(2);
  Put(Page(2), Data(kPotion), 0, 0);
  Mouse(shop, kLeftPress, 4, 1);
  // More than the half second that the press gate holds back a second press on the same grid.
  clock.Advance(600);
  Mouse(shop, kLeftPress, 3, 3);
  auto buys = Sent(kPacketBuyItem);
  ASSERT_EQ(2u, buys.size());
  EXPECT_EQ(24u, buys[0].size());
  EXPECT_EQ(300, ReadU16(buys[0].data() + 12));
  EXPECT_EQ(27, ReadU16(buys[0].data() + 14));
  EXPECT_EQ(35, ReadU16(buys[0].data() + 16)) << "the shown page's first free cell, down the column";
  EXPECT_EQ(54, ReadU16(buys[1].data() + 14));
  EXPECT_EQ(35, ReadU16(buys[1].data() + 16));

  // With the own shop open the packet carries the own object id where the clicked NPC's id stood.
  field->ownShopOpen = 1;
  objects->OwnObjectId = 77;
  clock.Advance(600);
  Mouse(shop, kLeftPress, 4, 1);
  EXPECT_EQ(77, ReadU16(Sent(kPacketBuyItem).back().data() + 12)) << "the own shop names the own id";
}

// The press gate runs from a grid's last accepted press: a shop's first press buys whatever
// the server's clock reads (under half a second after the client starts, or after a young
// server's word), and a second within half a second of it does not.
TEST_F(GridActions, AShopsFirstPressBuysWhateverTheServerClockReads) {
  g_ClickedNpcId = 300;
  field->currentInventoryGrid = Page(0);
  for (const uint32_t serverTime : {1u, 250u, 499u}) {
    timer.SetServerTime(serverTime);
    // A new grid for each time, because the gate belongs to the grid and has to be one that has
    // not accepted a press yet.
    SGridControl* shop = AddGrid(field, 0, kGridShop);
    Put(shop, Data(kPotion), 0, 0);
    // The queue still holds the purchases of the earlier rounds, so the count is compared with
    // this starting value.
    const size_t bought = Sent(kPacketBuyItem).size();
    Mouse(shop, kLeftPress, 0, 0);
    EXPECT_EQ(bought + 1, Sent(kPacketBuyItem).size()) << "the first press at " << serverTime << " ms";
    clock.Advance(499);
    Mouse(shop, kLeftPress, 0, 0);
    EXPECT_EQ(bought + 1, Sent(kPacketBuyItem).size()) << "the second, 499 ms later, at " << serverTime << " ms";
  }
}

// Four pages of 15 cells are filled, so the search finds no free block. The refusal shows as one
// more row in the chat list.
TEST_F(GridActions, BuyingWithFullPagesSaysSoAndSendsNothing) {
  SGridControl* shop = field->shopGrid;
  shop->gridKind = kGridShop;
  Put(shop, Data(kPotion), 0, 0);
  for (int page = 0; page < 4; ++page)
    for (int cell = 0; cell < 15; ++cell) Put(Page(page), Data(kPotion), cell % 5, cell / 5);
  const size_t lines = static_cast<size_t>(field->chatList->rowCount);
  Mouse(shop, kLeftPress, 0, 0);
  EXPECT_TRUE(Sent(kPacketBuyItem).empty());
  ASSERT_EQ(lines + 1, static_cast<size_t>(field->chatList->rowCount));
}

TEST_F(GridActions, TheShopsSpecialCellOpensTheStoreOrClicksItsNpc) {
  SGridControl* shop = field->shopGrid;
  shop->gridKind = kGridShop;
  g_ClickedNpcId = 0x1234;
  SGridControlItem* store = Put(shop, Data(kSpecialCell), 4, 7);
  Mouse(shop, kLeftPress, 4, 7);
  auto store176 = Sent(kPacketShopSpecialCell);
  ASSERT_EQ(1u, store176.size());
  EXPECT_EQ(176u, store176[0].size());
  EXPECT_EQ(0x1234u, ReadU32(store176[0].data() + 12));
  // Changes the item under the same cell: the shop decides by the item's index, not by the cell.
  // An ordinary item at (4, 7) clicks the NPC, notes it as the grid's merchant and records the
  // time, and it is not bought.
  store->GetItemData()->ItemIndex = kPotion;
  clock.Advance(600);
  Mouse(shop, kLeftPress, 4, 7);
  auto clicks = Sent(kPacketClickObject);
  ASSERT_EQ(1u, clicks.size());
  EXPECT_EQ(16u, clicks[0].size());
  EXPECT_EQ(0x1234, ReadU16(clicks[0].data() + 12));
  EXPECT_EQ(0x1234, shop->merchantId);
  EXPECT_EQ(UINow(), field->shopCellTime);
  EXPECT_TRUE(Sent(kPacketBuyItem).empty());
}

// The sale names the merchant at 12, place 1 at 14 and the slot at 16: page 1, cell (2, 1) is 15 +
// 7 = 22. Without Ctrl nothing is sent; the item is remembered in g_PendingGridItem for the
// answer, the cursor is emptied and the drop verdict cleared.
TEST_F(GridActions, SellingWithCtrlSendsTheSaleAndWithoutItAsksFirst) {
  SGridControl* shop = field->shopGrid;
  shop->gridKind = kGridShop;
  shop->merchantId = 41;
  SGridControlItem* potion = Put(Page(1), Data(kPotion, 5), 2, 1);
  PickUp(Page(1), 2, 1);
  // A Ctrl release never reaches the drop (it belongs to the quick transfer): the drop
  // itself is asked with Ctrl held.
  keys.Ctrl = 1;
  EXPECT_EQ(2, shop->OnCursorDrop(0, 0, kLeftRelease, 0));
  keys.Ctrl = 0;
  auto sales = Sent(kPacketSellItem);
  ASSERT_EQ(1u, sales.size());
  EXPECT_EQ(20u, sales[0].size());
  EXPECT_EQ(41, ReadU16(sales[0].data() + 12));
  EXPECT_EQ(1, ReadU16(sales[0].data() + 14));
  EXPECT_EQ(22, ReadU16(sales[0].data() + 16)) << "the slot with its page, as the server's answer names it";
  EXPECT_EQ(nullptr, g_PendingGridItem);

  // The first sale left the item itself alive, so the same one can be carried again for the
  // question.
  cursor()->PickUp(potion);
  Mouse(shop, kLeftRelease, 0, 0);
  EXPECT_EQ(1u, Sent(kPacketSellItem).size());
  EXPECT_EQ(890, box()->GetContext());
  EXPECT_NE(0, box()->visible);
  EXPECT_EQ(potion, g_PendingGridItem);
  EXPECT_EQ(nullptr, cursor()->carried);
  EXPECT_EQ(0u, shop->dropVerdict);
}

// The press is marked as used up in RightPressUsed. While that mark is set a right press uses no
// item, so cancelling a drag over a potion cannot drink it as well.
TEST_F(GridActions, ARightPressWhileDraggingCancelsTheDragAndNothingElse) {
  Put(Page(0), Data(kPotion, 5), 0, 0);
  PickUp(Page(0), 0, 0);
  Mouse(Page(0), kRightPress, 0, 0);
  EXPECT_EQ(nullptr, cursor()->carried);
  EXPECT_EQ(1, keys.RightPressUsed);
  EXPECT_TRUE(Sent(kPacketItemUse).empty()) << "the potion was not used";
}

// The use names place 1 and slot 15 + 13 = 28, then the player's position as two 16 bit numbers at
// 28 and 30. The caption follows the remaining amount.
TEST_F(GridActions, RightClickRemediesShrinkTheStackAndTheLastClearsItsRecord) {
  constexpr int16_t kRemedy = 3468;  // used here; ordinary potions go to the NPC services' use
  Define(kRemedy, "Remedy", 0, {{38, 1}});
  SGridControlItem* potions = Put(Page(1), Data(kRemedy, 5), 3, 2);
  Mouse(Page(1), kRightPress, 3, 2);
  auto uses = Sent(kPacketItemUse);
  ASSERT_EQ(1u, uses.size());
  EXPECT_EQ(1u, ReadU32(uses[0].data() + 12));
  EXPECT_EQ(28u, ReadU32(uses[0].data() + 16));
  EXPECT_EQ(static_cast<uint16_t>(field->Player->x), ReadU16(uses[0].data() + 28));
  EXPECT_EQ(static_cast<uint16_t>(field->Player->z), ReadU16(uses[0].data() + 30));
  EXPECT_STREQ(" 4", potions->sprite.caption);
  Put(Page(1), Data(kRemedy), 0, 0);
  clock.Advance(100);
  Mouse(Page(1), kRightPress, 0, 0);
  EXPECT_EQ(1u, Sent(kPacketItemUse).size()) << "200 ms between uses";
  clock.Advance(200);
  // The 200 ms have passed by now, so each refusal from here on has a single cause. Once both
  // flags are cleared the same press uses the item.
  field->Player->AffectFlag32 = 1;
  Mouse(Page(1), kRightPress, 0, 0);
  EXPECT_EQ(1u, Sent(kPacketItemUse).size()) << "a potion-blocking affect";
  field->Player->AffectFlag32 = 0;
  keys.RightPressUsed = 1;
  Mouse(Page(1), kRightPress, 0, 0);
  EXPECT_EQ(1u, Sent(kPacketItemUse).size()) << "the right press was swallowed";
  keys.RightPressUsed = 0;
  Mouse(Page(1), kRightPress, 0, 0);
  EXPECT_EQ(2u, Sent(kPacketItemUse).size());
  EXPECT_EQ(nullptr, Page(1)->GetItemAt(0, 0));
  EXPECT_EQ(0, objects->OwnCharacter.Inventory[15].ItemIndex) << "the last one clears its record";
}

// A right click asks, shows a notice or starts the quit countdown, depending on the item. The
// question box keeps the cell in one number, column * 65536 + row, so cell (2, 1) becomes 131073.
TEST_F(GridActions, RightClickBranchesByUseKindAndItem) {
  objects->OwnObjectId = 77;
  Put(Page(0), Data(kScroll), 2, 1);
  Mouse(Page(0), kRightPress, 2, 1);
  EXPECT_EQ(38, box()->GetContext());
  EXPECT_EQ(2 * 65536 + 1, box()->TargetId);
  EXPECT_TRUE(Sent(kPacketItemUse).empty()) << "asked first";

  Define(3336, "Banner", 0, {});
  Put(Page(0), Data(3336), 4, 0);
  Mouse(Page(0), kRightPress, 4, 0);
  EXPECT_NE(0, field->NoticePanel->visible);

  SGridControlItem* teleports = Put(Page(2), Data(kTeleport, 2), 1, 1);
  Mouse(Page(2), kRightPress, 1, 1);
  auto quits = Sent(kPacketQuit);
  ASSERT_EQ(1u, quits.size());
  EXPECT_EQ(1u, ReadU32(quits[0].data() + 12));
  // The finished use packet is stored, with slot 2 * 15 + 6 = 36, and the quit request goes out in
  // its place. The stack shrinks at the click already, not when the stored packet is sent.
  EXPECT_EQ(kPacketItemUse, ReadU16(field->delayedItemUsePacket + 4));
  EXPECT_EQ(36u, ReadU32(field->delayedItemUsePacket + 16)) << "kept until the countdown ends";
  EXPECT_EQ(1, field->delayedSendState[1]);
  EXPECT_EQ(1, GetItemAmount(teleports->GetItemData()));
  EXPECT_TRUE(Sent(kPacketItemUse).empty());
}

TEST_F(GridActions, ItemsThatAskFirstAreNotUsedAsWell) {
  Define(4030, "Horn", 0, {});
  Put(Page(0), Data(4030), 0, 0);
  Mouse(Page(0), kRightPress, 0, 0);
  auto specials = Sent(kPacketSpecialItemUse);
  ASSERT_EQ(1u, specials.size());
  EXPECT_EQ(16u, specials[0].size());
  EXPECT_EQ(0u, ReadU32(specials[0].data() + 12));

  // Redefining the table row is enough to change the item already lying in the page, because the
  // use kind is looked up at the click. Kind 211 turns the direct use into a question.
  Define(4030, "Asking horn", 0, {{38, 211}});
  clock.Advance(200);
  Mouse(Page(0), kRightPress, 0, 0);
  EXPECT_EQ(883, box()->GetContext());
  EXPECT_EQ(0 * 65536 + 0, box()->TargetId);
  EXPECT_EQ(1u, Sent(kPacketSpecialItemUse).size()) << "the answer uses it, not the click";

  Define(120, "Whistle", 0, {{38, 75}});
  Put(Page(0), Data(120), 1, 0);
  ASSERT_NE(nullptr, field->equipmentGrids[13]);
  Put(field->equipmentGrids[13], Data(kShield), 0, 0);
  // Hidden first so that a visible panel can only come from this click.
  field->NoticePanel->SetVisible(0);
  clock.Advance(200);
  Mouse(Page(0), kRightPress, 1, 0);
  EXPECT_NE(0, field->NoticePanel->visible) << "not while the fourteenth equipment grid holds an item";
}

// The item index 5420 stands for skill 220. The bar keeps it as 220 - 95 = 125, and the packet
// takes the class's twelve off again and carries 113 for class 1.
TEST_F(GridActions, ASkillDroppedOnTheBarTakesItsSlotAndSendsTheBar) {
  SGridControl* bar = field->skillBarGrids[1];
  ASSERT_NE(nullptr, bar);
  bar->gridKind = kGridSkillBar;
  // Skill 220 is the ninth special skill of class 1 (each class has twelve from 200 on).
  auto* skill = new SGridControlItem(0, 0, new ItemData(Data(5420)));
  cursor()->PickUp(skill);
  objects->OwnCharacter.Class = 1;
  objects->OwnCharacter.Equipment[0].ItemIndex = 11;  // a face of the same class
  // 220 is 200 + 12 + 8, so bit 8 marks it as learned.
  objects->OwnCharacter.SkillFlags2 = 1u << 8;        // the bar rebuilt after the drop shows it
  objects->SelectedSkillBarSlot = 13;
  bar->OnCursorDrop(3, 0, kLeftRelease, 0);
  EXPECT_EQ(220 - 95, objects->SkillBar[13]);
  auto slots = Sent(kPacketQuickSlot);
  ASSERT_EQ(1u, slots.size());
  EXPECT_EQ(125 - 12, slots[0][12 + 13]) << "105..127 go as class-relative numbers";
  // The bar shows an item built anew after the drop. The dragged one stays with the caller, hence
  // the delete at the end.
  SGridControlItem* placed = bar->GetItemAt(3, 0);
  ASSERT_NE(nullptr, placed);
  EXPECT_EQ(200, placed->sprite.textureIndex) << "the selected slot is highlighted";
  EXPECT_EQ(nullptr, cursor()->carried);
  delete skill;
}

// The window's buffer holds 8 byte items from byte 12 and the inventory slot of each from byte 76.
// For cell 1 those are bytes 20 and 77. Slot 255 means that nothing was lent, so the release
// empties the cell and its record but must not look up an inventory item.
TEST_F(GridActions, ATakeBackOfAnUnsetCellRecoloursNothing) {
  auto* cell = new SGridControl(-1, 1, 1, 0, 0, 32, 32, 0);
  cell->SetControlID(65861 + 1);
  cell->gridKind = kGridItemWindowA;
  field->GetControlContainer()->AddControl(cell);
  SGridControlItem* lent = Put(Page(0), Data(kPotion), 0, 0);
  lent->sprite.color = kLentColour;
  uint8_t* buffer = objects->FixedMessages[0];
  Put(cell, Data(kPotion), 0, 0);
  buffer[76 + 1] = 255;
  EncodeItemData(Data(kPotion), buffer + 12 + 8);
  EXPECT_EQ(1, cell->OnCellRelease(0, 0));
  EXPECT_EQ(kLentColour, lent->sprite.color) << "slot 255 names no inventory item";
  EXPECT_EQ(nullptr, cell->GetItemAt(0, 0));
  EXPECT_EQ(0, ReadU16(buffer + 12 + 8));

  Put(cell, Data(kPotion), 0, 0);
  // With a real slot number the lent item gets its free colour back, and the byte returns to 255
  // so that a second release finds nothing lent.
  buffer[76 + 1] = 0;
  cell->OnCellRelease(0, 0);
  EXPECT_EQ(kFreeColour, lent->sprite.color);
  EXPECT_EQ(255, buffer[76 + 1]);
}

// Storage page 0 is filled with 40 items, so the move goes to slot 40, the next page's first cell.
// The source is 2 * 15 + 11 = 41. An empty cell returns 1 and equipment returns 0, and neither
// sends a packet.
TEST_F(GridActions, QuickTransferMovesToTheFirstFreeBlockOfTheOtherSide) {
  field->currentStorageGrid = Storage(0);
  for (int cell = 0; cell < 40; ++cell) Put(Storage(0), Data(kPotion), cell % 5, cell / 5);
  Put(Page(2), Data(kPotion, 4), 1, 2);
  EXPECT_EQ(1, Page(2)->QuickTransfer(1, 2));
  auto moves = Sent(kPacketItemMove);
  ASSERT_EQ(1u, moves.size());
  EXPECT_EQ((std::vector<uint8_t>{2, 40, 1, 41}), std::vector<uint8_t>(moves[0].begin() + 12, moves[0].begin() + 16))
      << "the shown page is full: the next page's first cell";
  EXPECT_EQ(1, Page(2)->QuickTransfer(0, 0)) << "nothing there";
  Put(Equipment(2), Data(kHelmet), 0, 0);
  EXPECT_EQ(0, Equipment(2)->QuickTransfer(0, 0)) << "equipment goes nowhere";
  EXPECT_EQ(1u, Sent(kPacketItemMove).size());
}

// Slots 6 and 7 are the hands, and the target depends on what the player already holds: the axe
// goes to 7 with both hands empty, but to 6 when LeftItem is the sword. The sword is not sent at
// all against two axes.
TEST_F(GridActions, QuickEquipChoosesTheHandByWhatBothHandsHold) {
  KNHuman* me = field->Player;
  ASSERT_NE(nullptr, me);
  const struct {
    int16_t item;
    uint16_t left, right;
    int dest;  // -1: nothing sent
  } cases[] = {
      {kSword, 0, 0, 6},          {kShield, 0, 0, 7},        {kAxe, 0, 0, 7},
      {kShield, 0, kShield, 6},   {kAxe, kSword, 0, 6},      {kShield, kSword, kShield, 6},
      {kSword, kAxe, kAxe, -1},   {kAxe, kAxe, kAxe, 7},     {kHelmet, 0, 0, 2},
  };
  keys.Ctrl = 1;
  int sent = 0;
  for (const auto& c : cases) {
    me->LeftItem = c.left, me->RightItem = c.right;
    Page(0)->Clear();
    Put(Page(0), Data(c.item), 1, 0);
    // The clock stands still in this loop, and the shield and the axe ask for the same move from
    // slot 1 to slot 7 one after the other. Without forgetting, the second would be dropped as a
    // repeat.
    ForgetLastItemRequest();
    // The sword is clicked on its lower cell, and the move must still name slot 1, its top cell.
    Mouse(Page(0), kRightRelease, 1, c.item == kSword ? 1 : 0);
    auto moves = Sent(kPacketItemMove);
    SCOPED_TRACE(testing::Message() << c.item << " with " << c.left << "/" << c.right);
    if (c.dest < 0) {
      EXPECT_EQ(static_cast<size_t>(sent), moves.size());
      continue;
    }
    ASSERT_EQ(static_cast<size_t>(++sent), moves.size());
    EXPECT_EQ((std::vector<uint8_t>{0, static_cast<uint8_t>(c.dest), 1, 1}),
              std::vector<uint8_t>(moves.back().begin() + 12, moves.back().begin() + 16))
        << "the sword's slot is its top cell, whichever cell was clicked";
  }
  keys.Ctrl = 0;
}

// The split box needs the stack remembered in g_PendingGridItem and its slot 15 + 2 = 17 kept in
// the scene until the amount is typed. The stack is coloured for as long as it waits.
TEST_F(GridActions, ShiftOnAStackOpensTheSplitBox) {
  SGridControlItem* stack = Put(Page(1), Data(kPotion, 3), 2, 0);
  keys.Shift = 1;
  Mouse(Page(1), kLeftPress, 2, 0);
  keys.Shift = 0;
  EXPECT_EQ(stack, g_PendingGridItem);
  EXPECT_EQ(17, field->savedGridIndex);
  EXPECT_EQ(12, field->textInputPurpose);
  EXPECT_EQ(0xFFFF00FFu, stack->sprite.color);
  SControl* splitBox = field->GetControlContainer()->FindControl(65885);
  ASSERT_NE(nullptr, splitBox);
  EXPECT_NE(0, splitBox->visible);
  // Cleared by hand so that the null at the end shows that the second press set nothing.
  g_PendingGridItem = nullptr;
  Put(Page(1), Data(kPotion), 3, 0);
  keys.Shift = 1;
  clock.Advance(600);
  Mouse(Page(1), kLeftPress, 3, 0);
  keys.Shift = 0;
  EXPECT_EQ(nullptr, g_PendingGridItem) << "a single item does not split";
}

// The conditions for a cast are met one at a time, so each refusal has one cause. Item 5000 + n
// stands for skill n, here 5005 for skill 5. A cast that goes out stamps the skill's own time and
// the shared attack time, and the later refusals are measured from those.
TEST_F(GridActions, SkillWindowCastsKeepTheirCooldownIntervalAndMana) {
  constexpr int kSkill = 5;
  SkillDataEntry& e = g_SkillData[kSkill];
  e = SkillDataEntry{};
  e.Word28 = 1, e.Delay = 3, e.ManaCost = 10, e.MaxTargets = 1;
  objects->OwnCharacter.Class = 0;
  objects->OwnCharacter.LearnedSkills = 1u << kSkill;
  objects->OwnCharacter.Status.Mp = 100;
  objects->OwnObjectId = 77;
  SGridControl* cell = AddGrid(field, 65580, kGridPlain);
  Put(cell, Data(5000 + kSkill), 0, 0);
  KNHuman* me = field->Player;
  me->Motion = 0;
  auto casts = [&] { return Sent(kPacketAttackSingle).size(); };
  field->autoAttackTarget = 1001;
  field->selectedTargetId = 1002;

  Mouse(cell, kRightPress, 0, 0);
  EXPECT_EQ(0, field->autoAttackTarget) << "a cast ends the automatic attack";
  EXPECT_EQ(1002, field->selectedTargetId) << "the target item record stays";
  auto sent = Sent(kPacketAttackSingle);
  ASSERT_EQ(1u, sent.size());
  EXPECT_EQ(72u, sent[0].size());
  EXPECT_EQ(static_cast<uint16_t>(me->x), ReadU16(sent[0].data() + 34));
  EXPECT_EQ(static_cast<uint16_t>(me->z), ReadU16(sent[0].data() + 36));
  EXPECT_EQ(77, ReadU16(sent[0].data() + 42));
  EXPECT_EQ(0xFF, sent[0][46]) << "no motion";
  EXPECT_EQ(0, sent[0][47]) << "not the local copy";
  EXPECT_EQ(0xFFFFFFFFu, ReadU32(sent[0].data() + 52));
  EXPECT_EQ(kSkill, ReadU16(sent[0].data() + 56));
  EXPECT_EQ(77, ReadU16(sent[0].data() + 60));
  EXPECT_EQ(0xFFFFFFFFu, ReadU32(sent[0].data() + 64));
  EXPECT_EQ(UINow(), field->skillLastUseTime[kSkill]);
  EXPECT_EQ(UINow(), field->lastAttackTime);

  clock.Advance(2999);
  Mouse(cell, kRightPress, 0, 0);
  EXPECT_EQ(1u, casts()) << "the 3 s cool-down";
  field->equipSlot4Refine = 9;
  me->AffectFlag8 = 1;
  // No time passes, so what lets this cast through at 2999 ms is the 2 s taken off the 3 s delay.
  clock.Advance(0);
  Mouse(cell, kRightPress, 0, 0);
  EXPECT_EQ(2u, casts()) << "haste and the speed affect take 2 s off";
  clock.Advance(999);
  Mouse(cell, kRightPress, 0, 0);
  EXPECT_EQ(2u, casts()) << "never within a second";
  clock.Advance(1);
  // Exactly 1000 ms have passed, which satisfies the shortened cool-down, so the 1500 ms interval
  // is what refuses now. Another 501 ms clear that too.
  field->AttackIntervalOverride = 1500;
  Mouse(cell, kRightPress, 0, 0);
  EXPECT_EQ(2u, casts()) << "the attack interval";
  clock.Advance(501);
  objects->OwnCharacter.Status.Mp = 9;
  const int32_t lines = field->chatList->rowCount;
  Mouse(cell, kRightPress, 0, 0);
  EXPECT_EQ(2u, casts()) << "short of mana";
  EXPECT_EQ(lines + 1, field->chatList->rowCount);
  // 10 is exactly the skill's cost and is enough: the last cast of this test goes out with it.
  objects->OwnCharacter.Status.Mp = 10;
  me->Motion = 3;
  Mouse(cell, kRightPress, 0, 0);
  EXPECT_EQ(2u, casts()) << "running";
  me->Motion = 0;
  // A skill that can hit two targets goes out in the longer packet of 80 bytes instead of 72.
  e.MaxTargets = 2;
  field->autoAttackTarget = 1001;
  Mouse(cell, kRightPress, 0, 0);
  auto doubles = Sent(kPacketAttackDouble);
  ASSERT_EQ(1u, doubles.size());
  EXPECT_EQ(80u, doubles[0].size());
  EXPECT_EQ(0, field->autoAttackTarget);
}

// These skills are cast with a left press, unlike the skill window's cell with its right press.
// Bit 31 of LearnedSkills stands for skill 103, the item 5103.
TEST_F(GridActions, TheToggleSkillsCastFromTheirGridAndShowTheirOwnCopy) {
  objects->OwnCharacter.LearnedSkills = 1u << 31;  // skill 103
  objects->OwnObjectId = 77;
  SGridControl* toggles = AddGrid(field, 65598, kGridPlain, 2, 1);
  Put(toggles, Data(5103), 0, 0);
  Put(toggles, Data(5105), 1, 0);
  Mouse(toggles, kLeftPress, 1, 0);
  EXPECT_TRUE(Sent(kPacketAttackSingle).empty()) << "skill 104 is not learned";
  // The wait keeps the half-second press gate from refusing the second press on this grid.
  clock.Advance(600);
  Mouse(toggles, kLeftPress, 0, 0);
  auto sent = Sent(kPacketAttackSingle);
  ASSERT_EQ(1u, sent.size());
  EXPECT_EQ(103, ReadU16(sent[0].data() + 56));
  EXPECT_EQ(UINow(), field->skillLastUseTime[103]);
  EXPECT_EQ(UINow(), field->lastAttackTime);
}

// The trade message holds fifteen 8 byte offers from byte 12 and the inventory slot of each from
// 12 + 15 * 8 = 132. With cell 0 taken, the potion becomes offer 1: its index is at 20, its amount
// 7 at 23, and its slot 2 * 15 + 8 = 38 at 133.
TEST_F(GridActions, AnOfferToTheTradeTakesTheFirstEmptyCellAndGoesToTheServer) {
  for (int i = 0; i < 15; ++i)
    if (field->GetControlContainer()->FindControl(8448 + static_cast<uint32_t>(i)) == nullptr)
      AddGrid(field, 8448 + static_cast<uint32_t>(i), kGridPlain);
  auto* first = dynamic_cast<SGridControl*>(field->GetControlContainer()->FindControl(8448));
  ASSERT_NE(nullptr, first);
  Put(first, Data(kShield), 0, 0);
  Page(2)->gridKind = kGridTrade;
  SGridControlItem* potion = Put(Page(2), Data(kPotion, 7), 3, 1);
  // Set as if the trade had been accepted. A changed offer must take that back, both in the
  // message and on the two lit marks.
  objects->TradeMessage[152] = 1;
  std::vector<SButton*> marks;  // the own accept and the partner's, lit
  for (uint32_t id : {617u, 601u}) {
    marks.push_back(testsupport::Found(dynamic_cast<SButton*>(field->GetControlContainer()->FindControl(id))));
    marks.back()->ShowSelected(1);
  }
  EXPECT_EQ(1, Page(2)->OnCellRelease(3, 1));
  for (SButton* mark : marks) EXPECT_EQ(0, mark->sprite.setEntry) << "put out and shown at once";
  auto offers = Sent(0x383);
  ASSERT_EQ(1u, offers.size());
  EXPECT_EQ(156u, offers[0].size());
  EXPECT_EQ(kPotion, ReadU16(offers[0].data() + 12 + 8)) << "offer 1: cell 0 was taken";
  EXPECT_EQ(7, offers[0][12 + 8 + 3]);
  EXPECT_EQ(38, offers[0][132 + 1]);
  EXPECT_EQ(0, offers[0][152]) << "the own confirmation is withdrawn";
  EXPECT_EQ(kLentColour, potion->sprite.color);
  // The lent colour set by the first offer makes this release return 2 and send nothing.
  EXPECT_EQ(2, Page(2)->OnCellRelease(3, 1)) << "a lent item is not offered twice";
  EXPECT_EQ(1u, Sent(0x383).size());
}

// Each refused item opens a notice and leaves the first cell empty. The cape 700 is taken at
// refine level 9 and refused at 8, so 9 is the lowest level that passes here.
TEST_F(GridActions, WindowBTakesOnlyWhatItsCellsAllow) {
  SGridControl* cells[3];
  for (int i = 0; i < 3; ++i) cells[i] = AddGrid(field, 6436 + static_cast<uint32_t>(i), kGridItemWindowB);
  Page(0)->gridKind = kGridInventoryForB;
  auto refine = [](ItemData d, uint8_t level) {
    // Goes into the second effect pair because Data uses the first for a stack's amount.
    d.Effects[1] = {43, level};  // the refine pair
    return d;
  };
  Define(700, "Cape", 1 << 9, {{112, 1}, {87, 6}});
  Define(701, "Ring", 2, {{112, 1}, {87, 6}});
  Define(702, "Cape of war", 1 << 9, {{112, 0}, {87, 6}});
  g_ItemList[700].Class = 45;
  struct Case {
    int16_t item;
    uint8_t refine;
    const char* notice;  // null: taken
  };
  SetString(273, "n273"), SetString(302, "n302"), SetString(276, "n276"), SetString(192, "n192");
  const Case cases[] = {{702, 9, "n273"}, {701, 9, "n276"}, {700, 8, "n192"}, {700, 9, nullptr}};
  for (const Case& c : cases) {
    Page(0)->Clear();
    SGridControlItem* item = Put(Page(0), refine(Data(c.item), c.refine), 0, 0);
    field->NoticePanel->SetVisible(0);
    EXPECT_EQ(1, Page(0)->OnCellRelease(0, 0));
    SCOPED_TRACE(c.item);
    if (c.notice != nullptr) {
      EXPECT_NE(0, field->NoticePanel->visible);
      EXPECT_EQ(nullptr, cells[0]->GetItemAt(0, 0));
    } else {
      EXPECT_NE(nullptr, cells[0]->GetItemAt(0, 0));
      EXPECT_EQ(kLentColour, item->sprite.color);
      // An accepted item is written to the window's message at byte 12 with its inventory slot,
      // here 0, at byte 76.
      EXPECT_EQ(700, ReadU16(objects->FixedMessages[1] + 12));
      EXPECT_EQ(0, objects->FixedMessages[1][76]);
    }
  }
}

// The drop happens in two steps. The release keeps the grid, the message 514 and the carried stone
// while the text is typed, then CommitCursorDrop finishes it. It sends no use request itself but
// removes the stone from page 0, cell (1, 1), and clears slot 6 of the record.
TEST_F(GridActions, TypedStonesWaitForTheirTextAndAreUsedUpWhenItWentOut) {
  Define(110, "Name stone", 0, {{38, 239}});
  SGridControl* body = Equipment(4);
  ASSERT_NE(nullptr, body);
  Put(body, Data(kSword), 0, 0);
  // Mask 16 is bit 4, the slot of this grid.
  g_ItemList[kSword].PositionMask = 16;
  SGridControlItem* stone = Put(Page(0), Data(110), 1, 1);
  PickUp(Page(0), 1, 1);
  // The move comes before the release because it works out the verdict that the drop then reads.
  Mouse(body, kMove, 0, 0);
  EXPECT_EQ(kVerdictApply, body->dropVerdict);
  Mouse(body, kLeftRelease, 0, 0);
  EXPECT_TRUE(Sent(kPacketItemUse).empty()) << "the text comes first";
  EXPECT_EQ(body, field->pendingDropGrid);
  EXPECT_EQ(11, field->textInputPurpose);
  EXPECT_EQ(514, body->pendingMessage);
  EXPECT_EQ(stone, cursor()->carried);
  EXPECT_EQ(2, body->CommitCursorDrop());
  EXPECT_TRUE(Sent(kPacketItemUse).empty()) << "the scene sent its own request";
  EXPECT_EQ(nullptr, Page(0)->GetItemAt(1, 1));
  EXPECT_EQ(0, objects->OwnCharacter.Inventory[6].ItemIndex);
  EXPECT_EQ(nullptr, cursor()->carried);
}

TEST_F(GridActions, AStoneOfTheWrongGradeIsRefusedWithANotice) {
  Define(4016, "Grade stone", 0, {{38, 190}});
  Define(kHelmet, "Helmet", 4, {{18, 0xFF}, {87, 3}, {38, 0}});
  Put(Page(1), Data(kHelmet), 2, 2);
  Put(Page(0), Data(4016), 0, 0);
  PickUp(Page(0), 0, 0);
  Mouse(Page(1), kMove, 2, 2);
  EXPECT_EQ(kVerdictAccept, Page(1)->dropVerdict) << "an inventory page takes any item";
  // Set by hand, and the drop is called directly, because the page's own move handling accepts the
  // stone. The same drop is refused with a notice under this verdict and sends the use under the
  // accepting one.
  Page(1)->dropVerdict = kVerdictRefused;
  field->NoticePanel->SetVisible(0);
  EXPECT_EQ(2, Page(1)->OnCursorDrop(2, 2, kLeftRelease, 0));
  EXPECT_NE(0, field->NoticePanel->visible);
  EXPECT_TRUE(Sent(kPacketItemUse).empty());
  EXPECT_TRUE(Sent(kPacketItemMove).empty());
  Page(1)->dropVerdict = kVerdictAccept;
  EXPECT_EQ(2, Page(1)->OnCursorDrop(2, 2, kLeftRelease, 0));
  EXPECT_EQ(1u, Sent(kPacketItemUse).size()) << "applied on a blue verdict";
}

TEST_F(GridActions, PreviewSlotsShowOneCopyAndConfirmDropsAsk) {
  SGridControl* preview = AddGrid(field, 90000, 19, 2, 2);
  field->previewGrids[1] = preview;
  Define(400, "Robe", 0, {});
  Put(Page(0), Data(400), 0, 0);
  // An older preview in another cell, so that the drop has something to replace.
  Put(preview, Data(401), 1, 1);
  PickUp(Page(0), 0, 0);
  // The slot shows a copy: the old preview is removed wherever it lay, the cursor is emptied and
  // the robe stays in its page. An item that cannot be previewed returns 1 and leaves the shown
  // copy in place.
  EXPECT_EQ(2, preview->OnCursorDrop(0, 1, kLeftRelease, 0));
  ASSERT_EQ(1u, preview->items.size()) << "the old preview goes";
  EXPECT_EQ(400, preview->items[0]->GetItemData()->ItemIndex);
  EXPECT_EQ(nullptr, cursor()->carried);
  EXPECT_NE(nullptr, Page(0)->GetItemAt(0, 0)) << "the item itself stays";
  Put(Page(0), Data(kPotion), 1, 0);
  PickUp(Page(0), 1, 0);
  EXPECT_EQ(1, preview->OnCursorDrop(0, 0, kLeftRelease, 0));
  EXPECT_EQ(1u, preview->items.size()) << "no preview for a potion";

  SGridControl* confirm = AddGrid(field, 90001, kGridConfirmDrop);
  PickUp(Page(0), 1, 0);
  // Nothing is carried out yet: the box opens and the item is remembered in g_PendingGridItem
  // until the answer.
  EXPECT_EQ(2, confirm->OnCursorDrop(0, 0, kLeftRelease, 0));
  EXPECT_EQ(740, box()->GetContext());
  EXPECT_EQ(Page(0)->GetItemAt(1, 0), g_PendingGridItem);
}

TEST_F(GridActions, TheSkillShopAsksToLearnWithTheItemAndNpcInItsTarget) {
  SGridControl* shop = field->skillShopGrid;
  ASSERT_NE(nullptr, shop);
  shop->gridKind = kGridSkillShop;
  g_ClickedNpcId = 512;
  Put(shop, Data(5007), 1, 0);
  Mouse(shop, kLeftPress, 1, 0);
  EXPECT_EQ(4, box()->GetContext());
  // Both numbers share one 32 bit value, the item index in the upper half and the NPC id in the
  // lower: 5007 * 65536 + 512 = 328139264. The id has to stay below 65536, or it would spill into
  // the item index.
  EXPECT_EQ(5007 * 65536 + 512, box()->TargetId);
}

}  // namespace
}  // namespace gridactions
