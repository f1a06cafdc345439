// Fish: paths around the anchor and the sun-lit model.
#include "game/world/scenery/KNFish.h"

#include <cmath>
#include <numbers>

#include "game/core/TimerManager.h"
#include "game/effects/KNEffect.h"
#include "game/render/RenderDevice.h"
#include "game/render/skin/KNSkinMesh.h"
#include "game/windows/options/OptionGlobals.h"
#include "platform/Random.h"

namespace {

// Swims fish around an anchor on paths computed from the server clock, so no frame depends on the
// length of the one before. The constructor draws the individual numbers, and PhaseOffset turns
// them into one offset that both the path and the model's animation use. SetPositionAlias sets the
// anchor and start time; FrameMove then moves and turns the fish in or out of view, but lights and
// animates it only in view.
constexpr float kPi = std::numbers::pi_v<float>;
constexpr uint32_t kPathPeriod = 40000;
constexpr int32_t kFishFrameTime = 30;
uint32_t g_fishSerials = 0;

uint32_t Now() { return g_TimerManager != nullptr ? g_TimerManager->GetServerTime() : 0; }

}  // namespace

KNFish::KNFish(int32_t fishType, int32_t kind) : fishKind(kind), serial(NextSerial(g_fishSerials, 100)) {
  type = fishType;
  skinType = 70;
  pathVariant = platform::rand() % 3;
  scale = static_cast<float>(platform::rand() % 10) * 0.1f + 1.0f;
  // Kind 0 takes two extra random draws, for part and grade. Other kinds fix both: kind 4 gives
  // part value 1 and grade 5.
  if (kind == 0) {
    look.parts[0][0] = static_cast<uint16_t>(platform::rand() % 3);
    look.grades[0] = static_cast<uint8_t>(platform::rand() % 3 + 7);
  } else {
    look.parts[0][0] = static_cast<uint16_t>(kind % 3);
    look.grades[0] = static_cast<uint8_t>(kind + 1);
  }
  waveRate = static_cast<float>(platform::rand() % 10) * 0.1f + 0.7f;
  swingRadius = static_cast<float>(platform::rand() % 7) * 0.5f + 3.0f;
}

int32_t KNFish::PhaseOffset() const {
  const auto mesh = static_cast<int16_t>(look.parts[0][0]);
  // Radius 3, rate 1.0, serial 2, part value 1, scale 1.5 and path 2 give 36 + 12 + 40 + 10 + 15 +
  // 10 = 123.
  return static_cast<int32_t>(12 * swingRadius + 12 * waveRate + 20 * static_cast<float>(serial) +
                              10 * static_cast<float>(mesh) + 10 * scale + 5 * static_cast<float>(pathVariant));
}

int KNFish::InitObject() {
  // The offset is added only when the model is created, so a repeated call does not add it twice.
  if (skinMesh == nullptr) {
    skinMesh = NewSceneryModel(*this, look);
    skinMesh->scaleX = skinMesh->scaleY = skinMesh->scaleZ = scale;
    skinMesh->frameTime = kFishFrameTime;
    skinMesh->Build();
    // The model reads the server clock itself: its animation runs the phase offset ahead.
    skinMesh->timeOffset += static_cast<uint32_t>(PhaseOffset());
  }
  return 1;
}

void KNFish::SetPositionAlias(float px, float pheight, float pz) {
  SetPosition(px, pheight, pz);
  anchorX = px, anchorHeight = pheight, anchorZ = pz;
  startTime = Now();
}

int KNFish::FrameMove(uint32_t) {
  if (skinMesh == nullptr) return 1;
  const uint32_t now = Now();
  const int32_t e = PhaseOffset();
  // s swings between -1 and 1 once in 40 s. With an offset of 123 it reaches 1 at 9877 ms after
  // placement.
  const float s = std::sin(2 * kPi * static_cast<float>((static_cast<uint32_t>(e) - startTime + now) % kPathPeriod) /
                           kPathPeriod);
  const float h = static_cast<float>(e) * 0.05f;
  float nx = x, nz = z;
  // Paths 0 and 1 reach 0.4 of the radius along x and 0.3 along z, or 1.2 and 0.9 units for radius
  // 3. The default path is a small circle whose angle swings one full turn to either side of h, so
  // the fish circles one way and then back.
  switch (pathVariant) {
    case 0:
      nx = anchorX + 0.4f * swingRadius * s;
      nz = anchorZ + 0.3f * swingRadius * std::sin(kPi * waveRate * s + h);
      break;
    case 1:
      nx = anchorX + 0.4f * swingRadius * std::cos(kPi * waveRate * s + h);
      nz = anchorZ + 0.3f * swingRadius * s;
      break;
    default: {
      const float b = 2 * kPi * s + h;
      nx = anchorX + 0.1f * swingRadius * std::cos(b);
      nz = anchorZ + 0.1f * swingRadius * std::sin(b);
      break;
    }
  }
  // Headed along the step just swum; a fish that did not move keeps its heading.
  const float yaw = nx != x || nz != z ? std::atan2(nz - z, nx - x) : angle;
  // The yaw compares the new point with the old x and z, so it has to be computed before
  // SetPosition overwrites them.
  SetAngle(0, yaw, 0);
  SetPosition(nx, height, nz);
  if (IsInViewRange() == 1) {
    const D3DCOLORVALUE g = GroundColourAt(x, z), sun = SunColour();
    SetSunlitMaterial(*skinMesh, {0.5f * sun.r + 0.2f * g.r, 0.5f * sun.g + 0.2f * g.g, 0.5f * sun.b + 0.2f * g.b, g.a});
    skinMesh->FrameMove();
  }
  return 1;
}

int KNFish::Render() {
  if (g_HideScenery != 0) return 0;
  RenderDevice* device = g_RenderDevice;
  if (skinMesh != nullptr && device != nullptr && IsInViewRange() == 1) {
    device->SetRenderState(D3DRS_ALPHAREF, SceneryAlphaRef());
    DrawSceneryModel(*skinMesh);
  }
  return 1;
}
