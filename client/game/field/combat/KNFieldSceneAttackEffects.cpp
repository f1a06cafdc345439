// The effects an attack result starts before its damage shows, by skill: the first row
// of the table that applies is the only one. Effects link into the scene's effect layer
// and end by their own lives.
#include <algorithm>
#include <cmath>

#include "game/characters/KNHuman.h"
#include "game/core/net/PlaySoundIndex.h"
#include "game/core/scene/ObjectManager.h"
#include "game/effects/sequences/FxSpawners.h"
#include "game/effects/weapons/KNArrow.h"
#include "game/effects/KNEffect.h"
#include "game/effects/billboards/KNEffectBillBoard.h"
#include "game/effects/bursts/KNEffectLevelUp.h"
#include "game/effects/meshes/KNEffectMesh.h"
#include "game/effects/meshes/KNEffectSkinMesh.h"
#include "game/effects/bursts/KNEffectSpark.h"
#include "game/effects/bursts/KNEffectStart.h"
#include "game/effects/decals/KNShade.h"
#include "game/effects/skills/KNSkillFire.h"
#include "game/effects/skills/KNSkillFreezeBlade.h"
#include "game/effects/skills/KNSkillJudgement.h"
#include "game/effects/skills/KNSkillMagicArrow.h"
#include "game/effects/skills/KNSkillMagicShield.h"
#include "game/effects/skills/KNSkillMeteorStorm.h"
#include "game/effects/skills/KNSkillPoison.h"
#include "game/effects/skills/KNSkillSlowSlash.h"
#include "game/effects/skills/KNSkillThunderBolt.h"
#include "game/field/combat/AttackEffectHelpers.h"
#include "game/field/KNFieldScene.h"
#include "game/characters/drawing/HumanSizeTable.h"
#include "game/world/KNCamera.h"
#include "game/windows/options/OptionGlobals.h"
#include "platform/Random.h"

using namespace attack_fx;

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr uint32_t kSparkRed = 0xFF5555FF, kSparkDeep = 0xFF222299;

// The entries in view, other than the attacker, below `limit`; `f` takes the character,
// its entry index and damage. Out-of-view entries go to `missing` when given.
template <class F>
void EachTarget(const AttackShow& s, int limit, F f) {
  // `k` stays the index in the record even when entries are skipped, so callers can compare it
  // with a target count.
  for (int k = 0; k < std::min(limit, s.record.Count); ++k)
    if (KNHuman* t = s.Target(k); t != nullptr && t != s.attacker) f(*t, k, s.record.Targets[k].Damage);
}

// Each entry in view, or for one out of view a random point near the last target shown
// (the target point before any); `f` takes the point and the character (null when out
// of view).
template <class F>
void EachEntryPoint(const AttackShow& s, F f) {
  // `last` moves with each character seen, so the order of the entries decides where the unseen
  // ones land: those before the first visible character scatter around the target point.
  D3DXVECTOR3 last = TargetPoint(s);
  for (int k = 0; k < s.record.Count; ++k) {
    if (KNHuman* t = s.Target(k)) {
      last = Pos(*t);
      f(last, t);
    } else if (s.record.Targets[k].Id != 0) {
      f(RandomNear(last, 9), nullptr);
    }
  }
}

void Spark(const D3DXVECTOR3& from, KNHuman* to, const D3DXVECTOR3& end, uint32_t a, uint32_t b, float width = 1.0f) {
  const float start[3] = {from.x, from.y, from.z}, stop[3] = {end.x, end.y, end.z};
  // The end is given twice, as the character and as a fixed point. The character may be null, and
  // then the point is all the spark has.
  CreateEffect<KNEffectSpark>(start, static_cast<TreeNode*>(to), stop, a, b, 1000, width, 5);
}

D3DXVECTOR3 FirstOrPoint(const AttackShow& s, float up = 0) {
  // `up` raises either result, so a caller gets the same offset with and without a target in view.
  return s.first != nullptr ? Pos(*s.first, up) : D3DXVECTOR3(s.point[0], s.point[1] + up, s.point[2]);
}

void ArrayOf(const D3DXVECTOR3& v, float out[3]) { out[0] = v.x, out[1] = v.y, out[2] = v.z; }

