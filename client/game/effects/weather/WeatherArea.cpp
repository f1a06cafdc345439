// Shared pieces of the weather effects.
#include "game/effects/weather/WeatherArea.h"

#include <cmath>

#include "game/core/data/GameTables.h"
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/core/sound/CSound.h"
#include "game/core/sound/SoundManager.h"
#include "game/render/RenderDevice.h"
#include "game/world/KNCamera.h"
#include "game/world/KNObject.h"

namespace {

constexpr float kFollowShift = 2.5f;  // the drift box sits this far from a followed point
constexpr float kEyeShiftX = -0.5f, kEyeShiftZ = 4.5f, kEyeDrop = 2.0f;
constexpr uint8_t kRoofBit = 8;

// Cells are 4 units wide, so 10 falls in cell 2. A coordinate outside the map maps to cell 0, not
// to the nearest edge, which keeps the array index valid.
int CellOnAxis(float coordinate) {
  const int cell = static_cast<int>(std::trunc(coordinate / 4.0f));
  return cell >= 0 && cell < kAttributeMapSide ? cell : 0;
}

CSound* Sound(int index) { return g_SoundManager != nullptr ? g_SoundManager->GetSound(index) : nullptr; }

}  // namespace

// Without a camera the caller gets a default centre with nothing filled in. The target is set
// before the position is chosen, so an eye-relative centre can carry one too. When there is no
// target and the eye is not asked for, the base keeps its default.
WeatherCentre FindWeatherCentre(bool eyeRelative) {
  WeatherCentre centre;
  KNCamera* camera = g_ObjectManager != nullptr ? g_ObjectManager->GetCamera() : nullptr;
  if (camera == nullptr) return centre;
  centre.target = camera->GetTarget();
  if (eyeRelative) {
    centre.x = camera->eye[0] + kEyeShiftX, centre.z = camera->eye[2] + kEyeShiftZ;
    centre.base = camera->eye[1] - kEyeDrop;
  } else if (centre.target != nullptr) {
    centre.x = centre.target->x, centre.z = centre.target->z, centre.base = centre.target->height;
  } else {
    centre.x = camera->followX + kFollowShift, centre.z = camera->followZ + kFollowShift;
  }
  return centre;
}

// The map is indexed by z first, then x.
bool IsRoofedCell(float x, float z) { return (g_AttributeMap[CellOnAxis(z)][CellOnAxis(x)] & kRoofBit) != 0; }

void StopLoopingSound(int index) {
  CSound* sound = Sound(index);
  if (sound == nullptr || sound->IsPlaying() == 0) return;
  // A sound can hold several buffers, so each of them is stopped.
  for (size_t i = 0; i < sound->BufferCount(); ++i) sound->Buffer(i).Stop();
}

// Suited to a call every frame: it starts the sound only when it is silent, so repeated calls do
// not restart it.
void KeepSoundPlaying(int index) {
  CSound* sound = Sound(index);
  if (sound != nullptr && sound->IsPlaying() == 0) sound->Play(0);
}

// Callers finish their quads with RestoreQuadStates to undo the states set here.
void BeginWeatherDraw(RenderDevice& device, D3DCULL cull, int texture) {
  BeginEffectQuads(device, true, cull, kEffectFvf, UseEffectTexture(texture, kBillboardTextureLife));
}

void DrawWeatherQuad(RenderDevice& device, const EffectVertex quad[4], float x, float y, float z) {
  // The matrix only moves the quad, so any turn towards the camera must already be in its corners.
  D3DMATRIX world = D3DMATRIX::Identity();
  world._41 = x, world._42 = y, world._43 = z;
  device.device->SetTransform(D3DTS_WORLD, &world);
  DrawQuadFan(device, quad, sizeof(EffectVertex));
}
