#pragma once
// A character's transformation: a coloured ground mark turning from blue to red and, for
// kind 0, three ghost figures that appear one after the other, swell and fade, with a
// particle burst halfway; kind 1 bursts every frame instead.
#include <cstdint>

#include "game/effects/EffectLink.h"
#include "game/effects/KNEffect.h"

class KNHuman;
class KNShade;
class KNEffectParticle;

class KNSkillSpChange : public KNEffect {
public:
  // position: x, height, z. Kinds 0 and 1 (others make no mark and no figures).
  KNSkillSpChange(const float position[3], int32_t kind, KNHuman* owner);
  // Ends its mark.
  ~KNSkillSpChange() override;

  int FrameMove(uint32_t now) override;

  uint32_t start = 0;
  uint32_t life = 2000;  // ms; 1500 for kind 1
  float facing = 0;      // the owner's facing at construction
  int32_t kind = 0;
  EffectLink<KNShade> decal;
  EffectLink<KNEffectParticle> particle;  // the last burst

private:
  void MakeFigures() const;
  void ColourDecal(float t) const;
  void Burst(float t);
};