// Skill 2 and 12: the attacker's second destination and the targets it reaches.
void SetStrikePoint(const AttackShow& s, KNHuman& a, int below) {
  // Ids are packed without gaps: 5, 0, 9 store 5 and 9 with count 2. They are taken from the
  // record, so targets out of view are included. `below` must not exceed the size of
  // StrikeTargets; both callers limit it to kAttackMaxTargets.
  a.StrikePoint[0] = s.point[0], a.StrikePoint[1] = s.point[1], a.StrikePoint[2] = s.point[2];
  a.StrikePointSet = 1;
  a.StrikeTargetCount = 0;
  for (int k = 0; k < std::min(below, s.record.Count); ++k)
    if (const uint16_t id = s.record.Targets[k].Id; id != 0) a.StrikeTargets[a.StrikeTargetCount++] = id;
}

// Skills 2, 29, 33, 37 and 41: the chained effect on each target.
void Chain(const AttackShow& s, KNHuman& a) {
  const AttackResult& r = s.record;
  const int count = SkillTargetCount(r.SkillIndex);
  if (r.SkillIndex == 2) SetStrikePoint(s, a, std::min(count, kAttackMaxTargets));
  // Motion -2 reaches at least four entries: a skill with one target gets 4, one with six keeps 6.
  // The array limit still applies in the call below.
  const int limit = r.Motion == -2 ? std::max(count, 4) : count;
  // A record with LocalOnly 1 shows its effects for the player's own attack alone. The pending
  // values further down are set regardless of this.
  const bool shown = r.LocalOnly == 0 || (r.LocalOnly == 1 && s.OwnAttacker());
  EachTarget(s, std::min(limit, kAttackMaxTargets), [&](KNHuman& t, int k, int32_t) {
    if (r.Motion != -2 && k >= count) return;
    if ((r.SkillIndex == 33 || r.SkillIndex == 37) && shown) {
      float at[3] = {t.x, t.height, t.z};
      // The motion picks the look before the skill does: -2, -3 and -4 look the same for 33 and
      // 37. With any other motion 33 uses effect 4 and 37 effect 65.
      if (r.Motion == -2) FxFromAttacker(s, 65, t);
      else if (r.Motion == -3) CreateEffect<KNSkillThunderBolt>(at, 2);
      else if (r.Motion == -4) Spark(Pos(a, 5.6f * a.scale), &t, Pos(t, 1), kSparkRed, kSparkDeep);
      else FxFromAttacker(s, r.SkillIndex == 33 ? 4 : 65, t);
    }
    if (r.SkillIndex == 2 || r.SkillIndex == 29 || r.SkillIndex == 41) {
      // These three skills show nothing here. The effect is stored on the target together with its
      // place and due time, so a second hit before that time replaces the first one's values.
      t.PendingSkill = r.SkillIndex;
      t.PendingSkillParam = r.ProjectileKind;
      t.PendingSkillTarget = &t;
      // A halfway target gets the middle of the line to the attacker: 10 and 16 give 13. The
      // height stays the target's own.
      t.PendingSkillPointX = IsHalfwayTarget(t) ? a.x + (t.x - a.x) / 2 : t.x;
      t.PendingSkillPointY = t.height;
      t.PendingSkillPointZ = IsHalfwayTarget(t) ? a.z + (t.z - a.z) / 2 : t.z;
      t.PendingSkillTime = s.now + static_cast<uint32_t>(AttackEffectGate(r, 500));
    }
  });
}

void MountBillboard(const KNHuman& a, uint32_t tint) {
  if (a.Mounted == 0) return;
  Billboard(1, 700, 0.1f, 0.002f, tint, {a.MountSeatX, a.MountSeatY + 0.1f, a.MountSeatZ});
}

// Skill 86: an arrow at every target, then a fan of seven toward the aim.
void ArrowVolley(const AttackShow& s, const KNHuman& a) {
  const D3DXVECTOR3 from = Pos(a, 0.5f);
  float sumX = 0, sumZ = 0;
  int n = 0;
  EachTarget(s, kAttackMaxTargets, [&](KNHuman& t, int, int32_t) {
    // Start and end share the attacker's height plus 0.5, so the arrows fly level whatever the
    // height of the target.
    CreateEffect<KNArrow>(from.x, from.y, from.z, t.x, from.y, t.z, 2, 152, 0, 0, static_cast<int32_t>(t.Id));
    sumX += t.x, sumZ += t.z, ++n;
  });
  float aimX = s.point[0] - a.x, aimZ = s.point[2] - a.z;
  // A target point closer than 0.6 on both axes is practically the attacker's own place and gives
  // no useful direction, so the mean position of the targets is used. If that is closer than 0.01
  // too, the fan is left out.
  if (std::fabs(aimX) < 0.6f && std::fabs(aimZ) < 0.6f && n > 0) aimX = sumX / n - a.x, aimZ = sumZ / n - a.z;
  if (std::fabs(aimX) < 0.01f && std::fabs(aimZ) < 0.01f) return;
  const float aim = std::atan2(aimZ, aimX);
  for (int i = 0; i < 7; ++i) {
    // Runs from -30 to +30 degrees in steps of 10, so arrow 3 flies straight along the aim. The
    // ends lie 7 units away, and the target id 0 ties these arrows to no character.
    const float angle = aim + (-30.0f + 10.0f * static_cast<float>(i)) * kPi / 180;
    CreateEffect<KNArrow>(from.x, from.y, from.z, a.x + 7 * std::cos(angle), from.y, a.z + 7 * std::sin(angle), 2, 152,
                          0, 0, 0);
  }
}

