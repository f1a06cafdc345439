// Rain: falling streaks, splashes where drops land, and the rain sound.
#include "game/effects/weather/KNRain.h"

#include <cstdlib>

#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/effects/billboards/KNEffectBillBoard2.h"
#include "game/effects/weather/WeatherArea.h"
#include "game/render/RenderDevice.h"
#include "game/windows/options/OptionGlobals.h"
#include "game/world/KNObject.h"
#include "platform/Random.h"

namespace {

constexpr int kRainSound = 101;
constexpr int kRainTexture = 9;
constexpr int kSplashTexture = 10;
constexpr float kHalfWidth = 0.008f, kHalfLength = 0.2f;
constexpr uint32_t kStreakColour = 0x33333333;

// An offset from the centre: 6 down to -5.5 in steps of a half.
float Scatter() { return 6.0f - static_cast<float>(platform::rand() % 24) * 0.5f; }

}  // namespace

// The x and z values are offsets that get the centre added on use, while the height is used as it
// stands.
KNRain::KNRain() {
  for (int i = 0; i < kRainDrops; ++i) {
    drops[i][0] = Scatter();
    drops[i][2] = Scatter();
    drops[i][1] = static_cast<float>(platform::rand() % 10);
    const float speed = static_cast<float>(platform::rand() % 3) * 0.08f;
    speeds[i] = speed == 0 ? 0.24f : speed;
  }
  const float xs[4] = {-kHalfWidth, kHalfWidth, kHalfWidth, -kHalfWidth};
  const float ys[4] = {-kHalfLength, -kHalfLength, kHalfLength, kHalfLength};
  const float us[4] = {0.002f, 0.98f, 0.98f, 0.002f}, vs[4] = {0.002f, 0.002f, 0.98f, 0.98f};
  for (int c = 0; c < 4; ++c) quad[c] = {xs[c], ys[c], 0, kStreakColour, us[c], vs[c]};
}

int KNRain::FrameMove(uint32_t time) {
  if (enabled == 0) return 1;
  const WeatherCentre centre = FindWeatherCentre(false);
  // Milliseconds scaled by 0.1: a 20 ms frame gives 2, so a drop of speed 0.24 falls 0.48 units.
  const float d = static_cast<float>(time - lastTime) * 0.1f;
  for (int i = 0; i < kRainDrops; ++i) {
    float* drop = drops[i];
    // A drop has landed once it is no higher than the centre's base, which is the followed
    // object's height when there is one, not the terrain under the drop.
    if (drop[1] > centre.base) {
      drop[1] -= d * speeds[i];
      continue;
    }
    const float dropX = centre.x + drop[0], dropZ = centre.z + drop[2];
    // The one-in-five roll comes first, so the roof lookup runs only for drops that would splash.
    if (platform::rand() % 5 == 0 && !IsRoofedCell(dropX, dropZ)) Splash(dropX, dropZ);
    // Without a target the old height stays, so the drop counts as landed again next frame unless
    // the base has sunk below it.
    if (centre.target != nullptr) drop[1] = centre.target->height + 10;
    drop[0] = Scatter();
    drop[2] = Scatter();
  }
  lastTime = time;
  return 1;
}

void KNRain::Splash(float atX, float atZ) const {
  // On water the ring lies on the surface; on ground on the clamped movement-window step.
  const float ground = MoveWindowGroundHeight(atX, atZ);
  float level = 0;
  const bool water = g_CurrentScene != nullptr && g_CurrentScene->GetWaterHeight(atX, atZ, ground, &level) != 0;
  auto* ring = new KNEffectBillBoard2(kSplashTexture, 700, 0.01f, 0.01f, 0.01f, 0.0004f, 0);
  ring->additiveBlend = 1;
  ring->x = atX, ring->height = (water ? level : ground) + 0.25f, ring->z = atZ;
  if (!LinkEffect(ring)) delete ring;
}

// Turns the streak towards the camera using only the ground-plane parts of its right and up axes,
// the first two columns of the view matrix. The corner heights stay untouched, so streaks remain
// upright. With a level camera the up axis adds nothing and the corners lie 0.008 to either side;
// a tilted camera makes the streak lean slightly.
void KNRain::FaceCamera(const D3DMATRIX& v) {
  const float offsets[4][2] = {{v._12 - v._11, v._32 - v._31},
                               {v._11 + v._12, v._31 + v._32},
                               {v._11 - v._12, v._31 - v._32},
                               {-v._11 - v._12, -v._31 - v._32}};
  for (int c = 0; c < 4; ++c) quad[c].x = offsets[c][0] * kHalfWidth, quad[c].z = offsets[c][1] * kHalfWidth;
}

int KNRain::Render() {
  if (g_HideScenery != 0) return 0;
  // Both hide flags return before the sound calls, so while one is set this method neither starts
  // nor stops the rain sound.
  if (g_HideEffects != 0) return 1;
  if (enabled == 0) {
    StopLoopingSound(kRainSound);
    return 1;
  }
  // Comes before the device check, so the sound goes on even when nothing can be drawn.
  KeepSoundPlaying(kRainSound);
  RenderDevice* device = g_RenderDevice;
  if (device == nullptr || device->device == nullptr) return 1;
  const WeatherCentre centre = FindWeatherCentre(false);
  FaceCamera(device->view);
  BeginWeatherDraw(*device, D3DCULL_NONE, kRainTexture);
  for (const auto& drop : drops) {
    const float dropX = centre.x + drop[0], dropZ = centre.z + drop[2];
    // The centre is added here each frame, so the whole shower moves along with it. Drops over
    // roofed cells are skipped but keep falling in FrameMove, and show again once over open
    // ground.
    if (!IsRoofedCell(dropX, dropZ)) DrawWeatherQuad(*device, quad, dropX, drop[1], dropZ);
  }
  RestoreQuadStates(*device, true);
  return 1;
}
