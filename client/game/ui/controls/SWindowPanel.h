#pragma once
// A window panel whose owner keeps track of the window it shows: the touch HUD's status
// and extra windows. The windows themselves come with the HUD; this is the part the
// placement helpers use.
#include "game/ui/controls/SPanel.h"

class SWindowPanel : public SPanel {
public:
  // What owns such windows: the one it shows now.
  struct Owner {
    SWindowPanel* currentWindow = nullptr;
  };

  using SPanel::SPanel;
  // The window's own first operation: fills its contents when it is brought up.
  virtual void Refresh() {}

  Owner* owner = nullptr;
};

// Records the window as its owner's current one, shows it, centres it on the back buffer
// and refreshes it.
void CenterPanelOnScreen(SWindowPanel* window);
