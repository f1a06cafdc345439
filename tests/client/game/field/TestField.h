#pragma once
// The field the field and window tests play in: the test layout and field 16/16 written into
// the game folder, entered with the own character (object 77 at tile 2100, 2100).
#include <string>

#include "SceneFileWriters.h"
#include "game/core/scene/ObjectManager.h"
#include "game/field/KNFieldScene.h"

// The field scene, or null when entering failed.
inline KNFieldScene* EnterTestField(ObjectManager& objects, const std::string& folder) {
  scenefiles::SaveFieldSceneLayout(folder);
  scenefiles::SaveEmptyField(folder, 16, 16);
  objects.OwnCharacter.TileX = objects.OwnCharacter.TileY = 2100;
  objects.OwnObjectId = 77;
  objects.ChangeScene(kSceneField);
  return dynamic_cast<KNFieldScene*>(g_CurrentScene);
}
