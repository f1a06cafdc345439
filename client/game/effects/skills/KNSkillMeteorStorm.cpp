/*
 * Flies one meteor along a straight path and bursts it at the end. The constructor fixes the
 * flight time and kind 6's riding pieces. FrameMove then turns the clock into a flight ratio, and
 * while that is below 1 Fly moves the meteor, adds the kind's own motion and spawns trail pieces.
 * Render draws a mesh for the kinds that have one, using the position and ratio the frame step
 * left behind. The impact belongs to the destructor, so ending the effect is what triggers it.
 * Meteors share g_MeteorTrailTime, which limits how many trail pieces they spawn between them.
 */
#include "game/effects/skills/KNSkillMeteorStorm.h"

#include <array>
#include <cmath>

#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/effects/billboards/KNEffectBillBoard.h"
#include "game/effects/billboards/KNEffectBillBoard2.h"
#include "game/effects/bursts/KNEffectParticle.h"
#include "game/effects/decals/KNShade.h"
#include "game/effects/skills/KNSkillExplosion2.h"
#include "game/effects/skills/KNSkillIceSpear.h"
#include "game/effects/skills/SkillPieces.h"
#include "game/render/RenderDevice.h"
#include "game/render/mesh/KNMesh.h"
#include "game/windows/options/OptionGlobals.h"
#include "platform/Random.h"

uint32_t g_MeteorTrailTime = 0;

namespace {

constexpr int kLaunchSound = 160, kKind1Sound = 161;
constexpr int kMeteorMesh = 708;
constexpr uint32_t kKeepLoaded = 1800000;  // ms
constexpr uint32_t kEmberColour = 0xFFFF7711;
constexpr int kImpactSound = 152, kKind1ImpactSound = 154, kShowerSound = 309;

// Where frames are used, life is chosen around frames times frameMs: 9 frames of 111 ms make 999,
// and 8 of 111 ms make 888.
struct Burst {
  int32_t texture, life;
  PieceSize size;
  float growth;
  int32_t frames, frameMs;
};

// Returns false for kinds without a burst sprite and leaves `burst` as it was, so the caller must
// test the result before using it.
bool BurstOfKind(int32_t kind, Burst& burst) {
  switch (kind) {
    case 0:
    case 9:
    case 10:
      burst = {33, 999, {3.5f, -1.5f, 3.5f}, 0.004f, 9, 111};
      return true;  // upside down
    case 1:
      burst = {71, 888, 0.5f, 0, 8, 111};
      return true;
    case 4:
      burst = {33, 999, 1.5f, 0.004f, 9, 111};
      return true;
    case 6:
      burst = {71, 888, 5.0f, 0, 9, 90};
      return true;
    default:
      return false;
  }
}

struct Flash {
  int32_t ringLife;  // 0: no ring
  float ringSize, ringGrowth;
  uint32_t ringColour;
  int32_t decalGrid;  // 0: no decal
  uint32_t decalColour;
};

// A ringLife or decalGrid of 0 tells BuildImpact to skip that piece. Kinds 2, 5, 7 and 8 take the
// default and get neither.
Flash FlashOfKind(int32_t kind) {
  switch (kind) {
    case 0:
    case 9:
      return {500, 0.01f, 0.01f, 0xFFFFFFFF, 4, kEmberColour};
    case 1:
      return {0, 0, 0, 0, 2, 0xFF3333FF};
    case 3:
      return {0, 0, 0, 0, 2, 0xFFFF7722};
    case 4:
      return {500, 0.01f, 0.01f, kEmberColour, 2, kEmberColour};
    case 6:
      return {1000, 0.01f, 0.006f, kEmberColour, 2, kEmberColour};
    case 10:
      return {500, 1.0f, 0.01f, 0xFFFFFFFF, 4, kEmberColour};
    default:
      return {0, 0, 0, 0, 0, 0};
  }
}

// Kinds outside 0..6 get a rate of 0, whatever the distance. For kinds 9 and 10 FlightTime then
// raises the 0 to its minimum of 1 ms.
uint32_t MsPerUnit(int32_t kind) {
  static constexpr uint32_t kRates[7] = {100, 30, 100, 50, 100, 100, 100};
  return kind >= 0 && kind < 7 ? kRates[kind] : 0;
}

uint32_t TrailColour(int32_t kind) {
  switch (kind) {
    case 0:
    case 4:
      return kEmberColour;
    case 1:
      return 0xFF3333FF;
    case 2:
      return 0xFFFFEE55;
    case 3:
      return 0xFF555555;
    case 5:
      return 0xFF6677FF;
    default:
      return 0xFFFFFFFF;
  }
}

// A start point of exactly (0, 0, 0) means from above and to one side of the target.
std::array<float, 3> FromAbove(const float from[3], const float to[3]) {
  // The comparison is exact, so a start point that is only near the origin is used as given.
  if (from[0] != 0 || from[1] != 0 || from[2] != 0) return {from[0], from[1], from[2]};
  return {to[0] + 3, to[1] + 5, to[2] - 3};
}

}  // namespace

