#include "game/world/KNCamera.h"

#include <cmath>

#include "game/render/RenderDevice.h"

void KNCamera::Reset() {
  SetMode(1);
  target = nullptr;
  yaw = pitch = savedYaw = savedPitch = 0;
  timedViewStart = 0;
  timedViewKind = 0;
  ++resetCount;
}

void KNCamera::SetMode(int newMode) {
  mode = newMode;
  if (g_RenderDevice != nullptr) g_RenderDevice->fogEnabled = 1;
}

void KNCamera::GetEyeAboveGround(float out[3]) const {
  out[0] = lookAt[0] - distance * std::cos(yaw) * std::cos(pitch);
  out[1] = lookAt[1] - distance * std::sin(pitch);
  out[2] = lookAt[2] - distance * std::sin(yaw) * std::cos(pitch);
}

void KNCamera::GetViewDirection(float out[3]) {
  viewDirection[0] = std::cos(yaw) * std::cos(pitch);
  viewDirection[1] = std::sin(pitch);
  viewDirection[2] = std::sin(yaw) * std::cos(pitch);
  for (int i = 0; i < 3; ++i) out[i] = viewDirection[i];
}
