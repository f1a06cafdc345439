#pragma once
// The mouse cursor: a panel at the pointer that also carries the item being dragged
// between item grids, drawn under the cursor.
#include "game/ui/controls/SPanel.h"

class SCursor : public SPanel {
public:
  // A 32 x 32 cursor of texture set 0 at (x, y) in reference units.
  SCursor(float x = 0, float y = 0);
  ~SCursor() override;

  // A move puts the cursor at the pointer (raw back-buffer pixels); never consumes.
  int OnMouseEvent(uint32_t message, uintptr_t wParam, int x, int y) override;
  // Draws the carried item's record, then the cursor over it; the parent offset is ignored.
  void AddToDrawList(UISpriteLayer* layers, float parentX, float parentY, int layer,
                     int selected) override;
  // Rescales the carried item with the cursor.
  void Rescale(float factor) override;

  void SetState(int state) { carryState = state; }
  // The red pointer over a character that can be attacked (drawn and shown by the system).
  void SetAttackShape(bool on);
  int GetState() const { return carryState; }
  // Takes an item control onto an empty cursor: 1, or 0 when one is carried already.
  int PickUp(SControl* control);
  // The carried control (or null); the cursor is empty afterwards.
  SControl* TakeCarried();

  int carryState = 0;  // 0 empty, 2 carrying an item
  int attackShape = 0;
  uint32_t plainColour = 0;  // the drawn colour to go back to when the attack shape ends
  SControl* carried = nullptr;  // not owned
  UISpriteRecord carriedSprite;
};

// The cursor of the live container (null once it is deleted).
extern SCursor* g_SCursor;
