/*
 * Keeps an integer value and a thumb position in step. Setters, arrow steps and drags all change
 * value and then call Update, which clamps it, places the thumb and tells the listener. thumbPos
 * and trackLength are measured along the track without the arrows, so buttonSize is added or taken
 * off when converting to the bar's own coordinates. MoveThumbTo is the reverse of Update's
 * conversion.
 */
#include "game/ui/controls/SScrollBar.h"

#include <algorithm>

#include "game/core/TruncInt32.h"
#include "game/core/scene/KNScene.h"

namespace {

constexpr int kStep = 5;

SPanel* NewPart(SScrollBar* bar, int32_t set, float px, float w, float h, uint32_t color,
                uint32_t id) {
  auto* part = new SPanel(set, px, 0, w, h, color, 4);
  part->SetEventListener(bar);
  part->SetControlID(id);
  bar->AddChild(part);
  return part;
}

bool Inside(const SControl* c, float px, float py) { return c != nullptr && c->Contains(px, py); }

}  // namespace

SScrollBar::SScrollBar(float px, float py, float w, float h, int32_t shiftLeft)
    : SControl(px, py, w, h),
      trackLength(TruncInt32(height)),
      thumbSize(w * g_UIScaleX),
      buttonSize(17 * g_UIScale) {
  controlType = kControlScrollBar;
  const float s = shiftLeft != 0 ? -5.0f : 0.0f;
  thumb = NewPart(this, 176, s + 1, 10, 17, 0xFFFFFFFF, 2);
  upArrow = NewPart(this, 174, s, 13, 17, 0xAAAA00FF, 0);
  downArrow = NewPart(this, 175, s, 13, 17, 0xAAAA00FF, 1);
  track = NewPart(this, 510, s, 10, h, 0xFFFFFFFF, 3);
  // The arrows at both ends and the thumb at the top of the track between them from the
  // start: built with the bar's whole height as track, the down arrow would lie under the
  // up arrow and an empty bar's thumb over it until the owner sized the bar.
  thumb->y = buttonSize;
  // SetSize uses downArrow, so the parts must exist by now. The maximum is still 0, so Update
  // returns before placing the thumb, which is why its y is set by hand above.
  SetSize(width, height);
}

void SScrollBar::Update() {
  value = std::clamp(value, 0, std::max(maximum, 0));
  // With no range the thumb stays where it was and the listener hears nothing; this also avoids a
  // division by zero.
  if (maximum < 1) return;
  // With a track of 166, a thumb of 16 and value 25 of 100, 150 * 25 / 100 = 37.5 is cut to 37.
  thumbPos = TruncInt32((static_cast<float>(trackLength) - thumbSize) * static_cast<float>(value) /
                        static_cast<float>(maximum));
  thumb->y = static_cast<float>(thumbPos) + buttonSize;
  // This runs even when the value did not change, as after SetSize. A listener that calls SetValue
  // here is called again from inside its own handler.
  if (listener != nullptr) listener->OnControlEvent(controlID, value);
}

void SScrollBar::SetSize(float w, float h) {
  width = w, height = h;
  downArrow->y = h - buttonSize;
  trackLength = TruncInt32(h - 2 * buttonSize);
  Update();
}

void SScrollBar::Rescale(float f) {
  buttonSize *= f;
  thumbSize *= f;
  grabOffset *= f;
  trackLength = TruncInt32(static_cast<float>(trackLength) * f);
  Update();
}

void SScrollBar::SetValue(int32_t v) {
  value = v;
  Update();
}

void SScrollBar::SetMax(int32_t m) {
  maximum = m;
  Update();
}

void SScrollBar::StepBack() {
  value = std::max(value - kStep, 0);
  Update();
}

void SScrollBar::StepForward() {
  value = std::min(value + kStep, maximum);
  Update();
}

bool SScrollBar::OnThumbColumn(float lx, float ly) const {
  return lx >= thumb->x - 4 && lx < thumb->x + thumb->width + 4 && ly >= buttonSize &&
         ly < buttonSize + static_cast<float>(trackLength);
}

int SScrollBar::MoveThumbTo(float p) {
  const float range = static_cast<float>(trackLength) - thumbSize;
  if (range <= 0 || maximum <= 0) return 1;
  // Adding 0.5 rounds to the nearest value, which makes up for the cut in Update: position 37 of
  // 150 with maximum 100 gives 24.67, so 25 again.
  const int v = static_cast<int>(std::min(range, p) * static_cast<float>(maximum) / range + 0.5f);
  if (v != value) {
    value = v;
    Update();
  }
  return 1;
}

int SScrollBar::OnMouseEvent(uint32_t message, uintptr_t wParam, int px, int py) {
  if (acceptsMouse == 0) {
    dragging = 0;
    return 0;
  }
  const float lx = static_cast<float>(px) - x, ly = static_cast<float>(py) - y;
  if (message == 514) {
    if (Inside(upArrow, lx, ly)) StepBack();
    if (Inside(downArrow, lx, ly)) StepForward();
  }
  if (dragging != 0) {
    if (message == 514) {
      dragging = 0;
      return 1;
    }
    // A move with the left button up means the release went elsewhere, so the drag ends here.
    if (message == 512 && (wParam & 1) == 0) {
      dragging = 0;
      return 0;
    }
    if (message != 512 && message != 513) return 0;
    return MoveThumbTo(std::max(0.0f, ly - buttonSize - grabOffset));
  }
  if (message != 513 || g_LeftPressStarted == 0 || maximum <= 0 || !OnThumbColumn(lx, ly))
    return 0;
  const float r = ly - buttonSize;
  const float pos = static_cast<float>(thumbPos);
  // A press on the thumb keeps its distance from the thumb's top, so the thumb does not jump; a
  // press elsewhere on the track centres the thumb there. With thumbPos 37 and size 16, r 40 gives
  // 3 and r 100 gives 8.
  grabOffset = r >= pos && r <= pos + thumbSize ? r - pos : thumbSize / 2;
  dragging = 1;
  return MoveThumbTo(std::max(0.0f, r - grabOffset));
}
