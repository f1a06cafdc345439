// The HUD panels set-up builds in code, on a set-up field scene with a texture manager: the
// menu column sized to the screen's height, the system menu's options entry and its taller
// background, the inventory's platinum bar, the skill bar's skin with and without its file,
// and the camera presets of the Tab key.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "../../core/scene/SceneFixture.h"
#include "../TestField.h"
#include "Found.h"
#include "game/characters/KNHuman.h"
#include "game/core/data/LittleEndian.h"
#include "game/field/hud/HudPanelParts.h"
#include "game/render/RenderDevice.h"
#include "game/render/texture/TextureManager.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SButton.h"
#include "game/ui/controls/SCheckBox.h"
#include "game/ui/controls/SPanel.h"
#include "game/ui/controls/SProgressBar.h"
#include "game/ui/controls/SText.h"
#include "game/ui/layout/UIScale.h"
#include "game/ui/layout/UITextureSets.h"
#include "game/windows/options/SettingsPanel.h"
#include "game/world/KNCamera.h"

namespace {

// The column's buttons from top to bottom. The layout test multiplies an id's place in this list
// by the row height, so the order is part of what is checked, and C() uses the list to decide
// which ids to look up inside the column first.
constexpr uint32_t kMenuOrder[9] = {65790, 65791, 65793, 65794, 656434, 656433, 65795, 65796, 73729};

// Each test calls Enter once, after any clock change and before it touches the scene. The scale
// and offsets are process-wide globals that tests overwrite, so the fixture keeps the values from
// its construction and puts them back at the end.
class HudPanels : public SceneFixture {
protected:
  ~HudPanels() override {
    // The objects go first, while the texture manager and device still exist. As a base class
    // member, this pointer would otherwise be released only after the members declared below were
    // already destroyed.
    objects.reset();
    g_RenderDevice = nullptr;
    g_UIScaleX = savedScaleX, g_UIOffsetX = savedOffsetX, g_UIOffsetY = savedOffsetY;
  }
  // Enters the field on a 965 x 600 screen, with the optional files written first.
  void Enter(std::initializer_list<const char*> files = {}) {
    // The files have to be in the folder before the scene is entered, because set-up picks its
    // pictures by whether they exist.
    for (const char* name : files) folder.Write(name, "picture");
    device = std::make_unique<RenderDevice>(965, 600, 32, 0);
    g_RenderDevice = device.get();
    scene = EnterTestField(*objects, folder.Path().string());
    ASSERT_NE(scene, nullptr);
  }
  // A control by id; the menu column's buttons among the column's own children (the chat
  // line's frame shares the friends button's id).
  SControl* C(uint32_t id) const {
    // The chat frame shares id 73729, so a search of the whole container could return the wrong
    // control. Only direct children of the column are compared; if the column is absent or lacks
    // the id, the lookup falls through to the container.
    if (std::find(std::begin(kMenuOrder), std::end(kMenuOrder), id) != std::end(kMenuOrder))
      if (SControl* column = scene->ControlContainer->FindControl(65788))
        for (TreeNode* child = column->FirstChild; child != nullptr; child = child->NextSibling)
          if (auto* control = dynamic_cast<SControl*>(child); control != nullptr && control->controlID == id) return control;
    return scene->ControlContainer->FindControl(id);
  }
  // The first entry of the set a control shows.
  UITextureSetEntry Shown(int32_t textureIndex) {
    // The sign of the index is dropped, so a negative index reads the same set as its positive
    // one. A set that does not exist yields texture -1, which matches none of the expected
    // rectangles.
    const UITextureSetEntry* e = textures.SetEntry(std::abs(textureIndex), 0);
    return e != nullptr ? *e : UITextureSetEntry{-1, 0, 0, 0, 0, 0, 0};
  }
  // One vector lets a single EXPECT_EQ compare the texture and the whole rectangle, and print both
  // sides on a mismatch.
  static std::vector<int> Rect(const UITextureSetEntry& e) { return {e.textureIndex, e.x, e.y, e.width, e.height}; }

