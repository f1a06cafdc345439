// The item grids of a fixture window drawn on OpenGL (llvmpipe) from the tools' game
// folder: an inventory page with free cells and two items, an equipment slot, and a skill
// bar with a cooldown and an active toggle skill. With RYN_SCREENSHOTS set, the frame is
// saved there as "item-grids.png".
#include <gtest/gtest.h>

#include <memory>

#include "../../render/BackBuffer.h"
#include "SceneFileWriters.h"
#include "SkipWithoutGl.h"
#include "TempFolder.h"
#include "game/core/Log.h"
#include "game/core/TimerManager.h"
#include "game/core/data/GameDataFiles.h"
#include "game/core/data/StartupData.h"
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/field/KNFieldScene.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SCursor.h"
#include "game/ui/grids/ItemGridRules.h"
#include "game/ui/grids/SGridControl.h"
#include "platform/testing/MessageBoxRecorder.h"

namespace {

using render_testing::Near;

constexpr uint32_t kWidth = 400, kHeight = 300;
// The tools' item-grid pictures: a dark cell, a red potion, a steel blade, a green skill,
// a light green active skill.
constexpr uint32_t kBackground = 0xFF000000, kPotion = 0xFFC03030, kBlade = 0xFF90A0C0,
                   kSkill = 0xFF30A050, kActiveSkill = 0xFF60E080;

SGridControlItem* Item(int16_t index, uint8_t amount = 0) {
  auto* data = new ItemData;
  data->ItemIndex = index;
  if (amount != 0) data->Effects[0] = {61, amount};
  return new SGridControlItem(0, 0, data);
}

class ItemGridPixelTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(scenefiles::MakeGameFolder(folder.Path().string(), "127.0.0.1:1"));
    LogOpen();
    ASSERT_EQ(1, LoadItemList());
    LoadItemIcons();
    g_UIScale = g_UIScaleX = g_UIScaleY = 1.0f;
    g_TimerManager = &timer;
    device = std::make_unique<RenderDevice>(kWidth, kHeight, 32, 0);
    if (device->Create(nullptr) != 1) {
      created = false;
      return;
    }
    objects = std::make_unique<ObjectManager>();
    auto* scene = new KNScene;
    objects->SetCurrentScene(scene);
    objects->Root->AddChild(scene);
    ui = scene->GetControlContainer();
    ui->cursor->SetVisible(0);
  }
  void TearDown() override {
    objects.reset();
    device.reset();
    g_TimerManager = nullptr;
    LogClose();
  }
  SGridControl* Grid(int32_t rows, int32_t columns, float x, float y, float cell, int32_t bit = 0) {
    auto* grid = new SGridControl(-1, rows, columns, x, y, cell * static_cast<float>(columns),
                                  cell * static_cast<float>(rows), bit);
    grid->showCells = 1;
    ui->AddControl(grid);
    return grid;
  }

  testsupport::TempFolder folder;
  platform::testing::MessageBoxRecorder boxes;
  TimerManager timer;
  std::unique_ptr<RenderDevice> device;
  bool created = true;
  std::unique_ptr<ObjectManager> objects;
  SControlContainer* ui = nullptr;
};

TEST_F(ItemGridPixelTest, InventoryEquipmentAndSkillBarShowTheirCellsAndItems) {
  if (!created) SKIP_WITHOUT_GL() << "no OpenGL 3.3 device here";
  SGridControl* page = Grid(3, 5, 20, 20, 42);
  page->PlaceItem(Item(412, 20), 0, 0);
  page->PlaceItem(Item(scenefiles::kDemoShieldItem), 2, 1);
  SGridControl* slot = Grid(1, 1, 260, 20, 42, 2);
  slot->PlaceItem(Item(scenefiles::kDemoSwordItem), 0, 0);
  SGridControl* bar = Grid(1, 10, 20, 200, 24);
  bar->gridKind = kGridSkillBar;
  for (int c = 0; c < 4; ++c) bar->PlaceItemAsIcon(Item(static_cast<int16_t>(5010 + c)), c, 0);
  bar->items[1]->cooldownFraction = 0.5f;
  bar->items[1]->cooldownSeconds = 2.34f;
  bar->items[2]->sprite.textureIndex = 200;

  ui->BuildDrawLayers();
  const std::vector<uint32_t> pixels = render_testing::DrawUIFrame(*device, *objects, kWidth, kHeight, "item-grids.png");
  auto at = [&](int x, int y) {
    return pixels[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)];
  };

  EXPECT_TRUE(Near(at(30, 30), kPotion)) << "the potion stack in cell (0, 0)";
  EXPECT_TRUE(Near(at(114, 72), kBlade)) << "the shield in cell (2, 1)";
  EXPECT_TRUE(Near(at(270, 30), kBlade)) << "the sword in its equipment slot";
  const uint32_t freeCell = at(62 + 21, 20 + 21);
  EXPECT_FALSE(Near(freeCell, kBackground, 4)) << "a free cell shows its picture";
  EXPECT_TRUE(Near(at(20 + 42 * 4 + 1, 20 + 42 * 2 + 1), 0xFF807060))
      << "the frame of the last free cell";
  EXPECT_TRUE(Near(at(20 + 12, 212), kSkill)) << "a skill icon";
  EXPECT_TRUE(Near(at(68 + 12, 212), kActiveSkill)) << "the active toggle skill";
  const uint32_t underBar = at(44 + 4, 212), besideBar = at(44 + 20, 205);
  EXPECT_LT((underBar >> 8) & 0xFF, ((besideBar >> 8) & 0xFF) / 2 + 8)
      << "the cooldown bar darkens its left half";
  EXPECT_TRUE(Near(at(300, 250), kBackground, 4)) << "nothing beyond the grids";
}

