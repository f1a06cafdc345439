// Ground items: glows and label colours by grade and number, the shine, pose and variant
// tables, the grade-2 amount label, the lights of item 1727, item numbers outside the
// list, labels freed when replaced and with the item, removal by distance, the Ctrl
// labels at the view's edge and the cursor test.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "GroundItemFixture.h"
#include "game/core/input/EventTranslator.h"
#include "game/effects/billboards/KNEffectBillBoard.h"
#include "game/effects/billboards/KNEffectBillBoard2.h"
#include "game/field/social/GuildMarkCache.h"
#include "game/render/texture/TextureManager.h"
#include "game/ui/controls/SPanel.h"
#include "game/ui/controls/SText.h"
#include "game/ui/layout/UIScale.h"
#include "game/world/KNCamera.h"
#include "game/world/items/ItemGlow.h"
#include "game/world/items/ItemShine.h"

namespace {

using item_testing::GroundItemFixture;

// The first three tests feed fixed rows to the lookup functions for glow, shine, pose and texture
// variant, and need no scene. The others run on the fixture: an item's list entry and abilities
// are written first, then the item is dropped, and the checks read its label, its links to effects
// and the effect layer. Effects are separate nodes that the item only links to, so ending an item
// and clearing its effects are two steps. Globals a test changes, such as the event translator or
// a text entry, are put back before it ends.
constexpr float kPi = 3.14159265358979323846f;
constexpr uint32_t kYellow = 0xFFFFFFAA, kNeutral = 0xFFAAAAFF;

TEST(ItemGlowTable, TheFirstMatchingRowDecides) {
  struct Case {
    int32_t number, grade, ability4;
    bool special;
    uint32_t name;
    bool shown;
    uint32_t colour;
    bool setsLabel;
    uint32_t label;
  };
  // Neighbouring rows often differ in one input, which shows what decides. With grade 1 and a
  // fourth ability of 2, item 1739 gives AA8888 and item 100 gives 660000; setting that ability to
  // 0 turns item 100 to 000066. The three special rows of item 500 differ only in the name colour
  // passed in.
  const Case cases[] = {
      {1739, 1, 2, false, kNeutral, true, 0xFFAA8888, false, 0},  // pale red, marked
      {100, 1, 2, false, kNeutral, true, 0xFF660000, false, 0},   // dark red, marked
      {100, 1, 0, false, kNeutral, true, 0xFF000066, false, 0},   // dark blue
      {100, 3, 0, false, kNeutral, true, 0xFF666600, false, 0},
      {100, 4, 0, false, kNeutral, true, 0xFF774400, true, kYellow},  // brown-orange
      {100, 5, 0, false, kNeutral, true, 0xFF440077, true, kYellow},
      {100, 10, 0, true, kNeutral, true, 0xFF006600, false, 0},  // green: grade 10 before "special"
      {747, 0, 0, false, kNeutral, true, 0xFF884400, true, 0xFFFFAA00},
      {3180, 0, 0, false, kNeutral, true, 0xFF660000, true, kYellow},
      {3914, 0, 0, true, kNeutral, false, 0, false, 0},
      {4026, 0, 0, false, kNeutral, true, 0xFF666644, true, kYellow},  // the 4012..4050 row comes first
      {4143, 0, 0, false, kNeutral, false, 0, true, kNeutral},        // not in the 4101..4149 row
      {662, 0, 0, false, kNeutral, true, 0xFF000066, false, 0},
      {1745, 0, 0, true, kNeutral, false, 0, false, 0},
      {420, 0, 0, true, 0xFF99EE99, true, 0xFF440077, true, 0xFF99EE99},
      {500, 0, 0, true, kYellow, true, 0xFF555533, true, kYellow},
      {500, 0, 0, true, 0xFFFFAA00, true, 0xFF884400, true, 0xFFFFAA00},
      {500, 0, 0, true, 0xFF99EE99, true, 0xFF003300, true, 0xFF99EE99},
      {500, 0, 0, false, kNeutral, false, 0, true, kNeutral},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "item " << c.number << " grade " << c.grade);
    const ItemGlowLook look = ItemGlowFor(c.number, c.grade, c.ability4, c.special, c.name);
    EXPECT_EQ(look.shown, c.shown);
    // A row without a glow lists 0 as its colour only as a filler, so the colour is compared just
    // for shown glows.
    if (c.shown) {
      EXPECT_EQ(look.colour, c.colour);
    }
    EXPECT_EQ(look.setsLabel, c.setsLabel);
    // The same holds for the label: its colour counts only when the row sets one.
    if (c.setsLabel) {
      EXPECT_EQ(look.labelColour, c.label);
    }
    // The mark follows from the inputs and has no column of its own. Grade 1 with a positive
    // fourth ability marks the first two rows; the third has grade 1 but ability 0 and stays
    // unmarked.
    EXPECT_EQ(look.marked, c.grade == 1 && c.ability4 > 0);
  }
  // Size, width and height offset differ in few rows, so they are checked here by single calls:
  // 667 is enlarged to 1.4, 5120 is wide and lowered by 0.03, and 500 with a yellow name is raised
  // by 0.05.
  EXPECT_FLOAT_EQ(ItemGlowFor(667, 0, 0, false, kNeutral).size, 1.4f);
  const ItemGlowLook wide = ItemGlowFor(5120, 0, 0, true, kNeutral);
  EXPECT_TRUE(wide.wide);
  EXPECT_FLOAT_EQ(wide.heightOffset, -0.03f);
  EXPECT_FLOAT_EQ(ItemGlowFor(500, 0, 0, true, kYellow).heightOffset, 0.05f);
}

