// The automatic-hunting panel's buttons: the panel itself, the two supply percentages,
// the hunt mode, the sub-mode and the anchor mode.
#include <cstdio>

#include "game/characters/KNHuman.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/TextLines.h"
#include "game/field/KNFieldScene.h"
#include "game/field/scene/FieldScenePlacing.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SButton.h"

namespace {

constexpr uint32_t kHuntChatColour = 0xFFFFAAAA;
// A value of 81 or more wraps instead of growing, so 80 still steps to 90, and 90 goes to the wrap
// value.
constexpr int kPercentStep = 10, kPercentTop = 81;
constexpr int kSupplyStatusEntry = 476;
constexpr int kFoodPercentEntry = 478, kFoodOffEntry = 477;
constexpr int kPotionPercentEntry = 480, kPotionOffEntry = 479;

// Texture and UI-string caption of the mode button per hunt mode.
constexpr int kModeTextures[4] = {458, 455, 456, 459};
constexpr int kModeCaptions[4] = {229, 226, 227, 230};
constexpr int kSubModeTextures[4] = {462, 461, 460, 466};
constexpr int kAnchorTextures[3] = {463, 464, 465};

// A missing control, or one that is not a button, fails the cast and is skipped.
void SetButtonLook(SControl* control, int texture, const std::string& caption) {
  auto* button = dynamic_cast<SButton*>(control);
  if (button == nullptr) return;
  button->SetTextureIndex(texture);
  button->SetCaption(caption.c_str());
}

}  // namespace

// The scene's own lookup comes first and the container is searched only when it finds nothing; the
// result is null when neither knows the id.
SControl* KNFieldScene::HuntControl(uint32_t id) const {
  if (SControl* known = Control(id)) return known;
  return ControlContainer != nullptr ? ControlContainer->FindControl(id) : nullptr;
}

// Answers 0 for a control handled here and -1 for one that is not the panel's.
int KNFieldScene::OnHuntPanelControl(uint32_t controlId) {
  switch (controlId) {
    case 66570: ToggleHuntPanel(); return 0;
    // Food wraps to 30, giving 30, 40 up to 90. Potions wrap to 0, which turns them off, since HP
    // or MP of 0 or more is never below 0 percent of the maximum.
    case 66820: StepSupplyPercent(g_MacroPercentA, 30, kFoodPercentEntry, kFoodOffEntry, 66824); return 0;
    case 66819: StepSupplyPercent(g_MacroPercentB, 0, kPotionPercentEntry, kPotionOffEntry, 66823); return 0;
    case 65802: CycleHuntMode(true); return 0;
    case 66818: CycleHuntMode(false); return 0;
    case 65803: CycleHuntSubMode(); return 0;
    // Both anchor buttons step the same mode and redraw the same button; only the caption sets
    // differ.
    case 65804: CycleHuntAnchor({233, 234, 232}); return 0;
    case 66821: CycleHuntAnchor({232, 233, -1}); return 0;
    default: return -1;
  }
}

void KNFieldScene::ToggleHuntPanel() {
  SControl* panel = HuntControl(66817);
  if (panel == nullptr) return;
  const bool wasHidden = panel->visible == 0;
  panel->SetVisible(wasHidden ? 1 : 0);
  // Reported only when the panel opens. The potion percentage fills the first number and the food
  // percentage the second.
  if (wasHidden)
    AddSystemTextToChat(FillNumbers(StrDef(kSupplyStatusEntry), {g_MacroPercentB, g_MacroPercentA}), kHuntChatColour);
}

void KNFieldScene::StepSupplyPercent(int32_t& percent, int32_t wrapTo, int entry, int offEntry, uint32_t shownIn) {
  // The parameter refers to the stored setting itself, so the hunt's next supply check already
  // uses the new value.
  percent = percent >= kPercentTop ? wrapTo : percent + kPercentStep;
  AddSystemTextToChat(percent == 0 ? std::string(StrDef(offEntry)) : FillNumber(StrDef(entry), percent),
                      kHuntChatColour);
  char shown[16];
  std::snprintf(shown, sizeof shown, "%d%%", percent);
  fieldplacing::SetText(HuntControl(shownIn), shown);
}

void KNFieldScene::CycleHuntMode(bool fromPanelButton) {
  // Runs 0, 1, 2, 3 and back to 0. A value outside that range also becomes 0, which keeps the
  // table indexes below valid.
  g_AutoHuntMode = g_AutoHuntMode >= 3 || g_AutoHuntMode < 0 ? 0 : g_AutoHuntMode + 1;
  if (fromPanelButton) {
    // The own character's pause after a portal holds no new mode back.
    if (Player != nullptr) Player->AutoAttackHoldTime = 0;
    // The sub-mode and anchor buttons are shown only while a hunt mode is on.
    for (const uint32_t id : {65803u, 66821u})
      (g_AutoHuntMode != 0 ? fieldplacing::Show : fieldplacing::Hide)(HuntControl(id));
  }
  SetButtonLook(HuntControl(66818), kModeTextures[g_AutoHuntMode], UIString(kModeCaptions[g_AutoHuntMode]));
}

void KNFieldScene::CycleHuntSubMode() {
  // Sub-mode 3 is the one in which the supply step leaves MP potions out.
  macroSubMode = macroSubMode >= 3 || macroSubMode < 0 ? 0 : macroSubMode + 1;
  if (auto* button = dynamic_cast<SButton*>(HuntControl(65803))) button->SetTextureIndex(kSubModeTextures[macroSubMode]);
}

void KNFieldScene::CycleHuntAnchor(std::array<int, 3> captions) {
  huntAnchorMode = huntAnchorMode >= 2 || huntAnchorMode < 0 ? 0 : huntAnchorMode + 1;
  // Mode 1 walks back to where the player stands now; the others keep no anchor.
  const bool anchored = huntAnchorMode == 1 && Player != nullptr;
  // Truncated to a whole cell as the walk back truncates the player's position, so 2100.7 is
  // stored as 2100 and standing still counts as being at the anchor.
  autoHuntState[2] = anchored ? static_cast<int32_t>(Player->x) : 0;
  autoHuntState[3] = anchored ? static_cast<int32_t>(Player->z) : 0;
  const int caption = captions[static_cast<size_t>(huntAnchorMode)];
  // A caption of -1 clears the button's text, as the second caption set does for mode 2.
  SetButtonLook(HuntControl(66821), kAnchorTextures[huntAnchorMode], caption >= 0 ? UIString(caption) : std::string());
}
