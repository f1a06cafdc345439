// A click attack: the rules that decide whether the clicked character may be struck
// (party, guilds, the combat cells, player attacks, the event area and the arena), the
// basic attack with its interval, range and line of sight, and the approach when the
// target stands too far.
#include <algorithm>
#include <cmath>

#include "game/characters/KNHuman.h"
#include "game/characters/combat/PacketAttack.h"
#include "game/core/data/ItemRules.h"
#include "game/core/data/MoveWindow.h"
#include "game/core/scene/ObjectManager.h"
#include "game/field/KNFieldScene.h"

namespace {

// A click attack is first judged against the target rules, then against time, range and line of
// sight. It ends in a sent attack, an approach, a walk or a refusal. The rules hand back -1 only
// when the attack may go on, so any other verdict is the click's final result. An approach stores
// the target on the player and sets a move target; the attack time advances only when an attack is
// really sent.
constexpr uintptr_t kShiftFlag = 4;
constexpr uint32_t kSkill101Bit = 1u << 29;
constexpr int kApproachSteps = 500;

bool IsPlayerId(int32_t id) { return id >= 1 && id <= 999; }
bool InAttackMotion(const KNHuman& h) { return h.Motion >= 4 && h.Motion <= 9; }
bool IsWalking(const KNHuman& h) { return h.Motion == 2 || h.Motion == 3; }
int CellOf(float v) { return static_cast<int>(v); }
int Sign(int v) { return (v > 0) - (v < 0); }
bool IsLargeBody(const KNHuman& h) { return h.ClassCode == 56 && h.LookParts[0].Mesh == 0; }

// The arena: blocks x 8..9, z 15..16.
bool InArena(const KNHuman& h) {
  // With blocks of 128 cells this covers x 1024 to 1279 and z 1920 to 2175.
  const int bx = CellOf(h.x) / 128, bz = CellOf(h.z) / 128;
  return (bx == 8 || bx == 9) && (bz == 15 || bz == 16);
}

// Monsters and NPCs no click strikes: the traders and service kinds, the scenery faces,
// and the side's guards when the player belongs to no side or to the same one.
bool UnstrikableCreature(const KNHuman& t, const KNHuman& p) {
  // Only the low four bits are the kind. Kinds 1 to 14 are refused outright; 0 and 15 go on to the
  // tests below.
  const int kind = t.Status.KindByte & 0x0F;
  if (kind >= 1 && kind <= 14) return true;
  for (const int face : {51, 54, 55, 56, 57, 67, 68})
    if (t.FaceItem == face) return true;
  return kind == 15 && (p.Side == 0 || p.Side == 3 || (p.Side > 0 && t.Side > 0 && p.Side == t.Side));
}

}  // namespace

// The rules in their order: -1 lets the attack go on; 0 refuses, 1 consumes the click.
int KNFieldScene::CheckClickTarget(KNHuman& t, const float point[3], uint32_t now) {
  KNHuman& p = *Player;
  const ObjectManager& om = *g_ObjectManager;
  const uint16_t ownGuild = om.OwnCharacter.GuildId;
  const auto war = static_cast<uint16_t>(om.warGuildId), ally = static_cast<uint16_t>(om.allyGuildId);
  const int s = g_PkMode, e = g_EventAreaState;
  const bool player = IsPlayerId(t.Id), sameSide = t.Side == p.Side;
  if (t.ClassCode == 66 && t.ClassAffectFlag != 0 && p.CounterAffectFlag == 0) return 0;
  if (t.PartyMember != 0) return 0;
  // The zero test keeps two characters without a guild from counting as members of the same one.
  if (t.GuildId != 0 && (t.GuildId == ownGuild || t.GuildId == ally)) return 0;
  // Between players, both must stand on cells with bit 6; one of them alone is not enough.
  if (player && (t.GetCellBit6() == 0 || p.GetCellBit6() == 0)) return 0;
  if (p.CannotAttack != 0) return 0;
  if (s == 0 && t.NameColorFlag != 0) {
    if (t.GuildId != 0) {
      if (t.GuildId != war && e == 0) return 0;
    } else {
      if (e == 0) return 1;
      if (sameSide && p.Side > 0) return 0;
    }
  }
  if (t.CursorOver == 0) {
    // Not on the character after all: a click on the ground.
    if (InAttackMotion(p) && point[1] > -5000 && (CellOf(point[0]) != CellOf(p.x) || CellOf(point[2]) != CellOf(p.z))) {
      groundClickFlag = 1;
      return StartWalkTo(point, now);
    }
    // ClickAttack stops on the 0 or 1 returned here, so it never uses the target just dropped.
    Targets[0] = nullptr;
    return ClickGroundObject(now) == 1 ? 1 : 0;
  }
  if (t.Id >= 1000 && UnstrikableCreature(t, p)) return 0;
  // Bit 0 on either character's cell forbids the attack, whichever of the two stands there.
  if (p.GetCellBit0() != 0 || t.GetCellBit0() != 0) return 0;
  if ((player || t.PartyMember != 0 || t.NameColorFlag != 0) && t.GetCellBit6() == 0) return 1;
  return ClickCombatRefused(t) ? 0 : -1;
}

