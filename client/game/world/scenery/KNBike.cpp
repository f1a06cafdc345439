// The swinging prop.
#include "game/world/scenery/KNBike.h"

#include <cmath>
#include <numbers>

#include "game/core/TimerManager.h"
#include "game/effects/KNEffect.h"
#include "game/core/scene/ObjectManager.h"
#include "game/world/KNCamera.h"
#include "game/world/scenery/SceneryModel.h"

namespace {

constexpr int kCreakSound = 9;

// Facing north or south (about 0, pi or 2 pi) it swings along z.
bool FacesAlongZ(float angle) {
  return (angle > -0.01f && angle < 0.01f) || (angle > 3.13f && angle < 3.15f) || (angle > 6.27f && angle < 6.29f);
}

}  // namespace

void KNBike::SetPositionAlias(float px, float pheight, float pz) {
  // Remembers the resting point. FrameMove swings around it instead of adding to the current
  // position, so no error builds up.
  baseX = px, baseZ = pz;
  SetPosition(px, pheight, pz);
}

int KNBike::FrameMove(uint32_t) {
  if (!InNearArea(*this)) return 0;
  if (visible != 1) return 1;
  const uint32_t now = g_TimerManager != nullptr ? g_TimerManager->GetServerTime() : 0;
  // One swing lasts 20 s: at 5000 ms d is 1 and the offset +3 units, at 15000 ms -3. The modulo
  // keeps the value small enough for float precision.
  const float d = std::sin(std::numbers::pi_v<float> * static_cast<float>(now % 20000) / 10000);
  if (FacesAlongZ(angle)) {
    z = baseZ + 3 * d;
  } else {
    x = baseX + 3 * d;
  }
  const KNCamera* camera = g_ObjectManager != nullptr ? g_ObjectManager->GetCamera() : nullptr;
  const KNObject* followed = camera != nullptr ? camera->GetTarget() : nullptr;
  // The sound belongs to the negative half of the swing and a little beyond, and only with the
  // followed object within 4 units.
  if (d < 0.1f && followed != nullptr && std::hypot(followed->x - x, followed->z - z) <= 4) PlayEffectSound(kCreakSound);
  return 1;
}
