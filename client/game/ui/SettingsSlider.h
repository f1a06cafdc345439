#pragma once
// The options window's slider. The slider itself comes with the options window; here is
// the frame builder it and other framed controls use.
#include <cstdint>

class SControl;

class SettingsSlider {
public:
  // A nine-slice frame of nine child panels of `slider`, cut from `srcRect` (x, y, width,
  // height in texture pixels) of UI texture `texture` and laid over (x, y, width, height)
  // in reference units: the corners keep their size (`corner`, at most half the width or
  // height), the edges stretch along their side and the middle both ways.
  static void BuildTrack(SControl* slider, int texture, const float srcRect[4], float x, float y,
                         float width, float height, float corner);
};
