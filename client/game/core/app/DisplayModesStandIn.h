#pragma once
// The display-mode rules live with the renderer; the start-up reaches them through here.
#include "game/render/DisplayModes.h"
