// The touch HUD on a set-up field scene (the test layout on a 965 x 600 screen): the
// circles of its buttons and their placement at several UI scales, the joystick's dead
// zone, directions and release, each button's action, the panels a frame update shows or
// hides, the experience bar's spans, the top-right windows it lines up with the buttons
// they cover, the shortcut-assignment bar and the target-picking bar.
#include <cmath>
#include <functional>
#include <numbers>
#include <string>

#include "../grids/ItemGridActionsFixture.h"

#include "game/core/data/SkillDataEntry.h"
#include "game/core/net/PacketType.h"
#include "game/field/scene/FieldSceneControls.h"
#include "game/render/KNFont2.h"
#include "game/render/RenderDevice.h"
#include "game/ui/controls/SButton.h"
#include "game/ui/controls/SListBox.h"
#include "game/ui/controls/SScrollBar.h"
#include "game/ui/controls/SText.h"
#include "game/ui/controls/SWindowPanel.h"
#include "game/ui/touch/TouchHud.h"
#include "game/world/KNCamera.h"

namespace gridactions {
namespace {

using testsupport::Found;

// The same size as the device the fixture creates. The expected positions below are worked out
// from these two numbers.
constexpr float kScreenW = 965, kScreenH = 600;

// Puts a TouchHud on the field scene that GridActions builds and hands it to the scene, which then
// owns it. Tests set the scene's or the HUD's fields directly, run a frame with Update or a touch
// with OnAction, and read back the controls, the scene's state and the queued packets.
class TouchHudTest : public GridActions {
protected:
  // The device and a UI scale of 1 without margins are in place before the HUD is constructed, so
  // nothing it reads then comes from an earlier test.
  TouchHudTest() : device(965, 600, 32, 0) {
    g_RenderDevice = &device;
    g_UIScale = g_UIScaleX = g_UIScaleY = 1, g_UIOffsetX = g_UIOffsetY = 0;
    hud = new TouchHud(field);
    field->touchHud = hud;
    player = Found(field->Player);
    player->Motion = 0;
  }
  ~TouchHudTest() override {
    // This has to come first. The scene and its HUD go while g_RenderDevice still points at a
    // living device; the device member itself is destroyed only after this body ends.
    objects.reset();  // the scene deletes the HUD
    g_RenderDevice = nullptr;
    g_UIScale = saved[0], g_UIScaleX = saved[1], g_UIScaleY = saved[2], g_UIOffsetX = saved[3], g_UIOffsetY = saved[4];
  }
  // A null pointer counts as hidden, so an expectation that a control is not shown also passes
  // when there is no such control.
  static bool On(const SControl* c) { return c != nullptr && c->visible != 0; }
  CharacterRecord& me() { return objects->OwnCharacter; }
  // The item-use packets still in the queue. Tests that count the uses of one action empty
  // socket.Queued before it.
  std::vector<std::vector<uint8_t>> Uses() { return Sent(0x373); }
  // Holds the knob at an offset from the joystick's base and runs a frame.
  void HoldKnob(float dx, float dy) {
    // Layout leaves the base of a held joystick where it is, so tests run one Update before the
    // first hold to bring the base to its home. The offset is in pixels, with y growing downwards.
    hud->joystickActive = 1;
    hud->joystickKnobX = hud->joystickBaseX + dx, hud->joystickKnobY = hud->joystickBaseY + dy;
    hud->Update();
  }
  // The frame run here is the one in which the HUD sees that steering has ended. Without it,
  // steering would stay 1 and no stop would be sent.
  void ReleaseKnob() {
    hud->joystickActive = 0;
    hud->joystickKnobX = hud->joystickBaseX, hud->joystickKnobY = hud->joystickBaseY;
    hud->Update();
  }
  // Stands on the player's z, so its distance is just dx. The cell is derived from the position to
  // keep the two in step, and joining the character group is what lets the attack button find it.
  KNHuman* Monster(int32_t id, float dx) {
    auto* m = new KNHuman(field);
    m->Id = id, m->Motion = 0;
    m->x = player->x + dx, m->z = player->z;
    m->CellX = static_cast<int32_t>(m->x), m->CellZ = static_cast<int32_t>(m->z);
    field->CharacterGroup->AddChild(m);
    return m;
  }
  // Fills the grid the buttons take their icons from, with data id 5000 + skill: skill 7 is entry
  // 5007. The tests of what a button does write objects->SkillBar instead.
  SGridControlItem* SkillIcon(int column, int skill, float cooldown = 0) {
    auto* icon = Put(Found(field->skillBarGrids[0]), Data(static_cast<int16_t>(5000 + skill)), column, 0);
    icon->cooldownSeconds = cooldown;
    return icon;
  }
  // Shows one lined-up window (the inventory) of that size and hides the others.
  SControl& OnlyInventory(float width, float height) {
    // Those windows may be missing and are then skipped, but the inventory is required.
    for (SControl* w : {field->skillWindow, field->shopWindow, field->storageWindow, field->tradeWindow,
                        field->skillShopWindow})
      if (w != nullptr) w->SetVisible(0);
    SControl& inventory = *Found(field->inventoryWindow);
    inventory.SetVisible(1);
    inventory.SetSize(width, height);
    return inventory;
  }

