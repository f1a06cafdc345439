#pragma once
// The two-state box: entry 1 in the on colour while checked, entry 0 in the off colour.
#include "game/ui/controls/SPanel.h"

class SCheckBox : public SPanel {
public:
  SCheckBox(int32_t textureIndex, float x, float y, float width, float height, uint32_t offColor);

  // A left press inside toggles and reports code 0.
  int OnMouseEvent(uint32_t message, uintptr_t wParam, int x, int y) override;
  void Update() override;

  int32_t isChecked = 0;
  int32_t pressInside = 0;  // hit result of the last mouse event
  uint32_t onColor = 0xFF000000;
  uint32_t offColor;
};
