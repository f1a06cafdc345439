// The field's HUD over the demo folder's own pictures at 1024 x 768, as the player sees it
// at entry with the inventory open: the money row with its coin, the bottom bar in its skin,
// the greeting page clear of the inventory and of the bar, and nothing of the hidden board
// or of the hidden automatic-attack panel along the top edge, and the small buttons of the
// bar and of the money row in their pictures. With RYN_SCREENSHOTS set the frame is saved
// as "demo-hud-art.png".
#include <gtest/gtest.h>

#include <vector>

#include "../../render/BackBuffer.h"
#include "../DemoFieldFixture.h"
#include "../ScreenPlace.h"
#include "Found.h"
#include "SkipWithoutGl.h"
#include "game/field/KNFieldScene.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SPanel.h"

namespace {

constexpr uint32_t kWidth = 1024, kHeight = 768;
constexpr uint32_t kGoldButton = 65563, kBoardTitles = 823, kInterfacePage = 6064, kHudBar = 65628;
constexpr uint32_t kBarFrame = 65641, kFirstMarker = 65637, kAutoAttackPanel = 65648, kFirstPip = 65775;
constexpr uint32_t kFirstBarSwitch = 65646, kSecondBarSwitch = 65647, kAutoAttackSwitch = 312, kExchangeButton = 65562;

struct Box {
  int left, top, width, height;
};

Box ScreenBox(const SControl& c) {
  return {static_cast<int>(ScreenLeft(&c)), static_cast<int>(ScreenTop(&c)), static_cast<int>(c.width),
          static_cast<int>(c.height)};
}

bool Inside(const Box& inner, const Box& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.left + inner.width <= outer.left + outer.width &&
         inner.top + inner.height <= outer.top + outer.height;
}

// Whether the control and every parent of it are shown.
bool ShownWithParents(const SControl& c) {
  for (const TreeNode* n = &c; n != nullptr; n = n->Parent)
    if (const auto* control = dynamic_cast<const SControl*>(n); control != nullptr && control->visible == 0) return false;
  return true;
}

class DemoHudArtPixelTest : public character_testing::DemoFieldFixture<kWidth, kHeight> {
protected:
  scenefiles::FolderUse FolderKind() const override { return scenefiles::FolderUse::kDemo; }

  SControl& Find(uint32_t id) { return *testsupport::Found(scene->ControlContainer->FindControl(id)); }

  // Pixels of the box within `tolerance` of a colour (`near`), or farther from it.
  static int Count(const std::vector<uint32_t>& pixels, const Box& box, uint32_t colour, int tolerance, bool near = true) {
    int count = 0;
    for (int y = box.top; y < box.top + box.height; ++y)
      for (int x = box.left; x < box.left + box.width; ++x) {
        if (x < 0 || y < 0 || x >= static_cast<int>(kWidth) || y >= static_cast<int>(kHeight)) continue;
        const bool close = static_cast<bool>(
            render_testing::Near(pixels[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)], colour, tolerance));
        count += close == near ? 1 : 0;
      }
    return count;
  }

  std::vector<uint32_t> DrawWithTheInventoryOpen() {
    testsupport::Found(scene->inventoryWindow)->SetVisible(1);
    scene->ControlContainer->BuildDrawLayers();
    return render_testing::DrawUIFrame(*device, *objects, kWidth, kHeight, "demo-hud-art.png");
  }
};

