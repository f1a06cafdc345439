/*
 * Places the eye behind and above a followed point and derives from it which blocks of the world
 * are active and which points count as in view. GetEye is the central step: it ends an expired
 * timed view, places the eye, updates the areas and the water flag, then adapts the heights to the
 * player's body. GetEyeAboveGround builds on it and corrects the distance when the terrain is in
 * the way. PassesViewTest relies on the view state the last area update left behind.
 */
#include "game/world/KNCamera.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/characters/KNHuman.h"
#include "game/core/TimerManager.h"
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/render/RenderDevice.h"
#include "game/world/WorldCoordinates.h"
#include "game/world/terrain/KNGround.h"

// Area keys, x + z x 65536, rewritten by each UpdateActiveAreas; -1 until the first one.
int32_t g_ShownAreaIds[kShownAreas] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Just 0.001 short of a right angle, so cos(pitch) stays above zero and the view direction keeps a
// horizontal part from which yaw can be seen.
constexpr float kPitchLimit = 1.5697963f;
// The nearest the eye comes to the followed point: the wheel's own limit on foot.
constexpr float kNearestEye = 1.2f;

struct Preset {
  float pitch;
  float zoomOffset;  // distance = zoom + offset, or a fixed distance
  bool fromZoom;
  float heightOffset;
};

// Returns false and leaves the preset untouched for a mode without one, such as 3; SetMode then
// keeps the current angles and distance.
bool PresetFor(int mode, Preset* preset) {
  switch (mode) {
    case 0: *preset = {-0.31415927f, 7.0f, false, 0}; return true;
    case 1: *preset = {-0.76999825f, 0, true, 0.33f}; return true;
    case 2: *preset = {-1.0471976f, -1, true, 0.5f}; return true;
    case 4: *preset = {-0.7853982f, 15.5f, false, 0}; return true;
    default: return false;
  }
}

uint32_t Now() { return g_TimerManager != nullptr ? g_TimerManager->GetServerTime() : 0; }

// Far past the world's 128 blocks; an area key (x + z x 65536) of twice this stays an int.
constexpr int kFarBlock = 8191;

// Block of a coordinate: truncated, negatives as 0, 32 units a block, held at kFarBlock.
int BlockOf(float v) {
  return std::min(std::max(TruncCoordinate(v), 0) / 32, kFarBlock);
}

// The fields where the active area reaches one block further at a flat pitch.
bool InWideArea(float x, float z) {
  // Fields are 128 units wide, so fx 27 to 30 covers x from 3456 up to 3968.
  const int fx = TruncCoordinate(x) / 128, fz = TruncCoordinate(z) / 128;
  return (fx == 31 && fz == 31) || (fx >= 27 && fx <= 30 && fz >= 21 && fz <= 24);
}

}  // namespace

KNCamera::KNCamera() {
  Reset();
  zoom = 20.0f;
}

// Looking along an axis, the test is a diamond around the point ahead: offsets of 10 and 5 add up
// to 15 and pass, 10 and 10 do not. Looking diagonally, it is the stored box with its edges
// excluded.
bool KNCamera::PassesViewTest(float x, float z) const {
  constexpr float kAheadReach = 18.0f;
  if (viewIsCardinal != 0) return std::fabs(viewAhead[0] - x) + std::fabs(viewAhead[1] - z) < kAheadReach;
  return viewBox[0] < x && x < viewBox[2] && viewBox[1] < z && z < viewBox[3];
}

void KNCamera::Reset() {
  // Comes first because SetMode writes presetDistance and heightOffset; presetDistance gets its
  // reset value below.
  SetMode(1);
  target = nullptr;
  baseHeight = 3.0f;
  eye[0] = eye[1] = eye[2] = 0;
  timedViewStart = 0;
  timedViewKind = 0;
  lockMode = 0;
  followX = followZ = 0;
  presetDistance = 5.5f;
  savedYaw = savedPitch = 0;
  eyeUnderWater = 0;
  groundPull = areaPull = 0;
  lookHeight = 1.3f;
}

