// The HUD parts the frame step moves on its own: the resurrection bar filling over its
// cast, the notice bar stepping out of the target frame's way, the attribute buttons
// repeating while held, and the minimap's position marker turning with the player.
#include <algorithm>

#include "game/characters/KNHuman.h"
#include "game/core/scene/KNScene.h"
#include "game/field/KNFieldScene.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SButton.h"
#include "game/ui/controls/SMessagePanel.h"
#include "game/ui/controls/SPanel.h"
#include "game/ui/controls/SProgressBar.h"
#include "game/ui/layout/UIScale.h"

namespace {

constexpr uint32_t kBarLingerMs = 3000;
// The attribute buttons: the four point buttons, then the four attribute-point buttons,
// which take precedence.
constexpr uint32_t kPointButtons[] = {65716, 65719, 65722, 65725};
constexpr uint32_t kAttributeButtons[] = {65754, 65757, 65760, 65763};
constexpr uint32_t kRepeatMs = 120, kFastRepeatMs = 50, kFastAfterMs = 300;
// The minimap's position marker: an arrow on the map, which is turned by -pi/4.
constexpr uint32_t kPositionMarker = 291;
constexpr float kCompassOffset = 2.3561945f;  // 3 pi / 4
constexpr int32_t kRotatedPicture = 4;

}  // namespace

// The bar shows the cast's progress and stays full for 3000 ms after it, then goes.
void KNFieldScene::StepResurrectionBar(uint32_t now) {
  if (resurrectionTargetId == 0 || resurrectionBar == nullptr) return;
  const uint32_t elapsed = static_cast<int32_t>(now - resurrectionStart) > 0 ? now - resurrectionStart : 0;
  const uint32_t duration = static_cast<uint32_t>(std::max(resurrectionDuration, 0));
  if (elapsed > duration + kBarLingerMs) {
    resurrectionTargetId = 0, resurrectionStart = 0, resurrectionDuration = 0;
    resurrectionBar->SetVisible(0);
    return;
  }
  resurrectionBar->SetValue(static_cast<int32_t>(std::min(elapsed, duration)));
}

// The notice bar moves below the target frame while the two overlap and returns to its
// home row once they no longer do.
void KNFieldScene::StepMessagePanelPlacement() {
  if (NoticePanel == nullptr) return;
  const float s = g_UIScale, home = s * messagePanelHomeY;
  const bool overlap = targetPanel != nullptr && targetPanel->visible != 0 && targetPanelBottom > 0 &&
                       NoticePanel->x < targetPanel->x + targetPanel->width &&
                       targetPanel->x < NoticePanel->x + NoticePanel->width;
  if (overlap) {
    NoticePanel->y = std::max(3 * s + targetPanelBottom, home);
    messagePanelShifted = 1;
  } else if (messagePanelShifted != 0) {
    NoticePanel->y = home;
    messagePanelShifted = 0;
  }
}

// A held attribute button spends its points again every 120 ms, every 50 ms once held
// for 300 ms (the press itself spent the first).
void KNFieldScene::StepHeldAttributeButtons(uint32_t now) {
  if (characterWindow == nullptr || characterWindow->visible == 0 || ControlContainer == nullptr) return;
  uint32_t held = 0;
  for (const auto* ids : {kPointButtons, kAttributeButtons})
    for (int i = 0; i < 4; ++i)
      if (auto* button = dynamic_cast<SButton*>(ControlContainer->FindControl(ids[i]));
          button != nullptr && button->pressed != 0)
        held = ids[i];
  if (held == 0 || g_UIMouseLatch == 0) {
    frameTimerD = 0, frameTimerE = 0;
    return;
  }
  if (frameTimerD == 0) {
    frameTimerD = now;
    frameTimerE = static_cast<int32_t>(now);
    return;
  }
  const uint32_t interval = now - frameTimerD >= kFastAfterMs ? kFastRepeatMs : kRepeatMs;
  if (now - static_cast<uint32_t>(frameTimerE) < interval) return;
  frameTimerE = static_cast<int32_t>(now);
  OnControlEvent(held, 0);
}

// The position marker points where the player faces on the turned map.
void KNFieldScene::StepCompass() {
  compassAngle = Player->angle - kCompassOffset;
  if (auto* marker = As<SPanel>(kPositionMarker)) {
    marker->sprite.kind = kRotatedPicture;
    marker->sprite.rotation = compassAngle;
  }
}
