// The fire stream.
#include "game/world/scenery/KNFireEffect.h"

#include <cmath>

#include "game/core/TimerManager.h"
#include "game/core/sound/CSound.h"
#include "game/core/sound/SoundManager.h"
#include "game/effects/billboards/KNEffectBillBoard.h"
#include "game/windows/options/OptionGlobals.h"
#include "game/world/KNObject.h"

namespace {

// Spawns a timed series of fire puffs along a straight line towards a target. The constructor
// fixes line, flight time and start time once; FrameMove compares the server clock with them,
// releases puffs and finally marks the stream for removal.
constexpr uint32_t kLongestFlight = 2500;
constexpr int32_t kPuffs = 20;
constexpr int kFireSound = 77;

uint32_t Now() { return g_TimerManager != nullptr ? g_TimerManager->GetServerTime() : 0; }

}  // namespace

KNFireEffect::KNFireEffect(float startX, float startHeight, float startZ, KNObject* target) {
  if (target == nullptr) return;
  startPoint[0] = startX, startPoint[1] = startHeight, startPoint[2] = startZ;
  // The aim point, one unit above the target's height, is taken once; a target that moves later is
  // not followed.
  targetPoint[0] = target->x, targetPoint[1] = target->height + 1, targetPoint[2] = target->z;
  float d[3];
  for (int i = 0; i < 3; ++i) d[i] = targetPoint[i] - startPoint[i];
  flightDistance = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  for (int i = 0; i < 3; ++i) flightDirection[i] = flightDistance > 0 ? d[i] / flightDistance : 0;
  // About one second per unit: distance 2 gives 1990 ms, distance 3 is cut from 2990 to 2500. At
  // distance 0 the -10 wraps to a huge unsigned value and also ends at 2500. A result of 0 becomes
  // 1, because FrameMove divides by it and reads 0 as no target.
  const auto time = static_cast<uint32_t>(static_cast<int64_t>(1000 * flightDistance - 10));
  flightTime = time > kLongestFlight ? kLongestFlight : time == 0 ? 1 : time;
  startTime = Now();
  CSound* sound = g_SoundManager != nullptr ? g_SoundManager->GetSound(kFireSound) : nullptr;
  if (sound != nullptr && sound->IsPlaying() == 0) sound->Play(0);
}

int KNFireEffect::FrameMove(uint32_t) {
  // Without a target the stream never flew: nothing to step (and no flight time to divide by).
  if (flightTime == 0) return 1;
  const uint32_t now = Now(), e = now - startTime;
  // If the clock reads earlier than the start, e wraps to a huge value; the second test then keeps
  // the stream from being removed.
  if (e > flightTime && now > startTime) {
    MarkRemoved(this);
    return 1;
  }
  const float p = static_cast<float>(e) / static_cast<float>(flightTime);
  if (p >= 1 || g_HideEffects != 0) return 1;
  // At most one puff a frame: over 2000 ms one falls due every 100 ms, and a slow frame is caught
  // up one puff at a time.
  if (20 * p > static_cast<float>(puffCount) && puffCount < kPuffs) {
    ++puffCount;
    auto* puff = new KNEffectBillBoard(puffTexture + puffCount % 2, 1000, 0.5f, 0.5f, 0.5f, 0.0002f * static_cast<float>(puffCount), 1, 80);
    puff->additiveBlend = 1;
    puff->x = startPoint[0], puff->height = startPoint[1], puff->z = startPoint[2];
    for (int i = 0; i < 3; ++i) puff->motionBase[i] = startPoint[i], puff->motionVelocity[i] = flightDirection[i];
    puff->motionMode = 17;
    if (!LinkEffect(puff)) delete puff;
  }
  return 1;
}
