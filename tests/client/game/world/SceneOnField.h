#pragma once
// A scene made current under the tree's root, standing on one field read from its terrain
// file, with an empty object container.
#include <gtest/gtest.h>

#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/world/objects/KNObjectContainer.h"
#include "game/world/terrain/KNGround.h"

inline KNScene* SceneOnField(ObjectManager& objects, int32_t kind, const char* terrainFile) {
  auto* scene = new KNScene;
  scene->Kind = kind;
  objects.SetCurrentScene(scene);
  objects.Root->AddChild(scene);
  auto* field = new KNGround;
  EXPECT_EQ(field->LoadField(terrainFile), 1) << terrainFile;
  scene->SetCurrentField(field, new KNObjectContainer(field), scene->ObjectGroup);
  return scene;
}
