// The skill impact visuals: the attack handler leaves a pending skill on the caster with a
// due time; the first frame after it plays the skill's visual (Fx sequences, skill
// effects, billboards, after-images, arrows, sounds) and clears the record. An impact
// whose target is gone or far from the local player shows nothing.
#include <initializer_list>
#include <utility>

#include "game/characters/CurrentFieldScene.h"
#include "game/characters/KNHuman.h"
#include "game/characters/combat/SkillVisualTable.h"
#include "game/characters/drawing/HumanAfterimage.h"
#include "game/characters/effects/AttachedEffects.h"
#include "game/core/data/MoveWindow.h"
#include "game/core/data/SkillDataEntry.h"
#include "game/core/net/PlaySoundIndex.h"
#include "game/effects/meshes/KNEffectMesh.h"
#include "game/effects/sequences/FxSpawners.h"
#include "game/effects/skills/KNSkillDoubleSwing.h"
#include "game/effects/skills/KNSkillFreezeBlade.h"
#include "game/effects/skills/KNSkillIceSpear.h"
#include "game/effects/skills/KNSkillMagicArrow.h"
#include "game/effects/skills/KNSkillSpChange.h"
#include "game/effects/skills/KNSkillSpeedUp.h"
#include "game/effects/weapons/KNEffectSWSwing.h"
#include "game/render/skin/KNSkinMesh.h"
#include "game/world/KNCamera.h"
#include "platform/d3dx/D3DXMath.h"

namespace {

// The target is gone (removed, or never there) or stands over 20 cells from the local player.
bool OutOfSight(const KNHuman* target, const KNHuman* local) {
  // The null tests come first because the rest reads both characters. Positions are cut to whole
  // cells before measuring, so a target exactly 20 cells away still shows and one at 21 does not.
  if (target == nullptr || local == nullptr || target->IsRemoved()) return true;
  return CellDistance(static_cast<int>(local->x), static_cast<int>(local->z), static_cast<int>(target->x),
                      static_cast<int>(target->z)) > 20;
}

// While the camera follows the caster: a timed view of that kind.
void TimedViewFor(const KNHuman* caster, int kind) {
  KNCamera* camera = g_ObjectManager != nullptr ? g_ObjectManager->GetCamera() : nullptr;
  // Following is judged by the camera's present target, so a cast by a character the camera does
  // not follow leaves the view alone.
  if (camera != nullptr && camera->GetTarget() == caster) camera->StartTimedView(kind);
}

}  // namespace

// Runs the pending record once. A due time of 0 means nothing is pending, and the test is strict:
// a skill due at 5000 waits at now = 5000 and plays at 5001. The record is read by the helpers
// called from here, so it has to stay whole until they return.
void KNHuman::PlayPendingSkill(uint32_t now) {
  if (PendingSkillTime == 0 || now <= PendingSkillTime) return;
  const KNScene* current = g_CurrentScene;
  const KNHuman* local = current != nullptr ? current->Player : nullptr;
  int skill = PendingSkill;
  if (OutOfSight(PendingSkillTarget, local)) {
    // Skill 0 has no row in the visual table, so it passes the range test below and then draws and
    // sounds nothing. The record is still cleared, and the use time is not touched.
    skill = 0;
  } else if (local == this && skill >= 0 && skill < kSkillCount) {
    // The stored time stands unless it is set and earlier than the due time.
    if (KNFieldScene* field = CurrentFieldScene()) {
      // Only the local player's own cast gets here. With a due time of 5000, a stored 0, 5000 or
      // 5200 becomes now, while a stored 4800 is kept.
      uint32_t& used = field->skillLastUseTime[skill];
      if (used == 0 || used >= PendingSkillTime) used = now;
    }
  }
  // Numbers outside these ranges, negative ones included, show nothing but still have their record
  // cleared. A skill added to the table outside them needs this test widened too.
  if ((skill >= 0 && skill <= 95) || skill == 105 || (skill >= 151 && skill <= 153)) PlaySkillVisual(skill, now);
  // Cleared only after the visual has played, since the point and target are read from these
  // fields while it is built. The zero time makes later calls return at once.
  PendingSkillTime = 0;
  PendingSkillPointX = PendingSkillPointY = PendingSkillPointZ = 0;
  PendingSkillTarget = nullptr;
  PendingSkill = PendingSkillParam = 0;
}

