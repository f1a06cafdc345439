#pragma once
// Stand-in for the mouse cursor control: position and pointer state.
#include "game/ui/SPanel.h"

class SCursor : public SPanel {
public:
  SCursor();
  void SetState(int state) { carryState = state; }
  int GetState() const { return carryState; }

  int carryState = 0;
};

// The cursor of the most recently built container.
extern SCursor* g_SCursor;