  TextureManager textures;
  std::unique_ptr<RenderDevice> device;
  KNFieldScene* scene = nullptr;
  // These initialisers run when the fixture is built, before a test body can change the globals.
  float savedScaleX = g_UIScaleX, savedOffsetX = g_UIOffsetX, savedOffsetY = g_UIOffsetY;
};

// The column's button side: 31.3625 scaled while it fits the height left for n + 1 rows,
// else that height, never below 16.
TEST_F(HudPanels, TheMenuColumnFitsItsNineButtonsIntoTheScreenHeight) {
  Enter();
  const struct { float height, scale, offsetY, side; } cases[] = {
      {600, 1, 0, 31.3625f},    // available 55.175
      {300, 1, 0, 25.175f},     // (300 - 24.125) / 10 - 2.4125
      {200, 1, 0, 16},          // available 15.175: the floor
      {600, 2, 0, 50.35f},      // 62.725 does not fit the 50.35 left
      {600, 1, 40, 31.3625f},   // the top margin moves the column down
  };
  SControl* column = C(65788);
  ASSERT_NE(column, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.height << " high at scale " << c.scale << ", offset " << c.offsetY);
    // The same scene is laid out again for each case: only the device height and the globals
    // change, and LayoutHudMenu must work from their current values rather than from those at
    // entry.
    device->height = static_cast<uint32_t>(c.height);
    g_UIScaleX = c.scale, g_UIOffsetY = c.offsetY, g_UIOffsetX = 0;
    scene->LayoutHudMenu();
    // The screen margin and the gap between buttons, both growing with the scale. At 300 high the
    // column starts at 12.0625 + 25.175 + 2.4125 = 39.65 and is 9 * 27.5875 = 248.2875 tall, so it
    // ends at 287.9375, exactly one margin above the bottom.
    const float e = 12.0625f * c.scale, d = 2.4125f * c.scale;
    SButton& toggle = *testsupport::Found(scene->hudToggleButton);
    EXPECT_NEAR(toggle.width, c.side, 1e-3);
    // Measured from the right edge: at 600 high and scale 1 this is 965 - 12.0625 - 31.3625 =
    // 921.575.
    EXPECT_NEAR(toggle.x, 965 - e - c.side, 1e-3);
    EXPECT_NEAR(toggle.y, c.offsetY + e, 1e-3);
    EXPECT_NEAR(column->y, c.offsetY + e + c.side + d, 1e-3);
    EXPECT_NEAR(column->height, 9 * (c.side + d), 1e-3);
    for (int i = 0; i < 9; ++i) {
      SControl* button = testsupport::Found(C(kMenuOrder[i]));
      EXPECT_EQ(button->Parent, column);
      // A button's y is relative to the column, so the first is at 0 and the top margin does not
      // appear here.
      EXPECT_NEAR(button->y, i * (c.side + d), 1e-3) << kMenuOrder[i];
      EXPECT_NEAR(button->height, c.side, 1e-3);
    }
  }
  // Tips open to the left; the friends button's reads "Amigos".
  auto* friends = dynamic_cast<SButton*>(C(73729));
  ASSERT_NE(friends, nullptr);
  SText& tip = *testsupport::Found(friends->captionTip);
  EXPECT_STREQ(tip.GetText(), "Amigos");
  EXPECT_EQ(tip.alignment, 5);
  // The last case left the scale at 1, so the expected place is -241.25 - 4.825 = -246.075, left
  // of the button's own origin.
  EXPECT_NEAR(tip.x, -241.25f - 2 * 2.4125f, 1e-3);
}

// Without the icon atlas the seven layout buttons show their framed pictures of texture 238;
// Drop and Store keep their own.
TEST_F(HudPanels, MenuIconsComeFromTheAtlasOrTheBuiltInPictures) {
  Enter();
  const auto icon = [&](uint32_t id) { return Shown(testsupport::Found(dynamic_cast<SButton*>(C(id)))->sprite.textureIndex); };
  EXPECT_EQ(Rect(icon(65790)), (std::vector<int>{238, 663, 12, 54, 48}));
  EXPECT_EQ(Rect(icon(73729)), (std::vector<int>{238, 970, 12, 54, 48}));
  // The sprite's index itself is compared here, not the set entry it leads to as for the icons
  // above.
  EXPECT_EQ(testsupport::Found(dynamic_cast<SButton*>(C(656434)))->sprite.textureIndex, 593) << "Drop keeps its texture";
  EXPECT_EQ(Rect(Shown(testsupport::Found(scene->hudToggleButton)->sprite.textureIndex)), (std::vector<int>{305, 12, 37, 47, 47}));
}

