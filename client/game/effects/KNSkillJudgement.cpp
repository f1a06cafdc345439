/*
 * Copies the given position, kind and ring scale into the effect's fields.
 */
#include "game/effects/KNSkillJudgement.h"

KNSkillJudgement::KNSkillJudgement(const float position[3], int32_t kind, float ringScale)
    : Kind(kind), RingScale(ringScale) {
  for (int i = 0; i < 3; ++i) Position[i] = position[i];
}