TEST(ItemShineTable, TexturesAndStagesByBadgeAndRefine) {
  struct Case {
    int32_t badge, refine;
    bool limited;
    int32_t texture;
    uint32_t stage0, stage1;
  };
  // With badge 0 the texture is 233 plus the refine level in these rows: 3 gives 236 and 7 gives
  // 240. The limited flag keeps the texture but swaps the stage operations for plainer ones: for
  // refine 7, MODULATE2X becomes MODULATE and ADDSMOOTH becomes ADD.
  const Case cases[] = {
      {0, 3, false, 236, D3DTOP_MODULATE, D3DTOP_ADDSMOOTH},
      {0, 7, false, 240, D3DTOP_MODULATE2X, D3DTOP_ADDSMOOTH},
      {0, 7, true, 240, D3DTOP_MODULATE, D3DTOP_ADD},
      {4, 2, false, 181, D3DTOP_MODULATE2X, D3DTOP_MODULATE},
      {4, 2, true, 181, D3DTOP_MODULATE, D3DTOP_MODULATE},
      {5, 1, false, 154, D3DTOP_MODULATE, D3DTOP_ADDSMOOTH},
      {8, 12, false, 272, D3DTOP_MODULATE, D3DTOP_ADDSMOOTH},
      {9, 10, false, 163, D3DTOP_MODULATE2X, D3DTOP_ADDSMOOTH},
      {12, 10, true, 270, D3DTOP_MODULATE, D3DTOP_ADD},
      {116, 1, false, 275, D3DTOP_DOTPRODUCT3, D3DTOP_MODULATE4X},
      {119, 2, false, 315, D3DTOP_DOTPRODUCT3, D3DTOP_ADDSIGNED},
      {120, 1, false, 327, D3DTOP_DOTPRODUCT3, D3DTOP_MODULATE},
      {124, 1, false, 425, D3DTOP_DOTPRODUCT3, D3DTOP_MODULATE4X},
      {125, 3, true, 394, D3DTOP_MODULATE, D3DTOP_ADD},
      {116, 0, false, 233, D3DTOP_MODULATE, D3DTOP_ADDSMOOTH},  // without refine a mark is no badge
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "badge " << c.badge << " R " << c.refine << (c.limited ? " limited" : ""));
    const ItemShine s = ItemShineFor(c.badge, c.refine, c.limited);
    EXPECT_EQ(s.texture, c.texture);
    EXPECT_EQ(s.stage0, c.stage0);
    EXPECT_EQ(s.stage1, c.stage1);
    // The flag must agree with the first stage: it is set exactly when that stage is a dot
    // product, as for badges 116, 119, 120 and 124 with a refine level.
    EXPECT_EQ(s.dotWithDiffuse, c.stage0 == D3DTOP_DOTPRODUCT3);
  }
}

