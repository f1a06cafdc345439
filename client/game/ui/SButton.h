/*
 * Three panel controls that hold state for others to read and change: caption and selection, a
 * check flag with its colours, and a gauge's value and range.
 */
#pragma once
// Stand-ins for the push button, the check box and the gauge.
#include <string>

#include "game/ui/SPanel.h"

class SButton : public SPanel {
public:
  SButton(int32_t textureIndex, float x, float y, float width, float height,
          uint32_t normalColor, int32_t clickSound, const char* caption);

  // Keeps the low byte of the flag, so 256 would read as unselected. It does not call Refresh.
  virtual void SetSelected(int flag) { selected = static_cast<uint8_t>(flag); }
  // Redraws the button in its current state.
  virtual void Refresh() { ++refreshCount; }

  std::string caption;
  int32_t clickSound;
  uint8_t selected = 0;
  int32_t refreshCount = 0;
};

class SCheckBox : public SPanel {
public:
  SCheckBox(int32_t textureIndex, float x, float y, float width, float height, uint32_t offColor);

  int32_t isChecked = 0;
  uint32_t onColor = 0xFF000000;
  uint32_t offColor;
};

class SProgressBar : public SPanel {
public:
  SProgressBar(int32_t textureIndex, int32_t value, int32_t maximum, float x, float y,
               float width, float height, uint32_t fillColor, uint32_t frameColor, int32_t mode);

  // Stored as passed, without a range check, so code that divides by maximum has to handle 0
  // itself.
  int32_t value, maximum, mode;
  uint32_t fillColor;
};
