// The minimap's three states, in turn with M, the HUD's check button and the touch HUD:
// hidden, small in the top-right corner, enlarged in the middle of the screen.
#include <cmath>

#include "game/core/net/PlaySoundIndex.h"
#include "game/core/scene/ObjectManager.h"
#include "game/field/scene/FieldScenePlacing.h"
#include "game/field/scene/FieldSceneControls.h"
#include "game/field/KNFieldScene.h"
#include "game/ui/controls/SButton.h"
#include "game/ui/controls/SText.h"
#include "game/ui/layout/UIScale.h"
#include "game/world/KNCamera.h"
#include "game/world/KNObject.h"
#include "game/world/terrain/KNGround.h"

using namespace fieldplacing;

namespace {

// Steps the minimap through its states and keeps place names on it. The state is not stored by
// itself: it follows from the panel's visibility and from whether g_MinimapScale is below 1.
// CycleMinimapMode changes both, lays out the controls and hides the place texts, and
// StepMinimapMarkers then shows those that fall on the map while the panel is visible.
constexpr uint32_t kPositionMarker = 291, kCaption = 771, kZoomIn = 5714, kZoomOut = 5715, kFrame = 6136;
constexpr uint32_t kCornerFrame = 12841, kMinimapButton = 296;
constexpr int kMinimapSound = 51;
// The two values must stay on either side of 1, since that comparison tells the states apart.
// Truncated in StepMinimapMarkers they give 0 and 1, which picks the map's centre.
constexpr float kSmallScale = 0.6f, kEnlargedScale = 1.5f;

void Place(SControl* control, float x, float y) {
  if (control != nullptr) control->SetPos(x, y);
}

void Select(SControl* control, int selected) {
  if (auto* button = dynamic_cast<SButton*>(control)) button->SetSelected(selected);
}

}  // namespace

void KNFieldScene::CycleMinimapMode() {
  SControl* panel = Control(fieldcontrols::kMinimapPanel);
  if (panel == nullptr) return;
  // The texts still stand where the old state put them, so they stay hidden until
  // StepMinimapMarkers places them again.
  for (auto& set : minimapTexts)
    for (SText* text : set) Hide(text);
  const float sx = g_UIScaleX, scale = g_UIScale;
  SControl *zoomIn = Control(kZoomIn), *zoomOut = Control(kZoomOut), *frame = Control(kFrame);
  SControl* caption = Control(kCaption);
  if (panel->visible == 0) {
    g_MinimapScale = kSmallScale;
    Show(Control(kCornerFrame)), Hide(zoomOut), Show(zoomIn);
    Place(zoomIn, 142.3375f * sx, -21.7125f * sx);
    panel->SetSize(165.25624f * sx, 165.25624f * sx);
    // The size has to be set first, because the right-aligned position reads the panel's new
    // width.
    panel->SetPos(ScreenWidth() - panel->width - 2 * scale, 33 * scale);
    Show(frame);
    Place(frame, 0, 156.8125f * sx);
    Show(panel);
    Place(Control(kPositionMarker), 82.025f * sx, 82.025f * sx);
    Place(caption, 15.68125f * sx, 144.75f * sx);
    Place(zoomOut, 143.54375f * sx, 171.28749f * sx);
    Select(zoomOut, 1);
  } else {
    Hide(Control(kCornerFrame)), Hide(frame), Show(zoomOut), Hide(zoomIn);
    // The panel is visible here, so a scale below 1 means small and leads to enlarged; otherwise
    // it was enlarged and gets hidden.
    if (g_MinimapScale < 1.0f) {
      g_MinimapScale = kEnlargedScale;
      const float d = 482.5f * sx;
      panel->SetSize(d, d);
      // Centred, then raised by 15 units: at 1024 by 768 with both scales 1, the 482.5 square
      // starts at 270.75, 127.75.
      panel->SetPos(ScreenWidth() * 0.5f - d * 0.5f, ScreenHeight() * 0.5f - d * 0.5f - 15 * scale);
      Place(Control(kPositionMarker), d / 2, d / 2);
      Place(caption, 10 * scale, 0);
      Place(zoomIn, d - 134 * scale, d + 5 * scale);
      Select(zoomIn, 1);
      Place(zoomOut, d - 40 * scale, 0);
      Select(zoomOut, 0);
      Place(frame, d - 274 * scale, d);
    } else {
      panel->SetPos(ScreenWidth() - panel->width, 0);
      // The scale stays at 1.5, which does no harm to the cycle, as the branch for a hidden panel
      // sets it to 0.6 again.
      Hide(panel);
    }
  }
  // Read after the branches, so it is the new state that decides about the map's rebuild, the
  // button and the caption.
  const int shown = panel->visible != 0 ? 1 : 0;
  if (shown != 0 && Ground != nullptr) Ground->BuildMinimap();
  Select(Control(kMinimapButton), shown);
  if (caption != nullptr) caption->SetVisible(shown);
  PlaySoundIndex(kMinimapSound);
}

// The map is drawn turned by 45 degrees: a record's offset from the camera's target,
// turned, gives its point on the map; points outside the map's square hide.
void KNFieldScene::StepMinimapMarkers() {
  SControl* panel = Control(fieldcontrols::kMinimapPanel);
  const KNCamera* camera = g_ObjectManager != nullptr ? g_ObjectManager->GetCamera() : nullptr;
  const KNObject* target = camera != nullptr ? camera->GetTarget() : nullptr;
  // With the panel hidden the texts need no work, since CycleMinimapMode has already hidden them.
  if (panel == nullptr || panel->visible == 0 || target == nullptr) return;
  constexpr float kTurn = 0.707107f, kDesignScale = 1.20625f;
  const bool enlarged = g_MinimapScale >= 1.0f;
  // k is 0 for the small map and 128 for the enlarged one, so a record at the target's own
  // position lands on 78 or 206.
  const float k = std::trunc(g_MinimapScale) * 128, size = enlarged ? 400.0f : 130.0f;
  const float unit = kDesignScale * g_UIScaleX;
  for (int i = 0; i < kMinimapRecords; ++i) {
    const MinimapRecord& place = g_MinimapRecords[i];
    const float dx = (target->x - static_cast<float>(place.x)) * kTurn;
    const float dz = (target->z - static_cast<float>(place.z)) * kTurn;
    // A record 10 further along x than the target gives dx = -7.07 and dz = 0, hence u = 92.14 and
    // v = 63.86 on the small map: right and up.
    const float u = 78 - 2 * (dx - dz) + k, v = 78 + 2 * (dx + dz) + k;
    if (SText* marker = minimapTexts[0][i]) {
      // The bounds are tested in map units, before the screen scale is applied.
      marker->SetVisible(u >= 0 && u <= size && v >= 0 && v <= size ? 1 : 0);
      marker->SetPos(u * unit, v * unit);
    }
    SText* label = minimapTexts[1][i];
    if (label == nullptr) continue;
    const float lu = u + static_cast<float>(place.labelOffsetX), lv = v + static_cast<float>(place.labelOffsetZ);
    // Labels show only on the enlarged map, and the limits of 340 and 390 keep room for the text
    // at the right and bottom edges.
    label->SetVisible(enlarged && lu >= 0 && lu <= size - 60 && lv >= 0 && lv <= size - 10 ? 1 : 0);
    if (enlarged) label->SetPos(lu * unit, lv * unit);
  }
}
