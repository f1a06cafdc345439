#pragma once
// A check box with its label for one chat channel in the options window: the whole row is a
// text-only button; its box, label colour and highlight follow checked, enabled and hover.
#include <cstdint>

#include "game/ui/controls/SButton.h"

class IEventListener;
class SText;

class ChatCheck : public SButton {
public:
  // The row at (x, y), `width` wide and 30 high; the box at `boxX`, the label after it; all
  // linked into `parent`.
  ChatCheck(SControl* parent, uint32_t id, IEventListener* listener, float x, float y, float width, float boxX,
            const char* label);
  ~ChatCheck() override = default;

  void AddToDrawList(UISpriteLayer* layers, float parentX, float parentY, int layer,
                     int selected) override;

  void SetChecked(bool on);
  void SetCheckEnabled(bool on);
  // Shows the box of the current state, the highlight and the label colour.
  void RefreshLook();

  SText* label = nullptr;  // owned by the parent
  SPanel* box = nullptr;
  SPanel* highlight = nullptr;
  bool checked = true;
  bool checkEnabled = true;

private:
  int32_t lookHovered_ = 0;  // the hover state the look was last made for
};
