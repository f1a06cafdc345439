// Item grids drawn through the scene's UI pass on the recording device: free cells, item
// pictures and the lent-item mark on the grid's layer, the cooldown bar on a skill bar and
// its seconds one layer up.
#include <algorithm>
#include <cstring>

#include "../../render/SceneDrawFixture.h"
#include "game/core/data/GameTables.h"
#include "game/ui/controls/SCursor.h"
#include "game/ui/grids/SGridControl.h"

namespace render_testing {
namespace {

// Each test fills a grid, has the container build its draw layers, then compares the queued
// records with the items' own sprite members by address, so a match proves which item queued which
// record. SetUp must come first, because it replaces the item tables and texture sets with small
// known ones that the expected numbers rest on. Only the first test goes on to RenderUI and looks
// at recorded vertices; the others stop at the layer lists.
constexpr int16_t kPotion = 100, kSkillBook = 5010;

class ItemGridDrawTest : public SceneDrawFixture {
protected:
  void SetUp() override {
    SceneDrawFixture::SetUp();
    // A visible cursor could add records of its own, and the tests count records and draws
    // exactly.
    container->cursor->SetVisible(0);
    g_ItemList.fill({});
    std::memset(g_ItemIcons, 0, sizeof g_ItemIcons);
    g_ItemIcons[kPotion] = 2;
    PlaceTexture(20, 256, 256);
    std::vector<UITextureSetEntry> cells;
    for (int i = 0; i < 10; ++i) cells.push_back({20, 0, 0, 8, 8, 0, 0});
    PlaceSet(489, cells);
    PlaceSet(526, {{20, 0, 0, 32, 32, 0, 0}, {20, 32, 0, 32, 32, 0, 0}});
    PlaceSet(199, std::vector<UITextureSetEntry>(12, {20, 64, 0, 24, 24, 0, 0}));
    // Cleared last, so that Draws() holds nothing from the set-up and its indices start at the
    // grid's first sprite.
    system.ClearCalls();
    system.ClearDraws();
  }
  static SGridControlItem* Make(int16_t index) {
    auto* data = new ItemData;
    data->ItemIndex = index;
    return new SGridControlItem(0, 0, data);
  }
  // Keeps the list's order, which the tests index by. The pointers lead into live controls and
  // items, so read them before the layers are rebuilt.
  std::vector<const UISpriteRecord*> Layer(int n) const {
    std::vector<const UISpriteRecord*> out;
    for (const UISpriteRecord* r = container->layers[n].head; r != nullptr; r = r->next)
      out.push_back(r);
    return out;
  }
};

TEST_F(ItemGridDrawTest, CellsItemsAndTheLentMarkShareTheGridLayer) {
  auto* grid = new SGridControl(-1, 2, 3, 100, 50, 126, 84, 0);
  grid->showCells = 1;
  container->AddControl(grid);
  SGridControlItem* lent = Make(kPotion);
  // The colour alone sets this item apart from the plain one below, which has the same index but
  // gets no mark.
  lent->sprite.color = 0xFFFF0000;
  grid->PlaceItem(lent, 0, 0);
  SGridControlItem* plain = Make(kPotion);
  grid->PlaceItem(plain, 2, 1);
  container->BuildDrawLayers();
  const auto layer = Layer(1);
  ASSERT_EQ(7u, layer.size()) << "four free cells, two items, one mark";
  // Cells are 126 / 3 = 42 wide and 84 / 2 = 42 high. The items take column 0 of row 0 and column
  // 2 of row 1, which leaves x 142 and 184 at y 50, then 100 and 142 at y 92.
  const float cellXs[4] = {142, 184, 100, 142};  // free cells row by row
  const float cellYs[4] = {50, 50, 92, 92};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(-489, layer[static_cast<size_t>(i)]->textureIndex);
    EXPECT_FLOAT_EQ(cellXs[i], layer[static_cast<size_t>(i)]->x) << i;
    EXPECT_FLOAT_EQ(cellYs[i], layer[static_cast<size_t>(i)]->y) << i;
    EXPECT_FLOAT_EQ(42, layer[static_cast<size_t>(i)]->width);
  }
  EXPECT_EQ(&lent->sprite, layer[4]);
  // The mark directly follows its own item, before the next item's picture.
  EXPECT_EQ(&lent->highlightSprite, layer[5]);
  EXPECT_EQ(&plain->sprite, layer[6]);
  EXPECT_FLOAT_EQ(184, plain->sprite.x);
  EXPECT_FLOAT_EQ(92, plain->sprite.y);
  // About 42.22, slightly wider than the 42 pixel cell.
  EXPECT_NEAR(35 * 1.20625f, lent->highlightSprite.width, 1e-4);
  // Icon numbers count from one: the table's 2 for this item selects entry 1.
  EXPECT_EQ(1, lent->sprite.setEntry);

