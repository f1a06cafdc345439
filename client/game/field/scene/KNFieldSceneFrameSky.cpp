// The sky's day and night over the open land, the weather it brings, and the ambient
// life of the field: sounds by place, drifting motes by day, fireflies by night.
#include <algorithm>

#include "game/characters/KNHuman.h"
#include "game/core/data/MoveWindow.h"
#include "game/core/data/Weather.h"
#include "game/core/net/PlaySoundIndex.h"
#include "game/effects/KNEffect.h"
#include "game/effects/billboards/KNEffectBillBoard.h"
#include "game/effects/weather/KNRain.h"
#include "game/effects/weather/KNSnow.h"
#include "game/effects/weather/WeatherArea.h"
#include "game/field/KNFieldScene.h"
#include "game/windows/options/OptionGlobals.h"
#include "game/world/sky/KNSky.h"
#include "game/world/terrain/KNGround.h"
#include "platform/Random.h"

namespace {

constexpr uint32_t kSlotMs = 600000, kCycleMs = 7200000;
constexpr int kDayState = 10, kDuskState = 12, kNightState = 13, kSnowState = 11;
constexpr int kAmbientSound = 107, kShoreSound = 341, kWindSound = 114, kArenaNightSound = 111;

bool In(int v, int low, int high) { return v >= low && v <= high; }
// The snowy highlands (blocks 27..30 x 21..24) keep their own weather.
bool InHighlands(int bx, int bz) { return In(bx, 27, 30) && In(bz, 21, 24); }
bool OpenOrArena(int zone) { return zone == 0 || zone == 3 || zone == 4; }
int R7() { return platform::rand() % 7; }

// A billboard's place and the base its motion path starts from.
void PlaceAt(KNEffectBillBoard& b, float x, float height, float z) {
  b.x = b.motionBase[0] = x;
  b.height = b.motionBase[1] = height;
  b.z = b.motionBase[2] = z;
}

}  // namespace

// When the phase shown at `t` began: a phase that follows the one the sky shows starts at its
// slot of the two-hour cycle, so a late arrival sees the fade already advanced.
uint32_t SkyPhaseStart(uint32_t t, int phase, int current, bool fromAny, bool enabled) {
  if (!enabled) return t;
  const int p = phase % 10;
  const int before = p == 0 ? 3 : p == 2 ? 0 : p == 3 ? 2 : p;
  if (!fromAny && current % 10 != before) return t;
  const int slot = p == 0 ? 0 : p == 2 ? 8 : p == 3 ? 10 : -1;
  if (slot < 0) return t;
  return std::min(t, t / kCycleMs * kCycleMs + static_cast<uint32_t>(slot) * kSlotMs);
}

int KNFieldScene::SkyCycleSlot(uint32_t now) const {
  return frameValueE != 0 ? frameValueE : static_cast<int>(now / kSlotMs % 12);
}

void KNFieldScene::StepAmbientSounds(int x, int z) {
  if (OpenOrArena(g_ZoneType)) {
    StopLoopingSound(kShoreSound);
    return;
  }
  StopLoopingSound(kAmbientSound);
  if (x >> 7 == 18 && z >> 7 == 30) KeepSoundPlaying(kShoreSound);
  else StopLoopingSound(kShoreSound);
}

