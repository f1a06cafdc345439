#pragma once
// Stand-in for a field's object layer until the world subsystem lands.
#include <cstdint>

#include "game/core/scene/TreeNode.h"

class KNObjectContainer : public TreeNode {};

// Numbers the light objects of a field; every scene constructor resets it to 2.
extern int32_t g_FieldLightCounter;
