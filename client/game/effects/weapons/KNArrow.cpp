/*
 * Carries an arrow from its start point to its target point and then hands it to its burst.
 * Construction fixes the mesh, flight time and trail by kind. From then on FrameMove turns the
 * effect clock into a progress p, 0 at the start and 1 at the target, and the movement steps work
 * from it. Kinds 10002 and 10003 circle the start point instead of flying. The position, angles
 * and visible flag set here are what the drawing reads later.
 */
#include "game/effects/weapons/KNArrow.h"

#include <algorithm>
#include <cmath>

#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/effects/EffectDraw.h"
#include "game/effects/billboards/KNEffectBillBoard.h"
#include "game/effects/billboards/KNEffectBillBoard3.h"
#include "game/effects/meshes/KNEffectMesh.h"
#include "game/effects/skills/SkillPieces.h"
#include "game/core/data/ScreenProjection.h"
#include "game/world/KNCamera.h"
#include "platform/Random.h"

namespace {

constexpr uint32_t kTrailAfterlife = 2000;  // ms the trail outlives the flight at most
constexpr int32_t kTrailTexture = 410;
constexpr uint32_t kTintColours[4] = {0xB8D4FF, 0x4858E0, 0x38C060, 0xA048D0};
constexpr uint32_t kMeshEffectColours[3] = {0x885522, 0x00AA00, 0xAA00FF};  // kind 151 by (sub-kind - 1) mod 3
constexpr int32_t kKind153Meshes[12] = {873, 874, 875, 876, 877, 892, 907, 908, 909, 37, 767, 2814};
constexpr int32_t kEmberMesh = 919;

// Guards the tables indexed by v - 5: a variant outside 5 to 8 would read beyond their four
// entries.
bool HasVariant(int32_t v) { return v >= 5 && v <= 8; }

uint32_t VariantTrailColour(int32_t v) {
  static constexpr uint32_t kColours[4] = {0x222288, 0x338843, 0x884388, 0x883333};
  return HasVariant(v) ? kColours[v - 5] : 0x777777;
}

// A mesh carried along with the arrow, scaled evenly.
std::unique_ptr<KNEffectMesh> CarriedMesh(uint32_t colour, float scale) {
  auto mesh = std::make_unique<KNEffectMesh>(28, colour, 1, 0.0f);
  mesh->scaleXZ = mesh->scaleY = scale;
  return mesh;
}

}  // namespace

// The order of the calls matters. SetUpKind may overwrite the variant (kinds 10001 to 10003 force
// 5), so the range check follows it, and MakeTrail comes last because it reads the flight time and
// the final variant.
KNArrow::KNArrow(float fromX, float fromY, float fromZ, float toX, float toY, float toZ, int32_t subKind_,
                 int32_t kind_, int32_t white, int32_t variant_, int32_t target)
    : start(EffectClock()),
      from{fromX, fromY, fromZ},
      to{toX, toY, toZ},
      position{fromX, fromY, fromZ},
      subKind(subKind_),
      kind(kind_),
      variant(variant_),
      targetId(target),
      whiteFlag(static_cast<uint8_t>(white & 0xFF)) {
  Tag = -1;
  Target = nullptr;
  SetUpKind(WholeUnits(PointDistance(from, to)));
  if (!HasVariant(variant)) variant = 0;
  if (kind == 151 || kind == 152 || kind == 153 || kind == 10000 || kind == 10001) MakeTrail();
}

KNArrow::~KNArrow() = default;

