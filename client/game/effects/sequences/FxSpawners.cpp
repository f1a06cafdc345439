/*
 * Turns requests for effects into live effect objects, in an order that matters: the guards come
 * first, then a cast sound if there is one, then the test for room and the sequence itself, and
 * last the extra pieces. A projectile first reduces its two points to a flight, a ground direction
 * with a distance, from which the aim point, the stretch of the sequence and the places of
 * ribbons, bird and rocks follow. The pieces take their start times from EffectClock.
 */
#include "game/effects/sequences/FxSpawners.h"

#include <algorithm>
#include <cmath>

#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/effects/billboards/KNEffectBillBoard.h"
#include "game/effects/sequences/FxBeam.h"
#include "game/effects/sequences/FxEagle.h"
#include "game/effects/sequences/FxGeometry.h"
#include "game/effects/sequences/FxProjectileSpec.h"
#include "game/effects/sequences/FxSequence.h"
#include "game/effects/sequences/FxStone.h"
#include "game/effects/sequences/FxSword.h"
#include "game/windows/options/OptionGlobals.h"

namespace {

// Also the time handed over for a projectile's impact sound, and the span over which the rocks
// start.
constexpr int32_t kStandardStep = 125;  // ms: the warp target of the fast sequences
constexpr int32_t kSwordDefinition = 52;
constexpr int32_t kMeteorCall = 3;
constexpr int32_t kMeteorWarp = 600;       // its first 600 ms play in 125
constexpr int32_t kMeteorImpactSound = 161;
constexpr int32_t kVioletBolt = 45, kRockEruption = 54, kEagle = 69;
constexpr int32_t kVioletBoltCast = 161, kVioletBoltImpact = 154;
constexpr float kEagleReach = 4.1228f;

// Charge and release parts of the two-phase definitions 0 and 1.
constexpr int32_t kChargeStart = 150, kChargeEnd = 1100, kReleaseStart = 1150;

bool HasEffectLayer() { return g_CurrentScene != nullptr && g_CurrentScene->EffectGroup != nullptr; }
bool IsDefinitionId(int32_t id) { return id >= 0 && id < kFxSequenceDefCount; }
bool RoomForSequence() { return g_FxSequenceCount < kMaxLiveFxSequences; }

// The sound played when a definition is cast; 0 for none.
int32_t CastSound(int32_t id) {
  switch (id) {
    case 2: return 155;
    case 3: return 160;
    case 4: return 152;
    case 5: return 158;
    case 10: return 156;
    case 11: return 160;
    case 13: return 38;
    case 65: return 152;
    default: return 0;
  }
}

// The time of the first ground decal of a definition: when its impact sound is due.
int32_t FirstDecalTime(int32_t id) {
  // Steps are stored in ascending time, so the first decal found is also the earliest. The time is
  // the definition's own, before any warp; a definition without a decal gives 0.
  const FxSequenceDef& d = g_FxSequenceDefs[id];
  const FxStep* decal = std::find_if(d.steps, d.steps + d.count, [](const FxStep& s) { return s.kind == kStepDecal; });
  return decal != d.steps + d.count ? decal->time : 0;
}

// The id indexes the table unchecked, so callers test it with IsDefinitionId first. The result can
// be null.
FxSequence* StartSequence(int32_t id, const D3DXVECTOR3& origin, int32_t windowStart, int32_t windowEnd, int32_t sound,
                          int32_t soundTime, int32_t warpReference, int32_t warpTarget, float scale, float facingX,
                          float facingZ) {
  return CreateEffect<FxSequence>(&g_FxSequenceDefs[id], origin, windowStart, windowEnd, sound, soundTime,
                                  warpReference, warpTarget, scale, facingX, facingZ);
}

// The flight of a projectile over the ground: direction u, the side to its right s =
// (u.z, -u.x), and the distance.
struct Flight {
  float ux = 0, uz = 1, dist = 0;
};

Flight FlightBetween(const D3DXVECTOR3& from, const D3DXVECTOR3& to, float lead) {
  const float dx = to.x - from.x, dz = to.z - from.z;
  const float dist = std::sqrt(dx * dx + dz * dz);
  // Guards the division below. The distance is chosen so that (dist - lead) / kFxProjectileReach
  // comes out as 1. Otherwise dx = 3, dz = 4 gives dist 5, u = (0.6, 0.8) and the right side (0.8,
  // -0.6).
  if (dist < 0.01f) return {0, 1, lead + kFxProjectileReach};  // on the spot: straight ahead, scale 1
  return {dx / dist, dz / dist, dist};
}

void StartBeam(const FxBeamSpec& b, const D3DXVECTOR3& from, const D3DXVECTOR3& to, const Flight& f, float hf,
               float ht) {
  auto* beam = CreateEffect<FxBeam>();
  if (beam == nullptr) return;
  // Forward runs along u and side along (u.z, -u.x), hence the plus in x and the minus in z. For a
  // flight towards +z a side of 1 moves the point by +1 in x.
  beam->start[0] = from.x + b.startForward * f.ux + b.startSide * f.uz;
  beam->start[1] = hf + b.startHeight;
  beam->start[2] = from.z + b.startForward * f.uz - b.startSide * f.ux;
  // The end is measured backwards from the target, so a positive endBack stops the ribbon short of
  // it.
  beam->end[0] = to.x - b.endBack * f.ux + b.endSide * f.uz;
  beam->end[1] = ht + b.endHeight;
  beam->end[2] = to.z - b.endBack * f.uz - b.endSide * f.ux;
  beam->x = beam->start[0], beam->height = beam->start[1], beam->z = beam->start[2];
  beam->colour = b.colour & 0xFFFFFFu;
  beam->halfWidth = b.width / 2;
  beam->growTime = std::max(b.growTime, 1);
  beam->fadeTime = std::max(b.fadeTime, 1);
  beam->colourFade = b.colourFade;
  // A negative delay counts as 0, so the ribbon starts at once.
  beam->startTime = EffectClock() + static_cast<uint32_t>(std::max(b.delay, 0));
}

void StartEagle(const D3DXVECTOR3& aim, const D3DXVECTOR3& to, float ht, float scale, const Flight& f) {
  auto* eagle = CreateEffect<FxEagle>();
  if (eagle == nullptr) return;
  // One height, taken over the aim point, serves both ends: the flight is level whatever the
  // ground does below it.
  const float y = GetSceneGridHeight(aim.x, aim.z, ht) + 1.3f;
  const float back = kEagleReach * scale;  // it starts half a unit short of the caster
  eagle->start[0] = aim.x - back * f.ux, eagle->start[1] = y, eagle->start[2] = aim.z - back * f.uz;
  eagle->end[0] = to.x, eagle->end[1] = y, eagle->end[2] = to.z;
  // The quarter turn makes a flight towards +x yaw 0; one towards +z gives -pi/2.
  eagle->yaw = std::atan2(eagle->end[0] - eagle->start[0], eagle->end[2] - eagle->start[2]) - kEffectPi / 2;
  eagle->startTime = EffectClock();
  eagle->x = eagle->start[0], eagle->height = y, eagle->z = eagle->start[2];
}

// Seven rocks from 1/7 of the way to the target, one after the other over 125 ms.
void StartRocks(const D3DXVECTOR3& from, float ht, const Flight& f) {
  // Read once, so that the delays of all the rocks count from the same moment.
  const uint32_t now = EffectClock();
  for (int i = 0; i < 7; ++i) {
    auto* stone = CreateEffect<FxStone>();
    if (stone == nullptr) return;
    // The last rock, i = 6, stands at the full distance. For a cast on the spot that distance is
    // lead + kFxProjectileReach, so the row runs out towards +z.
    const float along = static_cast<float>(i + 1) / 7 * f.dist;
    stone->x = from.x + along * f.ux, stone->z = from.z + along * f.uz;
    stone->height = GetSceneGridHeight(stone->x, stone->z, ht);
    stone->meshIndex = 718 - i;
    stone->life = 700;
    stone->turn = 1.1f * static_cast<float>(i);
    // Rocks grow towards the target: 0.34 * 1.4 = 0.476 for the first, 0.64 * 1.4 = 0.896 for the
    // last.
    stone->stoneScale = (0.34f + 0.05f * static_cast<float>(i)) * 1.4f;
    stone->progress = -1;
    // Integer division gives delays of 0, 20, 41, 62, 83, 104 and 125 ms. The progress of -1 set
    // above keeps a rock undrawn until its delay is over.
    stone->startTime = now + static_cast<uint32_t>(kStandardStep * i / 6);
  }
}

}  // namespace