void KNCamera::SetMode(int newMode) {
  // Entering mode 0 or 1 again must not throw away the player's own rotation. Other modes apply
  // their preset anew each time.
  if ((newMode == 1 && mode == 1) || (newMode == 0 && mode == 0)) return;
  mode = newMode;
  if (g_RenderDevice != nullptr) g_RenderDevice->fogEnabled = 1;
  Preset preset{};
  if (PresetFor(newMode, &preset)) {
    yaw = kPi / 4;
    pitch = preset.pitch;
    // With a zoom of 20, mode 1 gives a distance of 20 and mode 2 gives 19, while modes 0 and 4
    // ignore the zoom.
    distance = presetDistance = preset.fromZoom ? zoom + preset.zoomOffset : preset.zoomOffset;
    heightOffset = preset.heightOffset;
  }
  if (g_RenderDevice != nullptr && g_RenderDevice->device != nullptr) g_RenderDevice->SetRenderState(D3DRS_FOGENABLE, 1);
}

// Yaw is wrapped by one turn only, so a step should not exceed a full turn. A yaw of exactly 2 pi
// is left as it is, and UpdateActiveAreas treats that value separately.
void KNCamera::Rotate(float dYaw, float dPitch) {
  yaw += dYaw;
  pitch += dPitch;
  if (yaw > 2 * kPi)
    yaw -= 2 * kPi;
  else if (yaw < 0)
    yaw += 2 * kPi;
  if (pitch >= kPi / 2) pitch = kPitchLimit;
  if (pitch <= -kPi / 2) pitch = -kPitchLimit;
}

// Yaw 0 looks along +x, a quarter turn along +z, and a negative pitch looks down. The unit vector
// is also kept in viewDir.
void KNCamera::GetViewDirection(float out[3]) {
  viewDir[0] = std::cos(yaw) * std::cos(pitch);
  viewDir[1] = std::sin(pitch);
  viewDir[2] = std::sin(yaw) * std::cos(pitch);
  for (int i = 0; i < 3; ++i) out[i] = viewDir[i];
}

// Does not store the current angles: savedYaw and savedPitch must already hold the view that
// EndTimedView returns to. A start time of 0 counts as no timed view.
void KNCamera::StartTimedView(int32_t kind) {
  timedViewKind = kind;
  timedViewStart = Now();
}

void KNCamera::EndTimedView() {
  if (timedViewStart == 0) return;
  const uint32_t limit = timedViewKind == 10 ? 5000 : 1000;
  // The unsigned difference stays right when the clock wraps around.
  if (Now() - timedViewStart <= limit) return;
  yaw = savedYaw;
  pitch = savedPitch;
  timedViewStart = 0;
  timedViewKind = 0;
}

// Lock mode 1 leaves the eye where it was put. Mode 0 follows the target; otherwise the last
// followed point is used with a height of 0.
void KNCamera::PlaceEye() {
  if (lockMode == 1) return;
  float h = 0;
  if (lockMode == 0 && target != nullptr) {
    followX = target->x;
    followZ = target->z;
    h = target->height;
  }
  // The eye steps back against the view direction, with the horizontal part stretched by 1.2. At
  // pitch -0.77, distance 20 and heightOffset 0.33 it ends up about 17.2 behind the target and
  // 15.3 above it.
  eye[0] = followX - std::cos(pitch) * std::cos(yaw) * distance * 1.2f;
  eye[2] = followZ - std::cos(pitch) * std::sin(yaw) * distance * 1.2f;
  eye[1] = baseHeight - std::sin(pitch) * distance + h + heightOffset - 2;
  if (const KNScene* scene = g_CurrentScene; scene != nullptr && scene->Ground != nullptr)
    eye[1] += scene->Ground->shake.EyeOffset(Now(), eye[0], eye[2]);
}

