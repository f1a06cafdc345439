#pragma once
// Stand-ins for the sky and the sun objects that scenes hold.
#include "game/core/scene/TreeNode.h"

class KNSky : public TreeNode {};
class KNSun : public TreeNode {};
