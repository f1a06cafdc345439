// The options window's own controls on the UI fixture: the skin's pieces, the slider's
// snapping, clamps and drag, the slice button's geometry and tint, and the chat check box's
// looks, with and without the check-box picture.
#include <string>

#include "../../ui/UIFixture.h"
#include "game/core/app/GameCursor.h"
#include "game/core/app/NewApp.h"
#include "game/render/texture/TextureManager.h"
#include "game/ui/controls/SCursor.h"
#include "game/ui/controls/SText.h"
#include "game/ui/controls/SettingsSlider.h"
#include "game/windows/options/ChatCheck.h"
#include "game/windows/options/SettingsSkin.h"
#include "game/windows/options/SliceButton.h"

namespace {

// Builds the window's controls one at a time on a bare parent panel and drives them by hand:
// values are set directly, mouse events are passed as message numbers (512 move, 513 press, 514
// release), and drawing is a direct AddToDrawList call. What a control tells its window ends up in
// the listener as pairs of control id and code. A press counts as new only while
// g_LeftPressStarted is 1, so the tests set and clear that global around their events. The skin is
// shared state that outlives a test, so the fixture drops it on both sides.
class OptionsControls : public UIFixture {
protected:
  OptionsControls() {
    // LoadSettingsSkin keeps its result, and its set numbers belong to one texture manager. A skin
    // left from an earlier test would point into a manager that is gone.
    ForgetSettingsSkin();
    Wait(1000);  // buttons take a click 100 ms after the last
  }
  ~OptionsControls() override {
    // Runs before the textures member is destroyed, so no skin outlasts the manager that its sets
    // were cut in. The two globals go back to 0 for the next test.
    ForgetSettingsSkin();
    g_LeftPressStarted = 0;
    g_CursorMode = 0;
  }
  // The rectangle of a one-entry set: texture, x, y, width, height.
  std::vector<int> Rect(int32_t set) {
    // A set of -1 or a missing entry gives an empty vector, so a missing piece shows up as a
    // failed comparison and not as a null access.
    const UITextureSetEntry* e = set >= 0 ? textures.SetEntry(set, 0) : nullptr;
    return e != nullptr ? std::vector<int>{e->textureIndex, e->x, e->y, e->width, e->height} : std::vector<int>{};
  }
  void WithCheckBoxPicture() { folder.Write("NUI/checkbox.rnt", "any bytes: only its presence is read here"); }

