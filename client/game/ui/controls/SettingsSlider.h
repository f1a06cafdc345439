#pragma once
// The options window's horizontal slider: a framed track, a fill up to the value and the
// value's text beside it. Dragging from a fresh press inside it sets the value, snapped to
// the step, and tells the listener of every change.
#include <cstdint>

#include "game/ui/controls/SPanel.h"

class IEventListener;
class SText;

class SettingsSlider : public SPanel {
public:
  // At (x, y), width x height in reference units, linked into `parent`.
  SettingsSlider(SControl* parent, float x, float y, uint32_t id, float width, float height,
                 IEventListener* listener);
  ~SettingsSlider() override = default;

  int OnMouseEvent(uint32_t message, uintptr_t wParam, int x, int y) override;

  // Clamps the value to minimum..maximum, snaps it to the nearest step from the minimum
  // (halves upward) and shows it.
  void SetValue(int32_t value);

  // A nine-slice frame of nine child panels of `slider`, cut from `srcRect` (x, y, width,
  // height in texture pixels) of UI texture `texture` and laid over (x, y, width, height)
  // in reference units: the corners keep their size (`corner`, at most half the width or
  // height), the edges stretch along their side and the middle both ways.
  static void BuildTrack(SControl* slider, int texture, const float srcRect[4], float x, float y,
                         float width, float height, float corner);

  SPanel* fill = nullptr;     // owned as a child
  SText* valueText = nullptr;  // owned as a child
  int32_t value = 0;
  int32_t minimum = 0;
  int32_t maximum = 100;
  int32_t step = 1;
  uint8_t percent = 0;   // the value text ends in "%"
  uint8_t tracking = 0;  // a drag that began inside is under way
};
