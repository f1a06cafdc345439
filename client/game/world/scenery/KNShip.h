#pragma once
// A ship: its static hull mesh and, over it, a skinned model turned a quarter beyond the
// ship's heading.
#include <cstdint>

#include "game/world/scenery/SceneryModel.h"

class KNShip : public SkinnedScenery {
public:
  KNShip(int32_t shipType, int32_t shipSkinType, int32_t hullNumber);

  int FrameMove(uint32_t time) override;
  int Render() override;
  int InitObject() override;
  void SetPositionAlias(float px, float pheight, float pz) override;
  void SetAngleAlias(float a, float yaw, float c) override;

  float sizeScales[2] = {1.0f, 1.0f};  // kept for the loader; the ship reads neither
};
