// The water-scroll macros through the field's dispatch: which family a code names, where
// a point walks to the landing or uses a scroll, which scroll of the inventory is used,
// the 400 ms between uses across the families, and the landing walk's cells.
#include <gtest/gtest.h>

#include <string>

#include "../../windows/FieldWindowFixture.h"
#include "game/core/net/SendPacket.h"
#include "game/field/npc/MacroFactory.h"
#include "game/ui/grids/SGridControl.h"
#include "game/ui/grids/SGridControlItem.h"
#include "platform/Random.h"

namespace {

constexpr uint16_t kItemUse = 0x373, kMove = 0x36C;
// Points inside each family's terrain field.
constexpr int32_t kFieldN[2] = {8 * 128 + 20, 27 * 128 + 20}, kFieldM[2] = {9 * 128 + 20, 28 * 128 + 20};

class ScrollMacros : public FieldWindowFixture {
protected:
  ScrollMacros() {
    clock.Advance(100000);
    g_WaterMacroLastUse = 0;
  }
  ~ScrollMacros() override { g_WaterMacroLastUse = 0; }
  void Give(int page, int column, int row, int16_t index) {
    ItemData data;
    data.ItemIndex = index;
    ASSERT_EQ(scene->inventoryGrids[page]->PlaceItem(new SGridControlItem(0, 0, new ItemData(data)), column, row), 1);
  }
  int Macro(uint32_t code, int32_t x, int32_t z, uint16_t size = 24) {
    auto p = Record(0x755, 24);
    WriteU16(p.data(), size);
    WriteU32(p.data() + 12, code), WriteU32(p.data() + 16, static_cast<uint32_t>(x)), WriteU32(p.data() + 20, static_cast<uint32_t>(z));
    return Send(p);
  }
  // The item number of the one scroll use sent since the last look, or 0 for none.
  int32_t UsedScroll() {
    const auto sent = Sent(kItemUse);
    if (sent.size() != 1) return sent.empty() ? 0 : -1;
    return ReadI32(sent[0].data() + 32);
  }
  void NextUse() { clock.Advance(400); }
};

TEST_F(ScrollMacros, CodesNameTheirFamily) {
  const std::pair<uint32_t, int32_t> rows[] = {{0, 1},    {3173, 1}, {3181, 1}, {777, 2},  {785, 2},  {3182, 3},
                                               {3190, 3}, {776, 0},  {786, 0},  {3172, 0}, {3191, 0}, {0xFFFFFFFF, 0}};
  for (const auto& [code, type] : rows) EXPECT_EQ(MacroTypeOfCode(code), type) << code;
  EXPECT_EQ(MacroFactory::Instance().GetMacro(4), nullptr);
  EXPECT_EQ(MacroFactory::Instance().GetMacro(2), MacroFactory::Instance().GetMacro(2)) << "made once";
}

TEST_F(ScrollMacros, APointWalksToTheLandingOrUsesAScrollOfTheFamily) {
  Give(0, 0, 0, 3173);
  Give(1, 2, 1, 780);
  enum Does { Nothing, Landing, Use };
  struct Row {
    uint32_t code;
    int32_t x, z;
    Does does;
    int32_t scroll;
  } rows[] = {
      {0, kFieldN[0], kFieldN[1], Use, 3173},          // code 0 is the first family
      {3175, kFieldN[0], kFieldN[1], Use, 3173},
      {3175, kFieldM[0], kFieldM[1], Nothing, 0},      // another family's field
      {780, kFieldM[0], kFieldM[1], Use, 780},
      {3183, kFieldN[0], kFieldN[1], Nothing, 0},      // no scroll of the third family
      {3175, 1954, 1764, Landing, 0},                  // the landing box's corners
      {3175, 1976, 1773, Landing, 0},
      {780, 1960, 1770, Landing, 0},
      {3175, 1977, 1773, Nothing, 0},                  // outside the box: the scroll's rule
      {3175, 1953, 1764, Nothing, 0},
      {3175, 1967, 1775, Use, 3173},                   // the small square beside the box
      {780, 1964, 1774, Use, 780},
      {5000, 1960, 1770, Nothing, 0},                  // no family, even in the box
      {5000, kFieldN[0], kFieldN[1], Nothing, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.code << " at " << row.x << "," << row.z);
    NextUse();
    EXPECT_EQ(Macro(row.code, row.x, row.z), 1);
    const auto sent = socket.Queued;
    ASSERT_EQ(sent.size(), row.does == Nothing ? 0u : 1u);
    if (row.does == Nothing) continue;
    EXPECT_EQ(ReadU16(sent[0].data() + 4), row.does == Landing ? kMove : kItemUse);
    if (row.does == Use) {
      EXPECT_EQ(ReadI32(sent[0].data() + 32), row.scroll);
    }
    socket.Queued.clear();
  }
}

TEST_F(ScrollMacros, TheNamedOrAHigherScrollComesFirstThenAnyOfTheFamily) {
  Give(0, 1, 0, 3173);
  Give(2, 3, 2, 3178);
  Macro(3175, kFieldN[0], kFieldN[1]);
  const auto sent = Sent(kItemUse);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].size(), 36u);
  EXPECT_EQ(ReadU16(sent[0].data() + 6), kOwnId);
  EXPECT_EQ(ReadI32(sent[0].data() + 12), 1);
  EXPECT_EQ(ReadI32(sent[0].data() + 16), 2 * 15 + 2 * 5 + 3) << "page 2, row 2, column 3";
  EXPECT_EQ(ReadI32(sent[0].data() + 32), 3178);
  EXPECT_EQ(g_LastSentType, kItemUse);
  EXPECT_NE(scene->inventoryGrids[2]->GetItemAt(3, 2), nullptr) << "the scroll stays until the server answers";
  // Above 3178 nothing: the second pass takes the first of the family.
  NextUse();
  Macro(3179, kFieldN[0], kFieldN[1]);
  EXPECT_EQ(UsedScroll(), 3173);
  // A wanted number outside the family starts at its lowest number.
  NextUse();
  MacroFactory::Instance().GetMacro(1)->UseScroll(kFieldN[0], kFieldN[1], 4000);
  EXPECT_EQ(UsedScroll(), 3173);
}

