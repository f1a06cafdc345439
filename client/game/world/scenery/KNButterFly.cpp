// Butterflies: paths, companions, the buzzing sound and the model.
#include "game/world/scenery/KNButterFly.h"

#include <cmath>
#include <numbers>

#include "game/core/TimerManager.h"
#include "game/core/scene/ObjectManager.h"
#include "game/core/sound/CSound.h"
#include "game/core/sound/SoundManager.h"
#include "game/render/RenderDevice.h"
#include "game/render/skin/KNSkinMesh.h"
#include "game/world/KNCamera.h"
#include "platform/Random.h"

namespace {

// Moves and draws small flying creatures whose place is worked out afresh from the server clock
// instead of being stepped frame by frame. The constructor picks look and path numbers, InitObject
// builds the model, and SetPositionAlias sets the anchor and the start time the paths count from.
// Each FrameMove then asks PathPoint for the current point, moves there and, when in view, lights
// and animates the model. Render draws what FrameMove prepared, with blend states chosen by
// flyKind.
constexpr float kPi = std::numbers::pi_v<float>;
constexpr int32_t kBeeSkin = 24;
constexpr int kBuzzSound = 5;

uint32_t Now() { return g_TimerManager != nullptr ? g_TimerManager->GetServerTime() : 0; }

}  // namespace

// One draw decides path, swing radius and wave rate together, so they are not independent: r = 40
// gives path 1, radius 2.2 and rate 5.0. Type 7 still takes the draw but is fixed to path 3.
KNButterFly::KNButterFly(int32_t flyType, int32_t kind, KNObject* owner) : flyKind(kind) {
  const int r = platform::rand() % 100;
  type = flyType;
  skinType = flyType == 7 ? kBeeSkin : 69;
  pathVariant = flyType == 7 ? 3 : r % 3;
  Target = owner;
  // Kinds 0 and 1 take a second random draw and the other kinds do not, so the kind affects every
  // later number of the shared sequence.
  const int texture = kind == 0 ? platform::rand() % 3 : kind == 1 ? platform::rand() % 2 + 3 : kind == 2 ? 2 : kind == 3 ? 5 : 6;
  look.SetPart0(0, static_cast<uint16_t>(texture));
  swingRadius = 0.05f * static_cast<float>(r) + 0.2f;
  waveRate = 0.1f * static_cast<float>(r) + 1.0f;
}

int KNButterFly::InitObject() {
  if (skinMesh != nullptr) return 1;
  skinMesh = NewSceneryModel(*this, look);
  skinMesh->Build();
  float size = 0.5f;
  switch (flyKind) {
    case 1:
      // Kind 1 has drawn texture 3 or 4; texture 3 gets the full size.
      size = look.parts[0][1] == 3 ? 1.0f : 0.69f;
      skinMesh->frameTime = 10;
      break;
    case 2: size = 0.2f, skinMesh->frameTime = 4; break;
    case 3: skinMesh->frameTime = 8; break;
    default: skinMesh->frameTime = 15; break;
  }
  skinMesh->scaleX = skinMesh->scaleY = skinMesh->scaleZ = size;
  return 1;
}

void KNButterFly::SetPositionAlias(float px, float pheight, float pz) {
  SetPosition(px, pheight, pz);
  anchorX = px, anchorHeight = pheight, anchorZ = pz;
  startTime = Now();
}

