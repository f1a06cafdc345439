#pragma once
// The current scene as the field scene, or null in any other scene.
#include "game/core/scene/ObjectManager.h"
#include "game/field/KNFieldScene.h"

inline KNFieldScene* CurrentFieldScene() { return dynamic_cast<KNFieldScene*>(g_CurrentScene); }