TEST_F(ScrollMacros, UsesAre400MsApartAcrossTheFamiliesAndMissingPagesAreSkipped) {
  Give(0, 0, 0, 3173);
  Give(3, 4, 2, 777);
  Macro(3173, kFieldN[0], kFieldN[1]);
  EXPECT_EQ(UsedScroll(), 3173);
  clock.Advance(399);
  Macro(777, kFieldM[0], kFieldM[1]);
  EXPECT_EQ(UsedScroll(), 0);
  clock.Advance(1);
  Macro(777, kFieldM[0], kFieldM[1]);
  EXPECT_EQ(UsedScroll(), 777);
  // A use that found no scroll still counts for the interval.
  NextUse();
  Macro(3183, 10 * 128, 27 * 128);
  EXPECT_EQ(UsedScroll(), 0);
  clock.Advance(399);
  Macro(3173, kFieldN[0], kFieldN[1]);
  EXPECT_EQ(UsedScroll(), 0);
  NextUse();
  SGridControl* first = g_InventoryPageGrids[0];
  g_InventoryPageGrids[0] = nullptr;
  Macro(3173, kFieldN[0], kFieldN[1]);
  EXPECT_EQ(UsedScroll(), 0) << "page 0 is gone";
  g_InventoryPageGrids[0] = first;
}

TEST_F(ScrollMacros, TheLandingWalkEndsInsideTheLandingWithAnEmptyRoute) {
  objects->OwnCharacter.TileX = 1990, objects->OwnCharacter.TileY = 1800;
  platform::srand(7);
  bool corners[2][2] = {};
  for (int i = 0; i < 200; ++i) {
    Macro(3173, 1960, 1770);
    const auto sent = Sent(kMove);
    ASSERT_EQ(sent.size(), 1u);
    const uint8_t* move = sent[0].data();
    ASSERT_EQ(sent[0].size(), 52u);
    EXPECT_EQ(ReadU16(move), 52);
    EXPECT_EQ(ReadU16(move + 6), kOwnId);
    EXPECT_EQ(ReadU16(move + 12), 1990);
    EXPECT_EQ(ReadU16(move + 14), 1800);
    EXPECT_EQ(ReadI32(move + 16), 0);
    EXPECT_EQ(ReadI32(move + 20), 255);
    EXPECT_EQ(std::string(move + 24, move + 48), std::string(24, '\0'));
    const int x = ReadU16(move + 48), z = ReadU16(move + 50);
    ASSERT_TRUE(x >= 1964 && x <= 1968 && z >= 1766 && z <= 1770) << x << "," << z;
    if ((x == 1964 || x == 1968) && (z == 1766 || z == 1770)) corners[x == 1968][z == 1770] = true;
  }
  EXPECT_TRUE(corners[0][0] && corners[1][1]) << "the whole 5 x 5 landing is reached";
  EXPECT_TRUE(Sent(kItemUse).empty());
}

TEST_F(ScrollMacros, AShortMessageDoesNothing) {
  Give(0, 0, 0, 3173);
  Macro(3173, kFieldN[0], kFieldN[1], 23);
  EXPECT_TRUE(socket.Queued.empty());
  EXPECT_EQ(g_WaterMacroLastUse, 0u);
}

}  // namespace
