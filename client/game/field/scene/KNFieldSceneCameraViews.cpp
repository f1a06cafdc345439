// The camera views of the Tab key: three presets in turn (the follow view, a close one and
// a low view from behind), and the standard view set-up starts with.
#include <numbers>

#include "game/core/scene/ObjectManager.h"
#include "game/field/KNFieldScene.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SCheckBox.h"
#include "game/world/KNCamera.h"
#include "game/world/KNObject.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kHeightFactor = 0.33f;
constexpr float kCloseDistance = 11.0f, kLowDistance = 3.5f, kLowPitch = 0.1f;
constexpr uint32_t kCameraCheck = 308;
constexpr int32_t kResetViewKind = 10;

KNCamera* SceneCamera() { return g_ObjectManager != nullptr ? g_ObjectManager->GetCamera() : nullptr; }

// The snow field (fields 27..30 x 21..24) is seen from a flatter, turned angle.
bool InSnowField(const KNObject* followed) {
  if (followed == nullptr) return false;
  const int x = static_cast<int>(followed->x), z = static_cast<int>(followed->z);
  return x >= 3456 && x < 3968 && z >= 2688 && z < 3200;
}

void SetView(KNCamera& camera, float yaw, float pitch, float distance) {
  camera.yaw = yaw, camera.pitch = pitch;
  camera.distance = camera.presetDistance = distance;
  camera.heightOffset = kHeightFactor;
}

}  // namespace

void KNFieldScene::CycleCameraView() {
  KNCamera* camera = SceneCamera();
  if (camera == nullptr || camera->timedViewStart != 0) return;
  miscState[5] = (miscState[5] + 1) % 3;
  const bool snowField = InSnowField(camera->GetTarget());
  const float yaw = snowField ? 1.0134170f : 0.8014267f, pitch = snowField ? -0.64114136f : -0.76999825f;
  switch (miscState[5]) {
    case 0: SetView(*camera, yaw, pitch, camera->zoom); break;
    case 1: SetView(*camera, yaw, pitch, kCloseDistance); break;
    default: SetView(*camera, kPi, kLowPitch, kLowDistance); break;
  }
  cameraViewMode = 0;
  if (auto* check = dynamic_cast<SCheckBox*>(ControlContainer->FindControl(kCameraCheck)))
    check->isChecked = cameraViewMode;
}

void KNFieldScene::ResetCameraView() {
  KNCamera* camera = SceneCamera();
  if (camera == nullptr) return;
  SetView(*camera, kPi / 4, -kPi / 4, camera->zoom);
  // The timed view hands back the saved angles when it ends: the reset view stays.
  camera->savedYaw = camera->yaw, camera->savedPitch = camera->pitch;
  cameraViewMode = 0;
  camera->StartTimedView(kResetViewKind);
}
