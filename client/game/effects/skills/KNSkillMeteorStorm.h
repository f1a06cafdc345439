#pragma once
// A meteor thrown at a target: it flies in at most 125 ms (kinds 0..8) with a trail of
// glowing pieces, some kinds a mesh, an arc, a spin or a wobble, and bursts into an impact
// at the target once it is purged from its own scene. Eleven kinds (0..10).
#include <cstdint>

#include "game/effects/EffectLink.h"
#include "game/effects/skills/KNSkillFlight.h"

class KNEffectBillBoard;
class KNShade;

// Server time of the last trail spawn of any meteor.
extern uint32_t g_MeteorTrailTime;

class KNSkillMeteorStorm : public KNSkillFlight {
public:
  // A start point of exactly (0, 0, 0) means from above and to one side of the target.
  // The integer is not used.
  KNSkillMeteorStorm(const float startPoint[3], const float target[3], int32_t kind, int32_t);
  // The impact: ends the riding pieces and, while purged from its own scene with effects
  // shown, builds the impact by kind.
  ~KNSkillMeteorStorm() override;

  int FrameMove(uint32_t now) override;
  int Render() override;
  // Keeps mesh 708 loaded; the base rule with scale 1.
  int IsVisible() override;

  int32_t kind = 0;
  EffectLink<KNShade> keptDecal;                    // kind 6: rides under the meteor
  EffectLink<KNEffectBillBoard> keptBillboards[3];  // kind 6: ride with it
  float distance = 0;                               // start point to target at construction
  float viewerDistance = 0;  // set by a creator: the player's distance to the target
  int32_t soundFlag = 0;     // kind 1: its flight sound has played

private:
  void Fly(uint32_t now, float t);
  void SpawnTrail(uint32_t now) const;
  void BuildImpact() const;
  void BuildShowerImpacts() const;
};