void KNFieldScene::StepSky(int x, int z, uint32_t now) {
  const bool rainVisible = rain && rain->enabled != 0;
  const bool snowVisible = snow && snow->enabled != 0;
  const bool snow2Visible = snow2 && snow2->enabled != 0;
  if (g_WeatherType == 2 || g_WeatherType == 3) {
    if ((g_ZoneType == 3 || g_ZoneType == 4) && snowVisible) ShowWeather(true, false, false);
    else if (g_ZoneType == 0 && !snowVisible) ShowWeather(false, true, g_WeatherType == 3);
  }
  if (g_WeatherType != 0 || !OpenOrArena(g_ZoneType) || Sky == nullptr) return;
  if ((g_ZoneType == 3 || g_ZoneType == 4) && snowVisible) ShowWeather(true, false, false);
  const int slot = SkyCycleSlot(now);
  const int state = Sky->skyState;
  auto fade = [&](int target, int mode) {
    const uint32_t start = frameValueE != 0 ? 0 : SkyPhaseStart(now, target, state, Sky->stateWasSet == 0, true);
    Sky->SetSkyState(target, start, mode);
    ShowWeather(false, false, false);
  };
  if (slot >= 12) {
    // A forced weather phase: the cycle stops while the weather type is no longer 0.
    if (state != 1) {
      g_WeatherType = slot;
      Sky->SetSkyState(kSnowState, 0, -1);
    }
    ShowWeather(slot == 12, slot != 12, slot == 14);
    return;
  }
  (void)rainVisible, (void)snow2Visible;
  if (slot <= 7) {
    if (InHighlands(x >> 7, z >> 7)) {
      if (state != 1 && state != kSnowState) {
        Sky->SetSkyState(kSnowState, 0, -1);
        ShowWeather(false, true, false);
      }
    } else if (state != 0 && state != kDayState) {
      fade(kDayState, 3);
    }
  } else if (slot <= 9) {
    if (state != 2 && state != kDuskState) fade(kDuskState, 0);
  } else if (state != 3 && state != kNightState) {
    fade(kNightState, 2);
  }
}

void KNFieldScene::AddFirefly(float x, float height, float z) {
  const int r7 = R7();
  const float rf = static_cast<float>(r7);
  for (const auto& [texture, size] : {std::pair{56, 0.2f}, std::pair{60, 0.07f}}) {
    auto* fly = CreateEffect<KNEffectBillBoard>(texture, 20000, size, size, size, 0.0f, 1, 80);
    if (fly == nullptr) return;
    fly->SetColor(0xFFFFFF00);
    PlaceAt(*fly, x + 2 - rf, height + 1.5f + 0.2f * rf, z + 2 - rf);
    fly->motionHeight = 0.1f * rf + 1.5f;
    fly->motionMode = r7 % 3 + 6;
    fly->motionRadius = 0.5f * rf + 5;
    fly->motionFrequency = 0.05f * rf + 0.2f;
  }
}

// Once a second over the open land: a drifting mote by day, fireflies by night, and the
// sounds of the place.
void KNFieldScene::StepAmbientEffects(int x, int z, uint32_t now) {
  if (g_WeatherType != 0 || !OpenOrArena(g_ZoneType) || now - frameValueI <= 1000) return;
  const int bx = x >> 7, bz = z >> 7;
  const float px = Player->x, pz = Player->z, ph = Player->height;
  if (g_ZoneType == 0) {
    int texture = 95;
    if (In(bx, 29, 30) && bz == 22) {
      texture = 2;
      KeepSoundPlaying(kWindSound);
    } else {
      StopLoopingSound(kWindSound);
    }
    if ((bx == 28 && bz == 24) || (bx == 19 && bz == 12)) {
      const int pick = R7();
      if (pick <= 2) KeepSoundPlaying(367 + pick);
    }
    if (g_HideEffects == 0) {
      const int r7 = R7();
      const float rf = static_cast<float>(r7);
      if (auto* mote = CreateEffect<KNEffectBillBoard>(texture, 20000, 0.2f, 0.2f, 0.2f, 0.0f, 1, 80)) {
        mote->SetColor(0xAAAAAAAA);
        PlaceAt(*mote, px + 2 - rf, ph + 0.2f * rf + 1, pz + 2 - rf);
        mote->motionHeight = 1 + 0.1f * rf;
        mote->motionRadius = static_cast<float>(R7()) * 0.5f + 7;
        mote->motionFrequency = static_cast<float>(R7()) * 0.1f + 1;
        mote->motionMode = R7() % 3 + 3;
      }
    }
  }
  const int sky = Sky != nullptr ? Sky->skyState : 0;
  if (sky == 3 || sky == kNightState) {
    KeepSoundPlaying(kAmbientSound);
    if (!InHighlands(bx, bz) && g_HideEffects == 0) AddFirefly(px, ph, pz);
    if ((g_ZoneType == 3 || g_ZoneType == 4) && now - sound111Time > 25000) {
      sound111Time = now;
      PlaySoundIndex(kArenaNightSound);
    }
  } else {
    StopLoopingSound(kAmbientSound);
  }
  StepArenaPass(now);
  frameValueI = now;
}
