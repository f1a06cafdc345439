#pragma once
// The three render-pass nodes every scene holds: the shadow pass (before the object group,
// so the receivers find this frame's mask), the shadow receiver and the point-light pool.
#include "game/core/scene/TreeNode.h"
#include "game/render/lights/LightPoolRenderer.h"
#include "game/render/shadow/ShadowReceiver.h"

// Runs the render device's shadow pass where the render walk reaches it.
class ShadowPassNode : public TreeNode {
public:
  int Render() override;
};
