/*
 * Plays the short flash of a bash. FrameMove drops a spark beside the point and asks for the
 * effect's end once its time is over; the destructor then leaves the fire, if follow-ups are
 * allowed.
 */
#include "game/effects/skills/KNSkillBash.h"

#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/effects/skills/KNSkillExplosion2.h"
#include "game/effects/skills/KNSkillSpeedUp.h"
#include "game/effects/skills/SkillPieces.h"
#include "platform/Random.h"

namespace {

constexpr uint32_t kSparkInterval = 250;  // ms

}  // namespace

KNSkillBash::KNSkillBash(const float p[3], int32_t) : start(EffectClock()) {
  x = p[0], height = p[1], z = p[2];
}

KNSkillBash::~KNSkillBash() {
  if (!FollowUpsAllowed()) return;
  const float p[3] = {x, height, z};
  CreateEffect<KNSkillExplosion2>(p, 0, 250, 0xFFFFFFFFu, 0.5f);
}

int KNSkillBash::FrameMove(uint32_t) {
  const uint32_t now = EffectClock();
  if (KNEffect::IsVisible() != 1 || g_CurrentScene == nullptr) return 0;
  const float t = AgeRatio(now, start, duration);
  if (t > 1) {
    EndEffect(this);
    return 1;
  }
  // The 125 ms life is shorter than this interval, so a second spark does not come due.
  if (now - lastSparkTime > kSparkInterval) {
    // At t = 0.5 the offset lies between -1 and -0.6.
    const float sx = 0.2f * (static_cast<float>(platform::rand() % 3) - 10 * t);
    const float sz = 0.2f * (static_cast<float>(platform::rand() % 3) - 10 * t);
    const float spark[3] = {x + sx, height, z + sz};  // at the bash's own height
    CreateEffect<KNSkillSpeedUp>(spark, 1);
    lastSparkTime = now;
  }
  return 1;
}
