// An arrow's arrival: the trail closes on its last point, and by kind a ring and decals,
// billboards, sequences or the general burst with its sound; the target is marked struck.
#include <cmath>

#include "game/characters/KNHuman.h"
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/effects/EffectDraw.h"
#include "game/effects/billboards/KNEffectBillBoard.h"
#include "game/effects/billboards/KNEffectBillBoard2.h"
#include "game/effects/billboards/KNEffectBillBoard3.h"
#include "game/effects/bursts/KNEffectParticle.h"
#include "game/effects/decals/KNShade.h"
#include "game/effects/meshes/KNEffectMesh.h"
#include "game/effects/sequences/FxGeometry.h"
#include "game/effects/sequences/FxSequence.h"
#include "game/effects/sequences/FxSpawners.h"
#include "game/effects/skills/SkillPieces.h"
#include "game/effects/weapons/KNArrow.h"

namespace {

constexpr uint32_t kStrikeColour = 0x883333;
constexpr int kHitSound = 24, kBoltSound = 26;
// Tint indices 0 to 3 select definitions 40 to 43, right below the follow-up at 44, so a fifth
// tint would run into it.
constexpr int32_t kTintSequence = 40, kTintFollowUp = 44, kUntintedSequence = 30;

// The two colours of the general burst. The white flag replaces both, and a local strike replaces
// the decal's alone.
struct ImpactColours {
  uint32_t mesh, decal;
};
ImpactColours ImpactColoursOf(int32_t variant) {
  static constexpr ImpactColours kByVariant[4] = {
      {0x80CCCCFF, 0x222288}, {0x80CCFFCC, 0x338843}, {0x80FFCCFF, 0x884388}, {0x80FFCCCC, 0x883333}};
  return variant >= 5 && variant <= 8 ? kByVariant[variant - 5] : ImpactColours{0x80FFFFFF, 0x334388};
}

// The local player's strike flag at this moment.
bool LocalStrike() {
  const KNScene* scene = g_CurrentScene;
  return scene != nullptr && scene->Player != nullptr && scene->Player->StrikeFlag != 0;
}

// A whole sequence of a definition at a point, when there is room for one more.
void StartSequence(int32_t id, const D3DXVECTOR3& origin, float facingX, float facingZ) {
  // At the limit the request is dropped without a word to the caller; the burst simply goes
  // without this sequence.
  if (g_FxSequenceCount >= kMaxLiveFxSequences) return;
  CreateEffect<FxSequence>(&g_FxSequenceDefs[id], origin, 0, kFxNoWindowEnd, 0, 0, 0, 125, 1.0f, facingX, facingZ);
}

}  // namespace

// Expects the position to be final. Only SequenceBurst and GeneralBurst mark the target struck, so
// the kinds that return before them (105 and 10000 to 10003) leave the character unmarked.
void KNArrow::ImpactBurst() {
  const uint32_t now = EffectClock();
  meshEffect.reset();
  if (KNEffectBillBoard3* ribbon = trail.get(); ribbon != nullptr && now < start + flightTime + 2000) {
    // The life counts from the ribbon's own start, so the age so far plus 100 leaves it 100 ms
    // more. A ribbon begun at 1000 with the arrow arriving at 1125 gets 225 in place of the 2125
    // it was given.
    ribbon->life = now - ribbon->start + 100;  // the tail closes in on the last point
    ribbon->shrinkStart = now;
  }
  // Only the link is dropped; the ribbon stays in the effect layer and fades out there after the
  // arrow has gone.
  trail = nullptr;
  if (kind == 10000 || kind == 10002) return;
  if (kind == 10003) {
    AddSkillDecal(3, 0x80FFFFFFu, position[0], position[2], 400);
    return;
  }
  // These pieces are extra: nothing returns here, so this arrow goes on to the hit sound and the
  // general burst as well.
  if (kind == 152 && subKind == 2) {
    AddSkillDecal(1, 0xFF003377u, position[0], position[2], 800);
    static constexpr uint32_t kBoards[2] = {0xFFFFFFFF, 0xFF003377};
    for (int i = 0; i < 2; ++i)
      if (KNEffectBillBoard* b = AddSkillBillboard(56, 700, 0.2f * static_cast<float>(i) + 0.5f, 0.001f, position[0],
                                                   position[1], position[2]))
        b->SetColor(kBoards[i]), b->colourCurve = 1;
  }
  if (kind == 10001) {
    // The target point serves as well as the position here, since FrameMove has just copied one
    // onto the other.
    AddSkillRing(8, 1000, 0.01f, 0.003f, 0, to[0], to[1] - 0.6f, to[2]);
    AddSkillDecal(4, 0xFF7777FFu, to[0], to[2], 800);
  }
  if (kind == 105 || kind == 10001) {
    PlayEffectSound(kBoltSound);
    return;
  }
  PlayEffectSound(kHitSound);
  if (kind == 151)
    SequenceBurst();
  else
    GeneralBurst();
}

