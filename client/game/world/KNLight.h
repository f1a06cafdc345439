#pragma once
// A point light of a field. In the field scene the lights share six device lights (2 to 7)
// among the ones nearest the player, chosen every frame; in the selection scenes each light
// drives the device light of its own number and tints the ground under it.
#include <cstdint>

#include "game/core/scene/TreeNode.h"
#include "platform/d3d9/D3D9Types.h"

inline constexpr int kLightSlots = 6;
inline constexpr int kFirstSlotLight = 2;  // device light of slot 0

class KNLight : public TreeNode {
public:
  // Id is the device light the light drives outside the field scene.
  KNLight(int32_t number, const D3DCOLORVALUE& colour, float range);
  ~KNLight() override;

  int FrameMove(uint32_t time) override;
  void SetPosition(float x, float height, float z);
  int IsVisible();

  int32_t lightOn = 1;
  int32_t lightVisible = 1;
  D3DLIGHT9 d3dLight{};
  float lightX = 0, lightZ = 0;
};

// Keeps the lights nearest the player in the six slots; once per frame in the field scene.
void SelectNearestLights();
// Switches the slot lights the terrain pass turned off back on; answers the old mask.
uint32_t RestoreSceneLights();
// Switches the lit slot lights off for the terrain pass, remembering them for the restore.
void SuspendSceneLights();

extern KNLight* g_LightSlots[kLightSlots];
