// The frame step of the skinned-mesh effect: its start, travel and end, its colour, and the
// ten movement types with the puffs and billboards they drop.
#include <cmath>

#include "game/characters/movement/MotionTables.h"
#include "game/effects/EffectDraw.h"
#include "game/effects/billboards/KNEffectBillBoard.h"
#include "game/effects/meshes/KNEffectSkinMesh.h"
#include "game/effects/skills/KNSkillPoison.h"
#include "game/effects/skills/SkillPieces.h"
#include "game/render/skin/KNSkinMesh.h"
#include "game/windows/options/OptionGlobals.h"
#include "platform/Random.h"

namespace {

constexpr uint32_t kLongestLife = 10000;  // ms, whatever the travel time
constexpr float kHalfPi = kEffectPi / 2;
constexpr int32_t kPuffCount = 2;
constexpr uint32_t kPoisonTrailColour[3] = {0xFFFFAA00, 0xFFFF0000, 0xFFFFAAFF};
// Swell's growth and fade begin at this share of the travel time. The 0.86002 it divides by is
// twice the remaining 0.43001, so its cosine reaches zero just as the travel ends.
constexpr float kSwellStart = 0.56999f;

// A kind outside 0..2 takes the first colour, so the table is not read past its ends.
uint32_t PoisonTrailColour(int32_t kind) { return kPoisonTrailColour[kind >= 0 && kind < 3 ? kind : 0]; }

// A jitter of -0.1 .. 0.08 on the ground plane.
float Jitter() { return static_cast<float>(platform::rand() % 10 - 5) * 0.02f; }

}  // namespace

// Latches the start time on the first update if none was given, then works out the travelled share
// p, the colour, the followed target and the movement, in that order, because Move reads
// targetPosition. Without a travel time p stays 1 and this step never ends the effect.
int KNEffectSkinMesh::FrameMove(uint32_t) {
  const uint32_t now = EffectClock();
  if (startTime == 0) startTime = now;
  // The signed difference keeps a start in the future negative, and stays right when the 32-bit
  // clock wraps.
  if (static_cast<int32_t>(now - startTime) < 0) return 1;  // a start still to come
  const uint32_t e = now - startTime;
  float p = 1;
  bool moves = true;
  if (travelTime > 0) {
    if (e > travelTime || e > kLongestLife) {
      visible = 0;
      MarkRemoved(this);
      return 1;
    }
    p = static_cast<float>(e) / static_cast<float>(travelTime);
    // Nothing moves or changes colour in the first hundredth of the travel: with 2000 ms, the
    // first 20 ms.
    moves = p >= 0.01f;
    if (moves && colourMode == 1)
      for (int c = 0; c < 3; ++c) currentColour[c] = colourA[c] * std::cos(p * kHalfPi);
    // Crosses from colourA at p = 0 to colourB at p = 1. The two weights do not add up to 1:
    // halfway both are about 0.71, so the middle is brighter than a linear blend.
    if (moves && colourMode == 2)
      for (int c = 0; c < 3; ++c)
        currentColour[c] = colourB[c] * std::cos((1 - p) * kHalfPi) + colourA[c] * std::cos(p * kHalfPi);
  }
  if (moves) {
    float followed[3];
    // The position goes through a local array, so when the target's node can't be found the last
    // known targetPosition stays as the goal.
    if (p < 1 && NodePosition(Target, &followed[0], &followed[1], &followed[2]))
      std::copy(followed, followed + 3, targetPosition);
    Move(e, p);
  }
  KNObject::SetPosition(x, height, z);
  KNObject::SetAngle(0, yaw, 0);
  // Only the skin animation is skipped out of view; the position above is updated regardless, so
  // the effect is in the right place when it comes back into view.
  if (skinMesh != nullptr && IsInViewRange() == 1) {
    skinMesh->FrameMove();
    if (secondModel != nullptr) secondModel->FrameMove();
  }
  return 1;
}

// Without a travel time `done` is 1, so types 6 and 9 leave the position alone. Types 1 and 8
// depend on time alone: after 500 ms type 1 has risen 0.5 and type 8 has sunk 1. Type 9 drops from
// 3 above the start height, and is 1.5 above it halfway.
void KNEffectSkinMesh::Move(uint32_t e, float p) {
  const float* s = startPosition;
  const float done = travelTime > 0 ? static_cast<float>(e) / static_cast<float>(travelTime) : 1.0f;
  switch (movementType) {
    case 1: height = s[1] + static_cast<float>(e) / 1000; break;
    case 2: Fly(e); break;
    case 3: Orbit(e); break;
    case 4: Wobble(startTime + e, p); break;
    case 5:
    case 7: Accompany(startTime + e); break;
    case 6:
      FaceTarget();
      if (done < 1) {
        x = s[0] + (targetPosition[0] - s[0]) * done;
        height = s[1] + (targetPosition[1] - s[1]) * done;
        z = s[2] + (targetPosition[2] - s[2]) * done;
        if (g_HideEffects == 0) Smoke();
      }
      break;
    case 8: height = s[1] - 2 * static_cast<float>(e) / 1000; break;
    case 9:
      if (done < 1) height = s[1] + 3 * (1 - done);
      break;
    case 10: Swell(e); break;
    default: break;
  }
}

