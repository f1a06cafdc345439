#pragma once
// The notice bar: one line of text between two caps, sized to its text and centred, that
// hides itself when its duration has run out.
#include <string_view>

#include "game/ui/controls/SText.h"
#include "game/ui/controls/SPanel.h"

class SMessagePanel : public SPanel {
public:
  SMessagePanel(float x, float y, float width, float height);

  // Hides the panel once its duration has passed; it is still drawn in that frame.
  void AddToDrawList(UISpriteLayer* layers, float parentX, float parentY, int layer,
                     int selected) override;
  void Rescale(float) override { Layout(); }
  // Sets the text and how long it stays (ms, 0 = no limit), starting now.
  void SetText(std::string_view text, int32_t duration);
  // Showing with withSound 1 plays the notice sound.
  void Show(int visible, int withSound);
  // Sizes the bar to its text, centred and clear of the caps.
  void Layout();

  SText* label;
  SPanel* leftCap;
  SPanel* rightCap;
  uint32_t showTime = 0;
  int32_t duration = 2000;
};
