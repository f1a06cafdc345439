// The effects an area skill shows after its damage, and skill 110's meteor rain that may
// push the player back from the arena's centre.
#include <algorithm>
#include <cmath>

#include "game/characters/KNHuman.h"
#include "game/characters/movement/PacketMove.h"
#include "game/core/data/MoveWindow.h"
#include "game/core/net/PacketType.h"
#include "game/core/scene/ObjectManager.h"
#include "game/effects/FxSwitches.h"
#include "game/effects/KNEffect.h"
#include "game/effects/skills/KNSkillDoubleSwing.h"
#include "game/effects/skills/KNSkillFlameRing.h"
#include "game/effects/skills/KNSkillFlash.h"
#include "game/effects/skills/KNSkillHeavensDust.h"
#include "game/effects/skills/KNSkillHolyTouch.h"
#include "game/effects/skills/KNSkillMeteorStorm.h"
#include "game/effects/weapons/KNArrow.h"
#include "game/field/KNFieldScene.h"
#include "game/field/combat/AttackEffectHelpers.h"
#include "game/field/scene/FieldRequests.h"
#include "game/world/KNCamera.h"
#include "game/world/objects/KNCannon.h"
#include "platform/Random.h"

using namespace attack_fx;

namespace {

constexpr float kPi = 3.14159265358979f;

int CellOf(float v) { return static_cast<int>(v); }

// The cell of a point at a tenth of its movement attribute.
D3DXVECTOR3 GroundAt(const KNFieldScene& scene, float x, float z) {
  // Uses the whole-number corner of the cell, not the point itself: (12.7, 8.2) becomes (12, 8),
  // and an attribute of 25 there gives height 2.5.
  const float cx = static_cast<float>(CellOf(x)), cz = static_cast<float>(CellOf(z));
  return {cx, scene.GetMoveAttribute(cx, cz) * 0.1f, cz};
}

void Meteor(const D3DXVECTOR3& from, const D3DXVECTOR3& to, int kind, uint32_t delay) {
  const float a[3] = {from.x, from.y, from.z}, b[3] = {to.x, to.y, to.z};
  // The delay is added to the start the effect received on creation, so several meteors made in
  // one call can fall one after another.
  if (auto* m = CreateEffect<KNSkillMeteorStorm>(a, b, kind, 0)) m->start += delay;
}

// The level ratio of the attacker to the player (the player's level when it is 0 or less).
int LevelRatio(const KNHuman& attacker, const KNHuman& own) {
  // Integer division: level 150 against 60 gives 2, and an attacker below the player's level gives
  // 0. The test also keeps a level of 0 out of the divisor.
  return own.Status.Level <= 0 ? own.Status.Level : attacker.Status.Level / own.Status.Level;
}

// Skill 26's flash of the player's screen, when a hostile caster hits it.
void FlashOwnScreen(AttackShow& s, KNHuman& a) {
  KNHuman* own = s.own;
  if (own == nullptr || own == &a || own->GetCellBit0() != 0 || a.PartyMember != 0) return;
  // The test for nonzero matters: two characters without a guild both hold 0 and would otherwise
  // pass as members of the same one.
  if (a.GuildId != 0 && a.GuildId == own->GuildId) return;
  if (g_ObjectManager != nullptr && a.GuildId != 0 && a.GuildId == static_cast<uint16_t>(g_ObjectManager->allyGuildId))
    return;
  bool hit = false;
  // The player is looked for by id among the entries, so the flash depends on being hit and not on
  // standing near the caster.
  for (int k = 0; k < s.record.Count; ++k) hit = hit || s.record.Targets[k].Id == own->Id;
  if (!hit) return;
  // Ratio 1 with an attribute of 60 gives 1 * 4000 * 60 / 100 = 2400 ms. Ratio 0 gives 0 and is
  // raised to 2000; ratio 3 gives 7200 and is cut to 4000.
  const int64_t ms = static_cast<int64_t>(LevelRatio(a, *own)) * 4000 * a.Status.Attributes[1] / 100;
  s.scene.screenFlashStart = s.now;
  s.scene.screenFlashDuration = static_cast<float>(std::clamp<int64_t>(ms, 2000, 4000));
}

// Skill 97: the cannon standing at the attack's origin fires, and its shot flies.
void CannonShot(AttackShow& s) {
  D3DXVECTOR3 from(s.origin[0], s.origin[1], s.origin[2]);
  for (int32_t id = 15001; g_ObjectManager != nullptr && id <= 15100; ++id) {
    auto* cannon = dynamic_cast<KNCannon*>(g_ObjectManager->FindNodeInGroup3(id));
    // The position test is exact float equality without a tolerance. When no cannon matches, the
    // shot still flies, but from the origin itself.
    if (cannon == nullptr || cannon->itemData.ItemIndex != 746 || cannon->baseX != s.origin[0] || cannon->baseZ != s.origin[2])
      continue;
    cannon->fireOnce = 1;
    // Moves the start from the cannon's base to its muzzle along the aim; z runs against the sine,
    // and the height stays that of the origin.
    from.x += cannon->aimCos * cannon->muzzleDistance, from.z -= cannon->aimSin * cannon->muzzleDistance;
    break;
  }
  const D3DXVECTOR3 to = TargetPoint(s);
  const float a[3] = {from.x, from.y, from.z}, b[3] = {to.x, to.y, to.z};
  if (auto* shot = CreateEffect<KNSkillMeteorStorm>(a, b, 2, 0); shot != nullptr && s.own != nullptr)
    shot->viewerDistance = std::hypot(to.x - s.own->x, to.z - s.own->z);
}

// Skill 0: dust at the caster and a ring of eight arcs around it.
void DustRing(const AttackShow& s, KNHuman& a) {
  const D3DXVECTOR3 ground = GroundAt(s.scene, a.x, a.z);
  const float centre[3] = {ground.x, ground.y, ground.z};
  CreateEffect<KNSkillHeavensDust>(centre, 0);
  for (int i = 0; i < 8; ++i) {
    // Each arc spans 45 degrees on a circle of radius 2 and ends where the next one begins, so the
    // eight close the ring. The even ones also raise dust, which makes four more clouds.
    const float a0 = a.angle + static_cast<float>(i) * kPi / 4, a1 = a0 + kPi / 4;
    const float from[3] = {a.x + 2 * std::cos(a0), ground.y + 1, a.z + 2 * std::sin(a0)};
    const float to[3] = {a.x + 2 * std::cos(a1), ground.y + 1, a.z + 2 * std::sin(a1)};
    CreateEffect<KNSkillDoubleSwing>(from, to, 0, nullptr);
    if (i % 2 == 0) CreateEffect<KNSkillHeavensDust>(from, 0);
  }
  KNCamera* camera = g_ObjectManager != nullptr ? g_ObjectManager->GetCamera() : nullptr;
  // The timed view starts just when the camera follows this caster, so other characters' casts
  // leave the player's view alone.
  if (camera != nullptr && camera->GetTarget() == &a) camera->StartTimedView(1);
}

// How far the player is pushed along one axis: away from the arena's centre band.
int PushAlong(int at, int low, int high, int distance) {
  // Both ends of the band count as inside: with 2363..2369 and distance 5, a player at 2369 stays,
  // one at 2370 gets +5 and one at 2362 gets -5.
  if (at > high) return distance;
  if (at < low) return -distance;
  return 0;
}

// The push-back of the player by skill 110; true when no route ends the handling.
bool PushBack(AttackShow& s, bool hitsOwn) {
  KNHuman* own = s.own;
  KNFieldScene& scene = s.scene;
  const KNHuman& a = *s.attacker;
  const int ox = CellOf(own->x), oz = CellOf(own->z);
  if (CellDistance(ox, oz, CellOf(a.x), CellOf(a.z)) > 17) return false;
  // The unsigned difference stays right when the clock wraps. A player who was hit waits longer
  // between pushes than one who was not.
  if (s.now - own->LastPushBackTime <= (hitsOwn ? 2000u : 1000u)) return false;
  if (own->BusyFlag != 0 || own->Motion == 11 || own->Motion == 12) return false;
  // Passes for 0..3 of ten when the player is hit and for 0..7 otherwise, so a hit makes the push
  // rarer and, with 5 cells instead of 9, shorter.
  if (platform::rand() % 10 >= (hitsOwn ? 4 : 8)) return false;
  const int d = hitsOwn ? 5 : 9;
  // A hit player at (2375, 3930) goes to (2380, 3930): x lies above its band, z inside it. The
  // clamp then holds the target within the outer limits, so a push near the edge is cut short.
  int toX = std::clamp(ox + PushAlong(ox, 2363, 2369, d), 2341, 2391);
  int toZ = std::clamp(oz + PushAlong(oz, 3928, 3934, d), 3907, 3952);
  scene.autoAttackTarget = 0;
  if (g_MountFlag == 0) scene.ToggleMountFlag();
  char route[kRouteBufferSize] = {};
  int endX = toX, endZ = toZ;
  // The search is given copies of the target, since it takes them by pointer, while the record
  // below is built from toX and toZ. By this point the automatic attack has already been dropped,
  // so that happens even when no route is found.
  if (FindWalkRoute(ox, oz, &endX, &endZ, route, 12, &scene.MoveWindow[0][0]) == 0) return true;
  PacketMove move;
  move.Type = PacketType::Move;
  move.ID = OwnObjectId();
  move.StartX = static_cast<int16_t>(toX), move.StartZ = static_cast<int16_t>(toZ);
  move.MoveKind = 2;
  move.DestX = static_cast<uint16_t>(toX), move.DestZ = static_cast<uint16_t>(toZ);
  uint8_t bytes[kPacketMoveSize];
  // The same bytes are sent and then handed to the player's own character, so both sides work from
  // one record. The push time is set before that and starts the waiting time checked above.
  move.Write(bytes);
  SendOwnRecord(bytes, kPacketMoveSize, PacketType::Move);
  scene.lastSentMoveEnd[0] = toX, scene.lastSentMoveEnd[1] = toZ;
  own->LastPushBackTime = s.now;
  own->OnPacketEvent(PacketType::Move, bytes);
  return false;
}

}  // namespace