// The array made by FromAbove is a temporary: its data pointer is valid only while the base
// constructor runs.
KNSkillMeteorStorm::KNSkillMeteorStorm(const float from[3], const float to[3], int32_t kind_,
                                       int32_t)
    : KNSkillFlight(FromAbove(from, to).data(), to), kind(kind_) {
  distance = PointDistance(startPoint, target);
  // The fraction is dropped before multiplying. The offset (3, 5, -3) is about 6.56 long, which
  // counts as 6 units, so kind 0 asks for 600 ms before FlightTime limits it.
  const uint32_t ms = WholeUnits(distance) * MsPerUnit(kind);
  // Pieces that cannot be linked are not made: nothing would own them.
  if (kind == 6) keptDecal = AddSkillDecal(1, kEmberColour);
  if (kind == 0 || kind == 4 || kind == 6) PlayEffectSound(kLaunchSound);
  flightTime = FlightTime(ms, kind == 9 || kind == 10);
  if (kind != 6) return;
  const struct {
    int32_t texture;
    PieceSize size;
    uint32_t argb;
  } riders[3] = {
      {56, 2.5f, kEmberColour}, {2, 1.5f, 0xFFFFFFFF}, {60, {2.5f, 2.0f, 2.5f}, kEmberColour}};
  for (int i = 0; i < 3; ++i) {
    KNEffectBillBoard* b =
        AddSkillBillboard(riders[i].texture, 0, riders[i].size, 0, x, height - 0.5f, z);
    // A rider that could not be made leaves its link empty. Fly checks each link before moving a
    // piece, so the others still ride.
    if (b == nullptr) continue;
    b->colourCurve = 0;
    b->SetColor(riders[i].argb);
    keptBillboards[i] = b;
  }
}

// FrameMove calls this every frame for every kind, so the mesh request is renewed with its 30
// minute keep time even by kinds that never draw mesh 708.
int KNSkillMeteorStorm::IsVisible() {
  SkillMesh(kMeteorMesh, kSkillEffectTextures, kKeepLoaded);
  scale = 1.0f;
  return KNEffect::IsVisible();
}

int KNSkillMeteorStorm::FrameMove(uint32_t) {
  const uint32_t now = EffectClock();
  const KNScene* scene = g_CurrentScene;
  if (scene == nullptr || g_ObjectManager == nullptr) return 0;
  if (scene->Kind == kKindSelectServer) Target = nullptr;
  if (IsVisible() != 1) return 0;
  // The signed difference lets a start time lie in the future. With now 1000 and start 1500 it is
  // -500, so the meteor waits, still alive, without moving.
  if (static_cast<int32_t>(now - start) < 0) return 1;
  // These kinds end on their first started frame, yet the rest of the step still runs, so the
  // object must outlive the EndEffect call.
  if (kind == 9 || kind == 10) EndEffect(this);
  Aim();
  if (kind == 1) {
    KNMesh* mesh = SkillMesh(kMeteorMesh, kSkillEffectTextures);
    if (mesh == nullptr) return 0;
    PaintIceMesh(*mesh);
  }
  // FlightTime never returns less than 1, so this does not divide by zero.
  float t = static_cast<float>(now - start) / static_cast<float>(flightTime);
  // A long throw seen from close by shows only the last fifth of its path.
  if (kind == 2 && distance > 33 && viewerDistance < 33) t += 0.8f;
  progress = t;
  if (t < 1) {
    Fly(now, t);
  } else {
    // The last step goes to the end of the path before ending, because BuildImpact takes the
    // burst's height from this object.
    MoveAlong(1);
    EndEffect(this);
  }
  return 1;
}

