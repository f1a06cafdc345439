/*
 * Builds the light of a cure in the constructor and then merely runs out its life timer. The frame
 * rate, read once at construction, sets how many particles and sparkles are made. Hiding effects
 * drops both, while the ground glow and the sound stay.
 */
#include "game/effects/skills/KNSkillCure.h"

#include "game/effects/billboards/KNEffectBillBoard.h"
#include "game/effects/bursts/KNEffectLevelUp.h"
#include "game/effects/bursts/KNEffectParticle.h"
#include "game/effects/skills/SkillPieces.h"
#include "game/windows/options/OptionGlobals.h"
#include "platform/Random.h"

namespace {

constexpr int kSound = 4, kTexture = 56;

int ParticleCount(float fps) {
  return fps < 10 ? 2 : fps < 20 ? 8 : fps < 30 ? 12 : 16;
}
int SparkleCount(float fps) {
  return fps < 10 ? 2 : fps < 25 ? 4 : 5;
}
// The remainder less 3 runs from -3 to 1, so a step of 0.3 gives -0.9 to 0.3, leaning to the
// negative side.
float Jitter(float step) {
  return step * static_cast<float>(platform::rand() % 5 - 3);
}

}  // namespace

KNSkillCure::KNSkillCure(const float p[3], int32_t) : KNSkillTimer(p, 3000, 0) {
  const float fps = SkillFrameRate();
  if (g_HideEffects == 0) {
    CreateEffect<KNEffectParticle>(p[0], p[1], p[2], 0, ParticleCount(fps), 0.1f, 0u, 1, kTexture,
                                   1.0f, 0, 0.f, 0.f, 0.f, 1000u);
    for (int i = 0, m = SparkleCount(fps); i < m; ++i) {
      // The offsets draw their random numbers z first, then the height, then x.
      const float dz = Jitter(0.3f), dh = Jitter(0.1f), dx = Jitter(0.3f);
      // Sizes alternate between 0.3 and 0.6, and each sparkle lives 300 ms longer than the one
      // before.
      const float size = 0.3f + 0.3f * static_cast<float>(i % 2);
      auto* b =
          AddSkillBillboard(kTexture, 2000 + 300 * i, size, 0, p[0] + dx, p[1] + dh, p[2] + dz);
      if (b == nullptr) continue;
      b->motionRadius = 0.69f;
      b->motionMode = 3;
      b->SetColor(0xFFFFFFFF);
    }
  }
  AddSkillDecal(4, 0x55555555, p[0], p[2], 3000);
  PlayEffectSound(kSound);
}

int KNSkillCure::FrameMove(uint32_t) {
  return RunLifeTimer(*this, start, life);
}