// The mesh, the flight time, the carried mesh and the sound of the kind and sub-kind.
void KNArrow::SetUpKind(uint32_t n) {
  uint32_t ms = 0;
  switch (kind) {
    case 104: meshIndex = 879, ms = n * 150; break;
    case 105:
      meshIndex = subKind == 0 ? 885 : subKind == 1 ? 919 : 0;
      ms = n * 100;
      break;
    case 151:
      meshIndex = 800, ms = n * 50;
      // Sub-kinds from 1 up cycle through the three colours, so 4 gives (4 - 1) % 3 = 0, the first
      // again. Sub-kind 0 carries no mesh.
      if (subKind >= 1) meshEffect = CarriedMesh(kMeshEffectColours[(subKind - 1) % 3], 1.3f);
      PlayEffectSound(133);
      break;
    case 152:
      meshIndex = subKind == 0 ? 871 : subKind == 1 ? 872 : subKind == 2 ? 863 : 0;
      ms = n * (subKind == 2 ? 70 : 50);
      if (subKind == 2) meshEffect = CarriedMesh(0xFF001020, 2.0f);
      PlayEffectSound(134);
      break;
    case 153:
      meshIndex = subKind >= 0 && subKind < 12 ? kKind153Meshes[subKind] : subKind == 99 ? 2921 : 0;
      ms = n * 100;
      break;
    case 10000: ms = n * 50; break;
    case 10001: meshIndex = 2840, ms = n * 100, variant = 5; break;
    case 10002: meshIndex = 2840, ms = 1000, variant = 5; break;
    case 10003: meshIndex = 800, ms = 800, variant = 5; break;
    default: break;
  }
  // Over 12 whole units kind 151 asks for 600 ms, which the usual cap cuts to 125. The circling
  // kinds pass true and keep their 1000 or 800 ms. The result is at least 1, so FrameMove can
  // divide by it.
  flightTime = FlightTime(ms, Circles());
}

void KNArrow::MakeTrail() {
  float w = kind == 152 ? 0.1f : kind == 153 ? 0.4f : 0.08f;
  uint32_t c = VariantTrailColour(variant);
  if (kind == 10000) w = 0.05f, c = 0xFFAAAAFF;
  if (kind == 10001) w = 0.5f, c = 0xFF7777FF;
  if (kind == 151) w = 0.05f, c = HasVariant(variant) ? VariantTrailColour(variant) : 0xB8D4FF;
  auto* ribbon = CreateEffect<KNEffectBillBoard3>(from[0], from[1], from[2], from[0], from[1] - 0.1f, from[2],
                                                  kTrailTexture, c, 1000u, w, w);
  if (ribbon == nullptr) return;
  ribbon->additiveBlend = 1;
  ribbon->fade = 1;
  // Long enough to outlast the whole flight; ImpactBurst shortens it when the arrow arrives.
  ribbon->life = flightTime + kTrailAfterlife;
  trail = ribbon;
}

void KNArrow::SetTint(int32_t index, uint8_t flag) {
  // The mask keeps the index within the four colours (-1 becomes 3). From here on it is no longer
  // negative, which is how SequenceBurst recognises a tinted arrow.
  tintIndex = index & 3;
  tintFlag = flag;
  if (KNEffectBillBoard3* ribbon = trail.get()) ribbon->SetColor(kTintColours[tintIndex]);
}

int KNArrow::IsVisible() {
  const KNScene* scene = g_CurrentScene;
  if (scene == nullptr || scene->Kind != kKindField) return visible = 1;
  const KNCamera* camera = g_ObjectManager != nullptr ? g_ObjectManager->GetCamera() : nullptr;
  // In the field a missing camera leaves the arrow unseen. FrameMove asks before it moves the
  // arrow, so the tests see the position of the step before.
  const bool seen = camera != nullptr && camera->PassesViewTest(position[0], position[2]) &&
                    IsBoxOnScreen(1.0f, position[0], position[1], position[2]);
  return visible = seen ? 1 : 0;
}

// An arrow whose mesh cannot be had still flies and arrives, unseen, so arrows of a
// missing mesh file never pile up in the layer.
int KNArrow::FrameMove(uint32_t) {
  const uint32_t now = EffectClock();
  IsVisible();
  // The signed difference turns a clock that reads earlier than the start into a negative age,
  // which holds p at 0 instead of ending the flight at once.
  const auto elapsed = static_cast<int32_t>(now - start);
  const float p = elapsed < 0 ? 0.0f : static_cast<float>(elapsed) / static_cast<float>(flightTime);
  if (Circles()) {
    MoveCircling(p);
    if (p > 1) Arrive();
    return 0;
  }
  heading = std::atan2(to[0] - from[0], to[2] - from[2]) + kEffectPi / 2;
  tilt = std::atan2(to[0] - from[0], to[1] - from[1]);
  // This kind spins once every 300 ms whatever its direction: at now % 300 = 75 it stands at a
  // quarter turn. GeneralBurst works the true heading out again.
  if (kind == 153) heading = 2 * kEffectPi * static_cast<float>(now % 300) / 300;
  if (p >= 1) {
    // The burst places its pieces by position, so the arrow is put exactly on the target first;
    // the last p may have stepped past 1.
    std::copy(to, to + 3, position);
    Arrive();
    return 1;
  }
  Fly(now, p);
  return 1;
}

