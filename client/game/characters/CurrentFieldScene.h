#pragma once
// The current scene as the field scene, or null in any other scene.
#include <typeinfo>

#include "game/core/scene/ObjectManager.h"
#include "game/field/KNFieldScene.h"

// Every character asks this several times a frame. A scene that is exactly the field scene
// answers from its type alone, without the hierarchy walk of dynamic_cast; a scene of a
// class derived from it, and every other scene, still goes through the cast.
inline KNFieldScene* CurrentFieldScene() {
  KNScene* scene = g_CurrentScene;
  if (scene != nullptr && typeid(*scene) == typeid(KNFieldScene)) return static_cast<KNFieldScene*>(scene);
  return dynamic_cast<KNFieldScene*>(scene);
}
