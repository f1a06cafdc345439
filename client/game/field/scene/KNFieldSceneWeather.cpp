// The field's weather: one rain and two snowfalls, switched by the weather type, the zone
// and where the own character stands.
#include "game/core/data/Weather.h"
#include "game/core/scene/ObjectManager.h"
#include "game/field/KNFieldScene.h"
#include "game/world/terrain/KNGround.h"
#include "game/world/sky/KNSky.h"
#include "game/world/WorldCoordinates.h"
#include "game/characters/KNHuman.h"

namespace {

constexpr float kHeavyFlakes = 2.0f;  // the second snowfall's flakes are twice as large
constexpr int32_t kSnowSkyState = 11;

// The effect is disabled before it is linked, so it joins the scene switched off. If linking fails
// it is deleted and null comes back, which is why ShowWeather tests each pointer.
template <class T>
T* MakeInactive(T* effect) {
  effect->enabled = 0;
  if (LinkEffect(effect)) return effect;
  delete effect;
  return nullptr;
}

bool In(int v, int low, int high) { return v >= low && v <= high; }

}  // namespace

void KNFieldScene::CreateWeather() {
  rain = MakeInactive(new KNRain);
  snow = MakeInactive(new KNSnow(1.0f));
  snow2 = MakeInactive(new KNSnow(kHeavyFlakes));
}

void KNFieldScene::ShowWeather(bool showRain, bool showSnow, bool showSnow2) {
  if (rain) rain->enabled = showRain;
  if (snow) snow->enabled = showSnow;
  if (snow2) snow2->enabled = showSnow2;
}

// The type is stored even when there is no Player yet; only the choice of effects needs a
// position.
void KNFieldScene::SetWeather(int type) {
  appliedWeather = type;
  g_WeatherType = type;
  if (Player == nullptr) return;
  // A shift by 7 turns a coordinate into a cell of 128 units: x = 3800 gives 29.
  const int tx = TruncCoordinate(Player->x) >> 7, tz = TruncCoordinate(Player->z) >> 7;
  enum class Rule { None, Snow, HeavySnow, Rain } rule = Rule::None;
  // This test must come first, because cells 29..30, 22 also lie inside the 27..30 by 21..24 block
  // tested below.
  if (In(tx, 29, 30) && tz == 22) {
    rule = Rule::None;
  } else if ((type == 2 || type == 3) && (g_ZoneType == 3 || g_ZoneType == 4)) {
    rule = Rule::Rain;
  } else if (In(tx, 27, 30) && In(tz, 21, 24)) {
    // Inside this block type 1 means heavy snow, while elsewhere it means rain.
    rule = type == 1 ? Rule::HeavySnow : Rule::Snow;
  } else if (type >= 1 && type <= 3) {
    rule = type == 1 ? Rule::Rain : type == 2 ? Rule::Snow : Rule::HeavySnow;
  }
  if (rule == Rule::None) return;
  // Heavy snow runs both snowfalls together, and rain turns both off.
  ShowWeather(rule == Rule::Rain, rule != Rule::Rain, rule == Rule::HeavySnow);
  if (Sky != nullptr) Sky->SetSkyState(kSnowSkyState, 0, -1);
}
