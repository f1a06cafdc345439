// The dust emitter.
#include "game/world/scenery/KNDust.h"

#include <cmath>

#include "game/core/TimerManager.h"
#include "game/core/scene/ObjectManager.h"
#include "game/core/sound/CSound.h"
#include "game/core/sound/SoundManager.h"
#include "game/effects/bursts/KNEffectDust.h"
#include "game/effects/bursts/KNEffectParticle.h"
#include "game/world/KNCamera.h"
#include "platform/Random.h"

namespace {

// Emits dust or particle effects at the emitter's position on a timer, with sound; the emitter
// itself draws nothing. FrameMove makes one random draw per interval, and Link hands each new
// effect to the effect layer.
constexpr int kDustSound = 2, kSteamSound = 7;

template <class T>
void Link(T* effect) {
  // A refused effect still belongs to the caller, so it is deleted here.
  if (!LinkEffect(effect)) delete effect;
}

}  // namespace

int KNDust::FrameMove(uint32_t) {
  IsInViewRange();
  const uint32_t now = g_TimerManager != nullptr ? g_TimerManager->GetServerTime() : 0;
  if (now - lastBurstTime <= (dustKind == 2 ? 2500u : 10000u)) return 1;
  const int r = platform::rand() % 5;
  if (r % 2 == 1 && dustKind != 2) {
    CSound* sound = g_SoundManager != nullptr ? g_SoundManager->GetSound(kDustSound) : nullptr;
    if (sound != nullptr && sound->IsPlaying() == 0) sound->Play(0);
    // A draw of 1 gives one puff (i = -2), a draw of 3 gives three (i = 0 to 2), set along a
    // diagonal.
    for (int i = r - 3; i <= 2 * r - 4; ++i) {
      const float at[3] = {x + 0.7f * static_cast<float>(i), height, z + 0.5f * static_cast<float>(i)};
      Link(new KNEffectDust(at, dustKind, size2));
    }
  } else if (r % 2 == 1) {
    Link(new KNEffectParticle(x, height, z, 0, 6, 0.0005f, 0xAAAAAAAA, 0, 120, 1.0f, 0, 0, 0, 0, 1000));
    const KNCamera* camera = g_ObjectManager != nullptr ? g_ObjectManager->GetCamera() : nullptr;
    const KNObject* followed = camera != nullptr ? camera->GetTarget() : nullptr;
    if (followed != nullptr && std::hypot(followed->x - x, followed->z - z) <= 4) PlayEffectSound(kSteamSound);
  }
  // Even draws restart the interval too; otherwise the draw would repeat on the next frame.
  lastBurstTime = now;
  return 1;
}