  TextureManager textures;
  SPanel parent{-2, 0, 0, 492, 420, 0, 4};  // owns every control the tests add
  RecordingListener listener;
};

TEST_F(OptionsControls, TheSkinCutsItsPiecesOnceAndLeavesTheCheckBoxesWithoutThePicture) {
  const SettingsSkin& skin = LoadSettingsSkin();
  const int box = textures.FindOrAddUITexture(kSettingsBoxFile, 'A');
  EXPECT_EQ(Rect(skin.background), (std::vector<int>{box, 0, 0, 492, 388}));
  EXPECT_EQ(Rect(skin.bottomLeft), (std::vector<int>{box, 0, 388, 190, 32}));
  EXPECT_EQ(Rect(skin.bottomMiddle), (std::vector<int>{box, 100, 388, 90, 32}));
  EXPECT_EQ(Rect(skin.bottomRight), (std::vector<int>{box, 302, 388, 190, 32}));
  const int closeX[5] = {11, 29, 29, 29, 11};
  for (int state = 0; state < 5; ++state) {
    const UITextureSetEntry* e = textures.SetEntry(skin.closeButton, state);
    ASSERT_NE(e, nullptr) << state;
    EXPECT_EQ((std::vector<int>{e->textureIndex, e->x, e->y, e->width, e->height}),
              (std::vector<int>{238, closeX[state], 443, 17, 17}));
  }
  // Button slices: columns 5, 83, 5 at x 36, 41, 124; rows 5, 10, 5 at y 105, 110, 120.
  EXPECT_EQ(Rect(skin.buttonSlices[0]), (std::vector<int>{309, 36, 105, 5, 5}));
  // Slices are numbered row by row, three to a row, so 4 is the middle one: x 36 + 5 = 41, y 105 +
  // 5 = 110.
  EXPECT_EQ(Rect(skin.buttonSlices[4]), (std::vector<int>{309, 41, 110, 83, 10}));
  EXPECT_EQ(Rect(skin.buttonSlices[8]), (std::vector<int>{309, 124, 120, 5, 5}));
  // Prompt frame: columns 8, 14, 208, 14, 8 from x 258; rows 46, 64, 62.
  EXPECT_EQ(Rect(skin.promptSlices[0]), (std::vector<int>{309, 258, 0, 8, 46}));
  // Five slices to a row here: 7 is row 1, column 2, at x 258 + 8 + 14 = 280 and y 46. Slice 14 is
  // the last, at x 280 + 208 + 14 = 502 and y 46 + 64 = 110.
  EXPECT_EQ(Rect(skin.promptSlices[7]), (std::vector<int>{309, 280, 46, 208, 64}));
  EXPECT_EQ(Rect(skin.promptSlices[14]), (std::vector<int>{309, 502, 110, 8, 62}));
  for (int32_t set : skin.checkBoxes) EXPECT_EQ(set, -1) << "no \"NUI\\checkbox.rnt\"";
  EXPECT_EQ(&LoadSettingsSkin(), &skin) << "made once";

  // The picture is looked for when the skin is made, so a kept skin would go on showing -1 for the
  // check boxes after the file appears.
  ForgetSettingsSkin();
  WithCheckBoxPicture();
  const SettingsSkin& again = LoadSettingsSkin();
  const int texture = textures.FindOrAddUITexture(kSettingsCheckBoxFile, 'A');
  // The six looks lie side by side, 16 wide with 2 between them, so they start at x 1, 19, 37, 55,
  // 73 and 91.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Rect(again.checkBoxes[i]), (std::vector<int>{texture, 1 + 18 * i, 1, 16, 16}));
}

TEST_F(OptionsControls, WithoutATextureManagerTheSkinHasNoPieces) {
  TextureManager* kept = g_TextureManager;
  // The global is null just for this one load and is put back before the checks, so that the last
  // load finds a manager. An attempt without one must not be kept as the finished skin.
  g_TextureManager = nullptr;
  const SettingsSkin& skin = LoadSettingsSkin();
  g_TextureManager = kept;
  EXPECT_EQ(skin.background, -1);
  EXPECT_EQ(skin.buttonSlices[4], -1);
  EXPECT_NE(LoadSettingsSkin().background, -1) << "made once a texture manager is there";
}

TEST_F(OptionsControls, TheSliderSnapsToItsStepAndStaysWithinItsBounds) {
  SettingsSlider& slider = *new SettingsSlider(&parent, 0, 0, 67110, 104, 20, &listener);
  slider.minimum = 75, slider.maximum = 200, slider.step = 5;
  const struct {
    int32_t set, shown;
  } cases[] = {{77, 75}, {78, 80}, {199, 200}, {20, 75}, {500, 200}, {137, 135}, {138, 140}};
  // Values go to the nearest step, so 77 falls to 75 and 78 rises to 80; what lies outside the
  // bounds ends on the bound.
  for (const auto& c : cases) {
    slider.SetValue(c.set);
    EXPECT_EQ(slider.value, c.shown) << c.set;
    EXPECT_EQ(slider.valueText->GetText(), std::to_string(c.shown));
  }
  slider.SetValue(200);
  // The slider is 104 by 20, and the rim takes 2 on each side, which leaves 100 by 16 for a full
  // track.
  EXPECT_FLOAT_EQ(slider.fill->width, 100) << "the whole track inside its 2-unit rim";
  EXPECT_FLOAT_EQ(slider.fill->height, 16);
  slider.percent = 1;
  slider.SetValue(75);
  EXPECT_FLOAT_EQ(slider.fill->width, 0);
  EXPECT_STREQ(slider.valueText->GetText(), "75%");
  // Equal bounds make the range 0, which the filled share cannot be divided by, so this case needs
  // an answer of its own.
  slider.minimum = slider.maximum = 50;
  slider.SetValue(10);
  EXPECT_EQ(slider.value, 50);
  EXPECT_FLOAT_EQ(slider.fill->width, 100) << "equal bounds fill the whole track";
  EXPECT_TRUE(listener.heard.empty()) << "setting by the window tells nobody";
}

TEST_F(OptionsControls, DraggingFromAFreshPressSetsTheValueAndTellsEachChange) {
  g_CursorMode = 2;  // the desktop draws the cursor: no correction
  SettingsSlider& slider = *new SettingsSlider(&parent, 10, 0, 67110, 100, 20, &listener);
  const auto event = [&](uint32_t message, int held, int x) { return slider.OnMouseEvent(message, held, x, 10); };
  // A press that is not a fresh edge starts nothing.
  g_LeftPressStarted = 0;
  // The slider claims the event because the pointer is over it, but without a fresh edge it does
  // not begin to track.
  EXPECT_EQ(event(513, 1, 60), 1);
  EXPECT_EQ(slider.value, 0);
  g_LeftPressStarted = 1;
  // The slider spans x 10 to 110, so x 60 is its middle and gives 50.
  EXPECT_EQ(event(513, 1, 60), 1);
  EXPECT_EQ(slider.value, 50);
  g_LeftPressStarted = 0;
  // Once tracking has begun the pointer may leave the slider: the event is still taken, and the
  // value stops at the bound.
  EXPECT_EQ(event(512, 1, 500), 1) << "a drag far right";
  EXPECT_EQ(slider.value, 100);
  EXPECT_EQ(event(512, 1, 600), 1);
  EXPECT_EQ(event(512, 1, -80), 1) << "and far left";
  EXPECT_EQ(slider.value, 0);
  // Three events for four positions: 50, 100 and 0 were changes, while the move from x 500 to 600
  // left the value at 100.
  EXPECT_EQ(listener.heard, (std::vector<std::pair<uint32_t, int>>{{67110, 0}, {67110, 0}, {67110, 0}}))
      << "no event without a change";
  EXPECT_EQ(event(514, 0, 40), 1) << "released inside";
  EXPECT_EQ(event(512, 0, 300), 0) << "a move afterwards is only a hover test";
  EXPECT_EQ(slider.value, 0);
  // A press outside does not track; a press begun outside never drags in.
  g_LeftPressStarted = 1;
  EXPECT_EQ(event(513, 1, 300), 0);
  g_LeftPressStarted = 0;
  // The button is held and the pointer is over the slider, so the event is taken, yet the value
  // stays because the press at x 300 began no drag.
  EXPECT_EQ(event(512, 1, 60), 1);
  EXPECT_EQ(slider.value, 0);
}

TEST_F(OptionsControls, APressIsTakenWhereTheWindowSawItWhenTheGameDrawsTheCursor) {
  g_CursorMode = 0;
  SettingsSlider& slider = *new SettingsSlider(&parent, 0, 0, 67110, 100, 20, &listener);
  g_SCursor->SetPos(5, 10);
  // The event itself says x 5, which would give a value near 5. The remembered click at x 80 has
  // to win, or the slider would jump to where the drawn cursor lags behind.
  g_LastClickX = 80, g_LastClickY = 10;
  g_LeftPressStarted = 1;
  EXPECT_EQ(slider.OnMouseEvent(513, 1, 5, 10), 1);
  EXPECT_EQ(slider.value, 80);
}

TEST_F(OptionsControls, ASliceButtonLaysItsSlicesAndTintOverItself) {
  // The control id stands between x and y in this call: x 10, id 67195, y 20, then width 110 and
  // height 20.
  SliceButton* button = AddSliceButton(&parent, "Aplicar", 10, 67195, 20, 110, 20, &listener);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->Parent, &parent);
  const auto rect = [](const SControl* c) { return std::vector<float>{c->x, c->y, c->width, c->height}; };
  // Corner min(20 / 4, 110 / 2, 20 / 2) = 5.
  EXPECT_EQ(rect(button->slices[0]), (std::vector<float>{10, 20, 5, 5}));
  // The middle slice takes what the corners leave: 110 - 2 * 5 = 100 wide and 20 - 2 * 5 = 10
  // high.
  EXPECT_EQ(rect(button->slices[4]), (std::vector<float>{15, 25, 100, 10}));
  EXPECT_EQ(rect(button->slices[8]), (std::vector<float>{115, 35, 5, 5}));
  EXPECT_EQ(rect(button->tint), (std::vector<float>{12, 22, 106, 16})) << "inset by 2";
  // The slices lie over the button. If they took the mouse, a press would end at a slice and the
  // button would not hear it.
  for (const SPanel* slice : button->slices) EXPECT_EQ(slice->acceptsMouse, 0);