// The order matters: the riders copy the position straight after MoveAlong, so kind 6's wobble
// moves the meteor but not its riding pieces.
void KNSkillMeteorStorm::Fly(uint32_t now, float t) {
  MoveAlong(t);
  if (kind == 6) {
    for (auto& link : keptBillboards)
      if (KNEffectBillBoard* b = link.get()) b->x = x, b->height = height, b->z = z;
    if (KNShade* d = keptDecal.get()) d->SetPosition(x, z);
  }
  // soundFlag keeps this to one sound per meteor, played once a tenth of the path is passed.
  if (kind == 1 && t > 0.1f && soundFlag == 0) {
    soundFlag = 1;
    PlayEffectSound(kKind1Sound);
  }
  // The lift is 0 at both ends and greatest at t = 0.5: a throw of 40 units rises 8 above the
  // straight line.
  if (kind == 2) height += std::sin(kEffectPi * t) * distance * 0.2f;  // an arc
  // One full turn every 250 ms, taken from the clock alone: a remainder of 125 gives pi, half a
  // turn.
  if (kind == 3) heading = static_cast<float>(now % 250) * kEffectPi / 125;
  if (kind == 6) {
    heading = static_cast<float>(now % 250) * kEffectPi / 85;
    // Eight full waves over the flight, up to 1 unit each way. The same amount goes to x and z, so
    // the meteor swings along one diagonal.
    const float w = std::sin(16 * kEffectPi * t);  // a wobble
    x += w, z += w;
  }
  // SpawnTrail measures the gap since the stored time, so that time may be overwritten only
  // afterwards.
  SpawnTrail(now);
  g_MeteorTrailTime = now;
}

void KNSkillMeteorStorm::SpawnTrail(uint32_t now) const {
  // Roughly even pieces per second whatever the frame rate, shared by every meteor.
  const uint32_t gap = now - g_MeteorTrailTime;
  // A gap of 15 ms gives 1 piece, 25 ms gives 2, and 30 ms or more gives 4. When several meteors
  // move at the same clock value, the first uses up the gap and the others see 0 and add 1 each.
  const int n = gap < 20 ? 1 : gap < 30 ? 2 : 4;
  const int32_t noAlpha = g_RenderDevice != nullptr ? g_RenderDevice->noAlphaBlending : 0;
  for (int i = 0; i < n; ++i) {
    // One draw from 0..4 sets both size and offset, so larger pieces sit further out: 0 gives size
    // 0.4 and no shift, 4 gives 0.8 and a shift of 0.04.
    const int d = platform::rand() % 5;
    const float D = static_cast<float>(d);
    const float size = 0.4f + 0.1f * D;
    if (KNEffectBillBoard* b = AddSkillBillboard(0, 1000, size, 0.001f, x + 0.01f * D,
                                                 height - 0.7f + 0.01f * D, z + 0.01f * D)) {
      b->anchorBottom = 1;
      b->SetColor(TrailColour(kind));
    }
    // Index 3 exists only when four pieces are spawned, so the spark appears at most once per call
    // and only after a gap of 30 ms or more.
    if (kind == 2 && i == 3) {
      if (KNEffectBillBoard* spark =
              AddSkillBillboard(59, 800, size, 0.001f, x - 0.01f, height - 0.7f, z - 0.01f)) {
        spark->additiveBlend = noAlpha;
        spark->anchorBottom = 1;
        spark->SetColor(0xFFFFFFFF);
      }
    }
    if (kind == 0 || kind == 4) {
      if (KNEffectBillBoard* ember =
              AddSkillBillboard(59, 800, size, 0.001f, x - 0.01f, height - 0.5f, z - 0.01f)) {
        ember->anchorBottom = 1;
        ember->additiveBlend = i == 3 ? 2 : 1;  // 2 draws alpha-blended like 0
        ember->SetColor(i == 3 ? 0xFFFFFF28 : kEmberColour);
      }
    }
  }
}

