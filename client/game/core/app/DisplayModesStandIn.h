#pragma once
// Stand-ins for the display-mode rules until they land: the resolution table and the
// checks the start-up asks, with their owner's names.
struct ResolutionSize {
  int width, height;
};

// Table entry 1..19; {800, 600} for any other index.
ResolutionSize ResolutionAt(int index);
// Whether the size can be shown in the display mode (0 full screen, 1 window, 2 borderless).
bool IsResolutionAllowed(int width, int height, int mode);
// The default table index for the display mode.
int PickDefaultResolution(int mode);
