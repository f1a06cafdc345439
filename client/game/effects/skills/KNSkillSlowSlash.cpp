/*
 * Moves an invisible point and leaves glows behind it. Each visible frame turns the age into a
 * ratio of the life, and when a spawn is due it updates the position and drops one glow there. The
 * glows are separate billboards with their own life and motion.
 */
#include "game/effects/skills/KNSkillSlowSlash.h"

#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/effects/billboards/KNEffectBillBoard.h"
#include "game/effects/skills/SkillPieces.h"
#include "game/windows/options/OptionGlobals.h"
#include "platform/Random.h"

namespace {

constexpr int kSound = 167;
constexpr uint32_t kSpawnInterval = 500;  // ms

struct Glow {
  float radius;
  uint32_t argb;
  float size;
};
constexpr Glow kGlows[3] = {
    {0.2f, 0xAAAAAA00, 0.05f}, {0.6f, 0xAA5599AA, 0.05f}, {1.2f, 0xFFFFEEFF, 0.02f}};

}  // namespace

KNSkillSlowSlash::KNSkillSlowSlash(const float from[3], const float to[3], int32_t kind_,
                                   TreeNode* followed)
    : startPoint{from[0], from[1], from[2]},
      target{to[0], to[1], to[2]},
      start(EffectClock()),
      kind(kind_) {
  x = from[0], height = from[1], z = from[2];
  Target = followed;
  if (kind == 0) PlayEffectSound(kSound);
}

int KNSkillSlowSlash::FrameMove(uint32_t) {
  const uint32_t now = EffectClock();
  if (g_CurrentScene != nullptr && g_CurrentScene->Kind == kKindSelectServer) Target = nullptr;
  if (const int seen = IsVisible(); seen != 1) return seen;
  const float t = AgeRatio(now, start, life);
  // Following stops at half time, so later glows appear at the fixed target point.
  if (t > 0.5f) Target = nullptr;
  if (t > 1) {
    EndEffect(this);
    return 1;
  }
  // The position is refreshed only when a glow is due, so between spawns x, height and z hold the
  // last spawn point.
  if (now - lastSpawnTime > kSpawnInterval) {
    MoveTo(t);
    if (g_HideEffects == 0) SpawnGlow();
    lastSpawnTime = now;
  }
  return 1;
}

// The slash point reaches the target at half time.
void KNSkillSlowSlash::MoveTo(float t) {
  // A followed node whose position cannot be read falls back to the straight path.
  if (Target != nullptr && NodePosition(Target, &x, &height, &z)) return;
  float* at[3] = {&x, &height, &z};
  // At t = 0.25 the factor is 0.5, halfway between start and target.
  for (int c = 0; c < 3; ++c)
    *at[c] = t >= 0.5f ? target[c] : startPoint[c] + 2 * t * (target[c] - startPoint[c]);
}

void KNSkillSlowSlash::SpawnGlow() const {
  // One random number serves the offsets and the motion mode, so they are not independent.
  const int r = platform::rand();
  const Glow& glow = kGlows[kind >= 0 && kind < 3 ? kind : 0];
  const float dx = 0.1f * static_cast<float>(r % 5 + 1), dz = 0.1f * static_cast<float>(r % 5);
  KNEffectBillBoard* b =
      AddSkillBillboard(texture, 2000, glow.size, 0.0001f, x + dx, height, z + dz);
  if (b == nullptr) return;
  b->SetColor(glow.argb);
  b->motionRadius = glow.radius;
  b->motionHeight = 1.5f;
  b->motionFrequency = 3.0f;
  b->motionMode = r % 3 + 1;  // rise, sway or helix
}