  // Moved: laid out again when drawn; the tint follows the pointer and the press.
  button->SetPos(30, 40);
  const auto draw = [&] { button->AddToDrawList(ui->layers, 0, 0, 10, 0); };
  draw();
  EXPECT_EQ(rect(button->slices[0]), (std::vector<float>{30, 40, 5, 5}));
  EXPECT_EQ(button->tint->sprite.color, 0u);
  // The pointer's state reaches the tint at the next draw, so each event here is followed by one
  // before the colour is read.
  button->OnMouseEvent(512, 0, 50, 50);
  draw();
  EXPECT_EQ(button->tint->sprite.color, 0x30FFE8A0u);
  g_LeftPressStarted = 1;
  button->OnMouseEvent(513, 1, 50, 50);
  draw();
  EXPECT_EQ(button->tint->sprite.color, 0x60C87830u);
  EXPECT_EQ(listener.heard, (std::vector<std::pair<uint32_t, int>>{{67195, 0}}));
}

TEST_F(OptionsControls, AChatCheckShowsItsStateAndWorksWithoutTheBoxPicture) {
  WithCheckBoxPicture();
  const SettingsSkin& skin = LoadSettingsSkin();
  ChatCheck& check = *new ChatCheck(&parent, 67240, &listener, 20, 100, 200, 40, "Reino");
  // The sprite holds the set number negated, so the sign is turned back before comparing it with
  // the skin's sets.
  const auto entry = [&] { return -check.box->sprite.textureIndex; };
  // The six looks come in pairs, unchecked then checked: 0 and 1 at rest, 2 and 3 hovered, 4 and 5
  // disabled.
  EXPECT_EQ(entry(), skin.checkBoxes[1]) << "checked";
  EXPECT_EQ(check.label->TextColor(), 0xFFE8DCC0u);
  check.OnMouseEvent(512, 0, 30, 110);
  check.AddToDrawList(ui->layers, 0, 0, 10, 0);
  EXPECT_EQ(entry(), skin.checkBoxes[3]) << "checked, hovered";
  EXPECT_EQ(check.highlight->sprite.color, 0x16FFE8A0u);
  // The pointer is still over the box, so unchecking goes to the hovered look 2 and not to 0.
  check.SetChecked(false);
  EXPECT_EQ(entry(), skin.checkBoxes[2]);
  EXPECT_EQ(check.label->TextColor(), 0xFFA09888u);
  check.SetChecked(true);
  check.SetCheckEnabled(false);
  EXPECT_EQ(entry(), skin.checkBoxes[5]) << "checked, disabled: hover shows nothing";
  EXPECT_EQ(check.highlight->sprite.color, 0u);
  EXPECT_EQ(check.label->TextColor(), 0xFFA09888u);

  // The second check has to meet a newly made skin with the file gone; with the kept one it would
  // still find the picture's sets.
  ForgetSettingsSkin();
  folder.Write("NUI/checkbox.rnt", "");
  std::remove("NUI/checkbox.rnt");
  ChatCheck& bare = *new ChatCheck(&parent, 67241, &listener, 20, 140, 200, 40, "Cidadao");
  EXPECT_EQ(bare.box->sprite.textureIndex, -2) << "no picture";
  EXPECT_STREQ(bare.label->GetText(), "Cidadao");
  g_LeftPressStarted = 1;
  bare.OnMouseEvent(513, 1, 30, 150);
  EXPECT_EQ(listener.heard, (std::vector<std::pair<uint32_t, int>>{{67241, 0}}));
}

}  // namespace