  RenderDevice device;
  TouchHud* hud = nullptr;
  KNHuman* player = nullptr;
  // Default member initialisers run before the constructor's body, so these hold the globals as
  // they were before it overwrites them. The destructor puts them back in this same order.
  float saved[5] = {g_UIScale, g_UIScaleX, g_UIScaleY, g_UIOffsetX, g_UIOffsetY};
};

// Checks the button circles against their layout rule: button 0 sits 60 units in from the right
// and bottom margins, 1 to 3 lie on an arc 92 from it, 4 to 6 on one 158 from it, and 7 and 8
// continue straight up. Buttons 9, 13 and 14 form a row along the top.
TEST(TouchHudGeometry, TheCirclesOfTheSixteenButtons) {
  const float pi = std::numbers::pi_v<float>;
  struct Case {
    float w, h, mx, my, s;
  } screens[] = {{965, 600, 0, 0, 1}, {1280, 720, 40, 30, 2}};
  for (const Case& c : screens) {
    const auto g = BuildJoystickGeometry(c.w, c.h, c.mx, c.my, c.s);
    // On the second screen, the margins of 40 and 30 and the scale of 2 give cx = 1280 - 40 - 120
    // = 1120 and cy = 720 - 30 - 120 = 570. The sine terms are subtracted because screen y grows
    // downwards.
    const float cx = c.w - c.mx - 60 * c.s, cy = c.h - c.my - 60 * c.s;
    const struct {
      int n;
      float x, y, r;
    } expected[] = {
        {0, cx, cy, 46},
        {1, cx - 92 * c.s, cy, 28},
        {2, cx + 92 * c.s * std::cos(3 * pi / 4), cy - 92 * c.s * std::sin(3 * pi / 4), 28},
        {3, cx, cy - 92 * c.s, 28},
        {4, cx + 158 * c.s * std::cos(7 * pi / 8), cy - 158 * c.s * std::sin(7 * pi / 8), 28},
        {5, cx + 158 * c.s * std::cos(5 * pi / 8), cy - 158 * c.s * std::sin(5 * pi / 8), 28},
        {6, cx, cy - 158 * c.s, 24},
        {7, cx, cy - 218 * c.s, 24},
        {8, cx, cy - 278 * c.s, 24},
        {9, c.w - c.mx - 322 * c.s, c.my + 38 * c.s, 24},
        {13, c.w - c.mx - 90 * c.s, c.my + 38 * c.s, 24},
        {14, c.w - c.mx - 32 * c.s, c.my + 38 * c.s, 24},
        {15, cx - 160 * c.s, cy - 210 * c.s, 28},
    };
    for (const auto& e : expected) {
      const TouchCircle& got = g[static_cast<size_t>(e.n)];
      EXPECT_NEAR(got.centerX, e.x, 0.01f) << "button " << e.n << " at scale " << c.s;
      EXPECT_NEAR(got.centerY, e.y, 0.01f) << "button " << e.n << " at scale " << c.s;
      EXPECT_FLOAT_EQ(got.radius, e.r * c.s) << "button " << e.n;
    }
  }
  // The first screen in plain numbers: the ring's centre and two neighbours.
  const auto g = BuildJoystickGeometry(965, 600, 0, 0, 1);
  EXPECT_FLOAT_EQ(g[0].centerX, 905);
  EXPECT_FLOAT_EQ(g[0].centerY, 540);
  // Button 4 lies at 7/8 of pi, 157.5 degrees: 905 - 158 x 0.9239 = 759.03 across and 540 - 158 x
  // 0.3827 = 479.54 down.
  EXPECT_NEAR(g[4].centerX, 759.03f, 0.01f);
  EXPECT_NEAR(g[4].centerY, 479.54f, 0.01f);
  EXPECT_FLOAT_EQ(g[9].centerX, 643);
  EXPECT_FLOAT_EQ(g[9].centerY, 38);
}

// Two kinds of measure are mixed here. The UI offsets move everything except the experience bar,
// while the UI scale affects only the picking bar's distance from the bottom among the values
// checked.
TEST_F(TouchHudTest, LayoutPlacesTheButtonsJoystickAndBarsAtEveryUiScale) {
  const struct {
    float scale, offsetX, offsetY;
  } cases[] = {{1, 0, 0}, {0.8f, 20, 10}, {1.5f, 0, 30}};
  for (const auto& c : cases) {
    g_UIScale = g_UIScaleX = g_UIScaleY = c.scale, g_UIOffsetX = c.offsetX, g_UIOffsetY = c.offsetY;
    hud->Layout();
    EXPECT_EQ(hud->laidOut, 1);
    EXPECT_EQ(hud->layoutVersion, 100);
    // The expected circles use a scale of 1 whatever the UI scale is. In the second case, button 0
    // is centred at 965 - 20 - 60 = 885 and, with its radius of 46, starts at x 839.
    const auto g = BuildJoystickGeometry(kScreenW, kScreenH, c.offsetX, c.offsetY, 1);
    for (int n : {0, 5, 9, 14, 15}) {
      const SButton& b = *Found(hud->buttons[static_cast<size_t>(n)].background);
      const TouchCircle& circle = g[static_cast<size_t>(n)];
      EXPECT_FLOAT_EQ(b.x, circle.centerX - circle.radius) << "button " << n << " at " << c.scale;
      EXPECT_FLOAT_EQ(b.y, circle.centerY - circle.radius);
      EXPECT_FLOAT_EQ(b.width, 2 * circle.radius);
    }
    // The round buttons and the joystick keep their pixel size; margins and bars scale.
    EXPECT_FLOAT_EQ(hud->buttonSize, 66);
    // The base is 132 wide, so its centre lies 66 in from a 22 pixel gap. In the second case that
    // is 20 + 22 + 66 = 108 across and 600 - 10 - 88 = 502 down.
    EXPECT_FLOAT_EQ(hud->joystickBaseX, c.offsetX + 22 + 66);
    EXPECT_FLOAT_EQ(hud->joystickBaseY, kScreenH - c.offsetY - 22 - 66);
    EXPECT_FLOAT_EQ(Found(hud->joystickBase)->width, 132);
    EXPECT_FLOAT_EQ(Found(hud->joystickKnob)->width, 56);
    const SPanel& picker = *Found(hud->pickerBar);
    EXPECT_FLOAT_EQ(picker.x, (kScreenW - picker.width) / 2);
    // In the third case the gap below the bar is 64 x 1.5 = 96, so its lower edge lies at 600 - 30
    // - 96 = 474.
    EXPECT_FLOAT_EQ(picker.y, kScreenH - c.offsetY - picker.height - 64 * c.scale);
    // The experience bar ignores both scale and offsets: it spans the whole screen and is anchored
    // 5 pixels above the bottom edge.
    EXPECT_FLOAT_EQ(Found(hud->expBarBack)->y, kScreenH - 5);
    EXPECT_FLOAT_EQ(Found(hud->expBarBack)->width, kScreenW);
    EXPECT_FLOAT_EQ(hud->expBarWidth, kScreenW);
  }
  // A held joystick stays where the finger put it.
  hud->joystickActive = 1, hud->joystickBaseX = 300;
  hud->Layout();
  EXPECT_FLOAT_EQ(hud->joystickBaseX, 300);
}

TEST_F(TouchHudTest, IconsAndLabelsSitInTheirCircles) {
  hud->Layout();
  const float line = static_cast<float>(g_TextFontHeight);
  // Button 0 (92 across) with an icon: 72 percent of it, centred; the label under it.
  hud->SetButtonIcon(0, 7, 3, false);
  // The icon's size is checked after another Layout, since it is a share of the button's diameter:
  // 0.72 x 92 = 66.24, which leaves 12.88 on each side.
  hud->Layout();
  const TouchHud::Button& attack = hud->buttons[0];
  EXPECT_FLOAT_EQ(Found(attack.icon)->width, 0.72f * 92);
  EXPECT_FLOAT_EQ(attack.icon->x, (92 - 0.72f * 92) / 2);
  EXPECT_FLOAT_EQ(Found(attack.label)->y, 92 - line - 0.09f * 92);
  EXPECT_FLOAT_EQ(attack.label->height, line + 2);
  EXPECT_EQ(attack.icon->sprite.textureIndex, 7);
  EXPECT_EQ(attack.icon->sprite.setEntry, 3);
  EXPECT_EQ(attack.icon->sprite.color, 0xFFFFFFFFu);
  hud->SetButtonIcon(0, 7, 3, true);
  EXPECT_EQ(attack.icon->sprite.color, 0xFF606060u) << "greyed";
  // A texture of -1 takes the icon away. The label moves to the middle within this same call, with
  // no Layout in between.
  hud->SetButtonIcon(0, -1, 0, false);
  EXPECT_FALSE(On(attack.icon));
  EXPECT_FLOAT_EQ(attack.label->y, (92 - line) / 2) << "no icon: the label in the middle";
  // The icon shares of the other kinds of button.
  const struct {
    int n;
    float share;
  } shares[] = {{1, 0.62f}, {9, 0.68f}, {13, 0.68f}, {14, 0.58f}, {15, 0.5f}};
  // The share applies to each button's own diameter. Button 1 is 56 across, so its icon is 34.72
  // wide; button 14 is 48 across, so its icon is 27.84 wide.
  for (const auto& s : shares) {
    hud->SetButtonIcon(s.n, 1, 0, false);
    hud->Layout();
    const float d = Found(hud->buttons[static_cast<size_t>(s.n)].background)->width;
    EXPECT_FLOAT_EQ(Found(hud->buttons[static_cast<size_t>(s.n)].icon)->width, s.share * d) << "button " << s.n;
  }
}

TEST_F(TouchHudTest, TheFirstUpdateLaysOutAndShowsTheButtons) {
  EXPECT_FALSE(On(hud->buttons[0].background)) << "hidden until laid out";
  hud->Update();
  EXPECT_EQ(hud->laidOut, 1);
  // The loop stops before button 15, the aim marker, which stays hidden until a skill is waiting
  // for its point.
  for (int n = 0; n < 15; ++n) EXPECT_TRUE(On(hud->buttons[static_cast<size_t>(n)].background)) << "button " << n;
  EXPECT_FALSE(On(hud->buttons[15].background)) << "the aim marker waits for an aim";
  EXPECT_TRUE(On(hud->joystickBase));
  // Control ids run from 990000 by button number, so the last of the sixteen has 990015.
  EXPECT_EQ(hud->buttons[0].background->controlID, 990000u);
  EXPECT_EQ(hud->buttons[15].background->controlID, 990015u);
}

// Five buttons show ten slots in two pages: button n stands for slot n - 1 on page 0 and n + 4 on
// page 1, counted from 0. The icon in column 6 therefore belongs to button 2 once the page has
// turned.
TEST_F(TouchHudTest, TheQuickSlotButtonsShowTheShownBarsPage) {
  SkillIcon(0, 7);
  SkillIcon(1, 12, 2.5f);
  SkillIcon(6, 16);
  hud->Update();
  const auto label = [&](int n) { return std::string(Found(hud->buttons[static_cast<size_t>(n)].label)->GetText()); };
  const auto icon = [&](int n) { return hud->buttons[static_cast<size_t>(n)].icon; };
  EXPECT_EQ(label(1), "1");
  EXPECT_TRUE(On(icon(1)));
  EXPECT_EQ(icon(1)->sprite.color, 0xFFFFFFFFu);
  EXPECT_EQ(label(2), "2.5") << "a cool-down in tenths";
  EXPECT_EQ(icon(2)->sprite.color, 0xFF606060u) << "greyed while cooling down";
  EXPECT_EQ(label(3), "3");
  EXPECT_FALSE(On(icon(3))) << "an empty slot";
  EXPECT_EQ(label(6), "6-0") << "the page it switches to";
  // The labels and icons below are read without another Update, so turning the page has to refresh
  // the buttons itself.
  hud->OnAction(6);
  EXPECT_EQ(hud->page, 1);
  EXPECT_EQ(label(6), "1-5");
  EXPECT_EQ(label(1), "6");
  EXPECT_EQ(label(5), "0") << "slot ten reads 0";
  EXPECT_TRUE(On(icon(2))) << "slot seven";
  EXPECT_FALSE(On(icon(1)));
  hud->OnAction(6);
  EXPECT_EQ(hud->page, 0);
}

TEST_F(TouchHudTest, TheHotkeyButtonsShowTheQAndWItems) {
  Put(Found(field->itemHotkeyGrids[0]), Data(kPotion), 0, 0);
  hud->Update();
  const SGridControlItem& item = *Found(field->itemHotkeyGrids[0]->GetItemByOrigin(0, 0));
  EXPECT_TRUE(On(hud->buttons[7].icon));
  // The button copies the item's texture and set entry, so the expected values are read from the
  // item in the grid and not written out here.
  EXPECT_EQ(hud->buttons[7].icon->sprite.textureIndex, item.sprite.textureIndex);
  EXPECT_EQ(hud->buttons[7].icon->sprite.setEntry, item.sprite.setEntry);
  EXPECT_FALSE(On(hud->buttons[8].icon)) << "nothing on W";
}

TEST_F(TouchHudTest, SelectedStatesFollowTheHighlightsAndTheSpaceAttack) {
  // Two separate sources light a button: its entry in highlighted, and for button 0 also the
  // scene's attack lock. Update derives the selected state anew, so clearing the sources is enough
  // to turn it off.
  hud->highlighted[11] = 1;
  field->attackLock = 1;
  hud->Update();
  EXPECT_EQ(hud->buttons[11].background->selected, 1);
  EXPECT_EQ(hud->buttons[0].background->selected, 1) << "the attack lock lights the attack button";
  EXPECT_EQ(hud->buttons[1].background->selected, 0);
  hud->highlighted[11] = 0, field->attackLock = 0;
  hud->Update();
  EXPECT_EQ(hud->buttons[11].background->selected, 0);
  EXPECT_EQ(hud->buttons[0].background->selected, 0);
}

// With the camera's yaw 0 the knob's right (screen x) walks toward -z and its top toward +x.
TEST_F(TouchHudTest, TheJoystickWalksPastItsDeadZoneInTheCamerasFrame) {
  const float pi = std::numbers::pi_v<float>;
  KNCamera& camera = *Found(objects->Camera);
  const struct {
    float dx, dy, yaw, speed;
    bool walks;
    float wantX, wantZ;  // offsets from the player
  } cases[] = {
      {11, 0, 0, 2, false, 0, 0},      // below 0.18 x 66 = 11.88
      {12, 0, 0, 2, true, 0, -3},      // r = 1.5 x 2
      {0, -40, 0, 4, true, 6, 0},      // up, r = 1.5 x 4
      {0, 30, 0, 1, true, -2, 0},      // down, r at least 2
      {20, 0, pi / 2, 2, true, 3, 0},  // the camera turned a quarter
      {0, -20, pi / 2, 2, true, 0, 3},
  };
  // The target lies r = max(2, 1.5 x speed) from the player, and only the knob's direction counts,
  // not how far it is pushed. An offset of 40 at speed 4 gives 6, and one of 30 at speed 1 gives
  // 2, not 1.5.
  for (const auto& c : cases) {
    hud->Update();
    camera.yaw = c.yaw;
    player->MoveSpeed = c.speed;
    player->LastMoveTime = 0;
    // The -1 marks the target as untouched, so a case inside the dead zone can show that nothing
    // was written. Despite its name, moveTargetFy holds the world's z.
    field->moveTargetFx = field->moveTargetFy = -1;
    field->groundClickFlag = 0, field->skillAimState[0] = 0;
    HoldKnob(c.dx, c.dy);
    EXPECT_EQ(hud->steering, c.walks ? 1 : 0) << c.dx << ", " << c.dy;
    EXPECT_EQ(field->groundClickFlag, c.walks ? 1 : 0);
    EXPECT_EQ(field->skillAimState[0], c.walks ? 1 : 0);
    if (c.walks) {
      EXPECT_NEAR(field->moveTargetFx, player->x + c.wantX, 0.001f) << c.dx << ", " << c.dy << " yaw " << c.yaw;
      EXPECT_NEAR(field->moveTargetFy, player->z + c.wantZ, 0.001f) << c.dx << ", " << c.dy << " yaw " << c.yaw;
    } else {
      EXPECT_FLOAT_EQ(field->moveTargetFx, -1) << "no walk inside the dead zone";
    }
    // The colour follows the finger and not the walking: the knob is fully opaque even in the
    // first case, where it is held inside the dead zone.
    EXPECT_EQ(Found(hud->joystickKnob)->sprite.color, 0xFFFFFFFFu) << "held";
    ReleaseKnob();
    EXPECT_EQ(hud->steering, 0);
    EXPECT_EQ(hud->joystickKnob->sprite.color, 0xB0FFFFFFu) << "at rest";
  }
  camera.yaw = 0;
}

TEST_F(TouchHudTest, TheFirstSteeringFrameDropsTheAttackLockTheQueuedAttackAndTheAim) {
  hud->Update();
  field->attackLock = 1, field->skillCastState[0] = 1, field->skillCastState[10] = 3;
  HoldKnob(0, -30);
  EXPECT_EQ(field->attackLock, 0);
  EXPECT_EQ(field->skillCastState[0], 0);
  EXPECT_EQ(field->skillCastState[10], -1);
  // Steering is already 1 here, so the second held frame must leave the lock alone. This is what
  // allows an attack to be started while the joystick is still held.
  field->attackLock = 1;
  HoldKnob(0, -31);
  EXPECT_EQ(field->attackLock, 1) << "only the first frame clears";
}

TEST_F(TouchHudTest, ReleasingAfterSteeringStopsThePlayerOnce) {
  hud->Update();
  HoldKnob(0, -30);
  // The motion is set by hand because no character update runs between the two frames. The queue
  // is emptied as well, so that only packets from the release are counted.
  player->Motion = 2;  // walking
  g_LastMoveType = 0;
  socket.Queued.clear();
  ReleaseKnob();
  EXPECT_EQ(Sent(PacketType::MoveTo).size(), 1u) << "the stop";
  EXPECT_EQ(field->skillAimState[0], 0);
  EXPECT_EQ(field->groundClickFlag, 0);
  // The same state as before the first release. The one difference is that steering has already
  // ended, so it must be the change of steering, not the walking motion, that sends the stop.
  player->Motion = 2, g_LastMoveType = 0;
  socket.Queued.clear();
  ReleaseKnob();
  EXPECT_TRUE(Sent(PacketType::MoveTo).empty()) << "once";
}

// Steering is recorded even when the walk is refused, but the refusal comes before any side
// effect: neither the move target nor the attack lock changes.
TEST_F(TouchHudTest, AJoystickThatCannotMoveThePlayerStillCountsAsSteering) {
  const struct {
    const char* why;
    int32_t hp;
    uint8_t cannotMove;
  } cases[] = {{"dead", 0, 0}, {"held by an affect", 100, 1}};
  for (const auto& c : cases) {
    hud->Update();
    me().Status.Hp = c.hp, player->CannotMove = c.cannotMove;
    field->moveTargetFx = -1, field->attackLock = 1;
    HoldKnob(0, -30);
    EXPECT_FLOAT_EQ(field->moveTargetFx, -1) << c.why;
    EXPECT_EQ(field->attackLock, 1) << c.why;
    EXPECT_EQ(hud->steering, 1) << c.why;
    ReleaseKnob();
    EXPECT_EQ(hud->steering, 0);
    me().Status.Hp = 100, player->CannotMove = 0;
  }
}

TEST_F(TouchHudTest, ARestingPlayerGetsUpInsteadOfWalking) {
  hud->Update();
  // Motion 24 is the resting pose. The joystick then asks for motion 25, read as 16 bits at byte
  // 12 of the packet, and sets no move target in that frame.
  player->Motion = 24;
  socket.Queued.clear();
  field->moveTargetFx = -1;
  HoldKnob(0, -30);
  const auto requests = Sent(PacketType::MotionRequest);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(ReadU16(requests[0].data() + 12), 25);
  EXPECT_FLOAT_EQ(field->moveTargetFx, -1);
  EXPECT_EQ(field->skillAimState[0], 0);
}

TEST_F(TouchHudTest, TheJoystickHidesUnderAModalControlOrTheOpenChatLine) {
  SControl& chatLine = *Found(field->Control(fieldcontrols::kChatLinePanel));
  auto* modal = new SPanel(-1, 0, 0, 10, 10, 0, 4);
  modal->modal = 1;
  field->ControlContainer->AddControl(modal);
  // State 0 has nothing in the way, state 1 the open chat line and state 2 a modal control. The
  // chat line hides only the joystick, while the modal control takes the buttons away too.
  for (int state = 0; state < 3; ++state) {
    chatLine.SetVisible(state == 1 ? 1 : 0);
    field->ControlContainer->modalSlots[7] = state == 2 ? modal : nullptr;
    hud->Update();
    EXPECT_EQ(On(hud->joystickBase), state == 0) << state;
    EXPECT_EQ(On(hud->joystickKnob), state == 0) << state;
    EXPECT_EQ(On(hud->buttons[3].background), state != 2) << "a modal control hides the buttons too";
  }
  field->ControlContainer->modalSlots[7] = nullptr;
}

TEST_F(TouchHudTest, TheQuickSlotButtonsSelectTheirPagesKeys) {
  const struct {
    int page, button, slot;
  } cases[] = {{0, 1, 0}, {0, 5, 4}, {1, 1, 5}, {1, 5, 9}};
  for (const auto& c : cases) {
    hud->page = c.page;
    // 15 is none of the slots expected below, so a touch that selected nothing can't pass by
    // accident. The slot is 5 x page + button - 1: button 5 on page 1 selects 9.
    objects->SelectedSkillBarSlot = 15;
    hud->OnAction(c.button);
    EXPECT_EQ(objects->SelectedSkillBarSlot, c.slot) << "page " << c.page << " button " << c.button;
    EXPECT_EQ(hud->aimButton, -1) << "an empty slot aims nothing";
  }
}

TEST_F(TouchHudTest, AGroundSkillWaitsForItsPointAtThePlayersFeet) {
  // Button 3 on page 0 stands for slot 2, the value expected in skillCastState[10]. The aim starts
  // on the player's own cell, because a touch screen has no cursor resting on the ground.
  objects->SkillBar[2] = 7;  // a circle at a cell
  hud->OnAction(3);
  EXPECT_EQ(hud->aimButton, 3);
  EXPECT_EQ(field->skillCastState[10], 2);
  EXPECT_EQ(field->skillAimState[1], 1) << "aimed from the player, not the cursor";
  EXPECT_EQ(field->skillCastState[11], static_cast<int>(std::floor(player->x)));
  hud->Update();
  EXPECT_TRUE(On(hud->buttons[15].background)) << "the aim marker";
  // Bytes above 152 other than 200..247 hold no skill: nothing to aim.
  field->CancelSkillAim();
  hud->aimButton = -1;
  objects->SkillBar[3] = 163;
  hud->OnAction(4);
  EXPECT_EQ(hud->aimButton, -1);
  EXPECT_EQ(field->skillAimState[1], 0);
}

TEST_F(TouchHudTest, ASkippedSlotSelectionCastsInsteadOfAiming) {
  objects->SkillBar[0] = 7;
  // This flag makes the slot selection be skipped once. The touch uses it up and goes straight to
  // the cast, so the HUD's own aim, as in the test above, must not start.
  field->swallowNextDigit = 1;
  hud->OnAction(1);
  EXPECT_EQ(field->swallowNextDigit, 0);
  EXPECT_EQ(hud->aimButton, -1);
  EXPECT_EQ(field->skillAimState[1], 0);
  EXPECT_EQ(field->skillCastState[10], 0) << "the cast of the selected slot starts its own aim";
}

TEST_F(TouchHudTest, TheAttackButtonTakesTheTargetOrTheNearestMonster) {
  // Nothing around: nothing happens.
  hud->OnAction(0);
  EXPECT_EQ(field->selectedTargetId, 0);
  EXPECT_EQ(field->attackLock, 0);
  // A monster three cells away becomes the target and is attacked.
  KNHuman* near = Monster(1001, 3);
  hud->OnAction(0);
  EXPECT_EQ(field->selectedTargetId, 1001);
  EXPECT_EQ(field->attackLock, 1);
  hud->OnAction(0);
  EXPECT_EQ(field->attackLock, 1) << "a second touch keeps the attack going";
  // A dying target gives way to the nearest other.
  Monster(1002, 5);
  // The dying monster is still in the group and nearer, at 3 against 5, so distance alone would
  // choose it again. The lock is cleared by hand to show that this touch sets it.
  near->Dying = 1;
  field->attackLock = 0;
  hud->OnAction(0);
  EXPECT_EQ(field->selectedTargetId, 1002);
  EXPECT_EQ(field->attackLock, 1);
}

TEST_F(TouchHudTest, ActionsThatNeedTheOwnCharacterAlive) {
  Monster(1001, 3);
  objects->SkillBar[0] = 7;
  me().Status.Hp = 0;
  // One pass covers the attack, a quick slot holding a skill and both hotkeys. The three checks
  // below match them in turn: no target, no aim, no item use.
  for (int n : {0, 1, 7, 8}) hud->OnAction(n);
  EXPECT_EQ(field->selectedTargetId, 0);
  EXPECT_EQ(hud->aimButton, -1);
  EXPECT_TRUE(Uses().empty());
  hud->OnAction(9);
  EXPECT_TRUE(On(field->inventoryWindow)) << "the window buttons work for the dead too";
}

TEST_F(TouchHudTest, TheHotkeyButtonsFallBackToThePotions) {
  Define(400, "Red potion", 0, {{38, 1}});
  Define(405, "Blue potion", 0, {{38, 1}});
  Put(Page(0), Data(400, 3), 1, 0);
  Put(Page(0), Data(405, 3), 2, 0);
  // The use record names the source slot: page 0's cells 1 and 2.
  hud->OnAction(7);
  auto uses = Uses();
  ASSERT_EQ(uses.size(), 1u);
  EXPECT_EQ(ReadI32(uses[0].data() + 16), 1) << "no item on Q: the HP potion";
  // Emptied so that the count of one below belongs to button 8 alone. The clock moves on as well,
  // so the two uses don't fall on the same moment.
  socket.Queued.clear();
  clock.Advance(300);
  hud->OnAction(8);
  uses = Uses();
  ASSERT_EQ(uses.size(), 1u);
  EXPECT_EQ(ReadI32(uses[0].data() + 16), 2) << "no item on W: the MP potion";
}

TEST_F(TouchHudTest, TheWindowButtons) {
  const struct {
    int n;
    std::function<SControl*()> window;
  } cases[] = {
      {9, [&] { return field->inventoryWindow; }},
      {10, [&] { return static_cast<SControl*>(hud->statusWindow); }},
      {11, [&] { return field->skillWindow; }},
      {12, [&] { return field->Control(fieldcontrols::kMinimapPanel); }},
      {13, [&] { return field->Control(fieldcontrols::kChatLinePanel); }},
      {14, [&] { return static_cast<SControl*>(hud->extraWindow); }},
  };
  // Each window is hidden first, so the touch has to open it whatever state the scene or an
  // earlier case left it in.
  for (const auto& c : cases) {
    SControl& window = *Found(c.window());
    window.SetVisible(0);
    hud->OnAction(c.n);
    EXPECT_TRUE(On(&window)) << "button " << c.n;
  }
  const SWindowPanel& extra = *hud->extraWindow;
  EXPECT_FLOAT_EQ(extra.x, (kScreenW - extra.width) / 2) << "centred";
  EXPECT_FLOAT_EQ(extra.y, (kScreenH - extra.height) / 2);
  hud->OnAction(15);  // the aim marker does nothing
  Found(field->characterWindow)->SetVisible(0);
  hud->OnAction(10);
  EXPECT_FALSE(On(field->characterWindow)) << "the status window stands in for it";
}

TEST_F(TouchHudTest, EscapeClosesTheHudsWindowsAndPickingBarFirst) {
  hud->Update();
  OnlyInventory(300, 300);
  for (SControl* c : {static_cast<SControl*>(hud->statusWindow), static_cast<SControl*>(hud->extraWindow),
                      static_cast<SControl*>(hud->pickerBar)})
    Found(c)->SetVisible(1);
  const SControl* order[] = {hud->statusWindow, hud->extraWindow, hud->pickerBar, field->inventoryWindow};
  // One key press closes one window. Each round first checks that the next in order is still open,
  // so a press that closed two of them at once would fail in the following round.
  for (const SControl* next : order) {
    EXPECT_TRUE(On(next));
    field->OnEscapeKey();
    EXPECT_FALSE(On(next));
  }
}

TEST_F(TouchHudTest, PanelsShownForBigWindowsAndTheOpenChat) {
  SControl& bottomBar = *Found(field->control65628);
  SControl& chatLine = *Found(field->Control(fieldcontrols::kChatLinePanel));
  SListBox& log = *Found(field->chatList);
  for (SControl* w : {field->inventoryWindow, field->skillShopWindow, field->shopWindow, field->storageWindow,
                      field->tradeWindow}) {
    // The helper hides the other windows and this call hides the inventory as well, so w is the
    // only one open in the frame, also when w is the inventory itself.
    OnlyInventory(10, 10).SetVisible(0);
    Found(w)->SetVisible(1);
    hud->Update();
    EXPECT_TRUE(On(&bottomBar)) << w->controlID;
    EXPECT_FALSE(On(hud->expBarBack)) << w->controlID;
    EXPECT_FALSE(On(hud->expBarFill));
    w->SetVisible(0);
  }
  hud->Update();
  EXPECT_FALSE(On(&bottomBar));
  EXPECT_TRUE(On(hud->expBarBack));
  // The chat log takes the mouse only while the chat line is open; its scroll bar and frame come
  // and go with it.
  for (int open = 0; open < 2; ++open) {
    chatLine.SetVisible(open);
    hud->Update();
    EXPECT_EQ(log.acceptsMouse, open);
    EXPECT_EQ(On(Found(log.scrollBar)), open == 1);
    EXPECT_EQ(On(field->control65672), open == 1);
    EXPECT_EQ(On(field->Control(fieldcontrols::kChatFrame)), open == 1);
  }
}

// The fill is the experience gained since the level's entry over the distance to the next entry,
// held between 0 and 1. Level 0 runs from 0 to 500, so 250 gives half the screen, 482.5 pixels,
// and 1000 gives all of it.
TEST_F(TouchHudTest, TheExperienceBarSpansItsLevelsEntries) {
  const struct {
    const char* what;
    int16_t level;
    uint64_t experience;
    bool tierTwo;
    float fraction;
  } cases[] = {
      {"level 0", 0, 250, false, 0.5f},
      {"below the level's start", 0, 0, false, 0},
      {"past the next level", 0, 1000, false, 1},
      {"a negative level reads entries 0 and 1", -3, 250, false, 0.5f},
      {"level 400: entries 400 and 401", 400, 4150000000ULL, false, 0.5f},
      {"above 400 reads 400 and 401", 402, 4150000000ULL, false, 0.5f},
      {"tier two 398: entries 398 and 399", 398, 7990000000ULL, true, 0.5f},
      {"tier two above 398", 400, 7990000000ULL, true, 0.5f},
      {"tier two level 10", 10, 210000000ULL, true, 0.5f},
  };
  for (const auto& c : cases) {
    me().Status.Level = c.level;
    me().Experience = c.experience;
    // Both marks of tier two are written in each case, since the same character is used
    // throughout. They move the highest starting entry from 400 down to 398, so level 402 reads as
    // 400 and a tier two 400 as 398.
    me().Equipment[0].Effects[1].Value = c.tierTwo ? 1 : 0;
    me().LearnedSkills = c.tierTwo ? 1u << 30 : 0;
    hud->Update();
    EXPECT_NEAR(Found(hud->expBarFill)->width, c.fraction * kScreenW, 0.01f) << c.what;
  }
}

TEST_F(TouchHudTest, TheTopRightWindowsLineUpFromTheRightEdge) {
  SControl& inventory = OnlyInventory(200, 300);
  SControl& skills = *Found(field->skillWindow);
  skills.SetVisible(1);
  skills.SetSize(150, 200);
  SControl& bottomBar = *Found(field->control65628);
  // Read before the first Update, because Update may move the bar and the expected place is
  // measured from where it started.
  const float home = bottomBar.x;
  hud->Update();
  EXPECT_FLOAT_EQ(inventory.x, kScreenW - 4 - 200);
  EXPECT_FLOAT_EQ(inventory.y, 4);
  EXPECT_FLOAT_EQ(skills.x, inventory.x - 4 - 150) << "the next one to its left";
  // The left limit of the lined-up windows: the inventory lands at 965 - 4 - 200 = 761 and the
  // skills at 761 - 4 - 150 = 607, so e is 603. The two bars below move left only when they would
  // reach past it, and never beyond 0.
  const float e = skills.x - 4;
  EXPECT_FLOAT_EQ(bottomBar.x, std::max(std::min(home, e - bottomBar.width), 0.0f));
  const SPanel& picker = *Found(hud->pickerBar);
  EXPECT_FLOAT_EQ(picker.x, std::max(std::min(e - picker.width, (kScreenW - picker.width) / 2), 0.0f));
  // A window wider than what is left keeps to the left margin.
  skills.SetVisible(0);
  // Lining up from the right would put it at 965 - 4 - 2000, far off the screen, so the left
  // margin of 4 wins.
  inventory.SetSize(2000, 300);
  hud->Update();
  EXPECT_FLOAT_EQ(inventory.x, 4);
}

// Button 14's circle: centre (933, 38), radius 24. A window 9 high ends 25 above the
// centre, one 11 high 23 above it.
TEST_F(TouchHudTest, AButtonHidesOnlyWhereAWindowReachesIntoItsCircle) {
  const struct {
    float height;
    bool hidden;
  } cases[] = {{9, false}, {11, true}, {300, true}};
  // The window spans x 861 to 961 and starts at y 4, so it lies straight above the centre at 933.
  // With a height of 9 it ends at 13, 25 away and outside the radius of 24; with 11 it ends at 15,
  // only 23 away.
  for (const auto& c : cases) {
    OnlyInventory(100, c.height);
    hud->Update();
    EXPECT_EQ(On(hud->buttons[14].background), !c.hidden) << "height " << c.height;
    EXPECT_TRUE(On(hud->buttons[0].background)) << "far from it";
  }
}

TEST_F(TouchHudTest, TheAssignmentStateClearsWhileTheSkillWindowIsHidden) {
  Found(field->skillWindow)->SetVisible(0);
  // The second round sets the state again while the window is already hidden. The clearing must
  // therefore happen in each hidden frame, not just at the moment the window closes.
  for (int frame = 0; frame < 2; ++frame) {
    hud->assignSkill = 5012, hud->assignPassive = 1, hud->clearMode = 1;
    hud->Update();
    EXPECT_EQ(hud->assignSkill, 0);
    EXPECT_EQ(hud->assignPassive, 0);
    EXPECT_EQ(hud->clearMode, 0);
    EXPECT_FALSE(On(hud->assignBar));
  }
}

TEST_F(TouchHudTest, TheAssignmentBarsPromptSlotsAndSwitch) {
  g_UIScale = g_UIScaleX = g_UIScaleY = 1.25f, g_UIOffsetX = 10, g_UIOffsetY = 20;
  Found(field->skillWindow)->SetVisible(1);
  SkillIcon(3, 7);
  Define(kPotion, "Golpe", 0, {});
  // With the 17 bytes that follow the name, the prompt comes to 63 + 17 = 80 bytes, so the limit
  // of 95 cuts nothing from it.
  const std::string longName(63, 'x');
  Define(kStone, longName.c_str(), 0, {});
  const struct {
    int32_t skill;
    uint8_t passive, clear;
    std::string prompt;
  } cases[] = {
      {0, 0, 1, "Toque no atalho para limpar"},
      {kPotion, 1, 0, "Passiva: não vai em atalho"},
      {0, 0, 0, "Toque numa técnica"},
      {kPotion, 0, 0, "Golpe: toque no atalho"},
      {kStone, 0, 0, (longName + ": toque no atalho").substr(0, 95)},
  };
  // Clear mode decides the prompt first; after it come a passive skill, no skill chosen and a
  // named skill. The switch reads the other way round from clearMode: it is on while clearing is
  // off.
  for (const auto& c : cases) {
    hud->assignSkill = c.skill, hud->assignPassive = c.passive, hud->clearMode = c.clear;
    hud->Update();
    EXPECT_EQ(std::string(Found(hud->assignLabel)->GetText()), c.prompt);
    EXPECT_EQ(hud->clearToggle.on, c.clear == 0 ? 1 : 0);
  }
  const SPanel& bar = *Found(hud->assignBar);
  EXPECT_TRUE(On(&bar));
  // Unlike the round buttons, this bar scales: 4 x 1.25 + 10 = 15 across and 84 x 1.25 + 20 = 125
  // down.
  EXPECT_FLOAT_EQ(bar.x, 4 * 1.25f + 10);
  EXPECT_FLOAT_EQ(bar.y, 84 * 1.25f + 20);
  EXPECT_TRUE(On(hud->assignSlots[3].icon));
  EXPECT_FALSE(On(hud->assignSlots[4].icon));
  // The switch's colours: unusable, lit, on, off.
  const struct {
    uint8_t usable, lit, clear;
    uint32_t backdrop, caption;
  } looks[] = {{0, 0, 0, 0xA0000000, 0xFFA09888},
               {1, 1, 0, 0x60C87830, 0xFFA09888},
               {1, 0, 0, 0x48000000, 0xFFA09888},
               {1, 0, 1, 0, 0xFFE8DCC0}};
  // The first three rows all have the switch on, since clear is 0, so being unusable or lit takes
  // precedence over on for the backdrop. Only the last row is off, with a fully transparent
  // backdrop and a brighter caption.
  for (const auto& l : looks) {
    hud->clearToggle.usable = l.usable, hud->clearToggle.lit = l.lit;
    hud->clearMode = l.clear;
    hud->Update();
    hud->UpdateToggleButton();
    EXPECT_EQ(Found(hud->clearToggle.backdrop)->sprite.color, l.backdrop);
    EXPECT_EQ(Found(hud->clearToggle.caption)->TextColor(), l.caption);
  }
}

TEST_F(TouchHudTest, ThePickingBarPromptsWhileTheCursorCarriesAnItem) {
  g_UIScale = g_UIScaleX = g_UIScaleY = 1.5f;
  hud->Update();
  EXPECT_FALSE(On(hud->pickerBar));
  OnlyInventory(300, 300);
  Put(Page(0), Data(kPotion, 2), 0, 0);
  PickUp(Page(0), 0, 0);
  // The informational state is requested while an item is being carried. The item wins: Update
  // resets the request to 0 and shows the prompt for a destination instead.
  hud->pickerInfo = 1;
  hud->Update();
  EXPECT_TRUE(On(hud->pickerBar));
  EXPECT_EQ(hud->pickerInfo, 0);
  EXPECT_STREQ(Found(hud->pickerText)->GetText(), "Toque no destino");
  EXPECT_STREQ(Found(hud->pickerButton.caption)->GetText(), "Cancelar");
  // Places inside the bar scale with the UI, so the button lies at 639 here, while the next test
  // finds the same 426 unscaled.
  EXPECT_FLOAT_EQ(Found(hud->pickerButton.button)->x, 426 * 1.5f);
  EXPECT_FALSE(On(hud->pickerPartA));
  EXPECT_FALSE(On(hud->pickerPartB));
  // Emptying the cursor is all that ends the prompt; the next Update hides the bar.
  EXPECT_NE(cursor()->TakeCarried(), nullptr) << "put down (its grid keeps it)";
  hud->Update();
  EXPECT_FALSE(On(hud->pickerBar));
}

TEST_F(TouchHudTest, ThePickingBarsInformationalState) {
  const struct {
    uint8_t wide;
    float partB, button;
  } cases[] = {{0, 112, 328}, {1, 220, 426}};
  // No item is carried here, so the request stands. The wide form shows part A as well and moves
  // part B from 112 to 220 and the button from 328 to 426; the narrow form hides part A.
  for (const auto& c : cases) {
    hud->pickerInfo = 1, hud->pickerInfoWide = c.wide;
    hud->Update();
    EXPECT_TRUE(On(hud->pickerBar));
    EXPECT_STREQ(Found(hud->pickerButton.caption)->GetText(), "Fechar");
    EXPECT_FALSE(On(hud->pickerText));
    EXPECT_TRUE(On(hud->pickerPartB));
    EXPECT_FLOAT_EQ(hud->pickerPartB->x, c.partB);
    EXPECT_FLOAT_EQ(hud->pickerButton.button->x, c.button);
    EXPECT_EQ(On(hud->pickerPartA), c.wide == 1);
  }
}

TEST_F(TouchHudTest, TheScenesLayoutResetLaysTheHudOutAgain) {
  hud->Update();
  // Zeroed so that the 100 below can only come from a new layout. No Update follows, so the
  // scene's reset has to lay the HUD out itself.
  hud->layoutVersion = 0;
  field->ResetLayout();
  EXPECT_EQ(hud->layoutVersion, 100);
}

}  // namespace
}  // namespace gridactions
