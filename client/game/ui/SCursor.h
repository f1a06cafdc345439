#pragma once
// Stand-in for the mouse cursor control: position, carry state and the carried item.
#include "game/ui/SPanel.h"

class SCursor : public SPanel {
public:
  SCursor();
  void SetState(int state) { carryState = state; }
  int GetState() const { return carryState; }
  // Takes an item control onto an empty cursor: 1, or 0 when one is carried already.
  int PickUp(SControl* control) {
    if (carryState == 2 || control == nullptr) return 0;
    carried = control;
    carryState = 2;
    return 1;
  }
  // The carried control (or null); the cursor is empty afterwards.
  SControl* TakeCarried() {
    SControl* control = carried;
    carried = nullptr;
    if (carryState == 2) carryState = 0;
    return control;
  }

  int carryState = 0;  // 0 empty, 2 carrying an item
  SControl* carried = nullptr;  // not owned
};

// The cursor of the most recently built container.
extern SCursor* g_SCursor;
