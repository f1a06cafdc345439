// The server's item records through the field scene's dispatch: slots emptied, items
// received, moves, shop lists and sales, and every one of them one byte short.
#include "ItemGridActionsFixture.h"

#include <functional>
#include <iterator>

#include "game/ui/UIContext.h"
#include "game/ui/controls/SMessageBox.h"
#include "game/ui/controls/SText.h"

namespace gridactions {
namespace {

// The header holds the size at offset 0 and the type at offset 4. Every other byte starts as zero,
// so a field the test leaves unset reads as 0.
std::vector<uint8_t> Record(uint16_t type, uint16_t size) {
  // Room for the header even when the record is cut shorter than it.
  std::vector<uint8_t> p(size + 6u);
  WriteU16(p.data(), size);
  WriteU16(p.data() + 4, type);
  p.resize(size);
  return p;
}

// Each helper lays out one server record and passes it to the field scene's dispatch. The tests
// expect the answer 1 for a record of full length, even when its slot, kind or merchant is
// refused, and 0 for a record cut short.
class ItemMessages : public GridActions {
protected:
  // The type is read back from offset 4, so a record needs at least 6 bytes before it is sent; the
  // shortest one sent here has 15.
  int Send(const std::vector<uint8_t>& p) { return field->OnPacketEvent(ReadU16(p.data() + 4), p.data()); }
  // Kind 0 is the equipment, 1 the inventory and 2 the storage; Move uses the same numbers for its
  // source and target.
  int SetSlot(int32_t kind, int32_t slot) {
    auto p = Record(0x175, 20);
    WriteU32(p.data() + 12, static_cast<uint32_t>(kind));
    WriteU32(p.data() + 16, static_cast<uint32_t>(slot));
    return Send(p);
  }
  // The slot sits at 16 and the item's 8 encoded bytes at 20, which ends the record at 28. The
  // four bytes at 12 stay zero.
  int Received(int32_t slot, ItemData item) {
    auto p = Record(0x171, 28);
    WriteU32(p.data() + 16, static_cast<uint32_t>(slot));
    EncodeItemData(item, p.data() + 20);
    return Send(p);
  }
  // Four single bytes from offset 12: source kind and slot, then target kind and slot.
  int Move(uint8_t sk, uint8_t ss, uint8_t dk, uint8_t ds) {
    auto p = Record(0x376, 20);
    p[12] = sk, p[13] = ss, p[14] = dk, p[15] = ds;
    return Send(p);
  }
  int Sold(uint16_t merchant, int16_t kind, int16_t slot) {
    auto p = Record(0x37A, 20);
    WriteU16(p.data() + 12, merchant);
    WriteU16(p.data() + 14, static_cast<uint16_t>(kind));
    WriteU16(p.data() + 16, static_cast<uint16_t>(slot));
    return Send(p);
  }
  // The 27 entries of 8 bytes fill offsets 16 to 231 and the merchant follows at 232. Entries past
  // the 27th are dropped because they would run into the merchant, and a shorter list leaves its
  // remaining entries zero.
  int ShopList(int32_t kind, const std::vector<int16_t>& items, int32_t merchant = 0) {
    auto p = Record(0x17C, 236);
    WriteU32(p.data() + 12, static_cast<uint32_t>(kind));
    for (size_t i = 0; i < items.size() && i < 27; ++i) EncodeItemData(Data(items[i]), p.data() + 16 + 8 * i);
    WriteU32(p.data() + 232, static_cast<uint32_t>(merchant));
    return Send(p);
  }
  CharacterRecord& me() { return objects->OwnCharacter; }
};

TEST_F(ItemMessages, ASetSlotEmptiesTheRecordAndTheGridOfItsKind) {
  Put(Page(1), Data(kPotion), 2, 0);
  // Slot 62 exists in the record but lies past the 60 slots the pages show, so only the record can
  // change.
  me().Inventory[62] = Data(kPotion);
  EXPECT_EQ(1, SetSlot(1, 62));
  EXPECT_EQ(0, me().Inventory[62].ItemIndex);
  EXPECT_EQ(1u, Page(1)->items.size()) << "slot 62 has no cell";
  // A page shows 15 slots in rows of five: 17 - 15 = 2 is column 2, row 0 of page 1, where the
  // potion was put.
  EXPECT_EQ(1, SetSlot(1, 17));
  EXPECT_TRUE(Page(1)->items.empty());
  EXPECT_EQ(0, me().Inventory[17].ItemIndex);
  Put(Equipment(6), Data(kSword), 0, 0);
  me().Equipment[6] = Data(kSword);
  EXPECT_EQ(1, SetSlot(0, 18));
  EXPECT_EQ(kSword, me().Equipment[6].ItemIndex) << "slot 18 is no equipment slot";
  EXPECT_EQ(1, SetSlot(0, 6));
  EXPECT_TRUE(Equipment(6)->items.empty());
  EXPECT_EQ(0, me().Equipment[6].ItemIndex);
  Put(Storage(1), Data(kPotion), 0, 1);
  // Storage is held as encoded bytes, not as ItemData, so the test fills it through the encoder
  // and later checks a raw byte.
  EncodeItemData(Data(kPotion, 2), objects->StorageItems[45]);
  EXPECT_EQ(1, SetSlot(2, 45));
  EXPECT_TRUE(Storage(1)->items.empty()) << "storage slot 45: page 1, cell 5";
  EXPECT_EQ(0, objects->StorageItems[45][0]);
}

TEST_F(ItemMessages, AMoneyItemAddsToTheGoldAndOthersFillTheirSlot) {
  // Effect code 38 with value 2 in the item table is what marks item 150 as money.
  Define(150, "Coins", 0, {{38, 2}});
  me().Gold = 1000;
  ItemData coins = Data(150);
  // The amount is split over two pairs, code 36 for the high part and 37 for the low one: 1 x 256
  // + 44 = 300, so 1000 gold becomes 1300.
  coins.Effects[0] = {36, 1}, coins.Effects[1] = {37, 44};
  EXPECT_EQ(1, Received(3, coins));
  EXPECT_EQ(1300, me().Gold);
  EXPECT_EQ(0, me().Inventory[3].ItemIndex) << "money fills no slot";
  me().Gold = INT32_MAX - 10;
  // Adding 300 to a value only 10 below the limit would overflow a signed 32-bit number, so the
  // sum has to be clamped.
  Received(3, coins);
  EXPECT_EQ(INT32_MAX, me().Gold) << "held at the largest gold, never wrapped";

  // Slot 20 is page 1, cell 5, which is column 0, row 1. The caption shows the count of 4.
  EXPECT_EQ(1, Received(20, Data(kPotion, 4)));
  EXPECT_EQ(kPotion, me().Inventory[20].ItemIndex);
  SGridControlItem* placed = Page(1)->GetItemAt(0, 1);
  ASSERT_NE(nullptr, placed);
  EXPECT_STREQ(" 4", placed->sprite.caption);
  EXPECT_EQ(1, Received(62, Data(kShield)));
  EXPECT_EQ(kShield, me().Inventory[62].ItemIndex) << "beyond the pages: the record only";
  // For 64 and -1 only the answer is checked: a slot outside the accepted range still counts as a
  // handled record.
  EXPECT_EQ(1, Received(64, Data(kShield)));
  EXPECT_EQ(1, Received(-1, Data(kShield)));
}

TEST_F(ItemMessages, AMoveSwapsTwoSlotsAndJunkVanishes) {
  Put(Page(0), Data(kPotion, 3), 3, 0);
  Put(Page(1), Data(kShield), 2, 0);
  // Slot 3 is column 3 of page 0 and slot 17 is column 2 of page 1. Both are filled, so the grids
  // and the records must each show the exchange.
  EXPECT_EQ(1, Move(1, 3, 1, 17));
  ASSERT_NE(nullptr, Page(1)->GetItemAt(2, 0));
  EXPECT_EQ(kPotion, Page(1)->GetItemAt(2, 0)->GetItemData()->ItemIndex);
  ASSERT_NE(nullptr, Page(0)->GetItemAt(3, 0));
  EXPECT_EQ(kShield, Page(0)->GetItemAt(3, 0)->GetItemData()->ItemIndex);
  EXPECT_EQ(kPotion, me().Inventory[17].ItemIndex);
  EXPECT_EQ(kShield, me().Inventory[3].ItemIndex);

  Define(40, "Scrap", 0, {});
  SGridControlItem* scrap = Put(Page(0), Data(40), 0, 2);
  // The cursor carries the very item the server moves away. Once the item is gone the cursor must
  // let go of it, or it would keep pointing at an item no grid holds.
  cursor()->PickUp(scrap);
  EXPECT_EQ(1, Move(1, 10, 2, 45));
  EXPECT_EQ(nullptr, Page(0)->GetItemAt(0, 2));
  EXPECT_TRUE(Storage(1)->items.empty()) << "index 40 is not placed";
  EXPECT_EQ(0, me().Inventory[10].ItemIndex);
  EXPECT_EQ(0, objects->StorageItems[45][0]);
  EXPECT_EQ(nullptr, cursor()->carried);

  Put(Page(2), Data(kHelmet), 4, 2);
  // Slot 44 is page 2, cell 14: 2 x 15 + 2 x 5 + 4. Kind 0 as the target puts the helmet on, in
  // the record and in the grid of equipment slot 2.
  EXPECT_EQ(1, Move(1, 44, 0, 2));
  EXPECT_EQ(kHelmet, me().Equipment[2].ItemIndex);
  EXPECT_EQ(1u, Equipment(2)->items.size());
  EXPECT_EQ(1, Move(1, 60, 1, 0)) << "slot 60 is out of range";
  EXPECT_EQ(1, Move(3, 0, 1, 0)) << "no kind 3";
  EXPECT_EQ(kShield, me().Inventory[3].ItemIndex);
  EXPECT_EQ(1, Move(2, 120, 1, 0)) << "storage slot 120 is not moved";
  EXPECT_EQ(-1, objects->warGuildId) << "no guild";
}

// A sale or drop question outlives its item when a record of the server empties the slot
// while the box is open: the question then holds no item, and "yes" sends nothing.
TEST_F(ItemMessages, AnAnswerAfterTheServerEmptiedTheSlotSendsNothing) {
  constexpr uint32_t kReleaseMessage = 514;
  // The shop's merchant must equal the one in the Sold record below, otherwise that record would
  // be refused and the slot would stay full.
  SGridControl* shop = field->shopGrid;
  shop->gridKind = kGridShop;
  shop->merchantId = 41;
  SGridControl* confirm = AddGrid(field, 90001, kGridConfirmDrop);
  Define(30, "Scrap", 0, {});  // junk: a move makes it vanish
  const int32_t slot = CellSlot(Page(1), 2, 1, true);
  // Three different records can empty the slot, and each has to clear the pending pointers by
  // itself. The lambdas build the record when called, after the item has been put back for that
  // round.
  const std::function<int()> emptying[] = {
      [&] { return SetSlot(1, slot); },
      [&] { return Move(1, static_cast<uint8_t>(slot), 1, 0); },
      [&] { return Sold(41, 1, static_cast<int16_t>(slot)); },
  };
  for (bool sale : {true, false}) {
    for (size_t record = 0; record < std::size(emptying); ++record) {
      SCOPED_TRACE(testing::Message() << (sale ? "sale" : "drop") << ", record " << record);
      SGridControlItem* item = Put(Page(1), Data(30, 5), 2, 1);
      PickUp(Page(1), 2, 1);
      if (sale) Mouse(shop, kReleaseMessage, 0, 0);
      else confirm->OnCursorDrop(0, 0, kReleaseMessage, 0);
      ASSERT_EQ(item, g_PendingGridItem);
      // The box's context tells which question is open, 890 for the sale and 740 for the drop, and
      // so shows that the right path was taken before the slot is emptied.
      ASSERT_EQ(sale ? 890 : 740, box()->GetContext());
      g_PendingMoveItem = item;  // its move waits for the drop as well
      EXPECT_EQ(1, emptying[record]());
      ASSERT_EQ(nullptr, Page(1)->GetItemAt(2, 1)) << "the item went";
      EXPECT_EQ(nullptr, g_PendingGridItem);
      EXPECT_EQ(nullptr, g_PendingMoveItem);
      // Clearing the queue here leaves only what the answer itself sends to be counted.
      socket.Queued.clear();
      field->OnConfirmDialog(UINow());
      EXPECT_TRUE(socket.Queued.empty());
    }
  }
}

TEST_F(ItemMessages, ASaleConfirmedPaysAQuarterCutAboveFiveThousand) {
  SGridControl* shop = field->shopGrid;
  shop->merchantId = 41;
  const struct {
    int32_t price, paid;
  } prices[] = {{50000, 6250}, {30000, 5000}, {20000, 5000}, {20004, 5001 * 2 / 3}, {40004, 10001 / 2}, {7, 1}};
  for (const auto& p : prices) {
    g_ItemList[kShield].Price = p.price;
    Put(Page(0), Data(kShield), 1, 1);
    me().Gold = 0;
    // Slot 6 is column 1, row 1 of page 0. The item is put back each round because the sale
    // empties the slot.
    EXPECT_EQ(1, Sold(41, 1, 6));
    EXPECT_EQ(p.paid, me().Gold) << p.price;
    EXPECT_EQ(nullptr, Page(0)->GetItemAt(1, 1));
    EXPECT_EQ(0, me().Inventory[6].ItemIndex);
  }
  // The second shop grid keeps a merchant too (0 until a shop names one, which lets a
  // sale "anywhere" through).
  auto* second = dynamic_cast<SGridControl*>(field->GetControlContainer()->FindControl(6208));
  ASSERT_NE(nullptr, second);
  second->merchantId = 77;
  Put(Page(0), Data(kShield), 1, 1);
  // Merchant 42 matches neither the first shop's 41 nor the second's 77, so the item has to stay.
  EXPECT_EQ(1, Sold(42, 1, 6));
  EXPECT_EQ(kShield, me().Inventory[6].ItemIndex) << "another merchant";
  EXPECT_EQ(1, Sold(0, 1, 6));
  EXPECT_EQ(kShield, me().Inventory[6].ItemIndex) << "anywhere only for class 3 with its skill";
  // Merchant 0 needs both conditions: class 3 and bit 12 of the learned skills. The same record
  // was refused just above without them.
  me().Class = 3, me().LearnedSkills = 1u << 12;
  EXPECT_EQ(1, Sold(0, 1, 6));
  EXPECT_EQ(0, me().Inventory[6].ItemIndex);
  EXPECT_EQ(1, Sold(41, 1, 60));
  EXPECT_EQ(1, Sold(41, 0, 18));
}

TEST_F(ItemMessages, TheNpcShopListFillsTheGridAndItsStoreCell) {
  field->shopListPending = 1;
  std::vector<int16_t> items(27, 0);
  // List entries run along rows of five: entry 9 lands at column 4, row 1 and entry 26 at column
  // 1, row 5. Empty entries place nothing, so the grid holds these three and the special cell at
  // column 4, row 7.
  items[0] = kPotion, items[9] = kShield, items[26] = kHelmet;
  EXPECT_EQ(1, ShopList(1, items, 0x4321));
  SGridControl* shop = field->shopGrid;
  EXPECT_EQ(0, field->shopListPending);
  EXPECT_EQ(1, field->shopKind);
  EXPECT_EQ(0x4321, shop->merchantId);
  EXPECT_EQ(4u, shop->items.size());
  ASSERT_NE(nullptr, shop->GetItemAt(4, 1));
  EXPECT_EQ(kShield, shop->GetItemAt(4, 1)->GetItemData()->ItemIndex);
  EXPECT_EQ(kHelmet, shop->GetItemAt(1, 5)->GetItemData()->ItemIndex);
  EXPECT_EQ(kSpecialCell, shop->GetItemAt(4, 7)->GetItemData()->ItemIndex);
  EXPECT_NE(0, field->shopWindow->visible);
  EXPECT_EQ(1, ShopList(2, items));
  EXPECT_EQ(4u, shop->items.size()) << "another list kind changes nothing";
}

// The skill shop cuts the 27 entries into three blocks of nine. Entry k of a block goes to column
// k % 4, row 3 x block + k / 4, so a block takes three rows and its last entry has the third to
// itself.
TEST_F(ItemMessages, TheSkillShopPicksItsGroupAndRotatesTheFirst5027WhereItCan) {
  for (int n : {107, 108, 109, 110, 111, 112}) SetString(n, ("title " + std::to_string(n)).c_str());
  // The layout's titles are plain panels; texts of the same ids are found first.
  for (uint32_t id = 65604; id <= 65606; ++id) {
    auto* text = new SText(-2, "", 0xFFFFFFFF, 0, 0, 100, 16, 0, 0, 0, 0);
    text->SetControlID(id);
    field->GetControlContainer()->AddControl(text);
  }
  SGridControl* shop = field->skillShopGrid;
  std::vector<int16_t> items;
  for (int i = 0; i < 27; ++i) items.push_back(static_cast<int16_t>(5024 + i));
  ShopList(3, items);
  auto* title = dynamic_cast<SText*>(field->GetControlContainer()->FindControl(65604));
  ASSERT_NE(nullptr, title);
  EXPECT_STREQ("title 110", title->GetText()) << "5024 is group 1";
  auto at = [&](int column, int row) {
    SGridControlItem* item = shop->GetItemAt(column, row);
    return item != nullptr ? item->GetItemData()->ItemIndex : 0;
  };
  // 5027 at 3 moves behind 5028 and 5029; block 1 (entries 9..17) starts at row 3.
  EXPECT_EQ(5024, at(0, 0));
  EXPECT_EQ(5028, at(3, 0));
  EXPECT_EQ(5029, at(0, 1));
  EXPECT_EQ(5027, at(1, 1));
  EXPECT_EQ(5032, at(0, 2)) << "the ninth of a block sits alone";
  EXPECT_EQ(5033, at(0, 3));
  EXPECT_NE(0, field->skillShopWindow->visible);

  // The rotation moves 5027 two places on, which needs two entries after it. From 24 it reaches
  // 26, that is block 2, k 8: column 0, row 8. From 25 or 26 it would leave the list, so it stays.
  for (int where : {24, 25, 26}) {
    std::vector<int16_t> list(27, 5000);
    list[static_cast<size_t>(where)] = 5027;
    ShopList(3, list, 0x7777);
    const int moved = where <= 24 ? where + 2 : where;
    const int block = moved / 9, k = moved % 9;
    EXPECT_EQ(5027, at(k % 4, 3 * block + k / 4)) << "5027 at " << where;
  }
}

TEST_F(ItemMessages, RecordsOneByteShortChangeNothing) {
  Put(Page(0), Data(kPotion), 0, 0);
  me().Gold = 5;
  field->shopGrid->merchantId = 9;
  const struct {
    uint16_t type, minimum;
  } types[] = {{0x171, 28}, {0x175, 20}, {0x376, 16}, {0x17C, 236}, {0x1D0, 236}, {0x37A, 18}};
  for (const auto& t : types) {
    // Unset fields are zero, so the slot reads as 0, where the potion lies, and the merchant of a
    // shop list as 0 instead of 9. A handler that skipped its length check would therefore show up
    // in the state checked below.
    auto p = Record(t.type, static_cast<uint16_t>(t.minimum - 1));
    // The four bytes at 12 fit only from a size of 16; the move record is 15 bytes long here and
    // is left without them.
    if (p.size() >= 16) WriteU32(p.data() + 12, 1);  // kind 1 (a shop list of kind 1)
    EXPECT_EQ(0, Send(p)) << std::hex << t.type;
  }
  EXPECT_EQ(kPotion, me().Inventory[0].ItemIndex);
  EXPECT_EQ(1u, Page(0)->items.size());
  EXPECT_EQ(5, me().Gold);
  EXPECT_EQ(9, field->shopGrid->merchantId);
}

}  // namespace
}  // namespace gridactions