TEST(ItemPoseTable, PitchAndLiftByGradeMeshAndNumber) {
  struct Case {
    int32_t number, grade, mesh, type;
    float pitch, lift;
  };
  // Item 100 is pitched by a quarter turn at grade 0 but not at grades 2 and 4. Item 1705 is
  // pitched the other way with mesh 10 and type 10, yet mesh 45 or type 1607 each leave it
  // unturned.
  const Case cases[] = {
      {100, 0, 10, 10, kPi / 2, 0},     {100, 4, 10, 10, 0, 0},          {100, 2, 10, 10, 0, 0},
      {1705, 0, 45, 10, 0, 0},          {1705, 0, 10, 10, -kPi / 2, 0},  {1761, 0, 10, 10, 0, 0.1f},
      {2310, 0, 10, 10, 0, 0.3f},       {3443, 0, 10, 10, 0, -0.13f},    {3198, 0, 10, 10, -kPi / 2, 0},
      {3300, 0, 10, 10, 0, 0},          {5338, 0, 10, 10, 0, -0.15f},    {5137, 0, 10, 10, -kPi / 2, 0},
      {1705, 0, 10, 1607, 0, 0},        {5134, 0, 10, 10, 0, -0.1f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    const ItemPose pose = ItemPoseFor(c.number, c.grade, c.mesh, c.type);
    EXPECT_FLOAT_EQ(pose.pitch, c.pitch);
    EXPECT_FLOAT_EQ(pose.lift, c.lift);
  }
  // Each pair is the variant passed in and the one expected. The mapping doesn't rise steadily: 17
  // gives 15, 18 stays 18 and 19 gives 16, so it can't be replaced by a fixed offset. With 28 as
  // the first argument, 19 passes through unchanged.
  const int32_t remapped[][2] = {{5, 5}, {6, 5}, {9, 8}, {11, 9}, {17, 15}, {18, 18}, {19, 16}, {21, 17}, {22, 18}};
  for (const auto& r : remapped) EXPECT_EQ(ItemTextureVariant(27, r[0]), r[1]) << r[0];
  EXPECT_EQ(ItemTextureVariant(28, 19), 19);
}

class GroundItem : public GroundItemFixture {
protected:
  // The pointer is borrowed through the item's link and is null when there is no glow or the glow
  // has already ended.
  KNEffectBillBoard2* Glow(KNItem* item) { return item->groundGlow.get(); }
};

TEST_F(GroundItem, AGradeOneItemGlowsUnderItWithItsName) {
  Item(500, 10, 0);
  Ability(500, 38, 1);
  KNItem* item = Drop(500, 100.5f, 100.5f);
  ASSERT_NE(Glow(item), nullptr);
  const KNEffectBillBoard2& glow = *item->groundGlow;
  EXPECT_EQ(Layer().front(), &glow) << "the first child of the effect layer";
  // Ability 38 carries the grade, so this is the table's dark blue row for grade 1 without a
  // fourth ability.
  EXPECT_EQ(glow.vertices[0].colour, 0xFF000066u);
  EXPECT_EQ(glow.Target, item) << "it follows the item";
  EXPECT_FLOAT_EQ(glow.heightOffset, 0.1f);
  EXPECT_EQ(glow.additiveBlend, 1);
  EXPECT_STREQ(item->nameLabel->GetText(), "item500");
  EXPECT_EQ(item->labelColor, kNeutral);
  // A fresh label starts hidden; the item's frame step decides when it shows.
  EXPECT_EQ(item->nameLabel->visible, 0);
  EXPECT_EQ(item->markedFlag, 0);

  Ability(501, 38, 1);
  Ability(501, 4, 3);
  // Grade 1 together with ability 4 at 3 selects the pale red row that belongs to this number, and
  // sets the mark.
  Item(1739, 10, 0);
  Ability(1739, 38, 1);
  Ability(1739, 4, 3);
  KNItem* pale = Drop(1739, 101.5f, 100.5f);
  EXPECT_EQ(Glow(pale)->vertices[0].colour, 0xFFAA8888u);
  EXPECT_EQ(pale->markedFlag, 1);
}

TEST_F(GroundItem, AnItemWithoutAGlowRowLosesItsGlowAndAGradeTwoLabelShowsTheAmount) {
  // No ability is given, so the grade is 0 and the number falls through to the row without a glow.
  Item(501, 10, 0);
  KNItem* plain = Drop(501, 100.5f, 100.5f);
  EXPECT_EQ(Glow(plain), nullptr);
  EXPECT_TRUE(Layer().empty());

  // The label fills both placeholders: the amount 300 is 0x12C, whose low byte 0x2C is 44, and the
  // text part is empty here, which leaves the blank after "Gold".
  std::strcpy(g_StrDef[65], "%d Gold %s");
  Item(502, 10, 0);
  Ability(502, 38, 2);
  Ability(502, 37, 300);
  KNItem* gold = Drop(502, 100.5f, 100.5f);
  EXPECT_STREQ(gold->nameLabel->GetText(), "44 Gold ") << "the low byte of 300; the entry is no printf format";
  EXPECT_EQ(Glow(gold)->vertices[0].colour, 0xFF666600u);
  // The text table is global and outlives the test, so the entry is emptied again.
  g_StrDef[65][0] = '\0';
}

TEST_F(GroundItem, Item1727HangsItsTwentyEightLightsByTheTable) {
  Item(1727, 10, 0);
  KNItem* tree = Drop(1727, 100.5f, 100.5f);
  // Filled links are counted rather than the array's size, so a light that was not made lowers the
  // total.
  size_t lights = 0;
  for (const EffectLink<KNEffectBillBoard>& light : tree->decorations) lights += light ? 1 : 0;
  // This must stop the test on a mismatch, because the next lines dereference single links.
  ASSERT_EQ(lights, static_cast<size_t>(kItemLights));
  const KNEffectBillBoard& high = *tree->decorations[4];
  EXPECT_FLOAT_EQ(high.height, 32.779f) << "one light 32.779 units above the item";
  EXPECT_FLOAT_EQ(high.x, 100.5f - 0.056f);
  EXPECT_FLOAT_EQ(high.z, 100.5f + 1.841f);
  EXPECT_EQ(high.texture, 56);
  EXPECT_EQ(high.hideable, 2);
  EXPECT_EQ(tree->decorations[0]->vertices[0].colour, 0xFFAAAA00u);
  EXPECT_EQ(tree->decorations[14]->vertices[0].colour, 0xFF0088FFu);
  EXPECT_EQ(tree->decorations[27]->vertices[0].colour, 0xFFFF5500u);
  // Moving the item has to carry its lights along: the new height 1 plus the light's own 32.779
  // gives 33.779.
  tree->SetPositionAlias(10.5f, 1, 10.5f);
  EXPECT_FLOAT_EQ(tree->decorations[4]->height, 33.779f);
  // The item goes: its lights end with it.
  MarkRemoved(tree);
  // The first purge deletes the item, which ends its lights; the second clears the lights that
  // were ended during the first.
  objects->PurgeRemovedNodes();
  objects->PurgeRemovedNodes();
  EXPECT_TRUE(Layer().empty());
}

TEST_F(GroundItem, GlowAndLightsThatEndFirstAreNoLongerTouched) {
  // The number brings the lights and the grade brings the glow, so both kinds of link are filled.
  Item(1727, 10, 0);
  Ability(1727, 38, 1);
  KNItem* tree = Drop(1727, 100.5f, 100.5f);
  ASSERT_TRUE(tree->groundGlow);
  // The effect layer ends them first (another holder, a step back of the clock or the
  // scene's teardown): the links read null and the item goes on without them.
  for (TreeNode* n : Layer()) EndEffect(static_cast<KNEffect*>(n));
  // The effects are freed here while the item lives on, so a plain pointer in the item would now
  // dangle.
  objects->PurgeRemovedNodes();
  EXPECT_FALSE(tree->groundGlow);
  EXPECT_FALSE(tree->decorations[4]);
  // A move normally shifts glow and lights too; with the links empty it must skip them.
  tree->SetPositionAlias(10.5f, 0, 10.5f);
  ItemData again;
  again.ItemIndex = 1727;
  tree->SetItem(again);
  tree->InitObject();
  EXPECT_TRUE(tree->groundGlow) << "a new glow and new lights";
  // The item is deleted directly, so one purge is enough to clear the effects it ended.
  delete tree;
  objects->PurgeRemovedNodes();
  EXPECT_TRUE(Layer().empty());
}

TEST_F(GroundItem, ItemNumbersOutsideTheListKeepTheOldLook) {
  Item(600, 10, 0);
  KNItem* item = Drop(600, 100.5f, 100.5f);
  // Type and label are kept from the valid item to show that a bad number replaces neither.
  const int32_t type = item->type;
  SText* label = item->nameLabel;
  // The values lie above the list, below it and at 0, which is treated as no item as well.
  for (const int16_t number : {int16_t{6500}, int16_t{-1}, int16_t{0}}) {
    SCOPED_TRACE(number);
    ItemData data;
    data.ItemIndex = number;
    item->SetItem(data);
    EXPECT_EQ(item->type, type);
    EXPECT_EQ(item->nameLabel, label);
    EXPECT_EQ(item->Id, -1);
    // Picking and the frame step run with the bad number still set, so they too must cope without
    // a list entry.
    EXPECT_EQ(item->HitTestCursor(0, 0), 0);
    EXPECT_EQ(item->FrameMove(0), 1);
  }
}

TEST_F(GroundItem, LabelsAreFreedWhenReplacedAndWithTheItem) {
  Item(600, 10, 0);
  // The UI root already has controls of its own, so the counts are compared with this start value.
  const size_t before = RootControls();
  KNItem* item = Drop(600, 100.5f, 100.5f);
  EXPECT_EQ(RootControls(), before + 2) << "the label and the guild panel";
  ItemData again;
  again.ItemIndex = 600;
  // Setting the item again makes a new label; an unchanged total means the old one was freed.
  item->SetItem(again);
  EXPECT_EQ(RootControls(), before + 2);
  delete item;
  EXPECT_EQ(RootControls(), before);
}

TEST_F(GroundItem, ThousandItemsMadeAndRemovedLeaveTheUiRootAsItWas) {
  Item(600, 10, 0);
  Ability(600, 38, 1);
  const size_t before = RootControls();
  const int32_t live = g_LiveItemCount;
  // Marking only flags a node. The destructors run in the purge, which is why the live count is
  // still 1000 higher just below.
  for (int i = 0; i < 1000; ++i) MarkRemoved(Drop(600, 100.5f + static_cast<float>(i % 10), 100.5f, 8000 + i));
  EXPECT_EQ(g_LiveItemCount, live + 1000);
  objects->PurgeRemovedNodes();
  objects->PurgeRemovedNodes();
  EXPECT_EQ(RootControls(), before);
  EXPECT_EQ(g_LiveItemCount, live);
  EXPECT_TRUE(Layer().empty()) << "their glows went with them";
}

TEST_F(GroundItem, ItemsGoNineteenUnitsFromTheFollowedDestinationExceptFixedOnes) {
  Item(600, 10, 0);
  Item(601, 405, 0);
  KNHuman* walker = NewHuman(5);
  walker->SetPositionAlias(100.5f, 0, 100.5f);
  // The distance is taken from the destination cell, so it is set along with the position.
  walker->DestCellX = 100, walker->DestCellZ = 100;
  objects->GetCamera()->target = walker;
  // From a destination of 100, x 117.5 is 17 whole units away and x 119.5 is 19, so only the
  // second reaches the limit.
  KNItem* near = Drop(600, 117.5f, 100.5f, 7001);
  KNItem* far = Drop(600, 119.5f, 100.5f, 7002);
  KNItem* fixed = Drop(601, 119.5f, 100.5f, 7003);
  // Both scene fields name the far item, so its removal has to clear them or they would keep the
  // id of an item that is gone.
  scene->pendingPickUpItem = 7002;
  scene->selectedTargetId = 7002;
  for (KNItem* item : {near, far, fixed}) item->FrameMove(0);
  EXPECT_EQ(near->Removed, 0);
  EXPECT_EQ(far->Removed, 1);
  EXPECT_EQ(fixed->Removed, 0) << "type 405 stays";
  objects->PurgeRemovedNodes();
  EXPECT_EQ(scene->pendingPickUpItem, 0) << "the pick-up target went with the item";
  EXPECT_EQ(scene->selectedTargetId, 0);
  // The camera is released from the walker before the fixture takes the scene down.
  objects->GetCamera()->target = nullptr;
}

TEST_F(GroundItem, CtrlShowsEveryVisibleLabelButNotOnTheLastPixelColumn) {
  EventTranslator translator{nullptr};
  g_EventTranslator = &translator;
  // Identity view and projection: x -1..1 across the 800 pixels, depth = z.
  device->view = device->projection = D3DMATRIX::Identity();
  Item(600, 10, 0);
  // Screen x is (x + 1) * 400: 0.99 gives 796, and 0.998 gives 799.2, past the start of the last
  // column, 799.
  KNItem* inside = Drop(600, 0.99f, 0.5f, 7001);
  KNItem* edge = Drop(600, 0.998f, 0.5f, 7002);
  // Ctrl brings up labels of visible items only, and nothing is drawn here to set the flag.
  for (KNItem* item : {inside, edge}) item->visible = 1;
  for (KNItem* item : {inside, edge}) item->FrameMove(0);
  EXPECT_EQ(inside->nameLabel->visible, 0) << "neither hovered nor Ctrl";
  translator.Ctrl = 1;
  for (KNItem* item : {inside, edge}) item->FrameMove(0);
  EXPECT_EQ(inside->nameLabel->visible, 1);
  // The label begins 64 scaled pixels left of the projected point, which puts its middle over the
  // item.
  EXPECT_FLOAT_EQ(inside->nameLabel->x, 796 - 64 * g_UIScale);
  EXPECT_FLOAT_EQ(inside->nameLabel->y, 210);  // height 0.3 up from the middle
  EXPECT_EQ(edge->nameLabel->visible, 0) << "x 799.2 lies on the last pixel column";
  EXPECT_EQ(inside->guildMark.target->visible, 0) << "no guild mark loaded";
  // The translator is a local of this test, so the global pointer must not outlast it.
  g_EventTranslator = nullptr;
}

// The emblem cache has 64 slots: once another guild takes the item's slot, the item no
// longer shows that slot's mark but asks for its own guild's again, as characters do.
TEST_F(GroundItem, AGuildItemNeverShowsTheMarkOfTheGuildNowInItsSlot) {
  EventTranslator translator{nullptr};
  g_EventTranslator = &translator;
  translator.Ctrl = 1;
  device->view = device->projection = D3DMATRIX::Identity();
  Item(600, 10, 0);
  // The item is built by hand because its guild effects have to be in the data before it is set.
  auto* item = new KNItem;
  ItemData data;
  // In 0x21 the upper half is the server, 2, and the lower half is the guild's high part, 1; 0x05
  // is its low byte, giving 1 * 256 + 5 = 0x105.
  data.ItemIndex = 600;
  data.Effects[0] = {56, 0x21}, data.Effects[1] = {57, 0x05};  // guild 0x105 of server 2
  item->SetItem(data);
  item->Id = 7001;
  item->InitObject();
  item->SetPositionAlias(0.5f, 0, 0.5f);
  scene->ThirdGroup->AddChild(item);
  item->visible = 1;
  const int32_t key = GuildMarkKey(2, 0x105);
  SPanel* panel = item->guildMark.target;
  ASSERT_NE(panel, nullptr);
  ASSERT_GE(panel->sprite.dynamicSlot, 0) << "asked at set-up";
  DynamicTextureSlot* slot = textures->DynamicSlot(panel->sprite.dynamicSlot);
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->key, key);
  item->FrameMove(0);
  EXPECT_EQ(panel->visible, 1);
  // Overwriting the key stands for a full cache handing the slot on, without filling 64 slots.
  slot->key = GuildMarkKey(3, 77);  // the slot went to another guild
  item->FrameMove(0);
  // The slot is looked up afresh, since the item may have been given a different one. Hiding the
  // panel is equally valid.
  const DynamicTextureSlot* shown = textures->DynamicSlot(panel->sprite.dynamicSlot);
  EXPECT_TRUE(panel->visible == 0 || (shown != nullptr && shown->key == key))
      << "the panel shows slot " << panel->sprite.dynamicSlot;
  g_EventTranslator = nullptr;
}