void KNCamera::UpdateActiveAreas() {
  const bool following = lockMode == 0 && target != nullptr;
  // The window is anchored between eye and target, nearer the target. PlaceEye has to run first,
  // or the areas lag behind the view.
  const float px = following ? 0.4f * eye[0] + 0.6f * target->x : eye[0];
  const float pz = following ? 0.4f * eye[2] + 0.6f * target->z : eye[2];
  // Near the horizontal the reach is fixed at 11, giving t = 8.8 and ahead = 16.5 whatever the
  // zoom.
  const float e = pitch > -kPi / 8 ? 11.0f : distance;
  const float t = 0.8f * e, ahead = 1.5f * e;
  // A yaw set directly (camera paths, timed views) may lie outside [0, 2 pi): the octant of
  // the wrapped yaw keeps the window defined. Exactly 2 pi reuses the stored box.
  float wrapped = std::fmod(yaw, 2 * kPi);
  if (wrapped < 0) wrapped += 2 * kPi;
  // The modulo catches a tiny negative yaw that rounds to a full turn after wrapping; 16 stays
  // reserved for a yaw of exactly 2 pi.
  const int octant = yaw == 2 * kPi ? 16 : static_cast<int>(wrapped / (kPi / 8)) % 16;
  // Joins sectors of 22.5 degrees into 45 degree ones centred on the eight directions. Even
  // results look along an axis, odd ones diagonally: a yaw of 45 degrees gives 1.
  const int pair = (octant + 1) / 2 % 8;  // 0: octants 15, 0; 1: 1, 2; ... 7: 13, 14
  viewIsCardinal = pair % 2 == 0 ? 1 : 0;
  float xa = 0, xb = 0, za = 0, zb = 0;
  if (octant == 16) {
    xa = viewBox[0], za = viewBox[1], xb = viewBox[2], zb = viewBox[3];
    viewIsCardinal = 0;
  } else {
    // xa and za are the near edges, xb and zb the far ones, so xa is greater than xb when looking
    // towards -x. The block choice below reads the direction from that order.
    switch (pair) {
      case 0: xa = px - 4, xb = px + t, za = pz - t, zb = pz + t; viewAhead[0] = px + ahead, viewAhead[1] = pz; break;
      case 1: xa = px - 4, xb = px + t, za = pz - 4, zb = pz + t; break;
      case 2: xa = px - t, xb = px + t, za = pz - 4, zb = pz + t; viewAhead[0] = px, viewAhead[1] = pz + ahead; break;
      case 3: xa = px + 4, xb = px - t, za = pz - 4, zb = pz + t; break;
      case 4: xa = px + 4, xb = px - t, za = pz - t, zb = pz + t; viewAhead[0] = px - ahead, viewAhead[1] = pz; break;
      case 5: xa = px + 4, xb = px - t, za = pz + 4, zb = pz - t; break;
      case 6: xa = px - t, xb = px + t, za = pz + 4, zb = pz - t; viewAhead[0] = px, viewAhead[1] = pz - ahead; break;
      default: xa = px - 4, xb = px + t, za = pz + 4, zb = pz - t; break;
    }
    // PassesViewTest needs sorted edges. Axis views leave the box alone, so it still holds the
    // last diagonal one.
    if (pair % 2 == 1) {
      viewBox[0] = std::min(xa, xb), viewBox[1] = std::min(za, zb);
      viewBox[2] = std::max(xa, xb), viewBox[3] = std::max(za, zb);
    }
  }
  const int x1 = BlockOf(xa), z1 = BlockOf(za);
  int x2 = BlockOf(xb), z2 = BlockOf(zb);
  // When both edges fall in one block, the next block in the view direction is taken: 100 and 116
  // are both in block 3, so x2 becomes 4.
  if (x2 == x1) x2 = xa <= xb ? x1 + 1 : x1 - 1;
  if (z2 == z1) z2 = za <= zb ? z1 + 1 : z1 - 1;
  int x0 = x1, z0 = z1;
  if (target != nullptr && InWideArea(target->x, target->z) && pitch > -0.6f) {
    // Continues the step from x1 to x2 by the same amount: 3 and 4 give 5. Outside this case x0
    // equals x1 and z0 equals z1, so the nine entries name just four different blocks.
    x0 = 2 * x2 - x1;
    z0 = 2 * z2 - z1;
  }
  auto key = [](int bx, int bz) { return bx + bz * 65536; };
  const int xs[kShownAreas] = {x0, x0, x2, x2, x0, x2, x1, x1, x1};
  const int zs[kShownAreas] = {z0, z2, z0, z2, z1, z1, z0, z2, z1};
  for (int i = 0; i < kShownAreas; ++i) g_ShownAreaIds[i] = key(xs[i], zs[i]);
}

