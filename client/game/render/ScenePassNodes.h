#pragma once
// Stand-ins for the three render-pass nodes every scene holds (the shadow pass, the
// shadow receiver and the point-light pool) until the renderer's passes land.
#include "game/core/scene/TreeNode.h"
#include "game/render/lights/LightPoolRenderer.h"

class ShadowPassNode : public TreeNode {};
class ShadowReceiver : public TreeNode {};