TEST_F(HudPanels, WithTheAtlasEveryMenuButtonShowsItsCell) {
  Enter({"UI/zef_icons.rnt"});
  // The atlas's texture number is asked for, not written as a constant, since it is given out at
  // run time.
  const int atlas = GetIconAtlasTexture();
  // 31.3625-pixel buttons take the small cells: x = 320 + 32 (cell mod 5), y = 32 (cell / 5).
  const struct { uint32_t id; int x, y; } cells[] = {{65790, 352, 0}, {65791, 320, 0}, {656434, 416, 64}, {73729, 352, 64}};
  // Worked back through the formula, the expected places are cells 1, 0, 13 and 11: cell 13 gives
  // x = 320 + 32 * 3 = 416 and y = 32 * 2 = 64. Drop, 656434, is among them, so with the atlas it
  // gives up the texture it keeps without it.
  for (const auto& c : cells) {
    const UITextureSetEntry* e = textures.SetEntry(testsupport::Found(dynamic_cast<SButton*>(C(c.id)))->sprite.textureIndex, 0);
    ASSERT_NE(e, nullptr) << c.id;
    EXPECT_EQ((std::vector<int>{e->textureIndex, e->x, e->y}), (std::vector<int>{atlas, c.x, c.y})) << c.id;
  }
}

TEST_F(HudPanels, TheSystemMenuGetsTheOptionsEntryAndARowTallerBackground) {
  Enter();
  EXPECT_NE(scene->settingsPanel, nullptr);
  EXPECT_EQ(testsupport::Found(scene->settingsPanel)->visible, 0);
  SControl* menu = testsupport::Found(C(65879));
  SButton& options = *testsupport::Found(scene->hudPanelObject);
  EXPECT_EQ(options.GetControlID(), 67020u);
  EXPECT_EQ(options.Parent, menu);
  // The added entry 67020 comes fourth, ahead of 65883, which therefore sits 26 lower at 155. That
  // step equals the height of the band repeated in the background below.
  const uint32_t ids[5] = {65880, 65881, 65882, 67020, 65883};
  const float ys[5] = {49, 75, 101, 129, 155};
  for (int i = 0; i < 5; ++i) {
    const SControl& entry = *testsupport::Found(C(ids[i]));
    EXPECT_EQ((std::vector<float>{entry.x, entry.y, entry.width, entry.height}), (std::vector<float>{75, ys[i], 104, 20}))
        << ids[i];
  }

  // A 230 x 190 picture: top 95 rows, a copy of rows 69..94 for the added entry, the rest.
  auto* panel = dynamic_cast<SPanel*>(menu);
  ASSERT_NE(panel, nullptr);
  // A picture with known edges replaces the menu's own, and a half-transparent tint is set so that
  // the slices can be seen to inherit it.
  panel->SetTextureIndex(FindOrCreateUITextureSet(300, 10, 20, 230, 190));
  panel->sprite.color = 0x80FFFFFF;
  scene->SliceSystemMenuBackground(menu);
  // The source rows count from the picture's top at 20: the copied band starts at 20 + 69 = 89 and
  // the rest at 20 + 95 = 115. On screen the band pushes the rest down to 95 + 26 = 121.
  const std::vector<std::vector<int>> rects = {{300, 10, 20, 230, 95}, {300, 10, 89, 230, 26}, {300, 10, 115, 230, 95}};
  const float tops[3] = {0, 95, 121};
  // The walk starts at the first child, so the slices must stand ahead of the menu's entries in
  // the list, in top to bottom order.
  TreeNode* child = panel->FirstChild;
  for (int i = 0; i < 3; ++i, child = child->NextSibling) {
    auto* slice = dynamic_cast<SPanel*>(child);
    ASSERT_NE(slice, nullptr) << "the slices lie under the entries";
    EXPECT_EQ(Rect(Shown(slice->sprite.textureIndex)), rects[static_cast<size_t>(i)]);
    EXPECT_EQ((std::vector<float>{slice->y, slice->height}), (std::vector<float>{tops[i], static_cast<float>(rects[static_cast<size_t>(i)][4])}));
    EXPECT_EQ(slice->sprite.color, 0x80FFFFFFu);
  }
  // The height grows by the repeated band alone, 190 + 26 = 216.
  EXPECT_EQ((std::vector<float>{panel->x, panel->y, panel->width, panel->height}), (std::vector<float>{0, 0, 230, 216}));
  EXPECT_EQ(panel->sprite.color, 0u) << "the menu itself no longer draws";
}

