#pragma once
// The optional newer look of the status and target frames: when "NUI\charstate.rnt" is in
// the game folder, one texture holds the frame picture, the portraits, the bar fills and a
// few decorations. The record of its UI texture sets is built once, on first use.
#include <cstdint>

class SProgressBar;

struct CharStateSkin {
  uint8_t tried = 0;   // the build was attempted
  uint8_t active = 0;  // every set below was made
  uint8_t applied = 0; // a status frame has been restyled (stays set for the run)
  int32_t frame = -1, portraits = -1, barOverlay = -1, smallBarFrame = -1, smallBarCap = -1;
  int32_t barAFill = -1, barBFill = -1, smallBarFill = -1, targetBarAFill = -1, targetBarBFill = -1;
  uint64_t owner = 0;  // serial of the texture manager holding the sets
};

// The record, built on the first call that finds a texture manager. The sets belong to that
// texture manager: a new one (a new run of the device, a test) builds the record again.
CharStateSkin* GetCharStateSkin();

// Points a skinned bar's fill at the picture for a bar code (545, 546, 547; any other is
// the plain fill) by moving the bar's own crop origin; the shared sets stay as they are.
// False unless a status frame was restyled and the bar crops a set (mode 3).
bool SetCharStateIconFrame(SProgressBar* bar, int32_t code);
