// The skill impact visuals made of several pieces: the light columns of skill 37, the
// particle burst of 46, the skinned projectiles and bolts, the ring of bolts, the arrow
// shots and the volleys of after-images.
#include <algorithm>
#include <cmath>

#include "game/characters/KNHuman.h"
#include "game/characters/drawing/HumanAfterimage.h"
#include "game/characters/drawing/HumanSizeTable.h"
#include "game/characters/effects/AttachedEffects.h"
#include "game/core/net/PlaySoundIndex.h"
#include "game/core/scene/ObjectManager.h"
#include "game/effects/FxSwitches.h"
#include "game/effects/billboards/KNEffectBillBoard.h"
#include "game/effects/bursts/KNEffectParticle.h"
#include "game/effects/decals/KNShade.h"
#include "game/effects/meshes/KNEffectMeshRotate.h"
#include "game/effects/meshes/KNEffectSkinMesh.h"
#include "game/effects/skills/KNSkillDoubleSwing.h"
#include "game/effects/weapons/KNArrow.h"
#include "platform/Random.h"
#include "platform/d3dx/D3DXMath.h"

namespace {

constexpr float kTwoPi = 6.28318530717959f;

// An additive billboard of the skill visuals at a point.
KNEffectBillBoard* Board(int texture, int life, float size, float growth, int frames, uint32_t colour, float px,
                         float py, float pz) {
  // One size serves all three axes and each frame lasts 80. The result may be null, so callers
  // test it before setting more fields.
  auto* board = CreateEffect<KNEffectBillBoard>(texture, life, size, size, size, growth, frames, 80);
  if (board == nullptr) return nullptr;
  board->SetColor(colour);
  board->additiveBlend = 1;
  PlaceEffect(*board, px, py, pz);
  return board;
}

// Where a shot at the pending target aims: the target's body at `heightShare` of its
// scale, or 1.2 above the pending point without a target.
D3DXVECTOR3 AimPoint(const KNHuman& caster, float heightShare) {
  // The position is read once, so a target that moves later does not change the returned point.
  // With a scale of 1.5, a share of 1 / 1.5 aims 1.0 above the target's height and 1 / 2.5 aims
  // 0.6 above it.
  if (const KNHuman* t = caster.PendingSkillTarget)
    return {t->x, t->height + t->scale * heightShare, t->z};
  return {caster.PendingSkillPointX, caster.PendingSkillPointY + 1.2f, caster.PendingSkillPointZ};
}

KNArrow* Arrow(const D3DXVECTOR3& from, const D3DXVECTOR3& to, int32_t subKind, int32_t kind, int32_t white,
               int32_t variant, int32_t targetId) {
  return CreateEffect<KNArrow>(from.x, from.y, from.z, to.x, to.y, to.z, subKind, kind, white, variant, targetId);
}

}  // namespace

void KNHuman::PlaySkill37(uint32_t) {
  const float s = Mounted == 1 ? 1.3f : 1.0f;
  // One roll of 0, 0.2, 0.4, 0.6 or 0.8 serves both passes. The full size is therefore 1 to 1.8 on
  // foot and 1.3 to 2.34 when mounted.
  const float r = static_cast<float>(platform::rand() % 5) * 0.2f;
  for (int k = 0; k < 2; ++k) {
    // Only the still board shrinks with k: on foot with r = 0 it measures 1.0 and then 0.6, while
    // the follower stays at 1.0.
    const auto f = static_cast<float>(k);
    // Both are made now: the spin of their age is 0, the first turned by k.
    KNEffectBillBoard* still = Board(109, 0, (r + 1) * s - 0.4f * f, 0.0f, 8, 0xFFFFDD00, x + 0.5f, height + 1.8f, z + 0.5f);
    KNEffectBillBoard* follower = Board(109, 500, (r + 1) * s, 0.0f, 8, 0xFFFFDD00, x + 0.5f, height + 1.8f, z + 0.5f);
    // Both boards get the same lifetime here, although they were created with 0 and 500.
    for (KNEffectBillBoard* board : {still, follower})
      if (board != nullptr) board->SetLifeTime(2000);
    if (still != nullptr) still->colourCurve = 0, still->spinAngle = f;
    // Only the follower is given the character as its target. The two boards are tested apart, so
    // one failing does not cost the other its settings.
    if (follower != nullptr) follower->colourCurve = 1, follower->Target = this;
  }
}