// Skill 87: ten rising sparks over the attacker.
void SparkFountain(const KNHuman& a) {
  for (int k = 0; k < 10; ++k) {
    // Gives -0.3..0.1, and the same value shifts all three axes, so the sparks scatter along a
    // diagonal line.
    const float d = static_cast<float>(platform::rand() % 5 - 3) * 0.1f;
    KNEffectBillBoard* b = Billboard(56, 1000 + 150 * k, k % 2 == 0 ? 0.2f : 0.3f, 0.0f, 0xFF4444FF,
                                     {a.x + 0.5f + d, a.height + 2.5f + d, a.z + 0.5f + d});
    if (b == nullptr) continue;
    b->motionMode = 1;
    // The motion circles around a base, which has to be set to the place where the billboard was
    // created. The radius cycles through 1.1, 1.25 and 1.4.
    b->motionBase[0] = b->x, b->motionBase[1] = b->height, b->motionBase[2] = b->z;
    b->motionRadius = 1.1f + 0.15f * static_cast<float>(k % 3), b->motionHeight = -2.0f, b->motionFrequency = 3;
  }
}

// Skill 99: a small copy of the target floating over it, three pillars and a shade.
void FloatingCopy(const KNHuman& t) {
  const float at[3] = {t.x, t.height + 6, t.z};
  if (auto* copy = CreateEffect<KNEffectSkinMesh>(t.skinType, at, at, t.ClassCode == 4 || t.ClassCode == 8 ? 1 : 0,
                                                   nullptr)) {
    // Fills all sixteen slots: the first kLookParts from the target, the rest with 0, so that no
    // slot keeps an earlier value.
    for (int i = 0; i < 16; ++i) copy->appearance[i] = i < kLookParts ? t.LookParts[i].Mesh : 0;
    copy->scale = 0.5f;
    copy->travelTime = 3000;
    copy->yaw = t.angle;
  }
  for (int i = -1; i <= 1; ++i) {
    auto* pillar = CreateEffect<KNEffectMesh>(506, 0xAAAAAAAA, 0, 0.0f);
    if (pillar == nullptr) continue;
    pillar->life = 3000, pillar->scaleXZ = 1.5f, pillar->scaleY = 3.0f;
    // The pillars stand on a diagonal, 0.2 apart on both axes, with the middle one 1.137 to the
    // side of the target.
    pillar->x = t.x + 1.137f + 0.2f * i, pillar->height = t.height - 0.5f, pillar->z = t.z + 0.2f * i;
  }
  ShadeUnder(118, 4, 1.0f, 8000, 0xAAAAAAAA, t.x, t.z);
  PlaySoundIndex(1);
}

// Skill 104: the frost burst around the attacker.
void FrostBurst(const KNHuman& a) {
  const float half = SkinSizeOf(a.skinType).Height * a.scale / 2;
  if (auto* mesh = CreateEffect<KNEffectMesh>(2838, 0xFF88CCFF, 4, 0.0f)) {
    mesh->texture = 413, mesh->life = 900, mesh->scaleXZ = mesh->scaleY = 2.8f;
    mesh->x = a.x, mesh->height = a.height + half, mesh->z = a.z;
  }
  ShadeUnder(118, 4, 1.2f, 3000, 0xFF4488CC, a.x, a.z);
  const float at[3] = {a.x, a.height, a.z};
  // Start and end are the same point, so the slash stays at the attacker. The cast is needed
  // because the effect takes a node that is not const.
  CreateEffect<KNSkillSlowSlash>(at, at, 2, static_cast<TreeNode*>(const_cast<KNHuman*>(&a)));
  for (int i = 0; i < 3; ++i) {
    // Three blades stand 120 degrees apart, 0.8 from the attacker, the first in the direction of
    // its angle.
    const float angle = a.angle + static_cast<float>(i) * 2 * kPi / 3;
    const float blade[3] = {a.x + 0.8f * std::cos(angle), a.height + 0.5f, a.z + 0.8f * std::sin(angle)};
    CreateEffect<KNSkillFreezeBlade>(blade, 0, 0, 0);
  }
  PlaySoundIndex(160);
}

