#pragma once
// Stand-in for the options window until the game windows land: opening it, which shows the
// display prompt handed over by a resolution change, hiding it, and its two copies of the
// options.
#include <cstdint>

#include "game/windows/ClientSettings.h"

class SettingsPanel {
public:
  // Opens the window; shows the display prompt when one was handed over less than 5000 ms
  // earlier (and takes it).
  void Open();
  void Hide() { visible = 0; }

  ClientSettings saved;   // the options as last saved
  ClientSettings edited;  // the copy the player changes
  uint8_t visible = 0;
  int32_t promptShown = 0;  // the display prompt on show: 1 keep or revert, 3 failed, 0 none
};

// The options window while it exists.
extern SettingsPanel* g_SettingsPanel;
