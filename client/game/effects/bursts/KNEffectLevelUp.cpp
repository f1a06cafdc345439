/*
 * Builds a burst out of separate billboards and a ground decal, all made in the constructor from
 * one colour scheme. Nothing refers to the pieces afterwards: they run on their own lives, mostly
 * longer than the effect's, so ending the effect does not end them. FrameMove just passes the
 * start and life to RunLifeTimer, which other effects can call in the same way.
 */
#include "game/effects/bursts/KNEffectLevelUp.h"

#include "game/effects/billboards/KNEffectBillBoard.h"
#include "game/effects/billboards/KNEffectBillBoard2.h"
#include "game/effects/decals/KNShade.h"
#include "game/windows/options/OptionGlobals.h"
#include "platform/Random.h"

namespace {

struct Scheme {
  int32_t ringTexture;
  uint32_t mainColour, decalColour;
  int32_t pillarTexture;
};
constexpr Scheme kSchemes[3] = {{55, 0xFF558833, 0xFF335511, 54},
                                {56, 0xFF666600, 0xFF333300, 122},
                                {56, 0xFF665566, 0xFF332833, 122}};
constexpr float kPillarOffsets[4][2] = {{-1.0f, 0}, {0, -0.5f}, {-0.5f, 0}, {-0.5f, -0.5f}};

// Gives -0.6 to 0.2 in steps of 0.2, so the sparks lean towards the negative side.
float Jitter() { return static_cast<float>(platform::rand() % 5 - 3) * 0.2f; }

void AddSparks(const float p[3], uint32_t colour) {
  for (int n = 0; n < 8; ++n) {
    const float s = 0.1f + 0.1f * static_cast<float>(n % 2);
    // The z offset draws its random number first.
    const float dz = Jitter(), dx = Jitter();
    // Sizes alternate between 0.1 and 0.2, and lives run from 2000 to 4100 ms, so the sparks die
    // out one after another.
    auto* b = CreateEffect<KNEffectBillBoard>(56, 2000 + 300 * n, s, s, s, 0.f, 1, 80);
    if (b == nullptr) continue;
    // Mode 3 climbs 1.5 units over the life while moving on a radius of 0.5 about motionBase,
    // which is therefore copied once the place is set.
    b->motionRadius = 0.5f, b->motionHeight = 1.5f, b->motionMode = 3;
    b->additiveBlend = 1;
    b->x = p[0] + dx, b->height = p[1] + 0.3f, b->z = p[2] + dz;
    b->motionBase[0] = b->x, b->motionBase[1] = b->height, b->motionBase[2] = b->z;
    b->SetColor(colour);
  }
}

void AddPillars(const float p[3], const Scheme& scheme) {
  for (int i = 0; i < 4; ++i) {
    auto* b = CreateEffect<KNEffectBillBoard>(scheme.pillarTexture, 1500 + 400 * i, 0.8f, 0.8f, 0.8f, 0.f, 1, 80);
    if (b == nullptr) continue;
    b->x = p[0] + kPillarOffsets[i][0], b->height = p[1] - 1.0f, b->z = p[2] + kPillarOffsets[i][1];
    // Growth is per millisecond and the later pillars also live longer: the first gains 3 units in
    // 1500 ms, the last 13.5 in 2700 ms. The bottom anchor makes all of it go upward.
    b->growth[1] = 0.002f + 0.001f * static_cast<float>(i);  // grows upward only
    b->additiveBlend = 1;
    b->anchorBottom = 1;
    b->SetColor(scheme.mainColour);
  }
}

void AddGroundPieces(const float p[3], const Scheme& scheme) {
  if (auto* ring = CreateEffect<KNEffectBillBoard2>(scheme.ringTexture, 2000, 0.01f, 0.01f, 0.01f, 0.002f, 0)) {
    ring->additiveBlend = 1;
    ring->x = p[0], ring->height = p[1] + 0.1f, ring->z = p[2];
    ring->SetColor(scheme.mainColour);
  }
  if (auto* disc = CreateEffect<KNEffectBillBoard2>(2, 2000, 2.0f, 2.0f, 2.0f, 0.f, 0)) {
    disc->additiveBlend = 1;
    disc->x = p[0], disc->height = p[1] + 0.3f, disc->z = p[2];
    disc->SetColor(0xFF555555);
  }
  auto* decal = new KNShade(4, 7, 1.0f);
  decal->SetColor(scheme.decalColour);
  decal->additiveBlend = 1;
  decal->SetPosition(p[0], p[2]);
  decal->life = 3000;
  // A decal that could not be linked still belongs to this function and must be deleted here.
  if (!LinkEffect(decal)) delete decal;
}

}  // namespace

int RunLifeTimer(KNEffect& effect, uint32_t start, uint32_t life) {
  const uint32_t now = EffectClock();
  effect.IsVisible();
  // The subtraction is unsigned, so it holds when the clock wraps. A life of 0 ends the effect as
  // soon as the clock has moved past start.
  if (static_cast<float>(now - start) / static_cast<float>(life) > 1) EndEffect(&effect);
  return 1;
}

KNEffectLevelUp::KNEffectLevelUp(const float position[3], int32_t kind_) : start(EffectClock()), kind(kind_) {
  x = position[0], height = position[1], z = position[2];
  // The sign test is needed because the remainder of a negative number is negative and would index
  // before the table: 5 gives scheme 2, -1 gives scheme 0.
  const int k = kind >= 0 ? kind % 3 : 0;
  const Scheme& scheme = kSchemes[k];
  if (g_HideEffects == 0) {
    if (k != 0) AddSparks(position, k == 1 ? 0xFFFFFF00 : 0xFFFFEEFF);
    AddPillars(position, scheme);
  }
  AddGroundPieces(position, scheme);
}

int KNEffectLevelUp::FrameMove(uint32_t) { return RunLifeTimer(*this, start, life); }
