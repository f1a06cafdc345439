// Making a distant field current behind the loading screen (a teleport), and the field
// scene's weather and status after it.
#include <cmath>
#include <string>

#include "game/characters/KNHuman.h"
#include "game/core/Log.h"
#include "game/core/data/Weather.h"
#include "game/core/loading/LoadingScreen.h"
#include "game/core/scene/FieldFiles.h"
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/core/sound/CSound.h"
#include "game/core/sound/SoundManager.h"
#include "game/field/KNFieldScene.h"
#include "game/field/scene/FieldSetUpValues.h"
#include "game/ui/SControl.h"
#include "game/ui/controls/SPanel.h"
#include "game/world/KNCamera.h"
#include "game/world/WorldCoordinates.h"
#include "game/world/objects/KNObjectContainer.h"
#include "game/world/terrain/KNGround.h"

namespace {

constexpr int kLastField = 31;
constexpr int kTeleportSound = 6;

KNFieldScene* AsFieldScene(KNScene* scene) {
  return scene->Kind == kKindField ? dynamic_cast<KNFieldScene*>(scene) : nullptr;
}

// The field scene after a soft reload: the teleport sound stops, and the weather returns
// where the zone has weather; elsewhere it goes with the status display refreshed.
void RefreshAfterReload(KNFieldScene& field) {
  CSound* sound = g_SoundManager != nullptr ? g_SoundManager->GetSound(kTeleportSound) : nullptr;
  for (size_t i = 0; sound != nullptr && i < sound->BufferCount(); ++i) sound->Buffer(i).Stop();
  if (g_ZoneType == 0 || g_ZoneType == 3 || g_ZoneType == 4) {
    if (g_ZoneType != 0 && field.snow) field.snow->enabled = 0;
    if (g_ZoneType != 0 && field.snow2) field.snow2->enabled = 0;
    field.SetWeather(g_WeatherType);
    if (KNCamera* camera = g_ObjectManager != nullptr ? g_ObjectManager->GetCamera() : nullptr)
      camera->yaw = 3.14159265f / 4;
  } else {
    g_WeatherType = 0;
    field.ShowWeather(false, false, false);
    field.statusDisplayFlag = 1;
    field.RefreshStatusDisplay(0);
  }
  // The minimap panel shows the new field's map in its own see-through tint.
  if (auto* minimap = dynamic_cast<SPanel*>(field.mapPanel)) minimap->sprite.color = kMinimapColour;
}

}  // namespace

void KNScene::ReloadFieldSoft(int fx, int fy) {
  KNFieldScene* field = AsFieldScene(this);
  // The player stands somewhere else now; the camera follows at the next frame step, and a
  // click taken before that frame is on screen would be picked on a view the player never saw.
  if (field != nullptr) field->viewFrames = 0;
  if (FieldHalted == 1 || Ground == nullptr) return;
  SubclassWords2[0] = 0;  // the bracket-key toggle
  if (field != nullptr && field->bracketIndicator != nullptr) field->bracketIndicator->SetVisible(0);

  KNGround* other = nullptr;
  for (int edge = KNGround::kWest; edge <= KNGround::kNorth; ++edge)
    if (Ground->Neighbour(edge) != nullptr) other = Ground->Neighbour(edge);
  if (other != nullptr && other->fieldX == fx && other->fieldY == fy) {
    SwitchToLoadedField(other);
  } else if (Ground->fieldX != fx || Ground->fieldY != fy) {
    const std::string terrainFile = FieldFileName("env", fx, fy, ".trn");
    const std::string objectFile = FieldFileName("env", fx, fy, ".dat");
    if (Player != nullptr)
      BeginLoadingScreen(TruncCoordinate(Player->x), TruncCoordinate(Player->z));
    else
      BeginLoadingScreen(128 * fx + 64, 128 * fy + 64);

    // A position off the map names no field: two-digit names would collide there.
    auto* loaded = new KNGround;
    const bool onMap = fx >= 0 && fx <= kLastField && fy >= 0 && fy <= kLastField;
    if (!onMap || loaded->LoadField(terrainFile.c_str()) == 0) {
      delete loaded;
      LogPrintf("Load Tile Map Fail (soft): %s\r\n", terrainFile.c_str());
      KeepPlayerInField();
      ReleaseLoadingScreen();
      return;
    }
    SetLoadingProgress(45);
    auto* objects = new KNObjectContainer(loaded);
    if (objects->LoadObjects(objectFile.c_str()) == 0) {
      LogPrintf("DataFile Not Found (soft): %s\r\n", objectFile.c_str());
      delete objects;
      delete loaded;
      ReleaseLoadingScreen();
      return;
    }
    SetLoadingProgress(85);
    FreeFieldSlots();
    loaded->BuildMinimap();
    SetCurrentField(loaded, objects, TerrainGroup);
    ReleaseLoadingScreen();
  }
  if (field != nullptr) RefreshAfterReload(*field);
}

void KNScene::KeepPlayerInField() {
  if (Player == nullptr || Ground == nullptr) return;
  // fmin and fmax pass over a NaN, which std::clamp would keep: such a position ends at the
  // far edges, inside like any other.
  const float x = std::fmax(Ground->originX + 2, std::fmin(Player->x, Ground->originX + 126));
  const float z = std::fmax(Ground->originZ + 2, std::fmin(Player->z, Ground->originZ + 126));
  Player->CellX = TruncCoordinate(x);
  Player->CellZ = TruncCoordinate(z);
  float height = GetMoveAttribute(x, z) * 0.1f;
  if (height >= 12.5f) height = 0;  // a blocked cell
  Player->SetPosition(x, height, z);
}

