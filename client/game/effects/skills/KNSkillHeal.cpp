/*
 * Makes a particle burst, a ground glow and a sound at once, and scales the burst down when the
 * frame rate is low.
 */
#include "game/effects/skills/KNSkillHeal.h"

#include "game/effects/bursts/KNEffectParticle.h"
#include "game/effects/skills/SkillPieces.h"
#include "game/windows/options/OptionGlobals.h"

namespace {

constexpr int kSound = 158;

}  // namespace

int BurstCount(float fps, int full) {
  // The limits are exclusive: 25 fps gives 8 pieces, exactly 30 gives `full`.
  return fps < 10 ? 2 : fps < 20 ? 5 : fps < 30 ? 8 : full;
}

KNSkillHeal::KNSkillHeal(const float p[3], int32_t, int32_t) : KNSkillTimer(p, 2000, 0) {
  Target = nullptr;
  // Hidden effects lose only the particles; the glow and the sound still come.
  if (g_HideEffects == 0)
    CreateEffect<KNEffectParticle>(p[0], p[1], p[2], 0, BurstCount(SkillFrameRate(), 12), 0.1f,
                                   0xFF77AAFFu, 0, 56, 1.0f, 0, 0.f, 0.f, 0.f, 1000u);
  AddSkillDecal(4, 0x00115588, p[0], p[2], 3000);
  PlayEffectSound(kSound);
}