void KNHuman::PlaySkill46() {
  struct Burst {
    int32_t kind;
    float speed;
    uint32_t colour;
    int32_t texture;
  };
  // Two bursts for each of two colours: one at full speed with texture 122 and one at 0.3 of it
  // with texture 56.
  static constexpr Burst kBursts[] = {
      {3, 1.0f, 0xFFFF3300, 122}, {1, 0.3f, 0xFFFF3300, 56}, {2, 1.0f, 0xFF0033FF, 122}, {2, 0.3f, 0xFF0033FF, 56}};
  for (const Burst& b : kBursts)
    CreateEffect<KNEffectParticle>(x, height + 1, z, b.kind, 15, b.speed, b.colour, 0, b.texture, 1.0f, 1, 0.0f, 0.0f,
                                   0.0f, 0u);
  // The shade is placed by x and z alone, unlike the particles, which start 1 above the
  // character's height.
  if (auto* shade = CreateEffect<KNShade>(7, 2, 1.0f)) {
    shade->additiveBlend = 1;
    shade->SetColor(0xFFAA3300);
    shade->SetPosition(x, z);
    shade->life = 1500;
  }
  PlaySoundIndex(36);
}

// Skill 48 gets its own look, scale and flight time; any other skill value takes the second
// setting. The pending target may be null, and the end point comes from the pending point either
// way.
void KNHuman::PlaySkinnedProjectile(int skill) {
  const float from[3] = {x, height, z}, to[3] = {PendingSkillPointX, PendingSkillPointY, PendingSkillPointZ};
  auto* shot = CreateEffect<KNEffectSkinMesh>(20, from, to, skill == 48 ? 0 : 1, static_cast<TreeNode*>(PendingSkillTarget));
  if (shot == nullptr) return;
  shot->travelTime = FxClampInterval(shot->travelTime);
  // The four appearance entries are filled before CreateModels is called, and the scale is set
  // after it; keep that order.
  const uint16_t look = skill == 48 ? 4 : 2, variant = skill == 48 ? 1 : 0;
  shot->appearance[0] = shot->appearance[1] = look;
  shot->appearance[2] = shot->appearance[3] = variant;
  shot->CreateModels(0);
  if (skill == 48) {
    // The Fx projectile flies beside it: a longer, larger flight without its own trail.
    shot->travelTime = 300;
    SetImageScale(*shot, 0.7f);
    shot->noTrail = 1;
  } else {
    SetImageScale(*shot, 0.2f);
    // The target was handed over at creation; clearing it here means this shot no longer holds a
    // pointer to that character.
    shot->Target = nullptr;
  }
  shot->blendMode = 1;
  shot->yaw = angle;
  shot->movementType = 2;
}

void KNHuman::PlaySkinnedBolts() {
  const float to[3] = {PendingSkillPointX, PendingSkillPointY, PendingSkillPointZ};
  // `at` carries over from pass to pass, so the steps add up: in x the bolts start at -0.5, +0.1
  // and +1.3 from the character, and in z at the same offsets with the sign reversed.
  float at[3] = {x - 0.5f, height, z + 0.5f};
  for (int i = 0; i < 3; ++i) {
    if (i > 0) {
      const float step = 0.6f * static_cast<float>(i);  // P1 = P0 + 0.6, P2 = P1 + 1.2
      at[0] += step, at[2] -= step;
    }
    auto* bolt = CreateEffect<KNEffectSkinMesh>(32, at, to, 2, static_cast<TreeNode*>(PendingSkillTarget));
    // Gives up on the remaining bolts; those already made keep flying.
    if (bolt == nullptr) return;
    bolt->travelTime = FxClampInterval(bolt->travelTime);
    bolt->CreateModels(0);
    SetImageScale(*bolt, 2.0f);
    bolt->blendMode = 1;
    bolt->yaw = angle;
    bolt->movementType = 4;
  }
}