TEST_F(GroundItem, TheCursorPicksTheItemAndTheFirstHitKeepsTheHoveredPlace) {
  LookNorthFrom(100.5f, 0.35f, 90.0f);  // level with the middle of the items' rectangles
  Item(600, 10, 0);
  // The first two stand one behind the other on the line of sight, 4 units apart; the third is 10
  // units to the side.
  KNItem* first = Drop(600, 100.5f, 100.5f, 7001);
  KNItem* second = Drop(600, 100.5f, 104.5f, 7002);
  KNItem* aside = Drop(600, 110.5f, 100.5f, 7003);
  EXPECT_EQ(aside->HitTestCursor(0, 0), 0);
  scene->Player = NewHuman(1);
  scene->Player->SetPositionAlias(120.5f, 0, 100);
  // The farther item is tested first, so keeping it shows that order of testing decides, not
  // distance. The nearer one still returns 1: the result reports the hit, not who holds the place.
  EXPECT_EQ(second->HitTestCursor(0, 0), 1);
  EXPECT_EQ(first->HitTestCursor(0, 0), 1);
  EXPECT_EQ(scene->CursorObject, second) << "with a local player the first hit stays";
  scene->Player = nullptr;
  EXPECT_EQ(first->HitTestCursor(0, 0), 1);
  EXPECT_EQ(scene->CursorObject, first) << "without one every hit takes the place";
  // The scene holds a bare pointer to the hovered item, so deleting the item must clear it.
  delete first;
  EXPECT_EQ(scene->CursorObject, nullptr);
}

