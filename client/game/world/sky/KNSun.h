#pragma once
// The sun's lens flare: twelve screen-space sprites along the line from the sun's
// projected position through the screen centre, sized by the sun's brightness.
#include <cstdint>

#include "game/core/scene/TreeNode.h"

inline constexpr int kFlareElements = 12;

struct FlareElement {
  int32_t texture = 0;  // effect texture list entry
  float factor = 0;     // place along the line through the centre (0 = on the sun)
  float size = 0;       // half-width in pixels
  uint32_t colour = 0;  // RGB, alpha 0
};

class KNSun : public TreeNode {
public:
  KNSun() = default;

  int Render() override;
  virtual int InitObject();

  FlareElement elements[kFlareElements];
  float offset[3] = {-1.0f, 0.7f, 0.3f};  // the sun relative to the eye
  int32_t sunHidden = 1;
  float sunBrightness = 1.0f;
};