// Plays a skill that its table row describes in full. The start point is raised 1 above the
// caster's height, while the end point is taken from the record as stored. A row of kind None
// falls to the default and can still have a sound.
void KNHuman::PlayPlainVisual(int skill) {
  const SkillVisual row = SkillVisualOf(skill);
  const D3DXVECTOR3 from(x, height + 1, z), to(PendingSkillPointX, PendingSkillPointY, PendingSkillPointZ);
  switch (row.kind) {
    case SkillFx::OnSelf: SpawnFxAtObject(row.fx, this); break;
    case SkillFx::OnTargetOrSelf:
      SpawnFxAtObject(row.fx, PendingSkillTarget != nullptr ? static_cast<KNObject*>(PendingSkillTarget) : this);
      break;
    case SkillFx::Toward: SpawnFxToward(row.fx, &from, &to); break;
    default: break;
  }
  if (row.sound != 0) PlaySoundIndex(row.sound);
}

// The table decides the path: a row that is not Special goes to PlayPlainVisual, and so does a
// skill with no row. The switch therefore sees Special rows only, and a new one without its own
// case would end up in PlayArrowShot.
void KNHuman::PlaySkillVisual(int skill, uint32_t now) {
  if (SkillVisualOf(skill).kind != SkillFx::Special) {
    PlayPlainVisual(skill);
    return;
  }
  KNHuman* target = PendingSkillTarget;
  // Two start points are kept: s is 1 above the caster's height and s0 is level with it. The float
  // arrays repeat them for the effects that take plain arrays.
  const D3DXVECTOR3 s(x, height + 1, z), s0(x, height, z);
  const D3DXVECTOR3 t(PendingSkillPointX, PendingSkillPointY, PendingSkillPointZ);
  const float sp[3] = {s.x, s.y, s.z}, s0p[3] = {x, height, z};
  switch (skill) {
    case 2:
      if (target != this) SpawnStrikeLineA(t);
      break;
    case 12:
      if (target != this) SpawnStrikeLineB(t);
      break;
    case 4:
      // The x and z differences give the facing from caster to target point; height plays no part
      // in it.
      FxSpawnSequence(15, -1, s0, t.x - s0.x, t.z - s0.z);
      SpawnFxToward(16, &s, &t);
      break;
    case 8:
    case 10:
    case 18:
      TimedViewFor(this, 2);
      PlaySoundIndex(160);
      SpawnFxToward(skill == 8 ? 17 : skill == 10 ? 18 : 19, &s, &t);
      break;
    case 9: CreateEffect<KNSkillSpeedUp>(sp, 0); break;
    case 15: {
      auto* mesh = CreateEffect<KNEffectMesh>(2838, 0xFF999999, 4, angle);
      if (mesh == nullptr) break;
      // The mesh is centred by half the head height. With a head height of 2 it sits 1.3 above the
      // height of a caster on foot, or 0.7 above the seat of a mounted one.
      const float half = HeadHeight() * 0.5f;
      mesh->texture = 413;
      mesh->period = 500, mesh->life = 500;
      if (Mounted == 1)
        PlaceEffect(*mesh, MountSeatX, MountSeatY + half - 0.3f, MountSeatZ);
      else
        PlaceEffect(*mesh, x, height + half + 0.3f, z);
      mesh->scaleXZ = mesh->scaleY = 2.5f;
      mesh->additiveBlend = 1;
      break;
    }
    case 17:
      if (skinMesh == nullptr) break;
      PlaySoundIndex(155);
      for (KNEffectSWSwing* trail : {skinMesh->leftTrail, skinMesh->rightTrail}) {
        // Each trail is matched with its own flag. With the left flag 1 and the right 0 only the
        // left trail lights up; with both 0, both do.
        const int32_t held = trail == skinMesh->leftTrail ? LeftTrail : RightTrail;
        if (trail != nullptr && (held == 1 || (LeftTrail == 0 && RightTrail == 0))) trail->fireAuraFlag = 1;
      }
      break;
    case 19:
      if (skinMesh == nullptr) break;
      PlaySoundIndex(160);
      // Unlike skill 17, the left and right flags are not consulted: both existing trails change.
      for (KNEffectSWSwing* trail : {skinMesh->leftTrail, skinMesh->rightTrail})
        if (trail != nullptr) trail->auraKind = 4;
      FxSpawnSword(t, t.x - s.x, t.z - s.z);
      break;
    case 20:
      PlaySoundIndex(153);
      if (target != nullptr) SpawnTargetImage(*target, 3000, 1);
      break;
    case 23:
      // Four blades stand at the corners of a square 2 units wide around the target point, all at
      // that point's height.
      for (const auto& [dx, dz] : {std::pair{-1.0f, -1.0f}, {1.0f, -1.0f}, {-1.0f, 1.0f}, {1.0f, 1.0f}}) {
        const float at[3] = {t.x + dx, t.y, t.z + dz};
        CreateEffect<KNSkillFreezeBlade>(at, 1, 0, 0);
      }
      break;
    case 24: FxSpawnProjectile(45, s, t); break;
    case 31: {
      if (target == nullptr || g_CurrentScene == nullptr) break;
      // The effect is set on the ground under the target, not at the stored height. The move
      // attribute counts tenths of a unit, so 25 gives a height of 2.5.
      const D3DXVECTOR3 g(t.x, static_cast<float>(g_CurrentScene->GetMoveAttribute(t.x, t.z)) * 0.1f, t.z);
      FxSpawnSequence(68, -1, g, g.x - s0.x, g.z - s0.z);
      SpawnTargetImage(*target, 1500, 9);
      break;
    }
    case 34: {
      const float to[3] = {t.x, t.y + 1, t.z};
      CreateEffect<KNSkillIceSpear>(sp, to, 0, 0);
      break;
    }
    case 37:
      PlaySkill37(now);
      PlaySoundIndex(105);
      break;
    case 38: {
      // Both effects leave from 2 above the caster, but the arrow aims 1 above the target point
      // and the swing 2 above it. Each is checked for null by itself, so one can appear without
      // the other.
      const float from[3] = {x, height + 2, z}, to[3] = {t.x, t.y + 1, t.z}, swingTo[3] = {t.x, t.y + 2, t.z};
      if (auto* arrow = CreateEffect<KNSkillMagicArrow>(from, to, ClassCode == 38 ? 2 : 1, 0)) arrow->noFireTrail = 1;
      if (auto* swing = CreateEffect<KNSkillDoubleSwing>(from, swingTo, 4, static_cast<TreeNode*>(nullptr)))
        swing->trailOff = 1;
      break;
    }
    case 42:
      PlaySoundIndex(159);
      SpawnFxAtObject(47, this);
      // A cast on oneself shows only the caster's effect, not the second one on top of it.
      if (target != nullptr && target != this) SpawnFxAtObject(48, target);
      break;
    case 46: PlaySkill46(); break;
    case 48:
      FxSpawnProjectile(46, s0, t);
      PlaySkinnedProjectile(48);
      break;
    case 49:
      // Start and end are the same point, which keeps this effect at the caster; the projectile is
      // made separately.
      SpawnFxToward(9, &s0, &s0);
      PlaySkinnedProjectile(49);
      break;
    case 50: PlaySkinnedBolts(); break;
    case 72:
    case 80:
      // Aims at where the target stands now, not at the stored point. Without a target there is
      // neither view nor effect, yet skill 80 still plays its sound.
      if (target != nullptr) {
        TimedViewFor(this, 1);
        const D3DXVECTOR3 at(target->x, target->height, target->z);
        SpawnFxToward(skill == 72 ? 11 : 14, &s, &at);
      }
      if (skill == 80) PlaySoundIndex(171);
      break;
    case 76:
      // Each lives one period: a mesh of no life would never end, and none is kept.
      for (int k = 0; k < 5; ++k) {
        auto* mesh = CreateEffect<KNEffectMesh>(12, kOrbitColours[k], 1, 0.0f);
        if (mesh == nullptr) break;
        mesh->texture = 0;
        PlaceEffect(*mesh, MountSeatX, MountSeatY + 1.1f, MountSeatZ);
        // The lives run 1300, 1350, 1400, 1450 and 1500 ms, so the five meshes turn at slightly
        // different rates and end one after another.
        mesh->period = mesh->life = 1300 + 50 * static_cast<uint32_t>(k);
      }
      break;
    case 79: PlayBoltRing(); break;
    case 87: CreateEffect<KNSkillSpChange>(s0p, 0, this); break;
    case 88:
    case 89: PlayImageVolley(skill, now); break;
    default: PlayArrowShot(); break;  // 105, 151..153
  }
}