void FxSpawnSequence(int32_t id, int32_t phase, const D3DXVECTOR3& origin, float facingX, float facingZ) {
  if (!IsDefinitionId(id) || !HasEffectLayer()) return;
  int32_t windowStart = 0, windowEnd = kFxNoWindowEnd;
  if ((id == 0 || id == 1) && phase >= 0) {
    windowStart = phase == 0 ? kChargeStart : kReleaseStart;
    windowEnd = phase == 0 ? kChargeEnd : kFxNoWindowEnd;
  }
  // Played before the test for room, so a cast is still heard when too many sequences are live to
  // show it.
  if (const int32_t sound = CastSound(id); sound != 0) PlayEffectSound(sound);
  if (!RoomForSequence()) return;
  // Only this id is warped: its first 600 ms take 125 and later times move by 125 - 600 = -475, so
  // a step at 1000 ms is due at 525. For the other ids the reference of 0 switches the warp off
  // and the target has no effect.
  const bool meteor = id == kMeteorCall;
  StartSequence(id, origin, windowStart, windowEnd, meteor ? kMeteorImpactSound : 0, meteor ? FirstDecalTime(id) : 0,
                meteor ? kMeteorWarp : 0, kStandardStep, 1.0f, facingX, facingZ);
}

void FxSpawnProjectile(int32_t id, const D3DXVECTOR3& from, const D3DXVECTOR3& to) {
  FxProjectileSpec spec;
  if (!IsDefinitionId(id) || !GetProjectileSpec(id, spec) || !HasEffectLayer()) return;
  const Flight f = FlightBetween(from, to, spec.lead);
  const float hf = GetSceneGridHeight(from.x, from.z, from.y), ht = GetSceneGridHeight(to.x, to.z, to.y);
  // The sequence is centred `lead` short of the target, on the line of flight.
  D3DXVECTOR3 aim(to.x - spec.lead * f.ux, 0, to.z - spec.lead * f.uz);
  aim.y = GetSceneGridHeight(aim.x, aim.z, ht);
  // A flight of lead plus half the reach gives 0.5. A target nearer than the lead would give a
  // negative stretch, so 0.2 is the floor.
  const float scale = std::max(0.2f, (f.dist - spec.lead) / kFxProjectileReach);
  int32_t impactSound = 0;
  // The cast sound plays even without room for a sequence; the impact sound is carried by the
  // sequence and is lost with it.
  if (id == kVioletBolt) {
    PlayEffectSound(kVioletBoltCast);
    impactSound = kVioletBoltImpact;
  }
  if (!RoomForSequence()) return;
  // A spec with a step time of 250 makes the first 125 ms take 250 and shifts the rest by 125. A
  // step time of 125, or none, leaves the reference at 0 and the timeline unwarped.
  const int32_t warpTarget = spec.stepTime > 0 ? spec.stepTime : kStandardStep;
  const int32_t warpReference = warpTarget != kStandardStep ? kStandardStep : 0;
  StartSequence(id, aim, 0, kFxNoWindowEnd, impactSound, kStandardStep, warpReference, warpTarget, scale, f.ux, f.uz);
  // Hidden effects drop only the extras; the sequence has been started by now and still carries
  // the impact sound.
  if (g_HideEffects != 0) return;
  for (int i = 0; i < spec.beamCount && i < 2; ++i) StartBeam(spec.beams[i], from, to, f, hf, ht);
  if (id == kEagle) StartEagle(aim, to, ht, scale, f);
  if (id == kRockEruption) StartRocks(from, ht, f);
}