  objects->RenderUI();
  ASSERT_EQ(7u, system.Draws().size());
  // Draws follow the layer's order, so draw 5 is the mark found at layer[5].
  const d3dx::SpriteVertex mark = Vertex(system.Draws()[5], 0);
  EXPECT_EQ(0x33FF0000u, mark.colour);
  EXPECT_FLOAT_EQ(100, mark.x);
  EXPECT_FLOAT_EQ(50, mark.y);
}

TEST_F(ItemGridDrawTest, SkillBarsDrawTheCooldownBarAndSecondsAbove) {
  auto* bar = new SGridControl(-1, 1, 10, 10, 500, 240, 24, 0);
  bar->gridKind = kGridSkillBar;
  container->AddControl(bar);
  // A barWidth of -1 means no bar record, while 0 means a bar is queued with no visible width.
  // Half of a 24 pixel slot gives 12; at 0.995 the remaining 0.12 pixel is expected as 2. Seconds
  // round up to a tenth, 2.34 to 2.4, and the text depends on them alone: the fourth case has text
  // without a bar.
  const struct {
    float fraction, seconds, barWidth;
    const char* text;
  } cases[] = {{0.995f, 2.34f, 2, "2.4"},
               {0.5f, 0.01f, 12, "0.1"},
               {0.999999f, 0, 0, nullptr},
               {1, 3, -1, "3.0"},
               {0, 0, -1, nullptr}};
  for (int i = 0; i < 5; ++i) {
    SGridControlItem* icon = Make(kSkillBook);
    icon->cooldownFraction = cases[i].fraction;
    icon->cooldownSeconds = cases[i].seconds;
    bar->PlaceItemAsIcon(icon, i, 0);
  }
  container->BuildDrawLayers();
  const auto items = Layer(1), texts = Layer(2);
  for (int i = 0; i < 5; ++i) {
    SGridControlItem* icon = bar->items[static_cast<size_t>(i)];
    const auto& c = cases[i];
    EXPECT_NE(items.end(), std::find(items.begin(), items.end(), &icon->sprite)) << i;
    // The bar uses the same highlightSprite member that carries the lent mark in the first test.
    const bool barDrawn =
        std::find(items.begin(), items.end(), &icon->highlightSprite) != items.end();
    EXPECT_EQ(c.barWidth >= 0, barDrawn) << i;
    if (barDrawn) {
      EXPECT_NEAR(c.barWidth, icon->highlightSprite.width, 1e-3) << i;
      EXPECT_FLOAT_EQ(24, icon->highlightSprite.height);
      EXPECT_EQ(0xAA000000u, icon->highlightSprite.color);
    }
    const bool textDrawn =
        std::find(texts.begin(), texts.end(), &icon->cooldownText) != texts.end();
    EXPECT_EQ(c.text != nullptr, textDrawn) << i;
    if (c.text != nullptr) {
      EXPECT_STREQ(c.text, icon->cooldownText.caption) << i;
      EXPECT_EQ(1, icon->cooldownText.kind);
    }
  }
}

TEST_F(ItemGridDrawTest, AnActiveToggleSkillGetsItsMarkOneLayerUp) {
  auto* bar = new SGridControl(-1, 1, 2, 10, 500, 48, 24, 0);
  bar->gridKind = kGridSkillBar;
  container->AddControl(bar);
  SGridControlItem* toggle = Make(5103);
  toggle->sprite.textureIndex = 200;
  bar->PlaceItemAsIcon(toggle, 0, 0);
  SGridControlItem* other = Make(kSkillBook);
  // Both icons share this texture, so only the item index can decide which one gets the mark.
  other->sprite.textureIndex = 200;
  bar->PlaceItemAsIcon(other, 1, 0);
  container->BuildDrawLayers();
  const auto above = Layer(2);
  ASSERT_EQ(1u, above.size());
  EXPECT_EQ(&toggle->overlaySprite, above[0]);
  EXPECT_EQ(199, toggle->overlaySprite.textureIndex);
  // The entry is the item index less 5000: 5103 gives 103.
  EXPECT_EQ(103, toggle->overlaySprite.setEntry);
  EXPECT_FLOAT_EQ(toggle->sprite.x, toggle->overlaySprite.x);
}

}  // namespace
}  // namespace render_testing