int KNSkillMeteorStorm::Render() {
  RenderDevice* device = g_RenderDevice;
  // Nothing is drawn for the first twentieth of the flight. Returning 1 still reports success,
  // while a mesh that cannot be fetched returns 0.
  if (progress < 0.05f || device == nullptr) return 1;
  switch (kind) {
    case 1: {
      KNMesh* mesh = SkillMesh(kMeteorMesh, kSkillEffectTextures);
      if (mesh == nullptr) return 0;
      SetEffectBlendStates(*device, true, D3DCULL_NONE, false);
      mesh->scaleXZ = mesh->scaleY = 1.7f;
      mesh->RenderAt(x, height, z, heading + kEffectPi / 2, kEffectPi / 4, 0, 0, 0);
      // The scale is stored in the mesh object, not passed to RenderAt, so it is set before
      // drawing and left at 2.0 afterwards.
      mesh->scaleXZ = mesh->scaleY = 2.0f;
      RestoreQuadStates(*device, true);
      break;
    }
    case 2: {
      KNMesh* mesh = SkillMesh(1608, kSkillModelTextures);
      if (mesh == nullptr) return 0;
      // A lit, solid rock; these states stay for what is drawn next.
      device->SetRenderState(D3DRS_LIGHTING, 1);
      device->SetRenderState(D3DRS_ZWRITEENABLE, 1);
      device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
      device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
      device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
      mesh->scaleXZ = mesh->scaleY = 3.0f;
      mesh->RenderAt(x, height, z, 0, 0, 0, 0, 0);
      break;
    }
    case 3:
      // The three parts are drawn at one position and heading. If one cannot be fetched, the parts
      // after it are not drawn either.
      for (const int32_t index : {2816, 2817, 2818}) {
        KNMesh* mesh = SkillMesh(index, kSkillModelTextures);
        if (mesh == nullptr) return 0;
        SetEffectBlendStates(*device, true, D3DCULL_NONE, false);
        mesh->RenderAt(x, height, z, heading, 0, 0, 0, 0);
        RestoreQuadStates(*device, true);
      }
      break;
    case 5: {
      KNMesh* mesh = SkillMesh(2840, kSkillEffectTextures);
      if (mesh == nullptr) return 0;
      SetEffectBlendStates(*device, true, D3DCULL_NONE, false);
      // These factors must follow SetEffectBlendStates so that they have the last word for this
      // draw; RestoreQuadStates comes after it.
      device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCCOLOR);
      device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCCOLOR);
      mesh->RenderAt(x, height, z, heading + kEffectPi, 0, 0, 0, 0);
      RestoreQuadStates(*device, true);
      break;
    }
    default:
      break;
  }
  return 1;
}

KNSkillMeteorStorm::~KNSkillMeteorStorm() {
  // The riding pieces are ended before the checks below, so they go even when no impact is built.
  for (auto& b : keptBillboards) EndEffect(b.get());
  EndEffect(keptDecal.get());
  if (g_HideEffects != 0 || !FollowUpsAllowed()) return;
  BuildImpact();
}

// The burst sprite takes x and z from the target but its height from the meteor's last position;
// the ring uses the target's own height.
void KNSkillMeteorStorm::BuildImpact() const {
  const float* t = target;
  Burst burst{};
  if (BurstOfKind(kind, burst)) {
    if (KNEffectBillBoard* b =
            AddSkillBillboard(burst.texture, burst.life, burst.size, burst.growth, t[0],
                              height - 1.5f, t[2], burst.frames, burst.frameMs))
      b->colourCurve = 0;
  }
  int sound = kind == 1 ? kKind1ImpactSound : kImpactSound;
  const Flash flash = FlashOfKind(kind);
  if (flash.ringLife != 0) {
    if (auto* ring = AddSkillRing(8, flash.ringLife, flash.ringSize, flash.ringGrowth, 0, t[0],
                                  t[1] - 0.6f, t[2]))
      ring->SetColor(flash.ringColour);
  }
  if (flash.decalGrid != 0) AddSkillDecal(flash.decalGrid, flash.decalColour, t[0], t[2], 1500);
  // Kind 2 has no entry in BurstOfKind or FlashOfKind, so the five shower bursts are its whole
  // visible impact, and its sound replaces the one chosen above.
  if (kind == 2) {
    BuildShowerImpacts();
    sound = kShowerSound;
  }
  PlayEffectSound(sound);
}

// Kind 2 bursts at the target and at four points 3 units off on the diagonals.
void KNSkillMeteorStorm::BuildShowerImpacts() const {
  static constexpr float kOffsets[5][2] = {{0, 0}, {-3, -3}, {-3, 3}, {3, -3}, {3, 3}};
  const int32_t noAlpha = g_RenderDevice != nullptr ? g_RenderDevice->noAlphaBlending : 0;
  for (int i = 0; i < 5; ++i) {
    // All five points keep the target's height; the ground below each one is not looked up.
    const float p[3] = {target[0] + kOffsets[i][0], target[1], target[2] + kOffsets[i][1]};
    CreateEffect<KNEffectParticle>(p[0], p[1], p[2], 4, 12, i == 0 ? 3.0f : 0.1f, 0xFFFFAA00u, 0,
                                   56, 1.0f, 0, 0.f, 0.f, 0.f, 1000u);
    CreateEffect<KNSkillExplosion2>(p, 0, i == 1 ? 2120 : 210, 0x44444444u, 3.0f);
    if (KNEffectBillBoard* b =
            AddSkillBillboard(59, 2500, 1.2f, 0.003f, p[0], target[1] + 1, p[2])) {
      b->additiveBlend = noAlpha;
      b->SetColor(0xFFFFFFFF);
    }
  }
}
