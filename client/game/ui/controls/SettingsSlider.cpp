/*
 * Builds a slider out of child panels and turns mouse input into a snapped integer value. The
 * constructor creates the text, the fill and the nine track cells; after that OnMouseEvent maps
 * the pointer to a raw value, SetValue clamps, snaps and displays it, and the listener hears of
 * the result. The bounds, step and percent flag are plain fields, so changing one shows only after
 * the next SetValue call.
 */
#include "game/ui/controls/SettingsSlider.h"

#include <algorithm>
#include <string>

#include "game/core/app/GameCursor.h"
#include "game/core/app/NewApp.h"
#include "game/core/scene/KNScene.h"
#include "game/ui/IEventListener.h"
#include "game/ui/controls/SCursor.h"
#include "game/ui/controls/SText.h"
#include "game/ui/layout/UITextureSets.h"

namespace {

// The three spans of a run from `start` over `length` with ends of `e`: start, length.
struct Span {
  float start, length;
};

// With the track source's horizontal run, start 110, length 114 and e 5, the spans are 110 for 5,
// 115 for 104 and 219 for 5.
void Cut(float start, float length, float e, Span out[3]) {
  out[0] = {start, e};
  out[1] = {start + e, length - 2 * e};
  out[2] = {start + length - e, e};
}

constexpr uint32_t kValueColour = 0xFFE8DCC0, kFillColour = 0xFFC8A060;
constexpr int kTrackTexture = 309;
constexpr float kTrackSource[4] = {110, 51, 114, 17};
constexpr float kTrackCorner = 5;
constexpr uint32_t kMove = 512, kLeftDown = 513, kLeftUp = 514;
constexpr int kDesktopCursorMode = 2;

}  // namespace

SettingsSlider::SettingsSlider(SControl* parent, float px, float py, uint32_t id, float w, float h,
                               IEventListener* eventListener)
    : SPanel(-2, px, py, w, h, 0, 4) {
  SetControlID(id);
  SetEventListener(eventListener);
  if (parent != nullptr) parent->AddChild(this);
  valueText = new SText(-2, "0", kValueColour, w + 6, (h - 16) / 2, 48, 16, 0, 0, 1, 0);
  fill = new SPanel(-2, 2, 2, 1, h - 4, kFillColour, 4);
  for (SControl* piece : {static_cast<SControl*>(valueText), static_cast<SControl*>(fill)}) {
    piece->acceptsMouse = 0;
    AddChild(piece);
  }
  BuildTrack(this, kTrackTexture, kTrackSource, 0, 0, w, h, kTrackCorner);
}

void SettingsSlider::SetValue(int32_t v) {
  // std::clamp needs its lower bound no greater than its upper, so a maximum below the minimum is
  // raised to the minimum here.
  v = std::clamp(v, minimum, std::max(minimum, maximum));
  // With minimum 0 and step 5, 12 becomes 10 and 13 becomes 15. Rounding can overshoot when the
  // range is no multiple of the step: with step 40 and maximum 100, 100 rounds to 120 and is cut
  // back to 100. The guard also keeps a step of 0 out of the division.
  if (step > 1) v = std::min(minimum + (v - minimum + step / 2) / step * step, maximum);
  value = v;
  // Equal bounds count as full, which avoids dividing by zero.
  const float share = maximum == minimum ? 1.0f : static_cast<float>(v - minimum) / static_cast<float>(maximum - minimum);
  fill->SetSize((width - 4) * share, height - 4);
  valueText->SetText(std::to_string(v) + (percent != 0 ? "%" : ""));
}

int SettingsSlider::OnMouseEvent(uint32_t message, uintptr_t wParam, int px, int py) {
  if (message == kLeftDown && g_LeftPressStarted != 0) {
    // The press lands where the window saw it, not where the drawn cursor lagged behind.
    if (g_CursorMode != kDesktopCursorMode && g_SCursor != nullptr && g_LastClickX >= 0 && g_LastClickY >= 0) {
      px += g_LastClickX - static_cast<int>(g_SCursor->x);
      py += g_LastClickY - static_cast<int>(g_SCursor->y);
    }
    // Only a fresh press decides whether a drag begins; one that lands outside also clears an
    // earlier drag.
    tracking = Contains(static_cast<float>(px), static_cast<float>(py)) ? 1 : 0;
  }
  const bool hit = Contains(static_cast<float>(px), static_cast<float>(py));
  // A move with the left button bit clear means the release went unseen, so it ends the drag just
  // as a release does.
  if (message == kLeftUp || (message == kMove && (wParam & 1) == 0)) {
    tracking = 0;
    return hit ? 1 : 0;
  }
  if (tracking == 0 || (message != kLeftDown && message != kMove)) return hit ? 1 : 0;
  const int32_t before = value;
  // The pointer may leave the slider during a drag, so this can fall below 0 or exceed 1; SetValue
  // brings the result back into range. A quarter of the way along 0..100 gives 25.5, cut to 25.
  const float along = (static_cast<float>(px) - x) / width;
  SetValue(minimum + static_cast<int32_t>(static_cast<float>(maximum - minimum) * along + 0.5f));
  // The comparison uses the snapped value, so moves within one step stay silent. SetValue itself
  // notifies nobody.
  if (value != before && listener != nullptr) listener->OnControlEvent(controlID, 0);
  return 1;
}

void SettingsSlider::BuildTrack(SControl* slider, int texture, const float srcRect[4], float x,
                                float y, float width, float height, float corner) {
  if (slider == nullptr || srcRect == nullptr) return;
  // Capping the corner at half of each side keeps the middle spans of the target from going
  // negative.
  const float e = std::min({corner, width / 2, height / 2});
  Span srcCols[3], srcRows[3], dstCols[3], dstRows[3];
  Cut(srcRect[0], srcRect[2], e, srcCols);
  Cut(srcRect[1], srcRect[3], e, srcRows);
  Cut(x, width, e, dstCols);
  Cut(y, height, e, dstRows);
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      const int set = FindOrCreateUITextureSet(
          texture, static_cast<int>(srcCols[col].start), static_cast<int>(srcRows[row].start),
          static_cast<int>(srcCols[col].length), static_cast<int>(srcRows[row].length));
      auto* cell = new SPanel(set >= 0 ? -set : -2, dstCols[col].start, dstRows[row].start,
                              dstCols[col].length, dstRows[row].length,
                              set >= 0 ? 0xFFFFFFFFu : 0u, 4);
      cell->acceptsMouse = 0;
      cell->draggable = 0;
      slider->AddChild(cell);
    }
}
