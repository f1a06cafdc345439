// The player's field, loaded behind the loading screen when the scene is entered.
#include "game/core/Log.h"
#include "game/core/loading/LoadingScreen.h"
#include "game/core/scene/FieldFiles.h"
#include "game/core/scene/ObjectManager.h"
#include "game/field/KNFieldScene.h"
#include "game/world/KNGround.h"
#include "game/world/KNObjectContainer.h"

void KNFieldScene::LoadFirstField() {
  const CharacterRecord record = g_ObjectManager != nullptr ? g_ObjectManager->OwnCharacter : CharacterRecord{};
  BeginLoadingScreen(record.TileX, record.TileY);
  const int fieldX = record.TileX >> 7, fieldY = record.TileY >> 7;
  SetLoadingProgress(40);
  // A field that fails to load is reported once; the scene goes on over empty ground.
  auto* field = new KNGround;
  if (field->LoadField(FieldFileName("env", fieldX, fieldY, ".trn").c_str()) == 0) {
    HaltFieldOnce(2);
  }
  auto* objects = new KNObjectContainer(field);
  SetLoadingProgress(70);
  if (objects->LoadObjects(FieldFileName("env", fieldX, fieldY, ".dat").c_str()) == 0) {
    LogPrintf("DataFile Not Found\r\n");
    HaltFieldOnce(3);
  }
  SetLoadingProgress(90);
  field->BuildMinimap();
  SetCurrentField(field, objects, ObjectGroup);
  CreateWeather();
  ReleaseLoadingScreen();
}
