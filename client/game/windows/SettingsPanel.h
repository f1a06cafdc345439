#pragma once
// Stand-in for the options window until the game windows land: a hidden panel that a scene
// adds to its UI root and registers as a modal control, opening it (which shows the display
// prompt handed over by a resolution change), closing it, and its two copies of the options.
#include <cstdint>

#include "game/ui/SPanel.h"
#include "game/windows/ClientSettings.h"

class SettingsPanel : public SPanel, public IEventListener {
public:
  // Hidden, at its place in reference units; becomes g_SettingsPanel.
  SettingsPanel();
  // Forgets g_SettingsPanel when it is this window (a scene built again makes its own
  // window before the old scene goes).
  ~SettingsPanel() override;

  // Opens the window with the stored options; shows the display prompt when one was handed
  // over less than 5000 ms earlier (and takes it).
  void Open();
  // Closes it as Esc does: the edited copy goes back to the saved one and a prompt is
  // dropped.
  void Close();
  void Hide() { SetVisible(0); }
  // The window's own controls are not built yet: nothing is handled.
  int OnControlEvent(uint32_t, int) override { return 0; }

  ClientSettings saved;   // the options as last saved
  ClientSettings edited;  // the copy the player changes
  int32_t promptShown = 0;  // the display prompt on show: 1 keep or revert, 3 failed, 0 none
};

// The options window while it exists.
extern SettingsPanel* g_SettingsPanel;

class SControlContainer;
// The options window of a pre-game scene: added to the scene's UI root, anchored, modal
// above the scene's controls in slot 7, and opened at once when a display switch was just
// applied (the scene built again for it).
SettingsPanel* AddSettingsPanel(SControlContainer* container);
