// The frame step's HUD parts and the arena's show on a scripted clock: the resurrection
// bar, the notice bar moving out of the target frame's way, held attribute buttons, the
// compass, the chat panel's hint and channel highlights, the border shop's overlay, and
// the fireworks and arrow volleys.
#include <type_traits>
#include <vector>

#include "../FieldFrameFixture.h"
#include "game/core/scene/KNScene.h"
#include "game/effects/billboards/KNEffectBillBoard4.h"
#include "game/effects/skills/KNSkillMagicArrow.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SButton.h"
#include "game/ui/controls/SEditableText.h"
#include "game/ui/controls/SListBox.h"
#include "game/ui/controls/SPanel.h"
#include "game/ui/controls/SProgressBar.h"
#include "game/ui/layout/UIScale.h"
#include "game/windows/options/OptionGlobals.h"
#include "game/world/sky/KNSky.h"

namespace {

using fieldframe::FieldFrame;

// Runs the field scene's frame step on a clock the tests move by hand, then checks the controls,
// timers and effects it changed. A test usually places the player, sets scene fields or globals
// directly, calls Step with a number of milliseconds and reads the result. Controls the tests need
// beyond the scene's own are built by the helpers and hung in the scene's control container. The
// mouse latch and the event, war and hidden-effects flags are globals, so the tests that set them
// put them back at the end.
class FieldFrameHud : public FieldFrame {
protected:
  template <class T>
  T* Add(T* control) {
    scene->ControlContainer->AddControl(control);
    return control;
  }
  SPanel* Panel(uint32_t id = 0) {
    auto* panel = Add(new SPanel(-1, 0, 0, 20, 20, 0xFF000000, 4));
    panel->controlID = id;
    return panel;
  }
  SButton* Button(uint32_t id) {
    auto* button = Add(new SButton(-1, 0, 0, 20, 20, 0xFF000000, 0, ""));
    button->controlID = id;
    return button;
  }
  // Counts the direct children of the effect group that are of class T or derived from it. The
  // texture filter applies only to KNEffectBillBoard4; a negative texture accepts any.
  template <class T>
  int EffectsOf(int texture = -1) const {
    int n = 0;
    for (TreeNode* c = scene->EffectGroup->FirstChild; c != nullptr; c = c->NextSibling)
      if (auto* e = dynamic_cast<T*>(c)) {
        // Decided at compile time, so a class T without a texture member still compiles.
        if constexpr (std::is_same_v<T, KNEffectBillBoard4>) n += texture < 0 || e->texture == texture;
        else ++n;
      }
    return n;
  }
};

TEST_F(FieldFrameHud, TheResurrectionBarFillsOverItsCastAndGoesThreeSecondsAfterIt) {
  ASSERT_NE(scene, nullptr);
  Place(2100.5f, 2100.5f);
  // The bar's range matches the 2000 ms cast set below, so its value can be read as milliseconds
  // elapsed.
  auto* bar = scene->resurrectionBar = Add(new SProgressBar(-1, 0, 2000, 0, 0, 250, 16, 0xFFE0B040, 0x40333333, 1));
  bar->SetVisible(1);
  scene->resurrectionTargetId = 5;
  scene->resurrectionStart = timer.GetServerTime() + 500;  // not begun yet
  scene->resurrectionDuration = 2000;
  Step();
  EXPECT_EQ(bar->GetValue(), 0);
  // The start is moved to now, so the steps below add up from it: 1000, 2500, 5000 and 5001 ms.
  // The value stops at 2000, and the bar goes once more than 2000 + 3000 ms have passed.
  scene->resurrectionStart = timer.GetServerTime();
  Step(1000);
  EXPECT_EQ(bar->GetValue(), 1000);
  Step(1500);
  EXPECT_EQ(bar->GetValue(), 2000) << "full once the cast is over";
  Step(2500);
  EXPECT_EQ(bar->visible, 1) << "5000 ms after the start: still lingering";
  Step(1);
  EXPECT_EQ(bar->visible, 0);
  // The target and the duration are cleared along with the bar, so no finished cast is left
  // behind.
  EXPECT_EQ(scene->resurrectionTargetId, 0);
  EXPECT_EQ(scene->resurrectionDuration, 0);
}

TEST_F(FieldFrameHud, TheNoticeBarStepsBelowTheTargetFrameAndReturnsHome) {
  ASSERT_NE(scene, nullptr);
  ASSERT_NE(scene->targetPanel, nullptr);
  Place(2100.5f, 2100.5f);
  const float s = g_UIScale;
  SPanel& target = *scene->targetPanel;
  SMessagePanel& notice = *scene->NoticePanel;
  // Same left edge and width as the notice bar, so the two overlap sideways and only the height
  // decides.
  target.x = notice.x, target.width = notice.width;
  target.SetVisible(1);
  scene->messagePanelHomeY = 40;
  // The placement step alone: the frame's own refresh would hide a panel with no target.
  struct Case {
    // The bottom is already in screen units, while the home row still has to be multiplied by the
    // UI scale. The bar takes the lower of bottom + 3 * s and home * s: at scale 1, 120 and 40
    // give 123, while 120 and 200 give 200.
    float bottom, home;
    bool targetShown;
    float y;
    int shifted;
  } const cases[] = {
      {120, 40, true, 3 * s + 120, 1},  // below the frame
      {120, 200, true, 200 * s, 1},     // its home row already lies lower
      {120, 40, false, 40 * s, 0},      // the frame went: back home
      {0, 40, true, 40 * s, 0},         // a frame without height moves nothing
  };
  // The cases share one notice bar, so the third really starts from a shifted bar and has to bring
  // it home and clear the flag.
  for (const Case& c : cases) {
    scene->targetPanelBottom = c.bottom;
    scene->messagePanelHomeY = c.home;
    target.visible = c.targetShown ? 1 : 0;
    scene->StepMessagePanelPlacement();
    EXPECT_FLOAT_EQ(notice.y, c.y) << c.bottom << " " << c.home << " " << c.targetShown;
    EXPECT_EQ(scene->messagePanelShifted, c.shifted);
  }
  target.x = notice.x + notice.width;  // side by side: no overlap
  scene->messagePanelHomeY = 40;
  target.visible = 1;
  scene->StepMessagePanelPlacement();
  EXPECT_FLOAT_EQ(notice.y, 40 * s);
}

TEST_F(FieldFrameHud, AHeldAttributeButtonRepeatsEvery120MsThenEvery50Ms) {
  ASSERT_NE(scene, nullptr);
  ASSERT_NE(scene->characterWindow, nullptr);
  Place(2100.5f, 2100.5f);
  scene->characterWindow->SetVisible(1);
  SButton* button = Button(65719);
  // A repeat needs the button pressed, the mouse latch set and the character window shown; the end
  // of the test takes away the latch and then the window.
  button->pressed = 1;
  g_UIMouseLatch = 1;
  Step(10);
  // frameTimerD holds the time the hold began and frameTimerE the time of the latest repeat, so
  // their difference places each repeat within the hold.
  const uint32_t first = scene->frameTimerD;
  ASSERT_NE(first, 0u);
  std::vector<uint32_t> repeats;
  int32_t last = scene->frameTimerE;
  while (timer.GetServerTime() - first < 600) {
    Step(10);
    if (scene->frameTimerE != last) repeats.push_back(static_cast<uint32_t>(scene->frameTimerE) - first);
    last = scene->frameTimerE;
  }
  // The short interval depends on how long the button has been held, not on the number of repeats:
  // after 240, nothing comes at 290, but 300 brings one, and from there they follow every 50 ms.
  EXPECT_EQ(repeats, (std::vector<uint32_t>{120, 240, 300, 350, 400, 450, 500, 550, 600}));
  g_UIMouseLatch = 0;  // the mouse button is up
  Step(10);
  EXPECT_EQ(scene->frameTimerD, 0u);
  EXPECT_EQ(scene->frameTimerE, 0);
  // The button is still marked as pressed and the latch is set again, so only the hidden window
  // can stop the repeat.
  g_UIMouseLatch = 1;
  scene->characterWindow->SetVisible(0);
  Step(10);
  EXPECT_EQ(scene->frameTimerD, 0u) << "nothing repeats behind a closed window";
  g_UIMouseLatch = 0;
}

TEST_F(FieldFrameHud, TheCompassTurnsTheMinimapsPositionMarkerWithThePlayer) {
  ASSERT_NE(scene, nullptr);
  auto* marker = dynamic_cast<SPanel*>(scene->ControlContainer->FindControl(291));
  ASSERT_NE(marker, nullptr);
  Place(2100.5f, 2100.5f);
  for (const float yaw : {0.0f, 1.0f, 3.14159265f}) {
    scene->Player->angle = yaw;
    Step();
    // 2.3561945 is three quarters of pi, or 135 degrees. A yaw of 0 gives about -2.356 and a yaw
    // of pi about 0.785.
    EXPECT_FLOAT_EQ(scene->compassAngle, yaw - 2.3561945f);
    EXPECT_FLOAT_EQ(marker->sprite.rotation, yaw - 2.3561945f);
    EXPECT_EQ(marker->sprite.kind, 4) << "drawn as a turned picture";
  }
}

TEST_F(FieldFrameHud, TheChatHintShowsInAnEmptyUnfocusedLineAndPressedChannelsLightUp) {
  ASSERT_NE(scene, nullptr);
  auto* edit = dynamic_cast<SEditableText*>(scene->control65671);
  ASSERT_NE(edit, nullptr);
  ASSERT_NE(scene->control65672, nullptr);
  SControl* popup = scene->ControlContainer->FindControl(90128);
  ASSERT_NE(popup, nullptr);
  Place(2100.5f, 2100.5f);
  scene->control65672->SetVisible(1);
  scene->chatList->SetVisible(1);
  auto& panel = scene->chatChannelPanel;
  panel.hint = Add(new SText(-1, "Enter para escrever", 0xFF968E80, 0, 0, 250, 18, 0, 0, 0, 0));
  // Button i and panel i belong to the same channel. The odd starting colour tells a panel that
  // was never touched from one that was cleared to 0.
  for (int i = 0; i < 8; ++i) {
    panel.buttons[i] = Button(90129 + i);
    panel.panels[i] = Panel();
    panel.panels[i]->sprite.color = 0x12345678;
  }
  struct Case {
    int focused;
    const char* text;
    int hint;
  } const cases[] = {{0, "", 1}, {1, "", 0}, {0, "oi", 0}, {1, "oi", 0}};
  // All four mixes of focus and text; the hint shows only in the one with neither.
  for (const Case& c : cases) {
    edit->focused = c.focused;
    edit->SetEditText(c.text);
    Step();
    EXPECT_EQ(panel.hint->visible, c.hint) << c.focused << " '" << c.text << "'";
  }
  EXPECT_EQ(popup->visible, 0);
  EXPECT_EQ(panel.panels[2]->sprite.color, 0x12345678u) << "untouched while the list is closed";
  // Once the popup is open all eight panels are written: the pressed channel gets the highlight
  // and the other seven become 0.
  popup->SetVisible(1);
  panel.buttons[2]->pressed = 1;
  Step();
  for (int i = 0; i < 8; ++i) EXPECT_EQ(panel.panels[i]->sprite.color, i == 2 ? 0x30FFE8A0u : 0u) << i;
  EXPECT_EQ(scene->ControlContainer->FindControl(90113)->visible, 1) << "the channel bar shows with the chat";
}

TEST_F(FieldFrameHud, LeavingTheBorderClosesItsShopAndLiftsTheOverlayUnlessItsListIsPending) {
  ASSERT_NE(scene, nullptr);
  SControl* overlay = scene->ControlContainer->FindControl(258);
  ASSERT_NE(overlay, nullptr);
  scene->borderShopPanel = Panel();
  // With the list pending, the panel and the overlay must survive leaving the border; without it
  // both must go. The expected visibility is therefore the pending value itself.
  for (const int pending : {1, 0}) {
    scene->borderShopPanel->SetVisible(1);
    overlay->SetVisible(1);
    scene->shopListPending = pending;
    // Set again in each pass, so the -1 below shows that the hover is dropped whether or not the
    // list is pending.
    g_FieldHoverItemIndex = 7;
    // A step on the border comes first, so that the next one is a real departure and not just a
    // frame spent elsewhere.
    Place(4000.5f, 2100.5f);  // on the border
    Step();
    EXPECT_EQ(scene->borderShopPanel->visible, 1);
    Place(3900.5f, 2100.5f);
    Step();
    EXPECT_EQ(g_FieldHoverItemIndex, -1);
    EXPECT_EQ(scene->borderShopPanel->visible, pending);
    EXPECT_EQ(overlay->visible, pending);
  }
}

TEST_F(FieldFrameHud, TheArenaFiresSeriesOfFiveFireworksAndEveryTwoSecondsEightArrows) {
  ASSERT_NE(scene, nullptr);
  Place(1200.5f, 1600.5f);  // the arena field box
  g_EventAreaState = 2;
  if (scene->Sky != nullptr) scene->Sky->skyState = 0;
  Step();  // the zone turns to the arena, and the first show is due
  ASSERT_EQ(g_ZoneType, 3);
  EXPECT_EQ(EffectsOf<KNEffectBillBoard4>(193), 5);
  EXPECT_EQ(EffectsOf<KNSkillMagicArrow>(), 8);
  // frameTimerC counts the shows of the running series, and frameIntervalMs is the wait before the
  // next one.
  EXPECT_EQ(scene->frameTimerC, 1);
  EXPECT_EQ(scene->frameIntervalMs, 1000u);
  Step(16);
  EXPECT_EQ(EffectsOf<KNEffectBillBoard4>(193), 5) << "not again within the interval";
  // The rest of the series, a second apart; the tenth show pauses 15..42 s.
  for (int show = 2; show <= 10; ++show) Step(1001);
  // Nine more shows after the first make ten, and the tenth sets the counter back to 0 and draws
  // the long pause.
  EXPECT_EQ(scene->frameTimerC, 0);
  EXPECT_GE(scene->frameIntervalMs, 15000u);
  EXPECT_LE(scene->frameIntervalMs, 42000u);

  g_HideEffects = 1;
  // Older bursts may run out during the long step, so the count may fall but must not rise.
  const int bursts = EffectsOf<KNEffectBillBoard4>();
  // The pause is not a fixed length, so the step is taken from the scene's own interval, plus 1 ms
  // to get past it.
  Step(scene->frameIntervalMs + 1);
  EXPECT_LE(EffectsOf<KNEffectBillBoard4>(), bursts) << "hidden effects: the series counts on, unseen";
  EXPECT_EQ(scene->frameTimerC, 1);
  g_HideEffects = 0;
  g_EventAreaState = 0;
}

TEST_F(FieldFrameHud, TheHighlandsFireTheirShowByDayOnOpenGroundOnly) {
  ASSERT_NE(scene, nullptr);
  ASSERT_NE(scene->Sky, nullptr);
  // A little over ten units into block 27, 21 of 128 units each: x = 3466.5, z = 2698.5.
  const float x = 27 * 128 + 10.5f, z = 21 * 128 + 10.5f;
  Place(x, z, 0x08);  // roofed
  scene->Sky->skyState = 1;
  Step(1001);
  EXPECT_EQ(EffectsOf<KNEffectBillBoard4>(422), 0);
  Place(x, z);
  // Only 16 ms after the roof is gone the show fires, so the time spent under it does not push the
  // show back.
  Step(16);
  EXPECT_EQ(EffectsOf<KNEffectBillBoard4>(422), 5);
  g_WarState = 1;
  Step(1001);
  // The five bursts of the last show are still counted, so an unchanged 5 means that no new show
  // was added.
  EXPECT_EQ(EffectsOf<KNEffectBillBoard4>(422), 5) << "not during a war";
  g_WarState = 0;
}

}  // namespace