TEST_F(HudPanels, ThePlatinumBarShowsTheBalanceOnlyWhenItChanges) {
  Enter();
  SControl& inventory = *testsupport::Found(scene->inventoryWindow);
  // Places in the inventory are given for a window 227 wide, and k converts them to the width it
  // has on this screen.
  const float k = inventory.width / 227;
  SText& platinum = *testsupport::Found(scene->platinumText);
  EXPECT_EQ(platinum.Parent, &inventory);
  EXPECT_EQ(platinum.TextColor(), 0xFFDDE6F2u);
  EXPECT_NEAR(platinum.x, 27 * k, 1e-3);
  EXPECT_NEAR(platinum.width, 64 * k, 1e-3);
  const SControl& gold = *testsupport::Found(C(65564));
  EXPECT_NEAR(gold.x, 118 * k, 1e-3) << "the gold in the second field";
  const SControl& exchange = *testsupport::Found(C(65562));
  EXPECT_EQ((std::vector<float>{exchange.x, exchange.y}), (std::vector<float>{200 * k, 393.5f * k}));
  EXPECT_EQ(inventory.FirstChild != nullptr, true);

  // A 32-byte message: its size at 0, its id at 4 and the balance in the last four bytes, from 28.
  // The buffer is reused below with only the balance rewritten.
  std::vector<uint8_t> values(32);
  WriteU16(values.data(), 32), WriteU16(values.data() + 4, 0x2132);
  WriteU32(values.data() + 28, 12345);
  scene->OnPacketEvent(0x2132, values.data());
  scene->RefreshPlatinumText();
  EXPECT_STREQ(platinum.GetText(), "12345");
  EXPECT_EQ(platinum.alignment, 1);
  // A text that no balance could produce shows whether the refresh writes at all; comparing with
  // "12345" again could not tell a skipped write from a repeated one.
  platinum.SetText("stale");
  scene->RefreshPlatinumText();
  EXPECT_STREQ(platinum.GetText(), "stale") << "an unchanged balance is not shown again";
  // Zero is a balance like others: it counts as a change and is shown as "0", not as an empty
  // text.
  WriteU32(values.data() + 28, 0);
  scene->OnPacketEvent(0x2132, values.data());
  scene->RefreshPlatinumText();
  EXPECT_STREQ(platinum.GetText(), "0");

  // The extra slot's frame waits hidden with its grid.
  EXPECT_EQ(testsupport::Found(scene->extraSlotFrame)->visible, 0);
  EXPECT_EQ(scene->extraSlotFrame->Parent, &inventory);
  EXPECT_EQ(testsupport::Found(C(1048976))->visible, 0);
}