TEST_F(DemoHudArtPixelTest, TheMoneyRowTheBottomBarAndTheTopEdge) {
  if (!created) SKIP_WITHOUT_GL() << "no OpenGL 3.3 device here";
  const std::vector<uint32_t> pixels = DrawWithTheInventoryOpen();

  // The gold button lies over the coin of the inventory's picture and lets it show.
  const Box gold = ScreenBox(Find(kGoldButton));
  EXPECT_GT(Count(pixels, gold, 0xFFE8C050, 40), 40) << "the coin";
  EXPECT_EQ(Count(pixels, gold, 0xFF8090C0, 24), 0) << "no plain light-blue square";

  // The bar's frame wears the skin's picture inside the bar, its markers stand in the
  // frame's sockets and show the unlit stud, not a plain yellow square.
  const auto& frame = dynamic_cast<SPanel&>(Find(kBarFrame));
  const Box bar = ScreenBox(Find(kHudBar));
  EXPECT_GE(frame.sprite.textureIndex, 0) << "the skin's bar picture";
  EXPECT_TRUE(Inside(ScreenBox(frame), bar));
  for (uint32_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(kFirstMarker + i);
    const Box marker = ScreenBox(Find(kFirstMarker + i));
    EXPECT_TRUE(Inside(marker, ScreenBox(frame)));
    EXPECT_GT(Count(pixels, marker, 0xFF302820, 16), 8) << "the stud's dark middle";
    EXPECT_LT(Count(pixels, marker, 0xFFE0C040, 16), marker.width * marker.height / 2);
  }

  // The board's column titles hide with the board, and the automatic attack's level pips
  // with their panel: nothing of either draws along the top edge, right of the status frame.
  SControl& titles = Find(kBoardTitles);
  EXPECT_FALSE(ShownWithParents(titles));
  const Box beside_status = {340, 0, 300, 60};
  EXPECT_EQ(Count(pixels, beside_status, 0xFF000000, 8, false), 0) << "the empty field's black";
  for (uint32_t i = 0; i < 10; ++i) EXPECT_EQ(Find(kFirstPip + i).Parent, &Find(kAutoAttackPanel)) << kFirstPip + i;
  EXPECT_EQ(Count(pixels, {0, 0, 200, 8}, 0xFF000000, 8, false), 0) << "the top-left edge";
}

// The bottom bar's switches (skill bars 1 and 2, the automatic attack) and the inventory's
// exchange button wear their pictures: a light mark on a plate, gold arrows on the
// exchange's, never a plain dark square. The switch of the bar shown is lit gold.
TEST_F(DemoHudArtPixelTest, TheBarsSwitchesAndTheExchangeButtonWearTheirPictures) {
  if (!created) SKIP_WITHOUT_GL() << "no OpenGL 3.3 device here";
  scene->OnControlEvent(kSecondBarSwitch, 0);
  const std::vector<uint32_t> pixels = DrawWithTheInventoryOpen();
  const uint32_t kMark = 0xFFE8E0D0, kLitPlate = 0xFFD0A040, kArrowGold = 0xFFE8C050;
  for (uint32_t id : {kFirstBarSwitch, kSecondBarSwitch, kAutoAttackSwitch, kExchangeButton}) {
    SCOPED_TRACE(id);
    const Box box = ScreenBox(Find(id));
    EXPECT_LT(Count(pixels, box, 0xFF000000, 24), box.width * box.height / 4) << "no black square";
  }
  for (uint32_t id : {kFirstBarSwitch, kAutoAttackSwitch})
    EXPECT_GT(Count(pixels, ScreenBox(Find(id)), kMark, 40), 8) << id << ": its light mark";
  const Box shown = ScreenBox(Find(kSecondBarSwitch));
  EXPECT_GT(Count(pixels, shown, kLitPlate, 40), shown.width * shown.height / 3) << "the shown bar's switch lit";
  EXPECT_EQ(Count(pixels, ScreenBox(Find(kFirstBarSwitch)), kLitPlate, 40), 0) << "the other one not";
  const Box exchange = ScreenBox(Find(kExchangeButton));
  EXPECT_GT(Count(pixels, exchange, kArrowGold, 48), exchange.width * exchange.height / 8) << "gold rim and arrows";
}

TEST_F(DemoHudArtPixelTest, TheGreetingPageStandsBetweenTheInventoryAndTheBottomBar) {
  if (!created) SKIP_WITHOUT_GL() << "no OpenGL 3.3 device here";
  SControl& page = Find(kInterfacePage);
  ASSERT_TRUE(ShownWithParents(page));
  const Box pageBox = ScreenBox(page), inventory = ScreenBox(*testsupport::Found(scene->inventoryWindow));
  const Box bar = ScreenBox(Find(kHudBar));
  EXPECT_GE(pageBox.top, inventory.top + inventory.height) << "under the inventory's money row";
  EXPECT_LE(pageBox.top + pageBox.height, bar.top) << "above the bottom bar";
  EXPECT_LE(pageBox.left + pageBox.width, static_cast<int>(kWidth));
}

}  // namespace
