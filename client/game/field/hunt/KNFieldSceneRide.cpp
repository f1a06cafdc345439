// Scripted rides: the player is lifted, flown along a fixed route of waypoints with a
// gentle height wobble and a speed that eases in and out, landed, and put down where the
// flight ended. Nothing in the client starts a ride; the steps run once a ride's state is
// set (lift-off with the ride flag), and the ride request only resets the state.
#include <algorithm>
#include <cmath>

#include "game/characters/KNHuman.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/net/PacketType.h"
#include "game/core/net/SendPacket.h"
#include "game/effects/KNEffect.h"
#include "game/effects/bursts/KNEffectParticle.h"
#include "game/field/KNFieldScene.h"
#include "game/field/hunt/RideRoutes.h"
#include "game/render/skin/KNSkinMesh.h"
#include "platform/Random.h"

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr uint32_t kLiftOffMs = 2800, kLandingMs = 2800;
constexpr float kMaxLiftStep = 0.3f;
constexpr float kWobbleTop = 14.0f, kWobbleBottom = 8.0f;
constexpr float kArrivalSlack = 0.5f;
constexpr float kSlowDownReach = 70.0f;
constexpr int32_t kRideMountMotion = 15;
constexpr int32_t kRideSubCode = 2;
constexpr int kFollowSize = 20;

// The argument is in radians and elapsed in milliseconds: 2800 ms over a period of 15000 gives
// sin(0.098), about 0.098. Callers apply the result once per step, so the height gained depends on
// how many steps run.
float Wave(uint32_t elapsed, float period) { return std::sin(static_cast<float>(elapsed) / period * kPi / 6); }

void SetMountMotion(KNHuman& p, int32_t motion) {
  if (p.MountMesh != nullptr) p.MountMesh->SetMotion(motion);
}

// The step along one axis toward a waypoint coordinate: 0 once within the slack.
float AxisStep(float at, float goal, float scale) {
  // The slack is tested on the position after the step. At 2111.2 with goal 2112 and scale 0.7 the
  // step would reach 2111.9, within 0.5 of the goal, so the result is 0 and the axis stays at
  // 2111.2.
  const float step = at >= goal ? -scale : scale;
  return std::fabs(at + step - goal) <= kArrivalSlack ? 0.0f : step;
}

}  // namespace

void KNFieldScene::RequestScriptedRide(int32_t route) {
  rideActive = 0, rideState = 0, rideWaypoint = 0;
  rideRoute = std::max(route, 0);
  SendRideRequest(rideRoute);
}

// Writes the type at byte 4, the player's id at 6 (0 without a player), the route at 12 and the
// sub code at 16; the other bytes are left zero here.
void KNFieldScene::SendRideRequest(int32_t route) {
  uint8_t packet[kFollowSize] = {};
  WriteU16(packet + 4, PacketType::Follow);
  WriteU16(packet + 6, static_cast<uint16_t>(Player != nullptr ? Player->Id : 0));
  WriteU32(packet + 12, static_cast<uint32_t>(route));
  WriteU32(packet + 16, static_cast<uint32_t>(kRideSubCode));
  SendPacketThrottled(packet, kFollowSize);
}

// Runs one step of the ride: lift-off (2), flight (3) and landing (4) each move the state on by
// themselves, and 5 finishes it. State 0, a missing player and the -1 left by a finished ride do
// nothing.
void KNFieldScene::StepScriptedRide(uint32_t now) {
  KNHuman* p = Player;
  if (rideState == 0 || p == nullptr) return;
  if (rideActive != 0) p->Concealed = 0;
  switch (rideState) {
    case 1:
      rideWaypoint = rideRoute = rideState = rideActive = 0;
      SendRideRequest(0);
      return;
    case 2: StepRideLiftOff(*p, now); break;
    case 3: StepRideFlight(*p, now); break;
    case 4: StepRideLanding(*p, now); break;
    case 5: FinishScriptedRide(); return;
    default: return;
  }
  // Also runs on the step that changes the state. States 1 and 5 return earlier, because placing
  // the player would set RideActive again after the finish cleared it.
  PlaceRidingPlayer(*p);
}

void KNFieldScene::StepRideLiftOff(KNHuman& p, uint32_t now) {
  if (now - rideStateTime > kLiftOffMs) {
    rideState = 3, rideStateTime = now;
    return;
  }
  rideHeight += std::clamp(Wave(now - rideStateTime, 15000.0f), 0.0f, kMaxLiftStep);
  SetMountMotion(p, kRideMountMotion);
}