TEST_F(HudPanels, WithoutTheSkinFileTheBarFrameTakesTheBuiltInPicture) {
  Enter();
  auto& frame = *testsupport::Found(dynamic_cast<SPanel*>(C(65641)));
  EXPECT_EQ(Rect(Shown(frame.sprite.textureIndex)), (std::vector<int>{305, 64, 25, 489, 69}));
  auto& marker = *testsupport::Found(dynamic_cast<SPanel*>(C(65637)));
  // 459.5 of the frame's 489 picture columns is where the markers go when the skin file is
  // present, so this place must not be taken here.
  EXPECT_NE(marker.x, frame.x + 459.5f * frame.width / 489) << "the markers keep their layout places";
  EXPECT_EQ(marker.sprite.textureIndex, -1);
  EXPECT_EQ(testsupport::Found(C(66570))->visible, 0);
  EXPECT_EQ(testsupport::Found(scene->hudToggleButton)->GetControlID(), 67022u);
  // The toggle hangs on the root, not on the menu column it belongs with, so its place is in
  // screen terms.
  EXPECT_EQ(scene->hudToggleButton->Parent, scene->ControlContainer->root);
}

TEST_F(HudPanels, TheSkinFileSkinsTheSegmentsMarkersPipsAndFrame) {
  Enter({"NUI/skillbar.rnt"});
  auto& frame = *testsupport::Found(dynamic_cast<SPanel*>(C(65641)));
  // The skin's texture number is not known beforehand. It is read from the frame, checked below to
  // differ from the built-in 305, and then expected of the segments and pips too, as all are cut
  // from one file.
  const UITextureSetEntry bar = Shown(frame.sprite.textureIndex);
  EXPECT_EQ(Rect(bar), (std::vector<int>{bar.textureIndex, 1, 1, 489, 69}));
  EXPECT_NE(bar.textureIndex, 305);
  auto& segment = *testsupport::Found(dynamic_cast<SProgressBar*>(C(65660)));
  EXPECT_EQ(Rect(Shown(segment.fillTexture)), (std::vector<int>{bar.textureIndex, 1, 72, 45, 4}));
  auto& pip = *testsupport::Found(dynamic_cast<SPanel*>(C(65784)));
  EXPECT_EQ(Rect(Shown(pip.sprite.textureIndex)), (std::vector<int>{bar.textureIndex, 76, 72, 23, 5}));
  // The markers: unlit and lit entries, stacked beside the bar's right end.
  const float q = frame.width / 489, r = frame.height / 69;
  const float ys[3] = {28.06f, 40.94f, 53.82f};
  for (uint32_t i = 0; i < 3; ++i) {
    auto& marker = *testsupport::Found(dynamic_cast<SPanel*>(C(65637 + i)));
    // Entry 1 is the second picture of the marker's set, the lit one.
    EXPECT_EQ(testsupport::Found(textures.SetEntry(marker.sprite.textureIndex, 1))->x, 62);
    EXPECT_NEAR(marker.x, frame.x + 459.5f * q, 1e-3);
    EXPECT_NEAR(marker.y, frame.y + ys[i] * r, 1e-3);
  }
}

