// The camera step of the input translator: orbit and zoom from the mouse, and the camera's
// timed views (the swing-in after entering the world, the shakes).
#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/characters/KNHuman.h"
#include "game/core/TimerManager.h"
#include "game/core/input/EventTranslator.h"
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/windows/options/OptionGlobals.h"
#include "game/world/KNCamera.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kLowestPitch = -0.9853982f, kHighestPitch = 0.75f;
constexpr int32_t kSwingInView = 10;
constexpr float kSwingInTime = 3000.0f;  // ms

float MinimumDistance(const KNHuman* player) {
  if (player == nullptr) return 1.2f;
  return (player->Mounted ? 2.5f : 1.2f) + player->Status.SizeValue * 0.00019f;
}

// How far a rider may look up: some mounts would block the view.
float MountPitchLimit(const KNHuman& player) {
  switch (player.MountType) {
    case 39: case 40: return 0.23f;
    case 20: return player.MountCode == 3 ? 0.449f : 0.23f;
    case 38: return 0.22f;
    default: return 0.449f;
  }
}

void PlayTimedView(KNCamera& camera, uint32_t now) {
  const float t = static_cast<float>(now - camera.timedViewStart);
  if (camera.timedViewKind == kSwingInView) {
    // From behind and close (yaw pi, pitch 0.1, distance 3.5) to the usual view over 3 s,
    // where it stays. The sine would swing on past 9 s, and the view ends on the angles of
    // its last step: after a first frame that took that long (a slow machine drawing the
    // field for the first time) it stayed low behind the character, where the lower half
    // of the screen shows sky and far hills and no ground to walk to.
    const float u = std::min(t, kSwingInTime) / kSwingInTime * kPi * 0.5f + 4.712389f;
    const float h = std::min(std::sin(u) + 1.0f, 1.0f);
    camera.pitch = camera.savedPitch = (1 - h) * 0.1f - h * 0.7853982f;
    camera.yaw = camera.savedYaw = (1 - h) * kPi + h * 0.7853982f;
    camera.distance = camera.presetDistance = h * camera.zoom + (1 - h) * 3.5f;
    return;
  }
  // A shake of amplitude `kind` that dies out over a second.
  const float f = std::min(t / 1000.0f, 1.0f);
  const float k = static_cast<float>(camera.timedViewKind);
  camera.pitch = std::sin(f * kPi) * 12 * 0.01f * k * (1 - f) + camera.savedPitch;
  camera.yaw = std::sin(f * kPi * 12) * 0.01f * k * (1 - f) + camera.savedYaw;
}

}  // namespace

int EventTranslator::UpdateCamera() {
  KNScene* scene = g_CurrentScene;
  KNCamera* camera = g_ObjectManager != nullptr ? g_ObjectManager->GetCamera() : nullptr;
  if (scene == nullptr || camera == nullptr) return 1;
  const float minimum = MinimumDistance(scene->Player);
  const bool playable = scene->Kind == kKindField || scene->Kind == kKindSelectChar ||
                        scene->Kind == kKindSelectServer;
  if (!playable || scene->CameraPathState >= 0) return 1;

  if (camera->timedViewStart != 0) {
    PlayTimedView(*camera, g_TimerManager != nullptr ? g_TimerManager->GetServerTime() : 0);
    return 1;
  }
  if (camera->mode == 0) {
    const bool orbiting = MiddleButton || (Alt && RightButton);
    if (!g_CameraLock && orbiting && scene->Ground != nullptr) {
      camera->pitch = std::clamp(camera->pitch - VerticalMotion * 0.002f, kLowestPitch, kHighestPitch);
      camera->yaw += HorizontalMotion * 0.0049f;
      if (camera->yaw > 2 * kPi)
        camera->yaw -= 2 * kPi;
      else if (camera->yaw < 0)
        camera->yaw += 2 * kPi;
    }
    if (scene->Player != nullptr && scene->Player->Mounted)
      camera->pitch = std::min(camera->pitch, MountPitchLimit(*scene->Player));
  }
  if (camera->mode == 0 || camera->mode == 1) {
    const float maximum = camera->zoom;
    const float zoom = static_cast<float>(ZoomMotion) / 240.0f;
    float d = camera->distance;
    if (d > minimum && zoom < 0) d += zoom;
    if (d < minimum) d = minimum;
    if (zoom > 0 && d < maximum) d += zoom;
    if (d > maximum) d = maximum;
    camera->distance = camera->presetDistance = d;
  }
  camera->savedYaw = camera->yaw;
  camera->savedPitch = camera->pitch;
  return 1;
}
