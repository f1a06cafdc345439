#pragma once
// A world object whose class draws nothing yet: it keeps what its creator set, takes part
// in the area culling like any object (so the rest of its block is skipped with it), and
// its frame step and draw do nothing else.
#include "game/windows/OptionGlobals.h"
#include "game/world/KNObject.h"

class UndrawnObject : public KNObject {
public:
  int Render() override { return g_HideScenery == 0 ? IsInActiveArea() : 0; }
};