TEST_F(GroundItem, ARefinedItemDrawsWithItsShineOnTheSecondStage) {
  Item(700, 10, 0);
  auto* mesh = new KNMesh;
  mesh->radius = 2;
  meshes.meshes[10].mesh = mesh;
  ItemData data;
  data.ItemIndex = 700;
  // The '+' effect carries the refine level; 3 without a badge leads to texture 236 in the shine
  // table.
  data.Effects[0] = {'+', 3};
  auto* item = new KNItem;
  item->SetItem(data);
  item->InitObject();
  item->SetPositionAlias(100.5f, 0, 100.5f);
  scene->ThirdGroup->AddChild(item);
  EXPECT_EQ(item->refineLevel, 3);
  LookNorthFrom(100.5f, 0.35f, 99.5f);  // within the mesh's view range
  std::strcpy(textures->effectList[236].fileName, "Effect\\shine.rnt");
  PlaceTexture(236, 4, 4, TextureList::Effect);
  // Zeroing the time first makes the later 5000 proof that this draw used the texture, with no
  // need to read pixels.
  textures->effectList[236].timeToLive = 0;
  EXPECT_EQ(item->Render(), 1);
  EXPECT_EQ(textures->effectList[236].timeToLive, 5000u) << "shine texture 236 was used";
}

}  // namespace
