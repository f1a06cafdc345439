#pragma once
// The three render-pass nodes every scene holds: the point-light pool, and stand-ins for the
// shadow pass and the shadow receiver until real shadows land.
#include "game/core/scene/TreeNode.h"
#include "game/render/lights/LightPoolRenderer.h"

class ShadowPassNode : public TreeNode {};
class ShadowReceiver : public TreeNode {};
