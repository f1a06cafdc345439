/*
 * Scatters coloured puffs around a point once, at construction, and leaves the ending to
 * KNSkillTimer.
 */
#include "game/effects/skills/KNSkillPoison.h"

#include "game/effects/billboards/KNEffectBillBoard.h"
#include "game/effects/skills/SkillPieces.h"
#include "game/windows/options/OptionGlobals.h"
#include "platform/Random.h"

namespace {

constexpr int kSound = 156;

// Gives -0.5 to 0.4 in steps of 0.1, because the remainder runs from 0 to 9.
float Offset() {
  return 0.1f * static_cast<float>(platform::rand() % 10 - 5);
}

}  // namespace

KNSkillPoison::KNSkillPoison(const float p[3], uint32_t argb, int32_t count, int32_t, int32_t)
    : KNSkillTimer(p, 3000, 0) {
  // Hidden effects skip the puffs but not the sound.
  for (int i = 0; g_HideEffects == 0 && i < count; ++i) {
    const float size = 0.2f + 0.1f * static_cast<float>(platform::rand() % 5);
    const float dz = Offset(), dx = Offset();  // z draws first
    // Each puff lives 400 ms longer than the one before: 1500, 1900, 2300.
    auto* b = AddSkillBillboard(0, 1500 + 400 * i, size, 0.001f, p[0] + dx, p[1], p[2] + dz);
    if (b == nullptr) continue;
    b->anchorBottom = 1;
    b->SetColor(argb);
  }
  PlayEffectSound(kSound);
}