void KNFieldScene::StepRideFlight(KNHuman& p, uint32_t now) {
  const int r = platform::rand() % 300;
  // r is drawn anew on each step, so the moment of the flip varies; once 1299 ms have passed since
  // the last one it is certain.
  if (now >= rideStateTime + 1000 + static_cast<uint32_t>(r)) rideStateTime = now, rideToggle = rideToggle == 0 ? 1 : 0;
  const float v = Wave(now - rideStateTime, 10000.0f) + static_cast<float>(r) / 8000.0f;
  // A rising phase at 14 or above falls through to the sinking branch, which turns the height back
  // into the band. At 8 or below the sinking phase leaves the height alone.
  if (rideToggle == 0 && rideHeight < kWobbleTop) rideHeight += v;
  else if (rideHeight > kWobbleBottom) rideHeight -= v;

  int wx = 0, wz = 0;
  if (!RideWaypoint(rideRoute, rideWaypoint, wx, wz)) {
    // A route outside the table, or one whose waypoints run out: the flight lands.
    rideState = 4, rideStateTime = now;
    return;
  }
  // During the flight x and z stay at the starting point and only the offsets grow, so the real
  // position is their sum.
  const float atX = p.x + p.RideOffsetX, atZ = p.z + p.RideOffsetZ;
  float stepX = AxisStep(atX, static_cast<float>(wx), rideStepScale);
  float stepZ = AxisStep(atZ, static_cast<float>(wz), rideStepScale);
  // On a diagonal each axis gets half the step: 0.7 becomes 0.35 on both. When one axis has
  // arrived, the other goes on at the full step.
  if (stepX != 0 && stepZ != 0) stepX /= 2, stepZ /= 2;
  if (stepX == 0 && stepZ == 0) {
    ++rideWaypoint;
    int nx = 0, nz = 0;
    if (RideWaypoint(rideRoute, rideWaypoint, nx, nz)) {
      // These scene fields take the next waypoint's world x and z; they are not the player's flown
      // offsets.
      rideOffsetX = static_cast<float>(nx), rideOffsetY = static_cast<float>(nz);
    } else {
      rideState = 4;
    }
    // Restarts the wobble for the next leg, or starts the landing's clock after the last one.
    rideStateTime = now;
  } else {
    p.RideOffsetX += stepX, p.RideOffsetZ += stepZ;
  }
  const float dx = static_cast<float>(wx) - atX, dz = static_cast<float>(wz) - atZ;
  const bool ending = rideWaypoint == kRideWaypoints - 1 || IsLastRideWaypoint(rideRoute, rideWaypoint);
  if (std::fabs(dx) + std::fabs(dz) <= kSlowDownReach && ending) {
    // The change is proportional to the scale itself: at 0.7 a step takes off about 0.005. Slowing
    // stops just under 0.2, so the player still reaches the waypoint.
    if (rideStepScale >= 0.2f) rideStepScale -= std::sin(rideStepScale * 0.0023f * kPi);
  } else if (rideStepScale <= 0.7f) {
    // A scale of 0 would stay 0 here, since sin(0) is 0, so the flight needs a starting scale
    // above it.
    rideStepScale += std::sin(rideStepScale * 0.005f * kPi);
  }
  // The cast truncates: a scale from 0.5 up gives motion 14, a slower one 15.
  SetMountMotion(p, kRideMountMotion - static_cast<int32_t>(2 * rideStepScale));
  p.angle = std::atan2(dx, dz) + kPi / 2;
}

void KNFieldScene::StepRideLanding(KNHuman& p, uint32_t now) {
  if (now - rideStateTime >= kLandingMs) {
    rideHeight = 0;
    rideState = 5, rideStateTime = now;
    return;
  }
  SetMountMotion(p, kRideMountMotion);
  const float sink = Wave(now - rideStateTime, 15000.0f);
  // The sink stops short of the ground; what height is left is dropped when the landing time is
  // over.
  if (rideHeight - sink > 0) rideHeight -= sink;
}

// The riding player hangs at its ride height over the ground below its flown position.
void KNFieldScene::PlaceRidingPlayer(KNHuman& p) {
  p.RideActive = 1;
  const float ground = GetGroundHeight(p.x + p.RideOffsetX, p.z + p.RideOffsetZ);
  // Ground at -500 or lower counts as height 0.
  p.height = (ground > -500.0f ? ground : 0.0f) + rideHeight;
}

void KNFieldScene::FinishScriptedRide() {
  KNHuman* p = Player;
  rideState = -1, rideActive = 0;
  if (p != nullptr) {
    // Folding the offsets into x and z before clearing them keeps the player where the flight
    // ended.
    p->x += p->RideOffsetX, p->z += p->RideOffsetZ;
    p->RideOffsetX = p->RideOffsetZ = 0;
    p->RideActive = 0;
    // A positive handle is the mount type to go back to, and -1 marks it as used; otherwise the
    // player ends up without a mount.
    if (rideEffectHandle > 0) {
      p->MountType = rideEffectHandle;
      rideEffectHandle = -1;
      p->RebuildSkin();
    } else {
      delete p->MountMesh;
      p->MountMesh = nullptr;
      p->Mounted = 0, p->MountType = 0, p->MountCode = -1;
    }
    ApplyPlayerEquipmentLook();
    p->SetAnimation(rideStartValue, 0);
    CreateEffect<KNEffectParticle>(p->x, p->height + 1.0f, p->z, 0, 10, 3.0f, 0xFFFFFFFFu, 0, 56, 1.0f, 0, 0.0f, 0.0f,
                                   0.0f, 1000u);
  }
  rideHeight = 0;
  rideStateTime = 0;
  if (rideRoute < 0 || rideRoute > 10) rideRoute = 0;
  SendRideRequest(rideRoute);
}
