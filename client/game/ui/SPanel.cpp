/*
 * Prepares the draw records of panels, model views and the cursor once SControl has scaled their
 * geometry.
 */
#include "game/ui/SPanel.h"

#include "game/ui/SCursor.h"

SCursor* g_SCursor = nullptr;

SPanel::SPanel(int32_t textureIndex, float px, float py, float w, float h, uint32_t color,
               int32_t kind)
    : SControl(px, py, w, h) {
  // Uses the members width and height, already in screen pixels, and not the unscaled w and h.
  sprite.Set(kind, textureIndex, 0, 0, width, height, color);
  controlType = kControlPanel;
}

S3DObj::S3DObj(float px, float py, float w, float h, int32_t meshIndex) : SControl(px, py, w, h) {
  sprite.Set(5, 0, 0, 0, width, height, 0xFFFFFFFF);
  sprite.meshIndex = meshIndex;
  controlType = kControl3DObj;
}

SCursor::SCursor() : SPanel(0, 0, 0, 32, 32, 0x77777777, 4) { controlType = kControlCursor; }
