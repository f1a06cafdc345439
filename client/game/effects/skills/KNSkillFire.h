#pragma once
// Flames that keep rising from a point, or from an object they burn on for the first half
// of their life, over a glow on the ground. They spawn less often at low frame rates.
#include <cstdint>

#include "game/effects/EffectLink.h"
#include "game/effects/KNEffect.h"

class KNShade;

class KNSkillFire : public KNEffect {
public:
  // position: x, height, z. followed: the object it burns on, or null. Kinds 0..8 pick the
  // flames and lives; a kind above 8 makes no flames, a negative one kind 0's.
  KNSkillFire(const float position[3], int32_t kind, TreeNode* followed, uint32_t flameArgb,
              uint32_t decalArgb);
  // Ends its decal.
  ~KNSkillFire() override;

  int FrameMove(uint32_t now) override;

  uint32_t start = 0;  // server time at construction
  uint32_t life = 0;   // ms, by kind
  uint32_t lastFlameTime = 0;
  uint32_t flameColour = 0;
  uint32_t decalColour = 0;
  int32_t kind = 0;
  EffectLink<KNShade> decal;

private:
  uint32_t FlameInterval() const;
  int SpawnFlame(uint32_t now);
};
