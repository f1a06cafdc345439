#pragma once
// The options window's skin: which rectangles of which UI textures its panels, buttons,
// prompt frame and check boxes are drawn from, as UI texture-set numbers (-1 while a piece
// has no picture).
#include <cstdint>

struct SettingsSkin {
  int32_t background = -1;    // upper part of the window
  int32_t bottomLeft = -1;    // bottom strip: left, stretched middle, right
  int32_t bottomMiddle = -1;
  int32_t bottomRight = -1;
  int32_t closeButton = -1;   // five entries, one per button state
  int32_t buttonSlices[9] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};  // row by row
  int32_t promptSlices[15] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  // 0 unchecked, 1 checked, 2 and 3 the same hovered, 4 and 5 the same disabled.
  int32_t checkBoxes[6] = {-1, -1, -1, -1, -1, -1};
};

inline constexpr const char* kSettingsBoxFile = "UI\\CommonBox.rnt";
inline constexpr const char* kSettingsCheckBoxFile = "NUI\\checkbox.rnt";
inline constexpr int kSettingsCloseTexture = 238, kSettingsSliceTexture = 309;

// The skin, made once on the first call that finds a texture manager and kept; all -1
// without one.
const SettingsSkin& LoadSettingsSkin();
// Drops the kept skin, whose sets belonged to a texture manager that is gone.
void ForgetSettingsSkin();
