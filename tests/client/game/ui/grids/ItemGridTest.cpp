// Item grids on tables from the table writers: the rules of cells and slots, placement,
// search and lookups, the look of items, the press gate, removal and the requests a grid
// sends itself.
#include <string>

#include "ItemGridFixture.h"
#include "game/core/Log.h"
#include "game/ui/UIContext.h"
#include "game/ui/controls/SCursor.h"
#include "game/ui/layout/UILayout.h"

namespace itemgrid {
namespace {

using ItemGridTest = ItemGridFixture;

// The index is the position of the single set bit: 64 is bit 6. Bit 0, bits above 17, and values
// with no bit or several bits, such as 6, give -1.
TEST(GridRules, EquipSlotBitsCellSizesAndDropKinds) {
  const std::pair<int32_t, int32_t> bits[] = {{1, -1},      {2, 1},        {64, 6},       {128, 7},
                                              {0x4000, 14}, {0x20000, 17}, {0x40000, -1}, {0, -1},
                                              {6, -1},      {-1, -1}};
  for (auto [bit, slot] : bits) EXPECT_EQ(slot, EquipSlotBitToIndex(bit)) << bit;
  // The tested sizes follow code = (columns - 1) * 4 + rows - 1, so 7 is 2 by 4. Codes outside the
  // table, such as 9 and -2, fall back to one cell.
  const struct {
    int32_t code, columns, rows;
  } sizes[] = {{0, 1, 1}, {1, 1, 2}, {3, 1, 4}, {4, 2, 1}, {7, 2, 4}, {9, 1, 1}, {-2, 1, 1}};
  for (const auto& s : sizes) {
    EXPECT_EQ(s.columns, ItemCellSizes(s.code).columns) << s.code;
    EXPECT_EQ(s.rows, ItemCellSizes(s.code).rows) << s.code;
  }
  // The slot bit is looked at before the grid kind: a storage grid with bit 64 still counts as
  // equipment.
  EXPECT_EQ(0, DropKind(64, kGridStorage));
  EXPECT_EQ(2, DropKind(0, kGridStorage));
  EXPECT_EQ(1, DropKind(0, kGridSkillBar));
  for (int32_t kind : {6, 8, 9, 12, 14, 24, 28}) EXPECT_TRUE(IsSingleItemGrid(0, kind)) << kind;
  for (int32_t kind : {0, 1, 2, 5, 7, 13, 23}) EXPECT_FALSE(IsSingleItemGrid(0, kind)) << kind;
  // A slot bit makes even a plain grid hold a single item, whatever its kind says.
  EXPECT_TRUE(IsSingleItemGrid(2, 0));
}

// The block is known as soon as the item is built, before any grid holds it. These items are never
// placed, so the test owns them.
TEST_F(ItemGridTest, ItemsTakeTheirBlockFromAbility33) {
  const struct {
    int16_t index;
    int32_t columns, rows;
  } cases[] = {{kPotion, 1, 1}, {kSword, 1, 2}, {kBanner, 2, 4}, {kRing, 1, 1}, {kMixItem, 1, 1}};
  for (const auto& c : cases) {
    std::unique_ptr<SGridControlItem> item(Make(c.index));
    EXPECT_EQ(c.columns, item->widthCells) << c.index;
    EXPECT_EQ(c.rows, item->heightCells) << c.index;
  }
}

TEST_F(ItemGridTest, FreeAreasAreFoundDownEachColumnFirst) {
  SGridControl* grid = AddGrid(3, 5);
  // FindFreeArea takes columns before rows, the reverse of AddGrid. An empty CellPosition is the
  // answer for no room.
  EXPECT_EQ((CellPosition{0, 0}), grid->FindFreeArea(2, 1));
  grid->PlaceItem(Make(kPotion), 0, 0);
  EXPECT_EQ((CellPosition{0, 1}), grid->FindFreeArea(2, 1)) << "down column 0 before column 1";
  // The sword is 1 by 2 and fills rows 1 and 2, which closes column 0 below the potion.
  grid->PlaceItem(Make(kSword), 0, 1);
  EXPECT_EQ((CellPosition{1, 0}), grid->FindFreeArea(2, 1)) << "column 0 full";
  EXPECT_EQ((CellPosition{}), grid->FindFreeArea(6, 1)) << "wider than the grid";
  EXPECT_EQ((CellPosition{}), grid->FindFreeArea(1, 4)) << "taller than the grid";
  SGridControlItem* banner = Make(kBanner);
  EXPECT_EQ((CellPosition{}), grid->PlaceItemAtTopLeft(banner)) << "2 x 4 on 5 x 3";
  // A failed placement leaves the table as it was and the item with the caller, hence the delete
  // below.
  EXPECT_EQ(2u, grid->items.size());
  delete banner;
  // Four rows by two columns is exactly the banner's block, so after placing it no single cell is
  // left.
  SGridControl* tall = AddGrid(4, 2);
  SGridControlItem* fits = Make(kBanner);
  EXPECT_EQ((CellPosition{0, 0}), tall->PlaceItemAtTopLeft(fits));
  EXPECT_EQ(tall, fits->GetOwnerGrid());
  EXPECT_EQ((CellPosition{}), tall->FindFreeArea(1, 1));
}

TEST_F(ItemGridTest, LookupsOnCellsAndOnSingleItemGrids) {
  SGridControl* page = AddGrid(3, 5);
  SGridControlItem* sword = Make(kSword);
  page->PlaceItem(sword, 2, 1);
  SGridControlItem* potion = Make(kPotion);
  page->PlaceItem(potion, 0, 0);
  // GetItemAt is not a pure lookup: it also marks the found item as hovered, as the next lines
  // check.
  EXPECT_EQ(sword, page->GetItemAt(2, 2)) << "the lower cell of the sword";
  EXPECT_EQ(1, sword->hovered);
  EXPECT_EQ(0, potion->hovered);
  // The origin lookup answers only for the top-left cell, not for the other cells an item covers.
  EXPECT_EQ(nullptr, page->GetItemByOrigin(2, 2));
  EXPECT_EQ(sword, page->GetItemByOrigin(2, 1));
  // Hovering another item also clears the mark on the sword, so one item at a time is hovered.
  EXPECT_EQ(potion, page->HoverItemAt(0, 0));
  EXPECT_EQ(1, potion->GetHoverState());
  EXPECT_EQ(0, sword->GetHoverState());
  // 212 pixels over 5 columns are cut to whole 42-pixel cells, and 211 / 42 is 5, one past the
  // last column index 4.
  auto* wide = new SGridControl(-1, 3, 5, 100, 100, 212, 126, 0);
  ui->AddControl(wide);
  wide->PlaceItem(Make(kBanner), 3, 0);
  int32_t column = 0, row = 0;
  // CellAt reports success even for that extra column, so the lookups after it must cope with a
  // column outside the grid and answer null.
  ASSERT_TRUE(wide->CellAt(100 + 211, 100, column, row));
  EXPECT_EQ(5, column) << "42-pixel cells: the last pixel lies in column 5";
  EXPECT_EQ(nullptr, wide->HoverItemAt(column, row));
  EXPECT_EQ(nullptr, wide->GetItemAt(column, row));

  SGridControl* slot = AddGrid(1, 1, 2);
  EXPECT_EQ(nullptr, slot->GetItemAt(0, 0));
  SGridControlItem* ring = Make(kRing);
  slot->PlaceItem(ring, 0, 0);
  // A single-item grid ignores the cell, even one far outside or negative, and hands back its one
  // item.
  for (CellPosition cell : {CellPosition{0, 0}, CellPosition{3, 7}, CellPosition{-1, -1}}) {
    EXPECT_EQ(ring, slot->GetItemAt(cell.column, cell.row));
    EXPECT_EQ(ring, slot->GetItemByOrigin(cell.column, cell.row));
    EXPECT_EQ(ring, slot->HoverItemAt(cell.column, cell.row));
  }
}

TEST_F(ItemGridTest, RemovalShiftsTheTableAndFreesTheCells) {
  SGridControl* page = AddGrid(3, 5);
  SGridControlItem* a = Make(kPotion);
  SGridControlItem* b = Make(kSword);
  SGridControlItem* c = Make(kPotion);
  page->PlaceItem(a, 0, 0);
  page->PlaceItem(b, 1, 0);
  page->PlaceItem(c, 2, 0);
  EXPECT_EQ(nullptr, page->RemoveItemByOrigin(1, 1)) << "not the sword's top-left cell";
  // RemoveItemAt accepts any covered cell, here the sword's lower one. The caller owns what it
  // returns, so a unique_ptr takes it.
  std::unique_ptr<SGridControlItem> taken(page->RemoveItemAt(1, 1));
  EXPECT_EQ(b, taken.get());
  // Later items move up and keep their order, so an index held across a removal may point to
  // another item.
  EXPECT_EQ((std::vector<SGridControlItem*>{a, c}), page->items);
  EXPECT_FALSE(page->IsOccupied(1, 0));
  EXPECT_FALSE(page->IsOccupied(1, 1));
  EXPECT_TRUE(page->IsOccupied(2, 0));
  std::unique_ptr<SGridControlItem> first(page->RemoveItemByOrigin(0, 0));
  EXPECT_EQ(a, first.get());
  EXPECT_EQ(nullptr, page->RemoveItemAt(4, 2));
}

TEST_F(ItemGridTest, TheTableGrowsPastOneHundredAndTwentyEightItems) {
  SGridControl* grid = AddGrid(20, 10);
  // Items go in row by row, so number 128 lands at column 8, row 12, the cell looked up below.
  for (int i = 0; i < 129; ++i) EXPECT_EQ(1, grid->PlaceItem(Make(kPotion), i % 10, i / 10));
  ASSERT_EQ(129u, grid->items.size());
  EXPECT_EQ(grid, grid->items[128]->GetOwnerGrid());
  EXPECT_EQ(grid->items[128], grid->GetItemAt(8, 12));
  // The layers must be built before LayerOf can find the item's sprite in them.
  ui->BuildDrawLayers();
  EXPECT_NE(-1, LayerOf(grid->items[128]->sprite)) << "the 129th item is drawn";
}

TEST_F(ItemGridTest, CaptionsAndBadgesOfItems) {
  // Each effect is a code and a value: 61 carries the count, while 43 and 120 carry the refine. A
  // count of 1 shows nothing, and a single digit is padded to two places.
  const struct {
    ItemData data;
    const char* caption;
    uint32_t colour;
    int16_t levelBadge, badgeCode;
  } cases[] = {
      {Data(kPotion), "", 0, 0, 0},
      {Data(kPotion, {{61, 1}}), "", 0, 0, 0},
      {Data(kPotion, {{61, 7}}), " 7", 0xFFFFFFFF, 0, 0},
      {Data(kPotion, {{61, 23}}), "23", 0xFFFFFFFF, 0, 0},
      {Data(kRing, {{61, 7}}), "", 0, 0, 0},  // equipment: no count
      {Data(kRing, {{43, 5}}), "+5", 0xFFFFFFFF, 5, 0},
      {Data(kRing, {{43, 233}}), "+10", 0xFFFFFF55, 9, 0},  // level 10 drawn as 9
      {Data(kRing, {{120, 5}}), "+5", 0xFFFFFFFF, 5, 120},  // refine code as badge
      {Data(kMount, {{61, 7}, {43, 5}}), "", 0, 0, 0},      // mounts: no count, no badge
  };
  for (const auto& c : cases) {
    SGridControlItem item(0, 0, new ItemData(c.data));
    EXPECT_STREQ(c.caption, item.sprite.caption) << item.itemData->ItemIndex << " " << c.caption;
    // Colour 0 in the table stands for a case without a caption, whose font colour is not checked.
    if (c.colour != 0) {
      EXPECT_EQ(c.colour, item.countFont.requestedColour) << c.caption;
    }
    EXPECT_EQ(c.levelBadge, item.sprite.levelBadge) << c.caption;
    EXPECT_EQ(c.badgeCode, item.sprite.badgeCode) << c.caption;
    EXPECT_EQ(526, item.sprite.textureIndex);
  }
  // The buffer starts with text in it, so the first call must clear it and not just leave it
  // alone.
  char text[256] = "x";
  FormatStackCount(text, 7, 1);
  EXPECT_STREQ("", text);
  FormatStackCount(text, 12, 0);
  EXPECT_STREQ("12", text);
  // A null buffer must be tolerated; reaching the end of the test is the check.
  FormatStackCount(nullptr, 12, 0);
}

TEST_F(ItemGridTest, IconsOfItemsSkillsAndMixItems) {
  // Set 526 holds the item icons and 199 the skill icons. Icon numbers in the tables count from 1
  // and set entries from 0, so icon 5 is entry 4 and icon 42 is entry 41.
  const struct {
    int16_t index;
    int32_t set, entry, mesh;
  } cases[] = {
      {kPotion, 526, 4, 11},   // icon number 5, 1-based
      {kRing, 526, 0, 15},     // icon number 1
      {kBanner, 526, 0, 14},   // no icon
      {kMixItem, 526, 41, 0},  // the mix help's icon 42, no table entry: mesh 0
      {6500, 526, 0, 0},           {11500, 526, 900, 0}, {11560, 526, 13, 0},
      {kSkillBook, 199, 10, 0},  // no icon in the table: the skill number
      {kToggleSkill, 199, 103, 0}, {5105, 199, 104, 0},  {5106, 526, 0, 0},  // past the skill icons
      {5410, 199, 210, 0},
  };
  for (const auto& c : cases) {
    SGridControlItem item(0, 0, new ItemData(Data(c.index)));
    EXPECT_EQ(c.set, item.sprite.textureIndex) << c.index;
    EXPECT_EQ(c.entry, item.sprite.setEntry) << c.index;
    EXPECT_EQ(c.mesh, item.sprite.meshIndex) << c.index;
    EXPECT_EQ(0, item.sprite.badgeCode) << c.index;
  }
  SGridControlItem skill(0, 0, new ItemData(Data(kSkillBook)));
  // Skill icons are built smaller than item icons, 23 against 34.5.
  EXPECT_FLOAT_EQ(23, skill.width);
  SGridControlItem potion(0, 0, new ItemData(Data(kPotion)));
  EXPECT_FLOAT_EQ(34.5f, potion.width);
  // Number 11601 gets no look, but the item is still built and can be asked about it.
  SGridControlItem beyond(0, 0, new ItemData(Data(11601)));
  EXPECT_EQ(5, beyond.sprite.kind) << "built without a look";
  EXPECT_FALSE(beyond.HasLook());
}

TEST_F(ItemGridTest, LeftPressesCountOnlyOutsideTheHalfSecondGate) {
  SGridControl* page = AddGrid(3, 5);
  page->PlaceItem(Make(kPotion), 0, 0);
  // The long wait puts the first press well outside any gate left from the start.
  Wait(10000);
  const uint32_t start = UINow();
  // Waits add up from the last counted press: 400 and 500 ms are refused and 501 counts, so the
  // gate needs more than 500. A refused press does not restart it. Kinds 7 and 13 do not count
  // even after 1000 ms.
  const struct {
    uint32_t wait;
    int32_t kind;
    bool counts;
  } presses[] = {{0, 0, true},     {400, 0, false},   {100, 0, false}, {1, 0, true},
                 {1000, 7, false}, {1000, 13, false}, {1000, 1, true}};
  // Holds the time of the last press that counted, which lastClickTime must keep through the
  // refused ones.
  uint32_t expected = start;
  for (const auto& p : presses) {
    Wait(p.wait);
    page->gridKind = p.kind;
    page->OnMouseEvent(513, 0, 110, 110);
    if (p.counts) expected = UINow();
    EXPECT_EQ(expected, page->lastClickTime)
        << "after " << UINow() - start << " ms, kind " << p.kind;
  }
  objects->OwnCharacter.Status.Hp = 0;
  // The gate has run out by now, so only the zero Hp can refuse this press.
  Wait(1000);
  page->OnMouseEvent(513, 0, 110, 110);
  EXPECT_EQ(expected, page->lastClickTime) << "a dead player presses nothing";
}

TEST_F(ItemGridTest, ClearDeletesItemsAndEmptiesTheCursorFirst) {
  SGridControl* page = AddGrid(3, 5);
  SGridControlItem* carried = Make(kSword);
  page->PlaceItem(carried, 1, 0);
  page->PlaceItem(Make(kPotion), 0, 0);
  // The carried item still belongs to the page, so Clear has to empty the cursor before deleting
  // it, or the cursor would keep a dangling pointer.
  ASSERT_EQ(1, ui->cursor->PickUp(carried));
  page->Clear();
  EXPECT_EQ(nullptr, ui->cursor->carried);
  EXPECT_TRUE(page->items.empty());
  // A free area of the full 5 by 3 shows that every cell was released, the sword's two included.
  EXPECT_EQ((CellPosition{0, 0}), page->FindFreeArea(5, 3));
}

TEST_F(ItemGridTest, AnItemDeletedOutsideItsGridLeavesTheCursorEmpty) {
  SGridControlItem* carried = Make(kSword);
  ASSERT_EQ(1, ui->cursor->PickUp(carried));
  delete carried;  // a window dropping its own item, not through a grid
  EXPECT_EQ(nullptr, ui->cursor->carried);
  EXPECT_EQ(1, ui->cursor->PickUp(Make(kPotion))) << "the cursor is free again";
  // The item was never placed in a grid, so the test deletes it itself, which also empties the
  // cursor.
  delete ui->cursor->carried;
}

TEST_F(ItemGridTest, ARescalePassScalesEachItemOnce) {
  SGridControl* page = AddGrid(3, 5);
  SGridControlItem* item = Make(kPotion);
  page->PlaceItem(item, 1, 1);
  // The sizes are taken before the pass, since the checks below compare against them.
  const float width = item->width, cellWidth = page->cellSprites[0].width;
  BeginRescalePass();
  // The item is scaled once per pass and ends at 2 times its width; the cell sprites have no such
  // guard and reach 2 * 2 = 4 times.
  page->Rescale(2);
  page->Rescale(2);  // the grid met twice in one pass
  EndRescalePass();
  EXPECT_FLOAT_EQ(2 * width, item->width);
  EXPECT_FLOAT_EQ(4 * cellWidth, page->cellSprites[0].width) << "cells follow every call";
  SGridControl* half = AddGrid(3, 5);
  half->itemScale = 0.5f;
  // The item has twice its first width here. Placing it in a grid with item scale 0.5 halves it,
  // which brings back the first width.
  SGridControlItem* moved = page->RemoveItemAt(1, 1);
  half->PlaceItem(moved, 0, 0);
  EXPECT_FLOAT_EQ(width, moved->width) << "fitted to the grid's item scale";
  EXPECT_FLOAT_EQ(0.5f, moved->itemScale);
}

TEST_F(ItemGridTest, AHandItemOnTheFirstHandAsksForTheSecondHandOnce) {
  SGridControl* page = AddGrid(3, 5, 0, 67072);
  SGridControlItem* sword = Make(kSword);
  page->PlaceItem(sword, 2, 1);
  SGridControl* hand = AddGrid(1, 1, 128, 65556);
  // With the second argument set, CanAccept only answers. Without it the same question may send a
  // move request, so callers that merely ask must set it.
  EXPECT_EQ(0, hand->CanAccept(sword, 1)) << "noSend: nothing goes";
  EXPECT_TRUE(Sent(kPacketItemMove).empty());
  // Both calls answer 0 because the sword is not taken here; the first one sends the request and
  // the second falls within its 1000 ms gate.
  EXPECT_EQ(0, hand->CanAccept(sword, 0));
  EXPECT_EQ(0, hand->CanAccept(sword, 0));
  auto moves = Sent(kPacketItemMove);
  ASSERT_EQ(1u, moves.size()) << "the repeat within 1000 ms stays";
  EXPECT_EQ(20u, moves[0].size());
  EXPECT_EQ(0x1234, moves[0][6] | (moves[0][7] << 8));
  // The first pair is equipment kind 0 with slot 6, the place asked for. The second is page kind 1
  // with slot 7, where the sword lies: row 1 * 5 + column 2.
  EXPECT_EQ((std::vector<uint8_t>{0, 6, 1, 7}),
            std::vector<uint8_t>(moves[0].begin() + 12, moves[0].begin() + 16));
  // One millisecond past the gate, so the same question sends a second request.
  Wait(1001);
  hand->CanAccept(sword, 0);
  EXPECT_EQ(2u, Sent(kPacketItemMove).size());

  // With equipment slot 6 filled there is nowhere to redirect to, so from here the answer comes
  // from the grid's own rule.
  objects->OwnCharacter.Equipment[6] = Data(kShield);
  std::unique_ptr<SGridControlItem> skill(Make(kSkillBook));
  EXPECT_EQ(0, hand->CanAccept(skill.get(), 0)) << "skill icons never";
  SGridControlItem* axe = Make(kAxe);
  page->PlaceItem(axe, 0, 0);
  EXPECT_EQ(1, hand->CanAccept(axe, 0)) << "second hand taken: the first hand's own rule";
  EXPECT_EQ(0, hand->CanAccept(sword, 0)) << "a second-hand-only item on the first hand";
  SGridControl* second = AddGrid(1, 1, 64);
  SGridControlItem* held = Make(kAxe);
  second->PlaceItem(held, 0, 0);
  EXPECT_EQ(0, hand->CanAccept(held, 0)) << "from the second hand itself";
  EXPECT_EQ(1, page->CanAccept(held, 0)) << "a grid without a slot takes anything";
  // The count is still 2: none of the questions asked since slot 6 was filled sent a move.
  EXPECT_EQ(2u, Sent(kPacketItemMove).size());
}

// The wearing rules take the class value from the face's number, not from its class code
// (ability 18, which picks the body's skin): the knight's face 11 (group 1) with class code
// 1 may wear a blade of group 1; a face of group 0 may not.
TEST_F(ItemGridTest, TheWearingRulesTakeTheClassFromTheFacesNumber) {
  const ItemData blade = Data(kKnightBlade);
  objects->OwnCharacter.Equipment[0] = Data(kKnightFace);
  // The class value is the number of the item in equipment slot 0, so the wearing rules change as
  // soon as that item does.
  EXPECT_EQ(kKnightFace, PlayerClassValue());
  EXPECT_TRUE(PlayerMayEquip(&blade, -1));
  EXPECT_TRUE(PlayerMayEquip(&blade, 6));
  // Only the face changes, so the refusal comes from its group and not from the blade.
  objects->OwnCharacter.Equipment[0] = Data(1);
  EXPECT_FALSE(PlayerMayEquip(&blade, -1));
}

TEST_F(ItemGridTest, AGridWithoutCellsIsLoggedOnceAndHitsNothing) {
  LogOpen();
  SGridControl* grid = AddGrid(3, 0);
  // 50 pixels over 100 columns is half a pixel each, which leaves no whole cell width, just as
  // having no columns does.
  SGridControl* thin = new SGridControl(-1, 1, 100, 0, 0, 50, 20, 0);
  ui->AddControl(thin);
  SGridControl* huge = new SGridControl(-1, 100000, 100000, 0, 0, 50, 20, 0);
  ui->AddControl(huge);
  LogClose();
  const std::string log = folder.Read(kLogFileName);
  EXPECT_NE(std::string::npos, log.find("SGridControl: grade de 3 x 0 celulas")) << log;
  EXPECT_NE(std::string::npos, log.find("SGridControl: grade de 1 x 100 celulas")) << log;
  EXPECT_NE(std::string::npos, log.find("SGridControl: grade de 100000 x 100000 celulas")) << log;
  // The huge grid must not allocate its sprites: 100000 by 100000 would be ten billion cells.
  EXPECT_TRUE(huge->cellSprites.empty());
  // 77 is a marker: a release that hit a skill bar cell would overwrite it with a slot number.
  objects->SelectedSkillBarSlot = 77;
  for (SGridControl* g : {grid, thin, huge}) {
    g->gridKind = kGridSkillBar;
    for (uint32_t message : {512u, 513u, 514u, 516u, 517u})
      EXPECT_EQ(0, g->OnMouseEvent(message, 0, 10, 10));
  }
  EXPECT_EQ((CellPosition{}), grid->FindFreeArea(1, 1));
  SGridControlItem* item = Make(kPotion);
  // No room is found, so the item stays with the test, which deletes it.
  EXPECT_EQ((CellPosition{}), huge->PlaceItemAtTopLeft(item));
  delete item;
  EXPECT_EQ(77, objects->SelectedSkillBarSlot) << "no slot selected";
}

TEST_F(ItemGridTest, DeleteEmptiesTheHighlightedSkillBarSlotAndSendsTheSlots) {
  objects->OwnCharacter.Class = 2;
  objects->OwnCharacter.Equipment[0].ItemIndex = 21;  // a face of the same class
  // Every slot's skill learned and no slot selected: the bars rebuilt after each Delete show
  // every kept slot, none of them highlighted.
  objects->OwnCharacter.LearnedSkills = 0x00FFFFFF;
  objects->SelectedSkillBarSlot = 255;
  // Each slot gets a different value, so a shifted or swapped slot would show up in the
  // comparison.
  for (int i = 0; i < kQuickSlotCount; ++i) objects->SkillBar[i] = static_cast<uint8_t>(50 + i);
  SGridControl* bars[2] = {AddGrid(1, 10), AddGrid(1, 10)};
  for (SGridControl* bar : bars) {
    bar->gridKind = kGridSkillBar;
    for (int c = 0; c < 10; ++c) bar->PlaceItemAsIcon(Make(kSkillBook), c, 0);
  }
  field->skillBarGrids[0] = bars[0], field->skillBarGrids[1] = bars[1];
  bars[1]->SetVisible(0);
  // The bar in use is the second one when it is shown, and its columns count from slot 10, so
  // column 4 is slot 14. Looks 200 and 2 count as highlighted; 199 is the plain skill set, so the
  // last case empties nothing.
  const struct {
    int secondShown, highlighted, emptied;
    int32_t look;
  } cases[] = {{0, 3, 3, 200}, {0, -1, -1, 0}, {1, 4, 14, 2}, {1, 6, -1, 199}};
  size_t sent = 0;
  for (const auto& c : cases) {
    SGridControl* bar = bars[c.secondShown];
    bars[1]->SetVisible(c.secondShown);
    if (c.highlighted >= 0) bar->GetItemByOrigin(c.highlighted, 0)->sprite.textureIndex = c.look;
    const size_t before = bar->items.size();
    uint8_t expected[kQuickSlotCount];
    // The copy is taken from the live slots in every round, so slots emptied by earlier cases stay
    // 255 in the expectation.
    std::copy(std::begin(objects->SkillBar), std::end(objects->SkillBar), expected);
    if (c.emptied >= 0) expected[c.emptied] = 255;
    // Key 46 is Delete. The answer is 0 whether or not a slot was emptied, so the return value
    // does not tell.
    EXPECT_EQ(0, bar->OnKeyDownEvent(46));
    EXPECT_EQ(before - (c.emptied >= 0 ? 1 : 0), bar->items.size()) << c.highlighted;
    auto slots = Sent(kPacketQuickSlot);
    ASSERT_EQ(++sent, slots.size()) << "the slots go also when none was highlighted";
    EXPECT_EQ(32u, slots.back().size());
    for (int i = 0; i < kQuickSlotCount; ++i) {
      EXPECT_EQ(expected[i], objects->SkillBar[i]) << i;
      // The slots start at byte 12 and go in their wire form for class 2, not as the raw values
      // kept in SkillBar.
      EXPECT_EQ(QuickSlotWireValue(expected[i], 2), slots.back()[12 + static_cast<size_t>(i)]) << i;
    }
  }
  // A focused control must keep Delete for itself, so neither the slots nor the server see this
  // key press.
  ui->SetFocus(bars[0]);
  bars[0]->OnKeyDownEvent(46);
  ui->SetFocus(nullptr);
  bars[0]->gridKind = kGridPlain;
  bars[0]->OnKeyDownEvent(46);
  EXPECT_EQ(sent, Sent(kPacketQuickSlot).size())
      << "not while a control has the focus, not on other kinds";
}

TEST(QuickSlots, ClassSkillsAreSentRelativeToTheClass) {
  // In the cases below 96 the class times 24 is taken off: 50 - 48 = 2. For 105 and 110 it is the
  // class times 12: 110 - 24 = 86. The cases 96, 104, 130 and 255 go unchanged. Slot 23 with class
  // 1 gives -1, which wraps to 255 in a byte.
  const struct {
    uint8_t slot;
    int32_t characterClass;
    uint8_t wire;
  } cases[] = {{50, 2, 2},    {110, 2, 86}, {130, 2, 130}, {255, 2, 255}, {96, 2, 96},
               {104, 3, 104}, {105, 1, 93}, {127, 0, 127}, {0, 0, 0},     {23, 1, 255}};
  for (const auto& c : cases)
    EXPECT_EQ(c.wire, QuickSlotWireValue(c.slot, c.characterClass))
        << int(c.slot) << " " << c.characterClass;
}

TEST_F(ItemGridTest, ALeftReleaseOnASkillBarSelectsItsSlot) {
  SGridControl* bar = AddGrid(1, 10);
  bar->gridKind = kGridSkillBar;
  const std::pair<int, int> releases[] = {{0, 0}, {8, 8}, {9, 9}};
  for (auto [column, slot] : releases) {
    // Each release lands 5 pixels inside its 42-pixel cell, and the answer 1 means the bar took
    // the event.
    EXPECT_EQ(1, bar->OnMouseEvent(514, 0, 100 + 42 * column + 5, 110));
    EXPECT_EQ(slot, objects->SelectedSkillBarSlot) << column;
  }
  // A locked grid still takes a release that falls inside it, so the event goes no further.
  bar->gridKind = kGridLocked;
  EXPECT_EQ(1, bar->OnMouseEvent(514, 0, 105, 110));
  // One pixel left of the grid's edge at 100, the release is not the grid's and the answer is 0.
  EXPECT_EQ(0, bar->OnMouseEvent(514, 0, 99, 110)) << "outside";
}

}  // namespace
}  // namespace itemgrid
