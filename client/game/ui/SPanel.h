#pragma once
// Stand-ins for the panel family: a textured rectangle, and the control that shows a 3-D
// model through its draw record.
#include "game/ui/SControl.h"

class SPanel : public SControl {
public:
  SPanel(int32_t textureIndex, float x, float y, float width, float height, uint32_t color,
         int32_t kind);
  ~SPanel() override { UnlinkFromCurrentLayers(sprite); }

  UISpriteRecord sprite;
  uint8_t draggable = 0;
};

class S3DObj : public SControl {
public:
  S3DObj(float x, float y, float width, float height, int32_t meshIndex);
  ~S3DObj() override { UnlinkFromCurrentLayers(sprite); }

  UISpriteRecord sprite;
};