void KNHuman::PlayBoltRing() {
  static constexpr uint32_t kColours[4] = {0xFFE8F0FF, 0xFF8090FF, 0xFF80FFA0, 0xFFE890FF};
  // Worked out once before the loop, so every bolt heads for the same point.
  const D3DXVECTOR3 aim = AimPoint(*this, 1 / 1.5f);
  int n = 3;
  // One more bolt for each full 80 of the attribute, held between 3 and 6: 79 gives 3, 160 gives
  // 5, and 240 or more gives 6. Without a target it stays at 3.
  if (PendingSkillTarget != nullptr) n = std::clamp(3 + Status.Attributes[3] / 80, 3, 6);
  D3DXVECTOR3 p(x, height + 1, z);
  for (int j = 0; j < n; ++j) {
    // The step is a sixth of a turn whatever n is, so three bolts use 0, 60 and 120 degrees and
    // only six go all the way round.
    const float theta = static_cast<float>(j) / 6 * kTwoPi;
    // x and z build on the previous point instead of starting again from the character. With scale
    // 1 the x offsets begin -0.1 and then about 0.67; p.y, in contrast, is set afresh each time.
    p.x = p.x - 0.1f + std::sin(theta) * scale;
    p.z = p.z - 0.1f + std::cos(theta) * scale;
    p.y = scale + height;
    if (KNEffectBillBoard* spark = Board(231, 160, 0.3f, 0.004f, 1, kColours[j % 4], p.x, p.y, p.z))
      spark->colourCurve = 1;
    // The variants for j = 0 to 5 are 0, 0, 5, 6, 7 and 8.
    KNArrow* bolt = Arrow(p, aim, PendingSkillParam, 151, 0, j < 2 ? 0 : j + 3, 0);
    // Skips only this bolt; the later ones keep their own colours and delays.
    if (bolt == nullptr) continue;
    bolt->SetTint(j, j == n - 1 ? 1 : 0);
    bolt->start += FxScaleTimeOffset(100 * static_cast<uint32_t>(j));
  }
}

void KNHuman::PlayArrowShot() {
  // The launch height is 0.7 of the scaled skin height: scale 1 and Height 2 give 1.4. Skin type 8
  // adds one more scale, making 2.4.
  float lift = scale * SkinSizeOf(skinType).Height * 0.7f;
  if (skinType == 8) lift += scale;
  const D3DXVECTOR3 launch(x, height + lift, z);
  const D3DXVECTOR3 aim = AimPoint(*this, 1 / 2.5f);
  // This arrow comes on top of the main shot and leaves from the orbiting effect. It is fired
  // before the skill 105 branch, so that early return does not drop it.
  if (AffectFlag37 == 1 && OrbitEffects[0] && Dying != 1 && Invisible == 0) {
    const KNEffectMeshRotate& orbit = *OrbitEffects[0].get();
    Arrow({orbit.x, orbit.height, orbit.z}, aim, PendingSkillParam, 10000, AffectFlag29, 0, ProjectileStyle);
  }
  // With parameter 2 the double swing takes the place of the main arrow, along the same launch and
  // aim points.
  if (PendingSkill == 105 && PendingSkillParam == 2) {
    const float from[3] = {launch.x, launch.y, launch.z}, to[3] = {aim.x, aim.y, aim.z};
    CreateEffect<KNSkillDoubleSwing>(from, to, 3, static_cast<TreeNode*>(PendingSkillTarget));
    return;
  }
  int32_t kind = PendingSkillParam;
  if (g_ObjectManager != nullptr && g_ObjectManager->OwnCharacter.Equipment[6].ItemIndex == 1010) kind = 99;
  // The local `kind` goes in as the arrow's subKind, while the pending skill's number fills its
  // kind.
  Arrow(launch, aim, kind, PendingSkill, AffectFlag29, LookGrades[15], ProjectileStyle);
}

void KNHuman::PlayImageVolley(int skill, uint32_t now) {
  if (skill == 89) {
    static constexpr float kTint[3] = {0.3f, 0.3f, 0.3f};
    // The images start 100 apart, from `now` to `now` + 400. This branch needs no target and plays
    // no sound.
    for (uint32_t i = 0; i < 5; ++i)
      if (KNEffectSkinMesh* image = SpawnAfterimage(*this, kTint, 400 + 50 * i, 0)) image->startTime = now + 100 * i;
    return;
  }
  const KNHuman* target = PendingSkillTarget;
  // Without a model or a target nothing happens at all, the sound included.
  if (skinMesh == nullptr || target == nullptr) return;
  static constexpr float kTint[3] = {0.5f, 0.3f, 0.2f};
  for (uint32_t i = 0; i < 5; ++i) {
    KNEffectSkinMesh* image = SpawnAfterimage(*this, kTint, 100 + 200 * i, 6);
    if (image == nullptr) break;
    // Both ends of the path are copied as they stand now, the same for all five images; what sets
    // the images apart is the value 100 to 900 passed to SpawnAfterimage.
    image->startPosition[0] = x, image->startPosition[1] = height, image->startPosition[2] = z;
    image->targetPosition[0] = target->x, image->targetPosition[1] = target->height, image->targetPosition[2] = target->z;
  }
  PlaySoundIndex(160);
}
