/*
 * Sets up the button, check box and gauge on top of SPanel, all with sprite kind 4.
 */
#include "game/ui/SButton.h"

// A null caption becomes empty text, because a std::string must not be built from a null pointer.
SButton::SButton(int32_t textureIndex, float px, float py, float w, float h, uint32_t color,
                 int32_t sound, const char* text)
    : SPanel(textureIndex, px, py, w, h, color, 4),
      caption(text != nullptr ? text : ""),
      clickSound(sound) {
  // Must follow the base constructor, which has already stored kControlPanel here.
  controlType = kControlButton;
}

SCheckBox::SCheckBox(int32_t textureIndex, float px, float py, float w, float h, uint32_t off)
    : SPanel(textureIndex, px, py, w, h, off, 4), offColor(off) {
  controlType = kControlCheckBox;
}

SProgressBar::SProgressBar(int32_t textureIndex, int32_t v, int32_t m, float px, float py,
                           float w, float h, uint32_t fill, uint32_t frame, int32_t drawMode)
    : SPanel(textureIndex, px, py, w, h, frame, 4), value(v), maximum(m), mode(drawMode),
      fillColor(fill) {
  controlType = kControlProgressBar;
}