// The elapsed time is folded into a 20 s cycle, so w rises from 0 to 1 at 10 s and falls back
// without a jump. The centre is the owner's present position, read at each call, or the anchor
// when Target is null or no KNObject. With bobAmplitude 0 the height stays at base.
bool KNButterFly::PathPoint(uint32_t now, float out[3]) {
  const uint32_t e = now - startTime;
  const float w = std::fabs(std::sin(kPi * static_cast<float>(e % 20000) / 20000));
  const auto* owner = dynamic_cast<const KNObject*>(Target);
  const float ox = owner != nullptr ? owner->x : anchorX, oz = owner != nullptr ? owner->z : anchorZ;
  const float base = owner != nullptr ? owner->height + (pathVariant < 2 ? 1.5f : 2.0f) : anchorHeight;
  const float r = swingRadius, b = bobAmplitude, k = waveRate;
  switch (pathVariant) {
    case 0:
      out[0] = ox + 0.5f * r * w, out[1] = base + b * std::sin(6 * kPi * w * k), out[2] = oz + 0.5f * r * std::sin(kPi * w * k);
      return true;
    case 1:
      out[0] = ox + 0.5f * r * std::cos(kPi * w * k), out[1] = base + b * std::cos(6 * kPi * w * k), out[2] = oz + 0.5f * r * w;
      return true;
    case 2:
      out[0] = ox + 0.5f * r * w * std::cos(2 * kPi * w), out[1] = base + b * std::cos(6 * kPi * w * k);
      out[2] = oz + 0.5f * r * w * std::sin(2 * kPi * w);
      return true;
    case 3: {
      // Path 3 takes 7 s a lap: e = 8750 gives g = 0.25, a quarter turn. Around an owner the
      // radius also grows with g, from 0 to half the swing radius, and starts again from the
      // centre; around the anchor it is constant.
      const float g = static_cast<float>(e % 7000) / 7000;
      const float sign = g < 0.01f && platform::rand() % 2 == 0 ? -1.0f : 1.0f;
      const float a = 2 * kPi * sign * g;
      if (owner != nullptr) {
        out[0] = ox + 0.5f * r * g * std::cos(a), out[1] = base + b * std::cos(a), out[2] = oz + 0.5f * r * g * std::sin(a);
      } else {
        out[0] = anchorX + 0.5f * r * std::cos(a), out[1] = anchorHeight + 0.5f * b * std::cos(a);
        out[2] = anchorZ + 0.5f * r * std::sin(a);
      }
      return true;
    }
    default: return false;
  }
}

int KNButterFly::FrameMove(uint32_t) {
  if (!InNearArea(*this) || skinMesh == nullptr) {
    visible = 0;
    return 0;
  }
  const uint32_t now = Now();
  // Filled with the current position first, so an unknown path leaves the creature where it is.
  float at[3] = {x, height, z};
  PathPoint(now, at);
  SetPosition(at[0], at[1], at[2]);
  if (IsInViewRange() == 0) return 1;
  const KNCamera* camera = g_ObjectManager != nullptr ? g_ObjectManager->GetCamera() : nullptr;
  // The playing check keeps a buzz already under way from being restarted on each frame.
  if (skinType == kBeeSkin && camera != nullptr && std::hypot(camera->followX - x, camera->followZ - z) <= 2) {
    CSound* sound = g_SoundManager != nullptr ? g_SoundManager->GetSound(kBuzzSound) : nullptr;
    if (sound != nullptr && sound->IsPlaying() == 0) sound->Play(0);
  }
  const D3DCOLORVALUE s = SunColour();
  SetSunlitMaterial(*skinMesh, {0.3f * s.r + 0.7f, 0.3f * s.g + 0.7f, 0.3f * s.b + 0.7f, 0});
  // The model reads the server clock itself: it runs this creature's phase ahead.
  const auto phase = static_cast<uint32_t>(10 * swingRadius + 100 * bobAmplitude + 5 * static_cast<float>(pathVariant));
  // Adds only the change since the last frame; adding the whole phase would speed the animation
  // up. Radius 2.2, no bob and path 1 give 27 once, then 0.
  skinMesh->timeOffset += phase - modelPhase_;
  modelPhase_ = phase;
  skinMesh->FrameMove();
  return 1;
}

int KNButterFly::Render() {
  if (!InNearArea(*this)) return 0;
  RenderDevice* device = g_RenderDevice;
  if (skinMesh == nullptr || visible != 1 || hidden != 0 || device == nullptr) return 1;
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
  if (flyKind > 0) {
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_ALWAYS);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
    // Of the blended kinds only kind 2 writes depth while it is drawn.
    device->SetRenderState(D3DRS_ZWRITEENABLE, flyKind == 2 ? 1 : 0);
  }
  device->SetRenderState(D3DRS_ALPHAREF, SceneryAlphaRef());
  DrawSceneryModel(*skinMesh);
  if (flyKind == 1) {
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
    device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
    device->SetRenderState(D3DRS_ZWRITEENABLE, 1);
  } else if (flyKind == 2) {
    device->SetRenderState(D3DRS_ZWRITEENABLE, 0);
  }
  return 1;
}
