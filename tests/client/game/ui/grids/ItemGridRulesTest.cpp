// The numbers behind the grid actions: slots of cells and items, the drop verdict's rule
// list, the right-click and preview item lists, the chat record's size and the bytes of
// the grids' requests.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "game/core/data/LittleEndian.h"
#include "game/ui/grids/ItemGridRules.h"
#include "game/ui/grids/ItemRequests.h"
#include "game/ui/grids/SGridControl.h"

namespace {

// Rows come before columns in the SGridControl constructor but after them here, with 5 columns by
// 3 rows as the default. The id is set before the grid is handed back because the page offset
// rules look at it.
std::unique_ptr<SGridControl> Grid(uint32_t id, int32_t bit = 0, int32_t columns = 5, int32_t rows = 3) {
  auto grid = std::make_unique<SGridControl>(-1, rows, columns, 0, 0, 10.0f * columns, 10.0f * rows, bit);
  grid->SetControlID(id);
  return grid;
}

TEST(ItemGridRules, SlotsOfCellsCarryThePageOffsetOfTheirGrid) {
  // A cell's slot is row * columns + column, plus the page offset when asked for: on 67075, cell
  // (4, 2) is 2 * 5 + 4 = 14, and 45 + 14 = 59 with the page. Grids with a slot bit ignore the
  // cell and give the bit's position, so 128 gives 7.
  const struct {
    uint32_t id;
    int32_t bit, column, row;
    int32_t offset, withPage, withoutPage;
  } cases[] = {
      {67072, 0, 2, 1, 0, 7, 7},      {67073, 0, 0, 0, 15, 15, 0},    {67075, 0, 4, 2, 45, 59, 14},
      {67328, 0, 1, 7, 0, 36, 36},    {67330, 0, 4, 7, 80, 119, 39},  {67076, 0, 1, 0, 0, 1, 1},
      {67331, 0, 1, 0, 0, 1, 1},      {65556, 128, 0, 0, 0, 7, 7},    {65555, 2, 0, 0, 0, 1, 1},
      {1048977, 1 << 17, 0, 0, 0, 17, 17},
  };
  // The grids built here have the default 3 rows, yet some cases ask for row 7 and still expect 7
  // * 5 + column, so CellSlot does not limit the row to the grid.
  for (const auto& c : cases) {
    auto grid = Grid(c.id, c.bit);
    SCOPED_TRACE(c.id);
    EXPECT_EQ(c.offset, GridPageOffset(grid.get()));
    EXPECT_EQ(c.withPage, CellSlot(grid.get(), c.column, c.row, true));
    EXPECT_EQ(c.withoutPage, CellSlot(grid.get(), c.column, c.row, false));
  }
  // A missing grid counts as offset 0, while a grid without a slot bit has no equipment slot and
  // answers -1.
  EXPECT_EQ(0, GridPageOffset(nullptr));
  EXPECT_EQ(-1, GridEquipSlot(Grid(67072).get()));
}

TEST(ItemGridRules, TheDropVerdictTakesTheFirstRuleThatApplies) {
  // The base input has a target of use kind 0 and drop kind 0. The tweak runs last, so a case can
  // override any of these, the target included.
  auto on = [](int32_t r, int32_t slotBit, auto&& tweak) {
    DropVerdictInput in;
    in.useKind = r, in.slotBit = slotBit, in.hasTarget = true, in.targetUseKind = 0, in.dropKind = 0;
    tweak(in);
    return ComputeDropVerdict(in);
  };
  auto none = [](DropVerdictInput&) {};
  const uint32_t G = kVerdictApply, B = kVerdictAccept, R = kVerdictRefused;
  // Use kind 999 has no rule of its own, so the first two verdicts come from the grid alone.
  EXPECT_EQ(B, on(999, 0, [](auto& in) { in.gridAccepts = true; })) << "the grid takes it";
  EXPECT_EQ(B, on(999, 0, [](auto& in) { in.gridKind = 1; })) << "the shop always";
  EXPECT_EQ(R, on(4, 0, [](auto& in) { in.gridKind = 5; })) << "the skill bar never";
  // These use kinds need all three at once: a target, its use kind 0 and drop kind 0. Each refusal
  // breaks just one of them.
  for (int32_t r : {4, 5, 6, 9, 15, 16, 90, 94, 179}) {
    EXPECT_EQ(G, on(r, 64, none)) << r;
    EXPECT_EQ(R, on(r, 64, [](auto& in) { in.targetUseKind = 3; })) << r << " on a used item";
    EXPECT_EQ(R, on(r, 64, [](auto& in) { in.dropKind = 1; })) << r << " off the equipment";
    EXPECT_EQ(R, on(r, 64, [](auto& in) { in.hasTarget = false; })) << r << " without a target";
  }
  // Refine stones 180..183: a refine above 9 on armour or class 51, or the slot rule.
  EXPECT_EQ(G, on(181, 8, [](auto& in) { in.refine = 10; }));
  // The limit is strict: 10 passed in the case before, 9 does not.
  EXPECT_EQ(R, on(181, 8, [](auto& in) { in.refine = 9; }));
  // Bit 128 is not an armour place, so the class word 51 is what lets the refine count here.
  EXPECT_EQ(G, on(181, 128, [](auto& in) { in.refine = 10, in.classWord = 51; }));
  EXPECT_EQ(G, on(180, 64, [](auto& in) { in.badge = 5; })) << "slot rule: first hand, badge 5..8";
  // The badge range ends at 8, so 9 is the first value past it.
  EXPECT_EQ(R, on(180, 64, [](auto& in) { in.badge = 9; }));
  EXPECT_EQ(G, on(183, 128, [](auto& in) { in.badge = 8, in.classWord = 51; }));
  // The same badge on bit 128 without class 51 is refused, so the badge alone is not enough there.
  EXPECT_EQ(R, on(183, 128, [](auto& in) { in.badge = 8; }));
  // 186: armour, or a second hand that holds no weapon.
  EXPECT_EQ(G, on(186, 32, none));
  EXPECT_EQ(G, on(186, 128, [](auto& in) { in.targetWeaponKind = 0; }));
  EXPECT_EQ(R, on(186, 128, [](auto& in) { in.targetWeaponKind = 3; }));
  // Bit 32 passed with an unused target above; a target with a use kind of its own is refused.
  EXPECT_EQ(R, on(186, 32, [](auto& in) { in.targetUseKind = 1; }));
  // 235..238: a refine above 10, and the place 2 does not count.
  EXPECT_EQ(G, on(235, 4, [](auto& in) { in.refine = 11; }));
  // Same refine as the accepted case, so only the slot bit makes the difference.
  EXPECT_EQ(R, on(235, 2, [](auto& in) { in.refine = 11; }));
  EXPECT_EQ(R, on(238, 4, [](auto& in) { in.refine = 10; }));
  // 241 wants a target of use kind 16 anywhere.
  EXPECT_EQ(G, on(241, 0, [](auto& in) { in.targetUseKind = 16, in.dropKind = 1; }));
  EXPECT_EQ(R, on(241, 0, none));
  // 239 and 240, the typed stones: armour or a weaponless second hand, whatever the target.
  EXPECT_EQ(G, on(239, 16, [](auto& in) { in.targetUseKind = 5, in.dropKind = 1; }));
  EXPECT_EQ(R, on(240, 64, none));
  // The target's use kind and drop kind do not matter to these stones, but there must still be a
  // target.
  EXPECT_EQ(R, on(240, 16, [](auto& in) { in.hasTarget = false; }));
  // 190: blue when the stone's grade fits the armour and the refine is below 10.
  auto stone = [&](int32_t carried, int32_t grade, int32_t refine, int32_t kind) {
    // Mask 8 makes the target armour for each stone case, leaving the stone's number, the grade,
    // the refine and the grid kind to vary.
    return on(190, 0, [&](auto& in) {
      in.carriedIndex = carried, in.targetMask = 8, in.targetGrade = grade, in.refine = refine, in.gridKind = kind;
    });
  };
  // In both accepted pairs the grade is the carried index less 4015: 4016 goes with 1 and 4019
  // with 4.
  EXPECT_EQ(B, stone(4016, 1, 9, 0));
  EXPECT_EQ(B, stone(4019, 4, 0, 0));
  EXPECT_EQ(R, stone(4019, 3, 0, 0)) << "another grade";
  EXPECT_EQ(R, stone(4016, 1, 10, 0)) << "refined too far";
  EXPECT_EQ(R, stone(4016, 1, 0, 3)) << "not on an inventory page";
  EXPECT_EQ(R, on(77, 64, none)) << "any other use kind";
}

TEST(ItemGridRules, ClickUseAndPreviewLists) {
  const struct {
    int32_t useKind, item;
    int usable;
  } uses[] = {{1, 0, 1},     {2, 0, 0},      {11, 0, 0},     {13, 0, 0},   {89, 0, 1},    {90, 0, 0},
              {139, 0, 0},   {140, 0, 1},    {186, 0, 0},    {210, 0, 1},  {211, 0, 0},   {0, 241, 1},
              {0, 3210, 1},  {0, 3300, 0},   {0, 3449, 0},   {0, 4030, 1}, {0, 4915, 1},  {0, 5105, 0},
              {0, 5454, 1},  {-1, 0, 0}};
  // Rows with a positive use kind keep item 0, so the use kind decides. Rows with use kind 0 test
  // the item number instead, and use kind -1 is not usable.
  for (const auto& u : uses) EXPECT_EQ(u.usable, IsClickUsableItem(u.useKind, u.item)) << u.useKind << " " << u.item;
  for (int32_t item : {400, 409, 416, 3200, 3206, 3208, 3210, 4145}) EXPECT_TRUE(IsPreviewItem(item)) << item;
  // 3207 is a hole between the accepted 3206 and 3208, so the list is not one plain range.
  for (int32_t item : {399, 410, 3207, 3211, 4146}) EXPECT_FALSE(IsPreviewItem(item)) << item;
  for (int32_t r : {4, 9, 179, 183, 186, 196, 235, 240}) EXPECT_TRUE(IsApplyUseKind(r)) << r;
  // 190 and 241 can still get a good drop verdict through rules of their own; they are just not in
  // this list.
  for (int32_t r : {3, 7, 184, 190, 241}) EXPECT_FALSE(IsApplyUseKind(r)) << r;
}

// The text starts at byte 28, so a 128-byte packet has room for 99 characters and a terminator.
TEST(ItemGridRules, AChatRecordGoesAsOneHundredTwentyEightBytesWhileItsTextIsShort) {
  uint8_t record[288] = {};
  EXPECT_EQ(128, ChatLinePacketSize(record));
  std::memset(record + 28, 'a', 99);
  EXPECT_EQ(128, ChatLinePacketSize(record));
  // The hundredth character takes the terminator's place in the short form, so the whole 288-byte
  // record must go.
  record[28 + 99] = 'a';
  EXPECT_EQ(288, ChatLinePacketSize(record));
  // 28 + 260 fills the record to its last byte, so an unbounded length search would run past the
  // array.
  std::memset(record + 28, 'a', 260);  // no terminator at all: read no further than 100
  EXPECT_EQ(288, ChatLinePacketSize(record));
}

TEST(ItemGridRules, RequestBytes) {
  // Each full group of 9 positions moves the slot on by 27 and the remainder is added: 21 is 2 *
  // 27 + 3 = 57, while 8 stays 8.
  EXPECT_EQ(27, ShopSlotOf(9)) << "row 1, column 4";
  EXPECT_EQ(54, ShopSlotOf(18)) << "row 3, column 3";
  EXPECT_EQ(8, ShopSlotOf(8));
  EXPECT_EQ(57, ShopSlotOf(21));

  uint8_t use[kPacketItemUseSize];
  PacketItemUse u;
  u.SrcKind = 1, u.SrcSlot = 17, u.DestKind = 0, u.DestSlot = 7, u.X = 2100, u.Y = -3;
  EncodeItemUse(u, 77, use);
  // The packet code sits at byte 4 and the sender's id at byte 6; the request's own fields start
  // at byte 12.
  EXPECT_EQ(kPacketItemUse, ReadU16(use + 4));
  EXPECT_EQ(77, ReadU16(use + 6));
  EXPECT_EQ(1u, ReadU32(use + 12));
  EXPECT_EQ(17u, ReadU32(use + 16));
  EXPECT_EQ(0u, ReadU32(use + 20));
  EXPECT_EQ(7u, ReadU32(use + 24));
  EXPECT_EQ(2100, ReadU16(use + 28));
  // A negative coordinate goes as 16-bit two's complement, so -3 becomes 0xFFFD.
  EXPECT_EQ(0xFFFD, ReadU16(use + 30));
  EXPECT_EQ(0u, ReadU32(use + 32));

  uint8_t buy[kPacketBuyItemSize];
  EncodeBuyItem(300, 27, 16, 77, buy);
  EXPECT_EQ(kPacketBuyItem, ReadU16(buy + 4));
  EXPECT_EQ(300, ReadU16(buy + 12));
  EXPECT_EQ(27, ReadU16(buy + 14));
  EXPECT_EQ(16, ReadU16(buy + 16));
  // The buffer starts uninitialised, so zeros here mean the encoder itself clears the tail.
  for (int i = 18; i < kPacketBuyItemSize; ++i) EXPECT_EQ(0, buy[i]) << i;
}

}  // namespace