// The heading runs from the start position, not the current one, so it does not swing round as the
// mesh nears the target. `to` is filled with targetPosition first as the fallback for a missing
// node. A target straight along +z gives atan2 = 0 and a yaw of a quarter turn.
void KNEffectSkinMesh::FaceTarget() {
  float to[3] = {targetPosition[0], targetPosition[1], targetPosition[2]};
  NodePosition(Target, &to[0], &to[1], &to[2]);
  yaw = std::atan2(to[0] - startPosition[0], to[2] - startPosition[2]) + kHalfPi;
}

void KNEffectSkinMesh::Animate(int32_t frameTime, int row) const {
  if (skinMesh == nullptr) return;
  skinMesh->frameTime = frameTime;
  skinMesh->SetMotion(MotionAnim(skinType, row));
}

void KNEffectSkinMesh::Puff(uint32_t argb) const {
  const float at[3] = {x, height, z};
  CreateEffect<KNSkillPoison>(at, argb, kPuffCount, 0, 0);
}

// Travels the same straight line as type 6, but its trail depends on noTrail and the kind instead
// of the hide option. The puff comes after the new position is stored, since Puff drops it at x,
// height, z.
void KNEffectSkinMesh::Fly(uint32_t e) {
  FaceTarget();
  const float* s = startPosition;
  const float done = travelTime > 0 ? static_cast<float>(e) / static_cast<float>(travelTime) : 1.0f;
  if (done < 1) {
    x = s[0] + (targetPosition[0] - s[0]) * done;
    height = s[1] + (targetPosition[1] - s[1]) * done;
    z = s[2] + (targetPosition[2] - s[2]) * done;
    if (noTrail == 0) Puff(PoisonTrailColour(kind));
  }
  if (kind != 0)
    Animate(4, 3);
  else
    Animate(5, 2);
}

// Circles at radius 1, one turn a second, offset by phase: 250 ms in is a quarter turn. Without
// the target's node it circles the start position, at a height midway between start and target.
void KNEffectSkinMesh::Orbit(uint32_t e) {
  const float turn = static_cast<float>(e % 1000) * 2 * kEffectPi / 1000 + phase;
  float centre[3];
  if (NodePosition(Target, &centre[0], &centre[1], &centre[2])) {
    height = centre[1] + 0.5f;
  } else {
    std::copy(startPosition, startPosition + 3, centre);
    height = (startPosition[1] + targetPosition[1]) / 2;
  }
  x = centre[0] + std::cos(turn);
  z = centre[2] + std::sin(turn);
  Puff(0xFFFF0000);
  Animate(5, 3);
}

// One turn per 1000 ms, shifted by the start's x so that effects starting at different places are
// out of step. The sum is signed and 64 bits wide, and adding 1000 before the second remainder
// keeps it in 0..999: x = -12.5 after 100 ms gives -1150, then -150, then 850, or 0.85 of a turn.
float KNEffectSkinMesh::CircleAngle(uint32_t now) const {
  const int64_t turn = static_cast<int64_t>(std::trunc(startPosition[0] * 100)) - startTime + now;
  return static_cast<float>((turn % 1000 + 1000) % 1000) * 2 * kEffectPi / 1000;
}

// A circle of radius 0.2 is laid over the straight flight on the ground plane; the height follows
// the line alone. Once p is 1 only the animation is set.
void KNEffectSkinMesh::Wobble(uint32_t now, float p) {
  FaceTarget();
  if (p < 1) {
    const float turn = CircleAngle(now) + phase;
    const float* s = startPosition;
    x = s[0] + (targetPosition[0] - s[0]) * p + std::cos(turn) * 0.2f;
    height = s[1] + (targetPosition[1] - s[1]) * p;
    z = s[2] + (targetPosition[2] - s[2]) * p + std::sin(turn) * 0.2f;
    Puff(PoisonTrailColour(kind));
  }
  Animate(5, 2);
}