void KNArrow::Arrive() {
  ImpactBurst();
  MarkRemoved(this);
}

void KNArrow::MoveCircling(float p) {
  // The radius shrinks by 1 over the flight, and the pieces follow each other 2 radians apart. For
  // kind 10002 at p = 0.5 the radius is 1 and the middle piece has turn 0, so it sits at (0, 1).
  const float a = (kind == 10002 ? 1.5f : 1.9f) - p;
  for (int i = 0; i < 3; ++i) {
    const float turn = 4 * (p - 0.5f * static_cast<float>(i));
    pieceOffsets[i][0] = a * std::sin(turn);
    pieceOffsets[i][1] = a * std::cos(turn);
  }
}

void KNArrow::Fly(uint32_t now, float p) {
  for (int i = 0; i < 3; ++i) position[i] = (1 - p) * from[i] + p * to[i];
  // Two full waves over the flight, back at zero height at both ends, so the bob shifts neither
  // the start nor the arrival.
  if (kind == 152 && subKind == 2) position[1] += 0.1f * std::sin(4 * kEffectPi * p);
  if (meshEffect) {
    meshEffect->yaw = heading + kEffectPi;
    meshEffect->x = position[0], meshEffect->height = position[1], meshEffect->z = position[2];
    // Four textures in turn, 80 ms each: now % 320 = 200 gives step 2, so texture 13, or 103 for
    // kind 152.
    meshEffect->texture = static_cast<int32_t>(now % 320 / 80) + (kind == 152 ? 101 : 11);
    // The carried mesh is not in the effect layer, so the arrow has to move it here and draw it
    // itself.
    meshEffect->FrameMove(now);
  }
  Shed(p);
  KNEffectBillBoard3* ribbon = trail.get();
  if (ribbon != nullptr && p > 0.2f && now < start + flightTime + kTrailAfterlife) {
    float tail[3];
    for (int i = 0; i < 3; ++i) {
      // The tail creeps towards a point one third of the way along, so the ribbon lengthens as the
      // arrow flies. On a path from 0 to 9 at p = 0.5 the arrow is at 4.5 and the tail at 1.5.
      // Kind 10001 keeps its tail at the start point.
      const float anchor = kind == 10001 ? from[i] : (2 * from[i] + to[i]) / 3;
      tail[i] = (1 - p) * from[i] + p * anchor;
    }
    ribbon->SetEndpoints(position[0], position[1], position[2], tail[0], tail[1], tail[2]);
  }
}

// A spark under the arrow each frame, and embers behind the burning kind.
void KNArrow::Shed(float p) const {
  if (kind != 10000 && kind != 151) {
    const float s = 0.2f * static_cast<float>(platform::rand() % 5) + 0.2f;
    if (KNEffectBillBoard* spark =
            AddSkillBillboard(0, 1000, s, 0.001f, position[0], position[1] - 0.5f, position[2])) {
      spark->SetColor(0xFFAAAAEE);
      spark->anchorBottom = 1;
    }
  }
  if (meshIndex == kEmberMesh && p > 0.2f) {
    const float s = 0.04f * static_cast<float>(platform::rand() % 5) + 0.3f;
    if (KNEffectBillBoard* ember = AddSkillBillboard(11, 1000, s, 0.001f, position[0], position[1], position[2])) {
      ember->SetColor(0xFFAA8855);
      ember->colourCurve = 1;
      ember->motionMode = 1;
      ember->motionHeight = 1.0f;
    }
  }
}