// A stack picked up from an inventory page and carried over a free cell: the grid keeps
// it where it was, the cursor draws it beside the pointer, and the release over the free
// cell asks for the move. With RYN_SCREENSHOTS set, saved as "item-drag.png".
TEST_F(ItemGridPixelTest, ADraggedStackFollowsThePointerAndStaysInItsCellUntilTheMove) {
  if (!created) SKIP_WITHOUT_GL() << "no OpenGL 3.3 device here";
  objects->OwnCharacter.Status.Hp = 100;
  SGridControl* page = Grid(3, 5, 20, 20, 42);
  page->SetControlID(67073);
  page->PlaceItem(Item(412, 20), 0, 0);
  page->PlaceItem(Item(scenefiles::kDemoShieldItem), 2, 1);
  ui->cursor->SetVisible(1);
  page->OnMouseEvent(514, 0, 30, 30);  // a release over the stack picks it up
  ASSERT_EQ(page->items[0], ui->cursor->carried);
  ui->cursor->OnMouseEvent(512, 0, 200, 110);  // the pointer over cell (4, 2)
  page->OnMouseEvent(512, 0, 200, 110);
  EXPECT_EQ(kVerdictAccept, page->dropVerdict) << "a free cell of a page takes it";

  ui->BuildDrawLayers();
  const std::vector<uint32_t> pixels = render_testing::DrawUIFrame(*device, *objects, kWidth, kHeight, "item-drag.png");
  auto at = [&](int x, int y) {
    return pixels[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)];
  };
  EXPECT_TRUE(Near(at(30, 30), kPotion)) << "the stack stays in its cell while carried";
  EXPECT_TRUE(Near(at(200 - 12 + 8, 110 - 12 + 8), kPotion)) << "and is drawn at the pointer";

  page->OnMouseEvent(514, 0, 200, 110);
  EXPECT_EQ(nullptr, g_PendingMoveItem) << "the move to slot 15 + 14 was asked for";
}

TEST_F(ItemGridPixelTest, TheFieldsSkillBarHighlightsTheSelectedSlot) {
  if (!created) SKIP_WITHOUT_GL() << "no OpenGL 3.3 device here";
  // The field scene's own bar: icons in slots 0..3, the key '3' selects slot 2.
  auto* field = new KNFieldScene;
  objects->SetCurrentScene(field);
  objects->Root->AddChild(field);
  ui = field->GetControlContainer();
  ui->cursor->SetVisible(0);
  SGridControl* bar = Grid(1, 10, 20, 200, 24);
  bar->gridKind = kGridSkillBar;
  field->skillBarGrids[0] = bar;
  for (int c = 0; c < 4; ++c) bar->PlaceItemAsIcon(Item(static_cast<int16_t>(5010 + c)), c, 0);
  ASSERT_EQ(field->SelectSkillBarSlot('3'), 1);

  ui->BuildDrawLayers();
  const std::vector<uint32_t> pixels =
      render_testing::DrawUIFrame(*device, *objects, kWidth, kHeight, "skill-bar-selected.png");
  auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)]; };
  EXPECT_TRUE(Near(at(68 + 12, 212), kActiveSkill)) << "the selected slot 2 in the highlighted set";
  for (const int column : {0, 1, 3}) EXPECT_TRUE(Near(at(20 + 24 * column + 12, 212), kSkill)) << column;
}

}  // namespace