void KNEffectSkinMesh::Accompany(uint32_t now) {
  const auto* object = dynamic_cast<const KNObject*>(Target);
  if (object == nullptr) return;
  const auto rand5 = static_cast<int32_t>(platform::rand() % 5);
  const bool second = movementType == 7;
  const float a = CircleAngle(now) + (second ? kEffectPi / 6 : 0);
  const float h = second ? 1.9f : 2.0f, b = second ? kEffectPi / 4 : 0;
  const float c = object->angle - kEffectPi - b;
  x = object->x + std::cos(c) * 0.3f + std::cos(a) * 0.1f;
  z = object->z + std::sin(c) * 0.3f + std::sin(a) * 0.1f;
  height = object->height + h * object->scale + std::sin(a + b) * 0.05f;
  yaw = object->angle;
  CompanionBoards(rand5);
}

// Sets the mesh's animation, then drops one billboard. rand5 is 0..4, so a type 7 board is 0.02 to
// 0.06 wide.
void KNEffectSkinMesh::CompanionBoards(int32_t rand5) const {
  struct Look {
    int32_t texture, life;
    float sx, sy, growth, rise;
    uint32_t colour;
  };
  const float r = static_cast<float>(rand5);
  Look look{0, 1500, 0, 0, 0.0001f, -0.5f, 0xFFFFFFFF};
  bool discard = false;
  if (movementType == 7) {
    Animate(4, 3);
    look.sx = r * 0.00999998f + 0.02f, look.sy = 0.201f, look.rise = 0.5f;
    if (kind == 3) look.colour = 0xFFFF0000;
  } else {
    const bool big = kind >= 4 && kind <= 6;
    const float n = big ? 2.0f : 1.0f;
    if (skinMesh != nullptr && (kind == 3 || big)) skinMesh->frameTime = kind == 3 ? 5 : 10;
    if (skinMesh != nullptr) skinMesh->SetMotion(MotionAnim(skinType, 2));
    // These two assignments replace the whole look, growth included; the sizes come out as 0.06
    // and 0.04, because n is 2 for both kinds.
    if (kind == 5) look = {2, 2500, 0.03f * n, 0.03f * n, 0, -1.5f, 0xFFEEEEFF};
    else if (kind == 6) look = {200, 1500, 0.02f * n, 0.02f * n, 0, -0.5f, 0xFFFFFFFF};
    else look.sx = r * 0.00999998f + n * 0.00999998f, look.sy = r * 0.1f + n * 0.00999998f, discard = true;
    if (kind == 3) look.colour = 0xFFFFAAFF;
    if (kind == 4) look.colour = 0xFFAAFFEE;
  }
  // The test comes after the animation calls, so hiding effects drops the billboard but leaves the
  // mesh moving.
  if (g_HideEffects != 0) return;
  // This look uses up one more random number before the jitters; removing the call would shift
  // what every later user of the shared generator draws.
  if (discard) platform::rand();
  const float bx = x + Jitter(), bz = z + Jitter();
  if (KNEffectBillBoard* b = AddSkillBillboard(look.texture, look.life, PieceSize(look.sx, look.sy, look.sx),
                                               look.growth, bx, height, bz)) {
    b->anchorBottom = 0;
    b->motionMode = 1;
    b->motionHeight = look.rise;
    b->SetColor(look.colour);
  }
}

void KNEffectSkinMesh::Smoke() const {
  const float r = static_cast<float>(platform::rand() % 5);
  const float bx = x + Jitter(), bz = z + Jitter();
  if (KNEffectBillBoard* b =
          AddSkillBillboard(0, 1500, PieceSize(r * 0.05f + 0.02f, r * 0.1f + 0.02f, r * 0.05f + 0.02f), 0.0005f, bx,
                            height, bz)) {
    b->anchorBottom = 0;
    b->motionMode = 1;
    b->motionHeight = 1.0f;
    b->SetColor(0xFFAA8877);
  }
}

// Sits midway between body points 1 and 2 at the height of point 1. In the last 43 % of the travel
// the mesh grows, to 1.43 times at the end, while its colour is scaled down by a cosine.
void KNEffectSkinMesh::Swell(uint32_t e) {
  if (const auto* object = dynamic_cast<const KNObject*>(Target)) {
    const WorldPoint& a = object->BodyPoints[1];
    const WorldPoint& b = object->BodyPoints[2];
    x = (a.x + b.x) / 2, z = (a.z + b.z) / 2, height = a.y;
    yaw = object->angle;
  }
  // Also guards the division by travelTime below.
  if (skinMesh == nullptr || travelTime == 0) return;
  const float q = static_cast<float>(e) / static_cast<float>(travelTime);
  if (q > kSwellStart) {
    const float f = std::cos((q - kSwellStart) * kEffectPi / 0.86002f);
    for (int c = 0; c < 3; ++c) currentColour[c] *= f;
    const float s = q - kSwellStart + 1;
    skinMesh->scaleX = skinMesh->scaleY = skinMesh->scaleZ = s;
  }
  // The frame time follows the travel time: 2000 ms gives 30.
  Animate(static_cast<int32_t>(travelTime * 15 / 1000), 2);
}
