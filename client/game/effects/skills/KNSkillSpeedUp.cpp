/*
 * Builds a ring, a flare and a ground decal in the constructor, then only waits out one second.
 * Kind 1 gives a ring of 1.51 and a flare of 3.0.
 */
#include "game/effects/skills/KNSkillSpeedUp.h"

#include "game/effects/billboards/KNEffectBillBoard.h"
#include "game/effects/skills/SkillPieces.h"

KNSkillSpeedUp::KNSkillSpeedUp(const float p[3], int32_t kind_) : KNSkillTimer(p, 1000, kind_) {
  const float k = static_cast<float>(kind);
  AddSkillRing(8, 1000, 1.5f * k + 0.01f, 0.003f, 0, p[0], p[1] - 0.6f, p[2]);
  if (auto* flare =
          AddSkillBillboard(33, 1000, 1.5f * k + 1.5f, 0, p[0], p[1] - 0.5f, p[2], 9, 111))
    flare->colourCurve = 0;
  AddSkillDecal(4, 0x70704000, p[0], p[2], 1500);
  PlayEffectSound(kind == 1 ? 154 : 166);
}