// The attacker must be in view, as it is dereferenced at once. Entries out of view still get a
// meteor, near the last character seen or the target point before any; entries with id 0 get none.
bool ShowMeteorRain(AttackShow& s) {
  KNHuman& a = *s.attacker;
  const AttackResult& r = s.record;
  bool hitsOwn = false;
  D3DXVECTOR3 last = TargetPoint(s);
  for (int k = 0; k < r.Count; ++k) {
    if (s.own != nullptr && r.Targets[k].Id == s.own->Id) hitsOwn = true;
    KNHuman* t = s.Target(k);
    if (t != nullptr) last = Pos(*t);
    if (t == nullptr && r.Targets[k].Id == 0) continue;
    const D3DXVECTOR3 at = t != nullptr ? last : RandomNear(last, 9);
    // Each meteor draws its own delay of 0..999 ms before scaling, so they do not land together.
    Meteor({0, 0, 0}, at, 3, FxScaleTimeOffset(static_cast<uint32_t>(platform::rand() % 1000)));
  }
  if (static_cast<int32_t>(s.now - a.SlamTime) > 1700) {
    // Setting the time 1000 ms back means the 1700 ms test passes again a little over 700 ms from
    // now. Records arriving closer together share one row of dust and one shake.
    a.SlamTime = s.now - 1000;
    for (int i = 0; i < 6; ++i)
      Billboard(193, 4000, 2.0f, 0.001f, 0xFF777799, {a.x - 6 + 2.0f * static_cast<float>(i), a.height, a.z - 6});
    ShakeGround(s.now, a.x, a.z);
  }
  return s.own != nullptr && PushBack(s, hitsOwn);
}