// Runs after PlaceEye within GetEye, so a new heightOffset moves the eye at the next call. It also
// replaces the offset the mode preset had set.
void KNCamera::FollowPlayerBody() {
  const KNScene* scene = g_CurrentScene;
  if (scene == nullptr || scene->Player == nullptr) return;
  const KNHuman& player = *scene->Player;
  const float size = static_cast<float>(player.Status.SizeValue);
  if (player.Mounted != 0) {
    const int type = player.MountType;
    // Type 20 with mount code 3 falls through to the 2.5 base. A size of 100 then gives lookHeight
    // 2.6 and heightOffset 1.02.
    const float base = type == 39 || type == 40 || (type == 20 && player.MountCode != 3) ? 4.7f
                       : type == 38                                                       ? 3.5f
                                                                                          : 2.5f;
    lookHeight = base + size * 0.001f;
    heightOffset = size * 0.0002f + 1;
    return;
  }
  lookHeight = 1.3f;
  const int motion = player.Motion;
  const bool crouched = motion == 15 || motion == 24 || motion == 26 || motion == 27;
  heightOffset = crouched ? -0.2f : size * 0.0002f + 0.4f;
}

// The order matters: expired angles are restored before the eye is placed, and areas and water are
// taken from the new eye. The returned pointer is the camera's own array, which the next call
// overwrites.
const float* KNCamera::GetEye() {
  EndTimedView();
  PlaceEye();
  UpdateActiveAreas();
  if (KNScene* scene = g_CurrentScene) {
    float level = 0;
    eyeUnderWater = scene->GetWaterHeight(eye[0], eye[2], eye[1], &level);
  }
  FollowPlayerBody();
  return eye;
}

// Fills out with a point one unit in front of the eye, not with the eye itself.
void KNCamera::GetEyeAboveGround(float out[3]) {
  auto lookAt = [this, out] {
    const float* e = GetEye();
    float dir[3];
    GetViewDirection(dir);
    for (int i = 0; i < 3; ++i) out[i] = e[i] + dir[i];
  };
  lookAt();
  KNScene* scene = g_CurrentScene;
  if (scene != nullptr) {
    const float ground = scene->GetGroundHeight(eye[0], eye[2]);
    if (ground > eye[1] - 0.27f) {
      // The pull never brings the eye nearer the followed point than the wheel may: nearer,
      // it would stand inside the character, or (a flat upward look on a slope, where the
      // correction grows without bound) pass it and look away at the sky.
      const float nearest = std::min(kNearestEye, distance);
      // Change of distance that would lift the eye to 0.27 above the ground. It is positive when
      // looking up, where the eye hangs below and a shorter distance raises it.
      const float k = (ground - eye[1] + 0.27f) / std::sin(pitch);
      if (k < 0) {
        distance = std::max(distance - 0.5f, nearest);
        groundPull = distance - std::max(0.5f, nearest);
      } else {
        const float pulled = std::max(distance - k, nearest);
        // Remembers the shortening as a negative value, so the subtraction at the end restores the
        // distance. Going from 20 to 16 stores -4, and 20 - (-4 + 4 - 4) style sums are avoided
        // because groundPull is cleared each time.
        groundPull -= distance - pulled;
        distance = pulled;
      }
      // The eye and the areas still belong to the old distance and have to be computed again.
      lookAt();
    }
  }
  if (groundPull != 0) {
    distance -= groundPull;
    groundPull = 0;
  }
  if (scene != nullptr && scene->Player != nullptr) {
    const KNHuman& player = *scene->Player;
    if (player.x >= 3328 && player.x <= 3967 && player.z >= 1024 && player.z <= 1663 &&
        scene->GetGroundHeight(eye[0], eye[2]) == -10000.0f) {
      // Happens after out is filled, so it shows at the next call. At pitch -0.77, f is about -1.6
      // and the distance grows by that much; areaPull changes by the same amount.
      const float f = std::sin(pitch + 0.2f) * 3;
      distance -= f;
      areaPull -= f;
    }
  }
}