// Tab steps through three presets; a timed view blocks it; set-up's reset-then-cycle leaves
// the reset view.
TEST_F(HudPanels, TabCyclesThreeCameraPresetsOutsideATimedView) {
  clock.ms = 5000;
  Enter();
  KNCamera& camera = *testsupport::Found(objects->GetCamera());
  EXPECT_EQ(scene->miscState[5], 0u) << "the cycle after the reset changed nothing";
  EXPECT_EQ(scene->cameraViewMode, 0);
  EXPECT_FLOAT_EQ(camera.yaw, std::numbers::pi_v<float> / 4);
  EXPECT_FLOAT_EQ(camera.pitch, -std::numbers::pi_v<float> / 4);
  EXPECT_EQ(camera.timedViewKind, 10);
  EXPECT_FLOAT_EQ(camera.savedYaw, camera.yaw) << "the reset view outlasts its timed view";

  // Set-up leaves a timed view running, and the cycle does nothing during one. Clearing its start
  // lets the presses below take effect.
  camera.timedViewStart = 0;
  // This zoom comes back as the distance of preset 0 in the table, while presets 1 and 2 have
  // fixed distances of 11 and 3.5.
  camera.zoom = 20;
  auto* check = new SCheckBox(-1, 0, 0, 10, 10, 0);
  check->SetControlID(308);
  // Ticked once, before the first press, which has to clear it; the later presses must leave it
  // clear.
  check->isChecked = 1;
  scene->ControlContainer->AddControl(check);
  const float pi = std::numbers::pi_v<float>;
  const struct { float x, z; uint32_t preset; float yaw, pitch, distance; } presses[] = {
      {2100, 2100, 1, 0.8014267f, -0.76999825f, 11.0f},
      {2100, 2100, 2, pi, 0.1f, 3.5f},
      {2100, 2100, 0, 0.8014267f, -0.76999825f, 20.0f},  // the third press is back at the start
      {3456, 2688, 1, 1.0134170f, -0.64114136f, 11.0f},  // the snow field's corner
      {3967.9f, 3199.9f, 2, pi, 0.1f, 3.5f},
      {3968, 3000, 0, 0.8014267f, -0.76999825f, 20.0f},  // just outside it
      {3455.9f, 3000, 1, 0.8014267f, -0.76999825f, 11.0f},
  };
  // The presses build on each other, so the rows cannot be reordered: the preset runs 1, 2, 0, 1,
  // 2, 0, 1. The place matters for preset 1, whose yaw and pitch differ at the snow field's corner
  // (3456, 2688) but not at x = 3455.9, just short of it.
  for (const auto& p : presses) {
    SCOPED_TRACE(testing::Message() << "at " << p.x << ", " << p.z << " to preset " << p.preset);
    KNHuman& player = *testsupport::Found(scene->Player);
    player.x = p.x, player.z = p.z;
    // The player is moved before being made the target, so the press sees the row's place.
    camera.SetTarget(&player);
    scene->CycleCameraView();
    EXPECT_EQ(scene->miscState[5], p.preset);
    EXPECT_FLOAT_EQ(camera.yaw, p.yaw);
    EXPECT_FLOAT_EQ(camera.pitch, p.pitch);
    EXPECT_FLOAT_EQ(camera.distance, p.distance);
    EXPECT_FLOAT_EQ(camera.presetDistance, p.distance);
    EXPECT_FLOAT_EQ(camera.heightOffset, 0.33f);
    EXPECT_EQ(check->isChecked, 0);
  }
  // The seventh press left preset 1. With a timed view started, one more press must not move on to
  // 2.
  camera.StartTimedView(1);
  scene->CycleCameraView();
  EXPECT_EQ(scene->miscState[5], 1u) << "a running timed view keeps the preset";
}

// A control moved to a panel's end leaves its old list; one already there moves to the end.
TEST(HudPanelParts, AppendChildLastMovesAControlOutOfEveryOtherList) {
  SPanel a(-1, 0, 0, 1, 1, 0, 4), b(-1, 0, 0, 1, 1, 0, 4);
  auto* x = new SPanel(-1, 0, 0, 1, 1, 0, 4);
  auto* y = new SPanel(-1, 0, 0, 1, 1, 0, 4);
  auto* z = new SPanel(-1, 0, 0, 1, 1, 0, 4);
  // x begins in the other panel's list, so appending it to b has to unlink it from a first; y and
  // z start without a parent.
  a.AddChild(x);
  hudparts::AppendChildLast(&b, y);
  hudparts::AppendChildLast(&b, z);
  hudparts::AppendChildLast(&b, x);
  EXPECT_EQ(a.FirstChild, nullptr) << "x left a";
  std::vector<TreeNode*> order;
  for (TreeNode* n = b.FirstChild; n != nullptr; n = n->NextSibling) order.push_back(n);
  EXPECT_EQ(order, (std::vector<TreeNode*>{y, z, x}));
  // Here y is already the first child of b. It must be unlinked before it is appended, turning y,
  // z, x into z, x, y with no node lost or listed twice.
  hudparts::AppendChildLast(&b, y);
  order.clear();
  for (TreeNode* n = b.FirstChild; n != nullptr; n = n->NextSibling) order.push_back(n);
  EXPECT_EQ(order, (std::vector<TreeNode*>{z, x, y}));
  // The walks above follow only the forward links, so the backward link is checked on its own.
  EXPECT_EQ(x->PrevSibling, z);
}

}  // namespace
