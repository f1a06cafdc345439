// Snow: drifting flakes over open ground and the snow sound.
#include "game/effects/weather/KNSnow.h"

#include <cmath>

#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/effects/weather/WeatherArea.h"
#include "game/render/RenderDevice.h"
#include "game/windows/options/OptionGlobals.h"
#include "game/world/KNObject.h"
#include "platform/Random.h"

namespace {

constexpr int kSnowSound = 113;
constexpr int kSnowTexture = 2;
constexpr float kQuietSize = 0.07f;  // small flakes leave the sound to the heavy snow
constexpr uint32_t kFlakeColour = 0xAAAAAAAA;

bool InServerSelection() { return g_CurrentScene != nullptr && g_CurrentScene->Kind == kKindSelectServer; }

// Gives 4 down to about -6.33 in steps of a third.
float Spread() { return 4.0f - static_cast<float>(platform::rand() % 32) / 3.0f; }

}  // namespace

uint8_t FlakeGrey(float above) {
  if (above < 0) return 0;
  if (above > 7) return 170;
  // The product is at most 7 * 24 = 168, so the modulo never changes it; a flake 3.5 units up gets
  // 84.
  return static_cast<uint8_t>(static_cast<int>(above * 24) % 256);
}

KNSnow::KNSnow(float size) : flakeHalfSize(size * 0.05f) {
  const float h = flakeHalfSize;
  const float xs[4] = {-h, h, h, -h}, ys[4] = {-h, -h, h, h};
  const float us[4] = {0.02f, 0.98f, 0.98f, 0.02f}, vs[4] = {0.02f, 0.02f, 0.98f, 0.98f};
  for (int c = 0; c < 4; ++c) quad[c] = {xs[c], ys[c], 0, kFlakeColour, us[c], vs[c]};
  for (int i = 0; i < kSnowFlakes; ++i) {
    flakes[i][0] = 6.0f - static_cast<float>(platform::rand() % 24) * 0.5f;
    flakes[i][2] = 6.0f - static_cast<float>(platform::rand() % 24) * 0.5f;
    flakes[i][1] = static_cast<float>(platform::rand() % 10);
    const float speed = static_cast<float>(platform::rand() % 3) * 0.04f;
    speeds[i] = speed == 0 ? 0.24f : speed;
  }
}

int KNSnow::FrameMove(uint32_t time) {
  if (enabled == 0) return 1;
  const bool serverSelection = InServerSelection();
  const WeatherCentre centre = FindWeatherCentre(serverSelection);
  const float g = static_cast<float>(time - lastTime) * 0.02f;
  for (int i = 0; i < kSnowFlakes; ++i) {
    float* flake = flakes[i];
    if (centre.base < flake[1]) {
      flake[1] -= g * speeds[i];
      // The sideways drift depends on the flake's index, not on time: flake 25 moves +0.01 each
      // frame, flake 75 moves -0.01 and flake 0 falls straight. It is a step per frame, not scaled
      // by `g`.
      flake[0] += std::sin(static_cast<float>(i) * 2 / kSnowFlakes * 2 * kEffectPi) * 0.01f;
      continue;
    }
    // A followed object takes precedence, even in server selection, and puts the flake 7 to 11.5
    // units above it. With neither source of a height the flake stays where it landed.
    if (centre.target != nullptr) {
      flake[1] = centre.target->height + 7 + static_cast<float>(platform::rand() % 10) * 0.5f;
    } else if (serverSelection) {
      flake[1] = centre.base + 7 + static_cast<float>(platform::rand() % 10) * 0.5f;
    } else {
      continue;
    }
    // The centre is added only on this restart. Flakes already falling keep their world position
    // when the centre moves, unlike the rain's drops.
    flake[0] = centre.x + Spread();
    flake[2] = centre.z + Spread();
  }
  lastTime = time;
  return 1;
}

void KNSnow::FaceCamera(const D3DMATRIX& v) {
  const float right[3] = {v._11, v._21, v._31}, up[3] = {v._12, v._22, v._32};
  const float sr[4] = {-1, 1, 1, -1}, su[4] = {1, 1, -1, -1};
  // Each corner is written as three consecutive floats, so EffectVertex must keep y and z directly
  // after x.
  float* corners[4] = {&quad[0].x, &quad[1].x, &quad[2].x, &quad[3].x};
  // The corners run clockwise as the camera sees them: top left, top right, bottom right, bottom
  // left. Render culls counterclockwise faces, so reversing this order would hide the flakes.
  for (int c = 0; c < 4; ++c)
    for (int axis = 0; axis < 3; ++axis) corners[c][axis] = (su[c] * up[axis] + sr[c] * right[axis]) * flakeHalfSize;
}

int KNSnow::Render() {
  if (g_HideEffects != 0) return 1;
  if (enabled == 0) {
    // A constructor size above 1.4 gives a half size above 0.07. Only such an instance stops the
    // sound, so a disabled light snow does not silence a heavy one sharing the same index.
    if (flakeHalfSize > kQuietSize) StopLoopingSound(kSnowSound);
    return 1;
  }
  KeepSoundPlaying(kSnowSound);
  RenderDevice* device = g_RenderDevice;
  if (device == nullptr || device->device == nullptr) return 1;
  const WeatherCentre centre = FindWeatherCentre(InServerSelection());
  FaceCamera(device->view);
  BeginWeatherDraw(*device, D3DCULL_CCW, kSnowTexture);
  for (const auto& flake : flakes) {
    if (IsRoofedCell(flake[0], flake[2])) continue;
    const uint32_t v = FlakeGrey(flake[1] - centre.base);
    // The quad is shared, so it is recoloured before each flake. Alpha and colour carry the same
    // value; 170 is 0xAA, which gives kFlakeColour again.
    for (EffectVertex& corner : quad) corner.colour = v << 24 | v << 16 | v << 8 | v;
    DrawWeatherQuad(*device, quad, flake[0], flake[1], flake[2]);
  }
  RestoreQuadStates(*device, true);
  return 1;
}
