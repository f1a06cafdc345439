// The arena's show: fireworks over the screen in series while the event runs (and over the
// snowy highlands by day), and volleys of magic arrows flying past the player.
#include <cmath>

#include "game/characters/KNHuman.h"
#include "game/core/net/PlaySoundIndex.h"
#include "game/core/sound/CSound.h"
#include "game/core/sound/SoundManager.h"
#include "game/effects/KNEffect.h"
#include "game/effects/billboards/KNEffectBillBoard4.h"
#include "game/effects/skills/KNSkillMagicArrow.h"
#include "game/effects/weather/WeatherArea.h"
#include "game/field/KNFieldScene.h"
#include "game/ui/UIContext.h"
#include "game/ui/layout/UIScale.h"
#include "game/windows/options/OptionGlobals.h"
#include "game/world/sky/KNSky.h"
#include "game/world/terrain/KNGround.h"
#include "platform/Random.h"

namespace {

constexpr int kArenaFirework = 193, kHighlandFirework = 422, kShowSound = 304;
constexpr int kFireworks = 5, kShowsPerSeries = 10;
constexpr uint32_t kVolleyMs = 2000;
constexpr int kVolleyArrows = 8, kDriftingArrow = 3;
// The band the five fireworks of a show spread over, in reference pixels.
constexpr float kShowBandWidth = 1600;
constexpr float kHalfPi = 1.5707963f;

bool In(int v, int low, int high) { return v >= low && v <= high; }

int SkyState(const KNScene& scene) { return scene.Sky != nullptr ? scene.Sky->skyState : 0; }

}  // namespace

// The show of the event arena, inside the once-a-second ambient pass.
void KNFieldScene::StepArenaPass(uint32_t now) {
  if (g_ZoneType != 3) return;
  if (now - frameTimerB > frameIntervalMs && frameValueF == 1 && g_EventAreaState == 2 && SkyState(*this) == 0)
    FireArenaShow(kArenaFirework, now);
  if (now - frameTimerA < kVolleyMs) return;
  frameTimerA = now;
  ShootArrowVolley();
}

// By day over the open ground of the snowy highlands, while no war runs, the same show
// every frame it is due.
void KNFieldScene::StepHighlandShow(int x, int z, uint32_t now) {
  if (!In(x >> 7, 27, 30) || !In(z >> 7, 21, 24) || IsRoofedCell(static_cast<float>(x), static_cast<float>(z))) return;
  if (now - frameTimerB > frameIntervalMs && frameValueF == 1 && g_WarState == 0 && SkyState(*this) == 1)
    FireArenaShow(kHighlandFirework, now);
}

// Five fireworks bursting one after another across the screen; a series of ten shows a
// second apart, then a pause of 15 to 42 seconds.
void KNFieldScene::FireArenaShow(int texture, uint32_t now) {
  if (CSound* sound = g_SoundManager != nullptr ? g_SoundManager->GetSound(kShowSound) : nullptr;
      sound != nullptr && sound->IsPlaying() != 0)
    PlaySoundIndex(kShowSound);
  if (g_HideEffects == 0) {
    const float centreX = ScreenWidth() * 0.5f, centreY = ScreenHeight() * 0.3f;
    for (int i = 0; i < kFireworks; ++i) {
      const float size = static_cast<float>(platform::rand() % 5 * 50 + 300);
      auto* burst = CreateEffect<KNEffectBillBoard4>(texture, 3000 + 800 * i, size, size, 1.0f, 0, 0);
      if (burst == nullptr) break;
      // The burst's place in the band centred on the screen: its right part, 100 apart.
      burst->centreX = centreX + (kShowBandWidth * 0.5f + static_cast<float>(i * 100 - 900)) * g_UIScaleX;
      burst->centreY = centreY;
    }
  }
  frameTimerC = (frameTimerC + 1) % kShowsPerSeries;
  frameIntervalMs = frameTimerC != 0 ? 1000 : static_cast<uint32_t>(platform::rand() % 10 + 5) * 3000;
  frameTimerB = now;
}

// Eight arrows from 12..16 units behind the player to just ahead of it.
void KNFieldScene::ShootArrowVolley() {
  const float heading = Player->angle - kHalfPi;
  const float fx = std::sin(heading), fz = std::cos(heading);
  for (int i = 0; i < kVolleyArrows; ++i) {
    const float back = static_cast<float>(12 + platform::rand() % 5);
    const float side = static_cast<float>(platform::rand() % 9 - 4);
    const float h = Player->height + 1.0f;
    const float from[3] = {Player->x - fx * back + fz * side, h + 2.0f, Player->z - fz * back - fx * side};
    const float to[3] = {Player->x + fx * 2 + fz * side, h, Player->z + fz * 2 - fx * side};
    CreateEffect<KNSkillMagicArrow>(from, to, kDriftingArrow, 0);
  }
}