// The sparks from both hands of a class-56 attacker without a face model.
void HandSparks(const AttackShow& s, const KNHuman& a) {
  int hand = 0;
  EachEntryPoint(s, [&](const D3DXVECTOR3& at, KNHuman* t) {
    // The counter lives outside the lambda, so the hand alternates over the whole record. Entries
    // out of view count as well, since they also get a spark, and a wider one.
    const WorldPoint& p = a.BodyPoints[kHandPointA + (hand++ % 2)];
    Spark({p.x, p.y, p.z}, t, {at.x, at.y + 1, at.z}, 0xFFFF0000, kSparkDeep, t != nullptr ? 0.2f : 0.4f);
  });
}

void MeteorStorms(const AttackShow& s, const KNHuman& a, bool grid) {
  EachTarget(s, kAttackMaxTargets, [&](KNHuman& t, int, int32_t) {
    const float at[3] = {t.x, t.height - 5, t.z}, zero[3] = {};
    CreateEffect<KNSkillMeteorStorm>(zero, at, 3, 10);
  });
  if (!grid) return;
  // The 36 clouds run from 6 below to 4 above the attacker's position on both axes, in steps of 2.
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j)
      Billboard(193, 4000, 2.0f, 0.001f, 0xFF777799,
                {a.x - 6 + 2.0f * static_cast<float>(i), a.height, a.z - 6 + 2.0f * static_cast<float>(j)});
}

// Skills 115 and 116: meteor storms, and a grid of dust with the ground shaking.
void Skill115(AttackShow& s, KNHuman& a) {
  const int16_t skill = s.record.SkillIndex;
  if (skill == 115 && a.ClassCode != 73) a.SetAnimation(7, 0);
  bool grid = skill == 116;
  // Passes for 6..9 of ten, and then only if the last slam is over 4000 ms old. Setting the time
  // 2000 ms back lets the next one come after a little more than 2000 ms. ShowMeteorRain uses the
  // same SlamTime, so either skill can hold back the other's dust.
  if (skill == 115 && platform::rand() % 10 > 5 && static_cast<int32_t>(s.now - a.SlamTime) > 4000) {
    a.SlamTime = s.now - 2000;
    grid = true;
  }
  MeteorStorms(s, a, grid);
  if (grid) ShakeGround(s.now, a.x, a.z);
  // Skill 116 stops here: its grid and shaking come with every record, but the camera view and the
  // sound belong to 115.
  if (skill != 115) return;
  if (KNCamera* camera = g_ObjectManager != nullptr ? g_ObjectManager->GetCamera() : nullptr) camera->StartTimedView(11);
  PlaySoundIndex(160);
}

// The skills whose rows come before the class-56 fallback in the table's order.
bool IsRowBeforeFallback(int16_t skill) {
  // Decides who gets the hand sparks: a halfway attacker with a listed skill still uses
  // ShowSkillRow, while 45, 113, 114, 115 and 116 have a row there but show the sparks for such an
  // attacker. A new row must be listed here if it is to win over the sparks.
  static constexpr int16_t kRows[] = {108, 47, 96, 98, 28, 12, 6, 5, 32, 34, 36, 2, 29, 33, 37, 41, 23, 30, 52,
                                      55, 76, 77, 103, 86, 87, 99, 100, 104, 106, 107, 109, 110, 111};
  return std::find(std::begin(kRows), std::end(kRows), skill) != std::end(kRows);
}