// The attacker may be null here, unlike in the meteor rain. Skill 97, and skill 26 without an
// attacker, answer true, which makes ShowAttackDamage end the record.
bool ShowPostDamageEffects(AttackShow& s) {
  KNHuman* a = s.attacker;
  const D3DXVECTOR3 origin(s.origin[0], s.origin[1], s.origin[2]);
  const float lowered[3] = {origin.x, origin.y - 0.5f, origin.z};
  float fx = 0, fz = 0;
  if (a != nullptr) Facing(*a, &fx, &fz);
  switch (s.record.SkillIndex) {
    case 17: {
      const D3DXVECTOR3 at = a != nullptr ? GroundAt(s.scene, a->x, a->z) : GroundAt(s.scene, origin.x, origin.z);
      const float p[3] = {at.x, at.y, at.z};
      CreateEffect<KNSkillFlameRing>(p);
      return false;
    }
    case 1:
      if (a != nullptr) FxAt(s, 66, Pos(*a), fx, fz);
      else CreateEffect<KNSkillHolyTouch>(lowered, 0);
      return false;
    case 7:
      for (int k = 0; k < s.record.Count; ++k)
        if (KNHuman* t = s.Target(k))
          CreateEffect<KNArrow>(t->x + 3, t->height + 5, t->z - 3, t->x, t->height, t->z, 0, 10001, 0, 0,
                                static_cast<int32_t>(t->Id));
      return false;
    case 26:
      if (a == nullptr) {
        CreateEffect<KNSkillFlash>(lowered, 0);
        return true;
      }
      FxAt(s, 32, Pos(*a), fx, fz);
      FlashOwnScreen(s, *a);
      return false;
    case 35: FxAt(s, 3, TargetPoint(s), s.point[0] - origin.x, s.point[2] - origin.z); return false;
    case 39: {
      const D3DXVECTOR3 c(s.point[0], s.point[1] + 1, s.point[2]);
      int i = 0;
      // Four meteors at the corners of a square around the point start 0, 200, 400 and 600 ms
      // apart from now, before scaling. The one in the centre, at 270, therefore falls between the
      // second and the third.
      for (const float dx : {-1.8f, 1.8f})
        for (const float dz : {-1.8f, 1.8f}) Meteor({0, 0, 0}, {c.x + dx, c.y, c.z + dz}, 4, FxScaleTimeOffset(200u * i++));
      Meteor({0, 0, 0}, c, 4, FxScaleTimeOffset(270));
      return false;
    }
    case 97: CannonShot(s); return true;
    case 0:
      if (a != nullptr) {
        DustRing(s, *a);
      } else {
        const float p[3] = {s.point[0], s.point[1], s.point[2]};
        CreateEffect<KNSkillHeavensDust>(p, 0);
      }
      return false;
    default: return false;
  }
}