void KNArrow::SequenceBurst() const {
  MarkStruck();
  // The sequences start at the height the scene grid gives for the target's x and z, not at the
  // height the arrow flew to.
  const D3DXVECTOR3 origin(to[0], GetSceneGridHeight(to[0], to[2], to[1]), to[2]);
  const float fx = to[0] - from[0], fz = to[2] - from[2];
  // The index stays -1 until SetTint is called. An arrow of tint 2 with its flag set starts
  // definition 42 and then 44; an untinted one starts 30 alone.
  if (tintIndex >= 0) {
    FxSpawnSequence(kTintSequence + tintIndex, -1, origin, fx, fz);
    if (tintFlag != 0) StartSequence(kTintFollowUp, origin, fx, fz);
  } else {
    StartSequence(kUntintedSequence, origin, fx, fz);
  }
}

void KNArrow::GeneralBurst() {
  // The arrow stands on its target point, so the direction is zero and every piece sits
  // on the impact point.
  D3DXVECTOR3 d(to[0] - position[0], 0, to[2] - position[2]);
  D3DXVec3Normalize(&d, &d);
  ImpactColours colours = ImpactColoursOf(variant);
  // Until now the heading of this kind was its spin angle. The burst mesh and the strike
  // billboards need the flight direction, which the other kinds already hold.
  if (kind == 153) heading = std::atan2(to[0] - from[0], to[2] - from[2]) + kEffectPi / 2;
  if (whiteFlag == 1) colours = {0xFFFFFFFF, 0xFFFFFFFF};
  // Read once, so the decal's colour and the extra strike pieces below agree with each other.
  const bool strike = LocalStrike();
  if (auto* mesh = CreateEffect<KNEffectMesh>(531, colours.mesh, 4, heading)) {
    mesh->x = position[0], mesh->height = position[1], mesh->z = position[2];
    mesh->texture = 229;
    mesh->life = mesh->period = 200;
    mesh->additiveBlend = 1;
    mesh->pulse = 0;
  }
  if (auto* decal = CreateEffect<KNShade>(7, 118, 1.0f)) {
    decal->SetColor(strike ? kStrikeColour : colours.decal);
    decal->additiveBlend = 1;
    decal->SetPosition(position[0] + 0.5f * d.x, position[2] + 0.5f * d.z);
    decal->life = 200;
  }
  // Marked before the return below, so the target flashes whether or not the local player's strike
  // flag is set.
  MarkStruck();
  if (!strike) return;
  const D3DXVECTOR3 at(position[0], position[1], position[2]);
  const D3DXVECTOR3 near = at + d * 0.3f, half = at + d * 0.5f;
  CreateEffect<KNEffectParticle>(near.x, near.y, near.z, 5, 50, 1.0f, kStrikeColour, 0, 231, 1.0f, 0, d.x, d.y, d.z,
                                 300u);
  for (int i = 0; i < 2; ++i) {
    KNEffectBillBoard* b = AddSkillBillboard(230, 600, 3.0f, 0.0005f, half.x, half.y, half.z);
    if (b == nullptr) continue;
    b->spinAxis[0] = d.x, b->spinAxis[1] = d.y, b->spinAxis[2] = d.z;
    b->growth[0] = b->growth[1] = b->growth[2] = 0.002f;
    b->SetColor(kStrikeColour);
    if (i == 0) b->facing = 0;
    // The two boards lean 0.05 radians to either side of the same angle, so they cross at 0.1
    // instead of lying on each other.
    b->spinAngle = heading + kEffectPi / 2 + (i == 0 ? 0.05f : -0.05f);
    b->motionMode = i == 0 ? 14 : 15;
  }
}

// The character of the target id, when the current scene has one, draws itself struck.
void KNArrow::MarkStruck() const {
  if (targetId == 0 || g_ObjectManager == nullptr) return;
  // The arrow holds an id and not a pointer, because the character may leave the scene during the
  // flight. The cast also turns away a node that is no KNHuman.
  auto* human = dynamic_cast<KNHuman*>(g_ObjectManager->FindNodeInGroup2(targetId));
  if (human == nullptr) return;
  human->HitFlash = 1;
  human->HitFlashTime = EffectClock();
}