bool ShowSkillRow(AttackShow& s, KNHuman& a) {
  const AttackResult& r = s.record;
  KNHuman* first = s.first;
  float fx = 0, fz = 0;
  Facing(a, &fx, &fz);
  switch (r.SkillIndex) {
    case 47:
      // A damage of -3, one of the two miss values, picks effect 56 instead of 55.
      EachTarget(s, SkillTargetCount(47), [&](KNHuman& t, int, int32_t d) { FxFromAttacker(s, d == -3 ? 56 : 55, t); });
      return true;
    case 96:
      FxAt(s, 63, Pos(a), fx, fz);
      EachTarget(s, kAttackMaxTargets, [&](KNHuman& t, int, int32_t) {
        float tx = 0, tz = 0;
        Facing(t, &tx, &tz);
        FxAt(s, 63, Pos(t), tx, tz);
      });
      return true;
    case 98: FxAt(s, 64, TargetPoint(s), s.point[0] - a.x, s.point[2] - a.z); return true;
    case 28:
      EachTarget(s, SkillTargetCount(28), [&](KNHuman& t, int, int32_t) { FxFromAttacker(s, 72, t); });
      return true;
    case 12: SetStrikePoint(s, a, std::min(SkillTargetCount(12), kAttackMaxTargets)); return true;
    case 6:
      Spark(Pos(a, 1), first, FirstOrPoint(s, 1), kSparkRed, kSparkDeep);
      if (first != nullptr) FxFromAttacker(s, 67, *first);
      return true;
    case 5:
      FxAt(s, 23, Pos(a), fx, fz);
      PlaySoundIndex(151);
      return true;
    case 32: case 34:
      // These two show something only for a mounted attacker with motion -2, and differ just in
      // the tint under the mount.
      if (r.Motion != -2 || a.Mounted == 0) return false;
      MountBillboard(a, r.SkillIndex == 32 ? 0xFFFFAA00 : 0xFFAAEEFF);
      return true;
    case 36: {
      if (r.Motion == -2) MountBillboard(a, 0xFFAAEEFF);
      PlaySoundIndex(160);
      const D3DXVECTOR3 at = FirstOrPoint(s);
      FxAt(s, 53, at, at.x - a.x, at.z - a.z);
      return true;
    }
    case 2: case 29: case 33: case 37: case 41: Chain(s, a); return true;
    case 30: FxAt(s, 13, Pos(a), 0, 0); return true;
    case 23: {
      float at[3];
      // Without a target in view the height is fixed at 2 and the point's own height is not used.
      ArrayOf(first != nullptr ? Pos(*first, 0.5f) : D3DXVECTOR3(s.point[0], 2.0f, s.point[2]), at);
      CreateEffect<KNSkillJudgement>(at, 2, 1.0f);
      return true;
    }
    case 52:
      // The motion separates two effects: anything but -2 throws a projectile, which can also fly
      // to the bare target point, while -2 acts on the first target and needs it in view.
      if (r.Motion != -2) {
        PlaySoundIndex(160);
        FxSpawnProjectile(54, Pos(a, 1), FirstOrPoint(s));
        return true;
      }
      if (first == nullptr) return false;
      {
        float from[3], to[3];
        ArrayOf(Pos(a), from), ArrayOf(Pos(*first), to);
        CreateEffect<KNSkillSlowSlash>(from, to, 2, static_cast<TreeNode*>(first));
        CreateEffect<KNEffectLevelUp>(to, 2);
        // The slot can be empty, so the shield is triggered only if the target has one.
        if (KNSkillMagicShield* shield = first->ShieldEffects[0].get()) shield->Trigger(0);
        PlaySoundIndex(156);
      }
      return true;
    case 55:
      if (first != nullptr) FxFromAttacker(s, 9, *first);
      EachTarget(s, kAttackMaxTargets, [&](KNHuman& t, int, int32_t) {
        float at[3];
        ArrayOf(Pos(t, 0.5f), at);
        if (auto* start = CreateEffect<KNEffectStart>(at, 5, static_cast<TreeNode*>(&t))) start->life = 2000;
      });
      return true;
    case 76: PlaySoundIndex(34); return true;
    case 77: PlaySoundIndex(36); return true;
    case 103:
      if (g_HideSkillEffects != 0) return false;
      EachTarget(s, kAttackMaxTargets, [&](KNHuman& t, int, int32_t d) {
        // Misses, heals and hits of 0 get no fire.
        if (d <= 0) return;
        float at[3];
        ArrayOf(Pos(t, 0.5f), at);
        CreateEffect<KNSkillFire>(at, 3, static_cast<TreeNode*>(&t), 0xFFFF6600, 0x44FF2200);
        Billboard(56, 500, 0.6f, 0.002f, 0xFFFF8800, Pos(t, 0.5f));
      });
      return true;
    case 86: ArrowVolley(s, a); return true;
    case 87:
      if (g_HideEffects != 0) return false;
      SparkFountain(a);
      return true;
    case 99:
      if (first == nullptr) return false;
      FloatingCopy(*first);
      return true;
    case 100: PlaySoundIndex(156); return true;
    case 104: FrostBurst(a); return true;
    case 106: case 108:
      if (first == nullptr) return false;
      a.SpawnHitSpark(first, r.SkillIndex == 108 ? 1 : 0);
      return true;
    case 107: case 109: {
      if (first == nullptr) return false;
      // The spark starts at 0.7 of the body height, plus 1 for one skin per skill: height 2 at
      // scale 1 gives 1.4, or 2.4 with the extra unit.
      const float unit = (r.SkillIndex == 107 && a.skinType == 8) || (r.SkillIndex == 109 && a.skinType == 42) ? 1 : 0;
      const float up = (0.7f * SkinSizeOf(a.skinType).Height + unit) * a.scale;
      const bool fire = r.SkillIndex == 107;
      Spark(Pos(a, up), first, Pos(*first, 1), fire ? 0xFFFFAA00 : 0xFF550000, fire ? 0xFF554411 : 0xAA663311);
      return true;
    }
    case 110: return false;  // the meteor rain is handled by the caller
    case 111:
      ShadeUnder(118, 70, 1.0f, 3200, 0xAA660000, a.x, a.z);
      // Includes entries out of view, which get a blade at a random point. Skill 113 below shows
      // its blades on characters in view only.
      EachEntryPoint(s, [](const D3DXVECTOR3& at, KNHuman*) {
        const float p[3] = {at.x, at.y, at.z};
        CreateEffect<KNSkillFreezeBlade>(p, 8, 0, 0);
      });
      return true;
    case 113:
      a.SetAnimation(7, 0);
      ShadeUnder(118, 70, 1.0f, 3200, 0xAA660000, a.x, a.z);
      EachTarget(s, kAttackMaxTargets, [](KNHuman& t, int, int32_t) {
        const float p[3] = {t.x, t.height, t.z};
        CreateEffect<KNSkillFreezeBlade>(p, 8, 0, 0);
        CreateEffect<KNSkillPoison>(p, 0xFF33FF66, 10, 0, 0);
      });
      return true;
    case 114:
      EachTarget(s, kAttackMaxTargets, [](KNHuman& t, int, int32_t) {
        const float p[3] = {t.x, t.height, t.z};
        CreateEffect<KNSkillJudgement>(p, 2, 1.0f);
        // Four blades stand at the corners of a square around each target, 1 unit away on both
        // axes.
        for (const float dx : {-1.0f, 1.0f})
          for (const float dz : {-1.0f, 1.0f}) {
            const float corner[3] = {t.x + dx, t.height, t.z + dz};
            CreateEffect<KNSkillFreezeBlade>(corner, 1, 0, 0);
          }
        CreateEffect<KNArrow>(t.x + 3, t.height + 5, t.z, t.x, t.height, t.z, 0, 10001, 0, 0, static_cast<int32_t>(t.Id));
      });
      return true;
    case 115: case 116: Skill115(s, a); return true;
    case 45: {
      // Falls back to the attacker when no target is in view, so the effect and its sound come in
      // any case.
      const KNHuman& on = first != nullptr ? *first : a;
      float ox = 0, oz = 0;
      Facing(on, &ox, &oz);
      FxAt(s, 34, Pos(on), ox, oz);
      PlaySoundIndex(158);
      return true;
    }
    default: return false;
  }
}

}  // namespace

bool ShowPreDamageEffects(AttackShow& s) {
  // The attacker must be in view, as this and the helpers below use it without a test.
  KNHuman& a = *s.attacker;
  const AttackResult& r = s.record;
  // Comes before the table, so this attacker shows an arrow where others with skill 108 show the
  // hit spark. Without a first target the test fails and the normal order goes on.
  if (r.SkillIndex == 108 && a.ClassCode == 62 && a.LookParts[0].Mesh == 2 && s.first != nullptr) {
    float from[3], to[3];
    ArrayOf(Pos(a, 2), from), ArrayOf(Pos(*s.first, 2), to);
    CreateEffect<KNSkillMagicArrow>(from, to, 5, 0);
    return false;
  }
  // The one path that can answer true, when the push-back finds no route. It stands before the
  // fallback, so a halfway attacker rains meteors as well.
  if (r.SkillIndex == 110) return ShowMeteorRain(s);
  if (IsHalfwayTarget(a) && !IsRowBeforeFallback(r.SkillIndex)) {
    HandSparks(s, a);
    return false;
  }
  // The row's answer does not end the handling: the damage step follows whether or not a row
  // showed something.
  ShowSkillRow(s, a);
  return false;
}
