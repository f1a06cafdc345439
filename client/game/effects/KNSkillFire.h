#pragma once
// Stand-in for the fire skill effect until the skill effects land: it keeps its
// constructor's values and ends itself when its life is over, but spawns no flames yet.
#include <cstdint>

#include "game/effects/KNEffect.h"

class KNShade;

class KNSkillFire : public KNEffect {
public:
  // position: x, height, z. followed: the object it burns on, or null.
  KNSkillFire(const float position[3], int32_t kind, TreeNode* followed, uint32_t flameArgb, uint32_t decalArgb);

  int FrameMove(uint32_t now) override;

  uint32_t start = 0;  // server time at construction
  uint32_t life = 0;   // ms, by kind
  uint32_t lastFlameTime = 0;
  uint32_t flameColour = 0;
  uint32_t decalColour = 0;
  int32_t kind = 0;
  KNShade* decal = nullptr;
};
