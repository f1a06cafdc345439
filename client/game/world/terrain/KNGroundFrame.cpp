// The field's per-frame work: its clock and, on the field the player stands in, the
// minimap view.
#include "game/characters/KNHuman.h"
#include "game/core/TimerManager.h"
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/world/terrain/GroundTextures.h"
#include "game/world/terrain/KNGround.h"

float g_MinimapScale = 0.6f;

int KNGround::FrameMove(uint32_t) {
  frameTime = g_TimerManager != nullptr ? g_TimerManager->GetServerTime() : 0;
  const KNScene* scene = g_CurrentScene;
  if (scene != nullptr && scene->Player != nullptr && scene->Ground == this)
    FrameMinimapView(*this, scene->Player->x, scene->Player->z);
  return 1;
}
