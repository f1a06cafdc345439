// Items used without dragging them: the potion keys, the mount's food, the item hotkeys,
// the confirmed use and the use with choices, against the scene's grids, a scripted clock
// and the records the fake socket queued.
#include "ItemGridActionsFixture.h"

#include "game/core/TimerManager.h"
#include "game/field/hunt/MountFood.h"
#include "game/ui/controls/SButton.h"

namespace gridactions {
namespace {

// Plays item uses through the field's own entry points and checks three things afterwards: the
// record queued for the server, the inventory grid and the character record behind it. Items are
// placed with Put or Hotkey, a use method is called, and Uses or Sent picks the queued records by
// type. The uses share one guard, field->lastItemUseTime compared with server time, so a test must
// advance the clock by 200 ms before a second use can succeed. Return values need care, because 1
// can also mean that an item was found but nothing was sent.
enum : int16_t {
  kHpPotion = 400,
  kHpPotion2 = 428,
  kMpPotion = 405,
  kMount = 2990,
  kMountItem = 2330,
  kFood = 2426,
  kBow = 204,  // no use kind of its own
};

constexpr uint16_t kUse = 0x373, kChoiceUse = 0x3C9;

class ItemUse : public GridActions {
protected:
  // In each pair {38, n}, n is the use kind that the use methods check: 1 for the potions, 15 for
  // food and 14 for the mount item. The bow gets no pair, so it has no use kind.
  ItemUse() {
    Define(kHpPotion, "Red potion", 0, {{38, 1}});
    Define(kHpPotion2, "Big red potion", 0, {{38, 1}});
    Define(kMpPotion, "Blue potion", 0, {{38, 1}});
    Define(kFood, "Hay", 0, {{38, 15}});
    Define(kMountItem, "Horse", 0, {{38, 14}});
    Define(kBow, "Bow", 0, {});
  }
  CharacterRecord& me() { return objects->OwnCharacter; }
  // The guard compares against this clock, so times written to lastItemUseTime must come from
  // here.
  static uint32_t Now() { return g_TimerManager->GetServerTime(); }
  std::vector<std::vector<uint8_t>> Uses() { return Sent(kUse); }
  // The use record's five values after the header: source kind and slot, target kind and
  // slot, and the item index.
  static std::array<int32_t, 5> Fields(const std::vector<uint8_t>& p) {
    // The index is read at 32 and not at 28, because bytes 28 to 31 hold the player's x and z as
    // two 16-bit values. The choice record has its choice bits from byte 34, so there the fifth
    // value mixes index and bits and must not be compared.
    return {ReadI32(p.data() + 12), ReadI32(p.data() + 16), ReadI32(p.data() + 20), ReadI32(p.data() + 24),
            ReadI32(p.data() + 32)};
  }
  // The hotkey cell gets a control and an ItemData of its own, apart from the stack in the
  // inventory. Grid n belongs to a key: 0 is Q, 1 is W and 4 is T.
  SGridControlItem* Hotkey(int n, int16_t index) {
    auto* item = new SGridControlItem(0, 0, new ItemData(Data(index)));
    field->itemHotkeyGrids[n]->PlaceItem(item, 0, 0);
    return item;
  }
};

// The uses fall at 0, 250 and 450 ms and take the stack from 3 to 0. The refused tries at 150 ms
// do not restart the guard; if they did, the use at 250 ms would come only 100 ms after them and
// fail.
TEST_F(ItemUse, PotionUsesShareTheGuardAndTheStackCountsDown) {
  SGridControlItem* stack = Put(Page(0), Data(kHpPotion, 3), 1, 0);
  Put(Page(0), Data(kMpPotion, 2), 2, 0);
  EXPECT_EQ(1, field->UseHpPotion());
  EXPECT_STREQ(" 2", stack->sprite.caption);
  clock.Advance(150);
  EXPECT_EQ(0, field->UseMpPotion()) << "150 ms after any item use";
  EXPECT_EQ(0, field->UseHpPotion());
  EXPECT_EQ(1u, Uses().size());
  clock.Advance(100);
  EXPECT_EQ(1, field->UseHpPotion()) << "250 ms after the first";
  EXPECT_STREQ("", stack->sprite.caption) << "one left: no count";
  EXPECT_EQ(2u, Uses().size());
  // Exactly 200 ms is enough, so the limit itself counts as passed.
  clock.Advance(200);
  EXPECT_EQ(1, field->UseHpPotion());
  EXPECT_EQ(nullptr, Page(0)->GetItemAt(1, 0)) << "the last one leaves its grid";
  EXPECT_EQ(0, me().Inventory[1].ItemIndex);
  EXPECT_EQ(kMpPotion, me().Inventory[2].ItemIndex) << "other items stay";
  // The guard has to be over here, or the 0 below could come from it and not from the empty
  // inventory.
  clock.Advance(200);
  EXPECT_EQ(0, field->UseHpPotion()) << "none left";
  EXPECT_EQ(3u, Uses().size());
}

TEST_F(ItemUse, ThePotionRecordGoesPlainlyFromTheOwnCell) {
  Put(Page(2), Data(kHpPotion2, 2), 3, 1);
  me().Status.Hp = me().Status.MaxHp;  // full: the server decides what a potion does then
  g_LastSentType = 0x367;               // an attack just went: the gate would hold another
  ASSERT_EQ(1, field->UseHpPotion());
  ASSERT_EQ(1u, Uses().size());
  const auto p = Uses()[0];
  // A cell's slot is page * 15 + row * 5 + column, so page 2, column 3, row 1 gives 38. The target
  // stays 0, 0 for a potion.
  EXPECT_EQ((std::array<int32_t, 5>{1, 2 * 15 + 1 * 5 + 3, 0, 0, 0}), Fields(p));
  EXPECT_EQ(77, ReadU16(p.data() + 6)) << "the own id";
  EXPECT_EQ(static_cast<int>(field->Player->x), ReadI16(p.data() + 28));
  EXPECT_EQ(static_cast<int>(field->Player->z), ReadI16(p.data() + 30));
  EXPECT_EQ(kUse, g_LastSentType);
  EXPECT_EQ(field->lastItemUseTime, Now());
}

// Every row starts from one good potion on page 1 and changes a single thing. The first row
// answers 1 without a record: the return value says a potion was found, not that it was used.
TEST_F(ItemUse, PotionsThatAreRefusedOrOfTheWrongKind) {
  const struct {
    const char* name;
    std::function<void()> set;
    int answer;
    bool pageOneUsed;
  } cases[] = {
      {"the first potion found has the wrong use kind: it ends the search",
       [this] {
         Define(kHpPotion2, "Odd potion", 0, {{38, 14}});
         // Page 0 is searched before page 1, so this potion is met first and the good one behind
         // it is never tried.
         Put(Page(0), Data(kHpPotion2), 0, 0);
       },
       1, false},
      {"the potion-blocking affect", [this] { field->Player->AffectFlag32 = 1; }, 0, false},
      {"an item use 100 ms ago", [this] { field->lastItemUseTime = Now() - 100; }, 0, false},
      {"an item use 200 ms ago", [this] { field->lastItemUseTime = Now() - 200; }, 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (SGridControl* page : field->inventoryGrids) page->Clear();
    socket.Queued.clear();
    field->lastItemUseTime = 0;
    field->Player->AffectFlag32 = 0;
    // The first row redefines this item, and the definition outlives the row, so it is put back
    // before the next one. The row's own change runs last and so overrides these defaults.
    Define(kHpPotion2, "Big red potion", 0, {{38, 1}});
    Put(Page(1), Data(kHpPotion), 0, 0);
    c.set();
    EXPECT_EQ(c.answer, field->UseHpPotion());
    EXPECT_EQ(c.pageOneUsed ? 1u : 0u, Uses().size());
    // The potion is a single one, so a use that went out empties its cell and a refused one leaves
    // it.
    EXPECT_EQ(c.pageOneUsed, Page(1)->GetItemAt(0, 0) == nullptr);
  }
}

// Neighbouring numbers matter: 2330 and 2360 both eat 2420, while 2331 does not. Mounts 2329 and
// 2390 sit just outside the run sampled from 2330 to 2389 and refuse it. An index of 0 on either
// side never matches, so an empty mount slot or cell feeds nothing.
TEST(MountFood, EachMountEatsItsOwnFood) {
  const struct {
    int32_t mount, food;
    bool eats;
  } cases[] = {
      {2990, 2426, true}, {2990, 3373, true}, {2990, 2420, false}, {2330, 2420, true}, {2360, 2420, true},
      {2331, 2420, false}, {2361, 3368, true}, {2389, 3466, true}, {2359, 2439, true}, {2345, 2426, true},
      {2346, 2426, false}, {2329, 2420, false}, {2390, 2420, false}, {0, 0, false}, {2330, 0, false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.eats, IsMountFood(c.mount, c.food)) << c.mount << " " << c.food;
}

TEST_F(ItemUse, TheMountEatsTheFirstFoodItAcceptsIntoSlot14) {
  EXPECT_EQ(0, field->FeedMount()) << "no mount";
  me().Equipment[14] = Data(kMount);
  // Food the mount refuses is passed over and the search goes on to the next page, unlike the
  // potion search, which stops at the first potion found.
  Put(Page(0), Data(2420), 0, 0);  // another mount's food
  EXPECT_EQ(0, field->FeedMount());
  Put(Page(1), Data(kFood, 2), 4, 2);
  EXPECT_EQ(1, field->FeedMount());
  ASSERT_EQ(1u, Uses().size());
  // Column 4, row 2 of page 1 is 15 + 2 * 5 + 4 = 29, and the target slot is the mount's equipment
  // slot 14.
  EXPECT_EQ((std::array<int32_t, 5>{1, 15 + 14, 0, 14, 0}), Fields(Uses()[0]));
  EXPECT_EQ(kUse, g_LastSentType);
  EXPECT_EQ(0, field->FeedMount()) << "the guard";
  // One piece is still on page 1. Changing the definition after it was placed still takes effect,
  // so the use kind is looked up at the time of use.
  Define(kFood, "Hay", 0, {{38, 1}});
  clock.Advance(300);
  EXPECT_EQ(1, field->FeedMount()) << "found, of the wrong use kind: nothing sent";
  EXPECT_EQ(1u, Uses().size());
}

TEST_F(ItemUse, AHotkeyUsesTheFirstItemOfItsIndexAndForgetsItWhenTheLastWent) {
  SGridControlItem* w = Hotkey(1, kHpPotion);
  SGridControlItem* onPage3 = Put(Page(3), Data(kHpPotion, 2), 2, 1);
  EXPECT_EQ(0, field->UseHotkeyItem('x'));
  EXPECT_EQ(0, field->UseHotkeyItem('q')) << "nothing on Q";
  EXPECT_EQ(1, field->UseHotkeyItem('w'));
  ASSERT_EQ(1u, Uses().size());
  // The source is the inventory cell, 3 * 15 + 1 * 5 + 2 = 52, and not the hotkey cell.
  EXPECT_EQ((std::array<int32_t, 5>{1, 45 + 1 * 5 + 2, 0, 0, 0}), Fields(Uses()[0]));
  EXPECT_STREQ("", onPage3->sprite.caption);
  EXPECT_STREQ("", w->sprite.caption) << "the count shows on both";
  // Upper and lower case reach the same hotkey, so the refusal here comes from the guard alone.
  EXPECT_EQ(0, field->UseHotkeyItem('W')) << "the guard";
  clock.Advance(200);
  EXPECT_EQ(1, field->UseHotkeyItem('W'));
  EXPECT_EQ(nullptr, Page(3)->GetItemAt(2, 1));
  EXPECT_EQ(0, me().Inventory[52].ItemIndex);
  EXPECT_EQ(nullptr, field->itemHotkeyGrids[1]->GetItemByOrigin(0, 0)) << "the last one went";
  clock.Advance(200);
  EXPECT_EQ(0, field->UseHotkeyItem('w'));
  EXPECT_EQ(2u, Uses().size());
}

TEST_F(ItemUse, AHotkeyKeepsItsItemWhileAnotherOfTheIndexIsLeft) {
  Define(kFood, "Hay", 0, {{38, 15}});
  SGridControlItem* t = Hotkey(4, kFood);
  Put(Page(0), Data(kFood, 3), 0, 0);
  Put(Page(0), Data(kFood), 0, 0 + 1);
  Put(Page(2), Data(kFood), 1, 1);
  ASSERT_EQ(1, field->UseHotkeyItem('T'));
  // The caption shows what is left in the stack just used, 2, and not the 4 pieces left over all
  // pages.
  EXPECT_STREQ(" 2", t->sprite.caption);
  EXPECT_EQ(14, Fields(Uses()[0])[3]) << "food goes to the mount slot";
  EXPECT_EQ(kUse, g_LastSentType);
  // With the use above this makes four, which empties the stack of 3 and then the single one below
  // it, and leaves the piece on page 2.
  for (int i = 0; i < 3; ++i) clock.Advance(200), field->UseHotkeyItem('t');
  EXPECT_EQ(nullptr, Page(0)->GetItemAt(0, 0));
  EXPECT_EQ(nullptr, Page(0)->GetItemAt(0, 1));
  EXPECT_EQ(t, field->itemHotkeyGrids[4]->GetItemByOrigin(0, 0)) << "one left on page 2";
  EXPECT_EQ(0, me().Inventory[5].ItemIndex);
}

TEST_F(ItemUse, ChoicesTravelAsBitsWithTheItemOfTheRememberedCell) {
  // Choices run from 0 to 99. If 100 were accepted it would set another bit in the last byte and
  // the comparison below would fail.
  field->ToggleItemChoice(100);
  for (int i : {0, 9, 99, 5}) field->ToggleItemChoice(i);
  field->ToggleItemChoice(5);
  EXPECT_EQ(0, field->hotkeyItemButtons[5]->selected);
  field->ShowInventoryPage(1);
  Put(Page(1), Data(kFood, 2), 3, 2);
  field->UseItemWithChoices();
  EXPECT_TRUE(Sent(kChoiceUse).empty()) << "no cell remembered";
  // A is the column and B the row on the page being shown: with page 1 open, 15 + 2 * 5 + 3 = 28.
  field->pendingItemSlotA = 3, field->pendingItemSlotB = 2;
  field->UseItemWithChoices();
  const auto sent = Sent(kChoiceUse);
  ASSERT_EQ(1u, sent.size());
  const auto& p = sent[0];
  ASSERT_EQ(52u, p.size());
  const auto fields = Fields(p);
  EXPECT_EQ((std::array<int32_t, 4>{1, 15 + 13, 0, 14}), (std::array<int32_t, 4>{fields[0], fields[1], fields[2], fields[3]}));
  EXPECT_EQ(0, ReadU16(p.data() + 32));
  std::array<uint8_t, 13> bits{};
  // Choice i is bit i % 8 of byte i / 8: 0 gives 1 in byte 0, 9 gives 2 in byte 1 and 99 gives 8
  // in byte 12. Choice 5 was toggled twice and leaves no bit.
  bits[0] = 1, bits[1] = 2, bits[12] = 8;
  EXPECT_TRUE(std::equal(bits.begin(), bits.end(), p.begin() + 34));
  // Sending forgets the cell, with 0xFFFF as the mark for none, so a second call cannot use the
  // same cell again.
  EXPECT_EQ(0xFFFF, field->pendingItemSlotA);
  EXPECT_STREQ("", Page(1)->GetItemAt(3, 2)->sprite.caption);
  field->ClearItemChoices();
  for (SButton* b : field->hotkeyItemButtons) EXPECT_EQ(0, b->selected);
}

TEST_F(ItemUse, AConfirmedMountItemGoesWholeAndOthersByOne) {
  auto* grid = new SGridControl(-1, 3, 5, 0, 0, 160, 96, 0);
  grid->SetControlID(65554);
  field->GetControlContainer()->AddControl(grid);
  Put(grid, Data(kMountItem, 5), 1, 0);
  Put(grid, Data(kScroll, 3), 2, 2);
  Put(grid, Data(kPotion), 0, 0);
  // The refusal does not start the guard: the next use goes through without the clock moving.
  field->UseConfirmedItem(0, 0);
  EXPECT_TRUE(Uses().empty()) << "not a confirmed-use item";
  field->UseConfirmedItem(1, 0);
  EXPECT_EQ(nullptr, grid->GetItemAt(1, 0)) << "a mount item goes whole";
  ASSERT_EQ(1u, Uses().size());
  EXPECT_EQ((std::array<int32_t, 5>{1, 1, 0, 0, 0}), Fields(Uses()[0]));
  EXPECT_EQ(1, keys.RightPressUsed);
  field->UseConfirmedItem(2, 2);
  EXPECT_EQ(1u, Uses().size()) << "the guard";
  clock.Advance(200);
  field->UseConfirmedItem(2, 2);
  EXPECT_STREQ(" 2", grid->GetItemAt(2, 2)->sprite.caption);
}

}  // namespace
}  // namespace gridactions