// The second half of the rules, for modes and sides; true refuses. Mode 0 is the strict one, and
// the last tests apply only while the event state is above 0.
bool KNFieldScene::ClickCombatRefused(const KNHuman& t) const {
  const KNHuman& p = *Player;
  const auto war = static_cast<uint16_t>(g_ObjectManager->warGuildId);
  const int s = g_PkMode, e = g_EventAreaState;
  const bool player = IsPlayerId(t.Id), sameSide = t.Side == p.Side;
  if (s == 0) {
    // In mode 0 a player outside the war guild can be struck only if the attacker has a side and
    // the event state is not 0.
    if (player && (p.Side == 0 || e == 0) && war != t.GuildId) return true;
    if (player && (e == 0 || e == 1) && sameSide) return true;
    if (t.NameColorFlag != 0 && t.GuildId != 0 && t.GuildId != war) return true;
    if (t.NameColorFlag != 0 && e > 0 && p.Side > 0 && sameSide) return true;
  }
  const bool arena = InArena(p);
  if (s == 1 && e > 0 && p.Side > 0 && sameSide && !arena) return true;
  if (s == 0 && e > 0) {
    if (p.Side == 3 && (player || (t.Side > 0 && t.Side != 4))) return true;
    // In mode 0 with an event running, players fight only when the attacker is in the arena; a war
    // guild makes no difference here.
    if (player && !arena) return true;
  }
  return false;
}

int KNFieldScene::ClickAttack(uintptr_t flags, const float point[3], uint32_t now) {
  KNHuman* p = Player;
  KNHuman* t = Targets[0];
  if (p == nullptr || g_ObjectManager == nullptr) return 0;
  if (t == nullptr) {
    Targets[0] = nullptr;
    return ClickGroundObject(now) == 1 ? 1 : 0;
  }
  if (const int verdict = CheckClickTarget(*t, point, now); verdict >= 0) return verdict;

  const uint32_t interval = AttackInterval();
  // Too early or still walking: the result is 0 during an attack motion and 1 otherwise, and
  // nothing is sent.
  if (now <= lastAttackTime + interval || IsWalking(*p)) return InAttackMotion(*p) ? 0 : 1;
  const CharacterRecord& record = g_ObjectManager->OwnCharacter;
  const int px = CellOf(p->x), pz = CellOf(p->z), tx = CellOf(t->x), tz = CellOf(t->z);
  int distance = CellDistance(px, pz, tx, tz);
  const int range = GetEquipAbility(&record, 27) + ((record.LearnedSkills & kSkill101Bit) != 0 ? 1 : 0);
  int reachX = tx, reachZ = tz;
  // The trace gets the target's cell and may change it; an unchanged cell means the line reaches
  // the target.
  TraceWalkableLine(px, pz, &reachX, &reachZ, &MoveWindow[0][0]);
  if (IsLargeBody(*t)) {
    if (px >= 2362 && px <= 2370 && pz >= 3927 && pz <= 3935) return 0;
    // Twelve cells are taken off for the body, so 15 counts as 3. The reach is then set to the
    // target, which drops the line test for these.
    distance = std::max(0, distance - 12);
    reachX = tx, reachZ = tz;
  }
  g_AttackMotionCounter = (g_AttackMotionCounter + 1) % 3;
  p->LastTargetId = static_cast<uint32_t>(t->Id);
  const bool lineHolds = reachX == tx && reachZ == tz;
  // A broken line at exactly full range still leads to an approach; a broken line closer in only
  // consumes the click.
  if (distance > range || (!lineHolds && distance == range)) {
    // Shift keeps the player in place instead of walking up to the target.
    if ((flags & kShiftFlag) != 0) return 1;
    return ApproachTarget(*t, point, range, now);
  }
  if (!lineHolds) return 1;
  if (!p->SendAttack(*t, g_AttackMotionCounter, distance, AttackSender::Click)) return 0;
  // Set only after a successful send, so a refused attack does not cost the interval.
  lastAttackTime = now;
  return 1;
}

// Returns true when the player is free to move. An attack still in its windup cannot be cut; a
// later part is replaced by animation 3 or 2, depending on speed.
bool KNFieldScene::CutAttackMotion(uint32_t now) {
  KNHuman& p = *Player;
  if (!InAttackMotion(p)) return true;
  if (p.IsInAttackWindup(now)) return false;
  p.MotionStartTime = 0;
  p.SetAnimation(p.MoveSpeed > 2.0f ? 3 : 2, 0);
  return true;
}

int KNFieldScene::ApproachTarget(KNHuman& t, const float point[3], int range, uint32_t now) {
  KNHuman& p = *Player;
  if (p.AffectLock != 0) return 0;
  if (!CutAttackMotion(now) || Ground == nullptr) return 1;
  const float goalX = point[1] <= -5000 ? t.x : point[0], goalZ = point[1] <= -5000 ? t.z : point[2];
  if (goalX == p.x && goalZ == p.z) return 1;
  pendingPickUpItem = 0;
  p.QueuedAttackTarget = &t;
  lastActionTime = now;
  // The approach continues from the end of the last move sent, not from where the player is drawn.
  // The pair 0, 0 stands for no such move.
  const bool pending = lastSentMoveEnd[0] != 0 || lastSentMoveEnd[1] != 0;
  int cx = pending ? lastSentMoveEnd[0] : CellOf(p.x), cz = pending ? lastSentMoveEnd[1] : CellOf(p.z);
  const int tx = CellOf(t.x), tz = CellOf(t.z);
  // Each step moves one cell on both axes, so from 100, 100 toward 105, 103 the first is 101, 101.
  // The step limit ends the loop if the range is never reached.
  for (int steps = 0; steps < kApproachSteps && CellDistance(cx, cz, tx, tz) > range; ++steps)
    cx += Sign(tx - cx), cz += Sign(tz - cz);
  moveTargetX = cx, moveTargetY = cz;
  // Only a cell is aimed at, so the exact point is marked with -1; StartWalkTo stores real
  // coordinates here.
  moveTargetFx = moveTargetFy = -1.0f;
  return 1;
}
