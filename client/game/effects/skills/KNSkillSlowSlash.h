#pragma once
// An unseen point that moves from the caster to the target in the first half of its 2 s
// (or stays on a followed object) and drops a drifting glow every 500 ms.
#include <cstdint>

#include "game/effects/KNEffect.h"

class KNSkillSlowSlash : public KNEffect {
public:
  // Kinds 0..2 pick the glow; any other kind looks like kind 0.
  KNSkillSlowSlash(const float startPoint[3], const float target[3], int32_t kind,
                   TreeNode* followed);

  int FrameMove(uint32_t now) override;

  float startPoint[3] = {};
  float target[3] = {};
  uint32_t start = 0;
  uint32_t life = 2000;  // ms
  uint32_t lastSpawnTime = 0;
  int32_t kind = 0;
  int32_t texture = 2;

private:
  void MoveTo(float t);
  void SpawnGlow() const;
};
