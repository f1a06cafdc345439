/*
 * Scatters a few dust billboards around the point, fewer at a low frame rate, and plays a sound.
 * The billboards live longer than this object, which only times itself out.
 */
#include "game/effects/skills/KNSkillHeavensDust.h"

#include "game/effects/billboards/KNEffectBillBoard.h"
#include "game/effects/bursts/KNEffectLevelUp.h"
#include "game/effects/skills/KNSkillHeal.h"
#include "game/effects/skills/SkillPieces.h"
#include "platform/Random.h"

namespace {

constexpr int kSound = 153;

float Offset() {
  // For remainders 0 to 9 this gives -1.0 to 0.8 in steps of 0.2.
  return 0.2f * static_cast<float>(platform::rand() % 10 - 5);
}

}  // namespace

KNSkillHeavensDust::KNSkillHeavensDust(const float p[3], int32_t) : KNSkillTimer(p, 1000, 0) {
  for (int i = 0, n = BurstCount(SkillFrameRate(), 10); i < n; ++i) {
    const float size = 0.8f + 0.5f * static_cast<float>(platform::rand() % 5);
    const float dx = Offset(), dz = Offset();
    // With ten pieces the lives run from 1500 to 5100 ms.
    auto* b = AddSkillBillboard(0, 1500 + 400 * i, size, 0.001f, p[0] + dx, p[1], p[2] + dz);
    if (b == nullptr) continue;
    b->anchorBottom = 1;
    b->SetColor(0xFFAAEEFF);
  }
  PlayEffectSound(kSound);
}

int KNSkillHeavensDust::FrameMove(uint32_t) {
  return RunLifeTimer(*this, start, life);
}
