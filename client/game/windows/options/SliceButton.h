#pragma once
// The options window's push button: a text-only button over nine stretched skin slices and
// a tint that lights up while the pointer is over it, all siblings in the button's parent.
#include "game/ui/controls/SButton.h"

class IEventListener;
class SText;

class SliceButton : public SButton {
public:
  // At (x, y), width x height in reference units, linked into `parent` with its slices.
  SliceButton(SControl* parent, float x, float y, float width, float height);
  ~SliceButton() override = default;

  void AddToDrawList(UISpriteLayer* layers, float parentX, float parentY, int layer,
                     int selected) override;

  // Places the slices and the tint over the button's rectangle as it stands now.
  void Layout();

  SPanel* tint = nullptr;  // owned by the parent, like the slices
  SPanel* slices[9] = {};

private:
  float laidOut_[4] = {-1, -1, -1, -1};  // the rectangle of the last layout
};

// A captioned slice button: the caption (0xFFE8DCC0, centred) at (x, y + 2), width x
// (height - 2), then the button, with its control id and listener; `caption` receives the
// caption when asked.
SliceButton* AddSliceButton(SControl* parent, const char* text, float x, uint32_t id, float y, float width,
                            float height, IEventListener* listener, SText** caption = nullptr);