void FxSpawnSequenceAt(int32_t id, int32_t delay, const D3DXVECTOR3& origin, float facingX, float facingZ) {
  if (!IsDefinitionId(id) || !HasEffectLayer() || !RoomForSequence()) return;
  // The delay is added after construction, on top of the creation time the sequence already has.
  if (FxSequence* sequence = StartSequence(id, origin, 0, kFxNoWindowEnd, 0, 0, 0, 0, 1.0f, facingX, facingZ))
    sequence->creationTime += static_cast<uint32_t>(delay);  // idle until then
}

void FxSpawnSword(const D3DXVECTOR3& point, float facingX, float facingZ) {
  if (!HasEffectLayer()) return;
  const float ground = GetSceneGridHeight(point.x, point.z, point.y);
  const D3DXVECTOR3 at(point.x, ground, point.z);
  // The limit holds back only the sequence; the sword below falls even when there is no room.
  if (RoomForSequence())
    StartSequence(kSwordDefinition, at, 0, kFxNoWindowEnd, 0, 0, 0, kStandardStep, 1.0f, facingX, facingZ);
  if (g_HideEffects != 0) return;
  if (auto* sword = CreateEffect<FxSword>()) {
    sword->x = at.x, sword->height = at.y, sword->z = at.z;
    sword->groundHeight = ground;
    // Nothing shows until the first FrameMove computes the fade.
    sword->alpha = 0;
    sword->startTime = EffectClock();
  }
}

KNEffectBillBoard* FxSpawnBillBoard(int32_t texture, int32_t life, float sizeAcross, float sizeUp, float growthAcross,
                                    float growthUp, int32_t motionMode, float motionHeight, float motionRadius,
                                    float motionFrequency, uint32_t colour, const D3DXVECTOR3& position) {
  if (g_HideEffects != 0 || !HasEffectLayer()) return nullptr;
  auto* b = CreateEffect<KNEffectBillBoard>(texture, life, sizeAcross, sizeUp, sizeAcross, growthAcross, 1, 80);
  if (b == nullptr) return nullptr;
  // The constructor receives only the growth across, so the vertical growth is set here.
  b->growth[1] = growthUp;
  b->motionMode = motionMode;
  b->motionHeight = motionHeight, b->motionRadius = motionRadius, b->motionFrequency = motionFrequency;
  b->additiveBlend = 1;
  b->colourCurve = 1;
  b->drawWhenFaint = 1;
  // The point is stored twice: as the current position and as the base of the motion path. Both
  // must agree at the start.
  b->x = b->motionBase[0] = position.x;
  b->height = b->motionBase[1] = position.y;
  b->z = b->motionBase[2] = position.z;
  b->SetColor(colour | 0xFF000000u);
  return b;
}
