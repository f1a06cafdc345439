#pragma once
// The vertical scroll bar: two arrows, a track and a thumb (child panels) over an integer
// value 0..maximum; every change is reported to its listener as the event code.
#include "game/ui/controls/SPanel.h"

class SScrollBar : public SControl, public IEventListener {
public:
  // shiftLeft moves the child panels 5 units to the left. The bar starts sized as by SetSize:
  // the arrows at its two ends, the track between them.
  SScrollBar(float x, float y, float width, float height, int32_t shiftLeft);

  int OnMouseEvent(uint32_t message, uintptr_t wParam, int x, int y) override;
  // Clamps the value, places the thumb and reports the value.
  void Update() override;
  void SetSize(float w, float h) override;
  void Rescale(float factor) override;
  int OnControlEvent(uint32_t, int) override { return 1; }

  void SetValue(int32_t v);
  int32_t GetValue() const { return value; }
  void SetMax(int32_t m);
  int32_t GetMax() const { return maximum; }
  void StepBack();
  void StepForward();

  int32_t value = 0;
  int32_t maximum = 0;
  int32_t thumbPos = 0;
  int32_t trackLength;
  float thumbSize;
  float buttonSize;
  SPanel* upArrow;
  SPanel* downArrow;
  SPanel* thumb;
  SPanel* track;
  int32_t dragging = 0;
  float grabOffset = 0;

private:
  int MoveThumbTo(float p);
  bool OnThumbColumn(float lx, float ly) const;
};
