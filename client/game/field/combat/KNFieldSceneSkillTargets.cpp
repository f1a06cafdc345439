// The targets of a skill cast by its kind: a cone in front of the player, an area around a
// point, the party, the player itself, the dash and the blink, and one target with the
// characters a piercing skill also strikes; and the walk into range of a far one.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "game/characters/KNHuman.h"
#include "game/characters/movement/PacketMove.h"
#include "game/core/app/NewApp.h"
#include "game/core/data/CharacterRecord.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/ItemRules.h"
#include "game/core/data/MoveWindow.h"
#include "game/core/data/SkillRules.h"
#include "game/core/net/PacketType.h"
#include "game/core/net/SendPacket.h"
#include "game/core/scene/ObjectManager.h"
#include "game/field/KNFieldScene.h"
#include "game/field/combat/SkillCast.h"
#include "game/field/scene/FieldHumans.h"
#include "game/ui/controls/SListBox.h"
#include "game/ui/controls/SListBoxItem.h"
#include "game/world/items/KNItem.h"

namespace {

// CastByKind chooses how a skill finds its targets, first by the row's target kind and then by the
// skill's number. The collecting methods add characters to the SkillCast, and SendSkillRecord
// sends the result; the dash goes out as a move packet instead. CollectArea and CastSingleTarget
// can start a walk through WalkIntoSkillRange when the goal is too far. The methods use Player,
// and many of them g_ObjectManager, without a test, so both must exist before a cast begins.
constexpr int kConeReach = 7;
constexpr int kPartyCollected = 12;
// Bounds the stepping in WalkIntoSkillRange, so the loop ends even if the distance never falls to
// the range.
constexpr int kApproachSteps = 500;
constexpr float kPi = 3.14159265358979f;

bool IsPlayerId(int32_t id) { return id >= 1 && id <= 999; }
// Range tests take 12 cells off the distance to such a body.
bool IsLargeBody(const KNHuman& h) { return h.ClassCode == 56 && h.LookParts[0].Mesh == 0; }
int CellOf(float v) { return static_cast<int>(v); }
int Sign(int v) { return (v > 0) - (v < 0); }
// A picked point at or below kNoGroundHeight means the pick hit no ground, so it counts as no
// point.
bool HasPoint(const float point[3]) { return point != nullptr && point[1] > kNoGroundHeight; }
// The smallest turn from angle a to angle b.
float AngleBetween(float a, float b) { return std::fabs(std::remainder(b - a, 2 * kPi)); }


// Monsters no skill strikes: traders and service kinds, and scenery faces.
bool UnstrikableCreature(const KNHuman& t) {
  // Only the low four bits count: 0 and 15 pass on to the face test, so 0x2F passes and 0x23 is
  // refused.
  const int kind = t.Status.KindByte & 0x0F;
  if (kind >= 1 && kind <= 14) return true;
  return IsOneOf({51, 54, 55, 56, 57, 67, 68}, t.FaceItem);
}

}  // namespace

// The trace pulls x and z back to where it is stopped; the line reaches only if they are
// unchanged. `full` chooses the other tracing rule, which CollectArea uses from the centre to each
// character.
bool LineReaches(const KNScene& scene, int x0, int z0, int x1, int z1, bool full) {
  int x = x1, z = z1;
  (full ? TraceWalkableLineFull : TraceWalkableLine)(x0, z0, &x, &z, &scene.MoveWindow[0][0]);
  return x == x1 && z == z1;
}

// The listed skills have branches of their own in CastByKind, and kinds 2 to 6 don't go through
// CastSingleTarget.
bool TakesSingleTarget(int skill, int targetKind) {
  if (targetKind >= 2 && targetKind <= 6) return false;
  return !IsOneOf({29, 41, 42, 44, 73, 98, 103, 104}, skill);
}

bool KNFieldScene::IsSkillAreaMember(KNHuman& m, bool harmful) {
  KNHuman& p = *Player;
  if (&m == &p || IsDeadHuman(m)) return false;
  // A helpful skill reaches anyone without cell bit 6; one who has it is reached only if the
  // player has it too.
  if (!harmful) return m.GetCellBit6() == 0 || p.GetCellBit6() != 0;
  const ObjectManager& om = *g_ObjectManager;
  const bool player = IsPlayerId(m.Id);
  if (m.PartyMember != 0 || (!player && UnstrikableCreature(m))) return false;
  const uint16_t guild = om.OwnCharacter.GuildId, ally = static_cast<uint16_t>(om.allyGuildId);
  // Guild 0 means no guild, so two characters without one don't count as allies.
  if (m.GuildId != 0 && (m.GuildId == guild || m.GuildId == ally)) return false;
  // With g_PkMode at 0, a creature that has a name colour flag and a guild can be struck only if
  // that guild is the war guild.
  if (!player && g_PkMode == 0 && m.NameColorFlag != 0 && m.GuildId != 0 &&
      m.GuildId != static_cast<uint16_t>(om.warGuildId))
    return false;
  // Against a player, or anyone with cell bit 6, both sides need the bit. A creature without it
  // isn't held to this.
  if ((player || m.GetCellBit6() != 0) && (m.GetCellBit6() == 0 || p.GetCellBit6() == 0)) return false;
  return !player || !ClickCombatRefused(m);
}

// The target kinds 3 to 6 are tested before the skill numbers, so a numbered branch runs only for
// a skill of another kind.
int KNFieldScene::CastByKind(SkillCast& cast, const float point[3], KNHuman* target, bool explicitTarget, int approach,
                             uint32_t now) {
  KNHuman& p = *Player;
  const int skill = cast.skill, kind = cast.row->TargetKind;
  if (kind == 5) {
    CollectCone(cast, point);
  } else if (kind == 3 || kind == 4 || kind == 6) {
    // A negative answer means the targets are collected and the record can be sent. Zero ends the
    // cast, perhaps with a walk begun.
    if (const int answer = CollectArea(cast, point, target, approach, now); answer >= 0) return answer;
  } else if (IsOneOf({29, 41, 44}, skill)) {
    CollectParty(cast);
  } else if (skill == 42) {
    const bool inParty = partyList != nullptr && partyList->rowCount > 0;
    ShowMessage(StrDef(inParty ? 31 : 32), 1000);
    return 1;
  } else if (skill == 73) {
    return CastDash(point, now);
  } else if (skill == 98) {
    // A refused blink still counts as handled, but nothing is sent.
    if (CollectBlink(cast, point) == 0) return 1;
  } else if (skill == 102 && !IsSkillLearned(31) && !IsSkillLearned(39) && !IsSkillLearned(47)) {
    ShowMessage(StrDef(357), 1000);
    return 1;
  } else if (skill == 103 || skill == 104) {
    // A toggle skill names the player as its target, and the icons are refreshed at once.
    cast.Add(p, -1);
    SendSkillRecord(cast, now);
    RefreshToggleSkillIcons();
    return 1;
  } else {
    if ((skill >= 56 && skill <= 63) || skill == 200 || skill == 216) {
      // The time of use is noted before CastSingleTarget checks the target, so a refused cast
      // notes it as well.
      skillLastUseTime[skill] = now;
      p.LastMoveTime = now;
    }
    if (kind != 2) return CastSingleTarget(cast, target, explicitTarget, approach, now);
    // A skill of kind 2 without a target falls on the player.
    if (target == nullptr) {
      target = &p;
      p.CursorOver = 1;
    }
    cast.Add(*target, -1);
  }
  SendSkillRecord(cast, now);
  return 1;
}

void KNFieldScene::CollectCone(SkillCast& cast, const float point[3]) {
  KNHuman& p = *Player;
  // Without a ground point the cone opens the way the player faces.
  const float aim = HasPoint(point) ? std::atan2(point[0] - p.x, point[2] - p.z) : p.angle;
  const int px = CellOf(p.x), pz = CellOf(p.z);
  ForEachHuman(*this, [&](KNHuman& h) {
    // The callback's answer says whether to go on: skipping the player continues, a full record
    // stops the walk through the characters.
    if (&h == &p || cast.Full()) return !cast.Full();
    const int hx = CellOf(h.x), hz = CellOf(h.z);
    int d = CellDistance(cast.fromX, cast.fromZ, hx, hz);
    if (IsLargeBody(h)) d -= 12;
    if (d > kConeReach || AngleBetween(aim, std::atan2(h.x - p.x, h.z - p.z)) > kConeHalfAngle) return true;
    if (LineReaches(*this, px, pz, hx, hz, false) && IsSkillAreaMember(h, cast.harmful)) cast.Add(h, -1);
    return true;
  });
  // The target point is 7 cells ahead whoever was struck: from 100, 100 with angle 0 it is 100,
  // 107.
  cast.SetTargetPoint(p.x + kConeReach * std::sin(aim), p.z + kConeReach * std::cos(aim));
}

// Returns -1 when the targets are collected and 0 when nothing is to be sent.
int KNFieldScene::CollectArea(SkillCast& cast, const float point[3], KNHuman* target, int approach, uint32_t now) {
  KNHuman& p = *Player;
  const int skill = cast.skill, kind = cast.row->TargetKind;
  const bool aimed = skillCastParams[0] != 0;
  const bool atTarget = IsOneOf({7, 16, 23, 35, 39, 51, 55}, skill);
  float cx = 0, cz = 0;
  // An aimed cast uses the frozen point before all else. Next comes the target, for skills centred
  // on one or when no ground was hit, and then the ground point.
  if (aimed) {
    cx = skillCastParams[7], cz = skillCastParams[8];
  } else if (target != nullptr && (atTarget || !HasPoint(point))) {
    cx = target->x, cz = target->z;
  } else if (HasPoint(point)) {
    cx = point[0], cz = point[2];
  } else {
    return 0;
  }
  const int ccx = CellOf(cx), ccz = CellOf(cz);
  const CharacterRecord& record = g_ObjectManager->OwnCharacter;
  const int reach = SkillReach(*cast.row, record, cast.rangeBonus);
  int d = CellDistance(cast.fromX, cast.fromZ, ccx, ccz);
  if (target != nullptr && !aimed && IsLargeBody(*target)) d = std::max(0, d - 12);
  if (d > reach) {
    // Skills 35, 39 and 97 never walk into range. Others do so only on an unblocked line and when
    // the caller asked for it.
    if (IsOneOf({35, 39, 97}, skill) || !LineReaches(*this, CellOf(p.x), CellOf(p.z), ccx, ccz, false) || approach != 1) return 0;
    // The height is left 0 because WalkIntoSkillRange reads only x and z.
    const float goal[3] = {cx, 0, cz};
    WalkIntoSkillRange(target, goal, reach, now);
    return 0;
  }
  if (skill == 97) {
    // This skill needs a fixed cannon on the player's cell, a goal at least 4 cells away and an
    // angle within a quarter turn to either side of the cannon's.
    const KNItem* cannon = FixedCannonAt(CellOf(p.x), CellOf(p.z));
    if (cannon == nullptr || d < 4 || AngleBetween(cannon->angle, std::atan2(cx - p.x, cz - p.z)) > kPi / 2) return 0;
  }
  if (skill == 35 && cast.harmful && target != nullptr && (IsPlayerId(target->Id) || target->PartyMember != 0) &&
      target->GetCellBit6() == 0)
    return 0;
  // The half cell takes the radius to the edge of the outer cells: kind 4 gives 2.5.
  const float radius = (skill == 37 ? 5.0f : kind == 3 ? 1.0f : kind == 4 ? 2.0f : 3.0f) + 0.5f;
  const int most = kind == 3 ? std::min(cast.maxTargets, 8) : cast.maxTargets;
  const auto inArea = [&](KNHuman& h) {
    return std::hypot(h.x - cx, h.z - cz) <= radius && LineReaches(*this, ccx, ccz, CellOf(h.x), CellOf(h.z), true) &&
           IsSkillAreaMember(h, cast.harmful);
  };
  const bool weaponReach = cast.harmful && cast.row->Range == -1;
  const auto add = [&](KNHuman& h) {
    const bool first = cast.count == 0;
    // For a harmful skill with the weapon's reach, marked by range -1, the first one added gets -2
    // instead of -1, and g_ChanceCursor is recorded right after it.
    cast.Add(h, first && weaponReach ? -2 : -1);
    if (first && weaponReach) cast.record.Reserved44 = g_ChanceCursor;
  };
  // The chosen target goes in first, so a full record can't leave it out, and the loop skips it to
  // avoid adding it twice. Skill 95 strikes nobody else.
  if (target != nullptr && inArea(*target)) add(*target);
  if (skill != 95)
    ForEachHuman(*this, [&](KNHuman& h) {
      if (cast.count >= most || cast.Full()) return false;
      if (&h != target && inArea(h)) add(h);
      return true;
    });
  cast.SetTargetPoint(cx, cz);
  return -1;
}

void KNFieldScene::CollectParty(SkillCast& cast) {
  KNHuman& p = *Player;
  // Without a party the skill falls on the player alone.
  if (partyList == nullptr || partyList->rowCount <= 0) {
    cast.Add(p, -1);
    return;
  }
  const int reach = cast.row->Range + cast.rangeBonus;
  std::vector<std::pair<int, KNHuman*>> members;
  for (int row = 0; row < partyList->rowCount && static_cast<int>(members.size()) < kPartyCollected; ++row) {
    const auto* item = dynamic_cast<const SListBoxPartyItem*>(partyList->GetItem(row));
    KNHuman* m = item != nullptr ? FindFieldHuman(item->memberId) : nullptr;
    if (m == nullptr || (m->GetCellBit6() != 0 && p.GetCellBit6() == 0)) continue;
    const int d = CellDistance(cast.fromX, cast.fromZ, CellOf(m->x), CellOf(m->z));
    // The limit itself is excluded: a reach of 5 takes members up to 4 cells away.
    if (d < reach) members.emplace_back(d, m);
  }
  // Nearest first, so a full record leaves out the farthest. Members at equal distance keep the
  // order of the list.
  std::stable_sort(members.begin(), members.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [d, m] : members)
    if (cast.Full() || !cast.Add(*m, -1)) break;
}

int KNFieldScene::CastDash(const float point[3], uint32_t now) {
  KNHuman& p = *Player;
  const CharacterRecord& record = g_ObjectManager->OwnCharacter;
  // Besides ground and mana, the dash needs more than 1000 clock units since the last move.
  if (!HasPoint(point) || record.Status.Mp < g_SkillData[73].ManaCost || now - p.LastMoveTime <= 1000) return 0;
  const int px = CellOf(p.x), pz = CellOf(p.z);
  int endX = CellOf(point[0]), endZ = CellOf(point[2]);
  char route[kRouteBufferSize] = {};
  // The end cell is passed by pointer, so the packet uses the end the route search leaves there.
  // An empty route sends nothing.
  if (FindWalkRoute(px, pz, &endX, &endZ, route, 8, &this->MoveWindow[0][0]) != 1 || route[0] == 0) return 0;
  PacketMove move;
  move.Type = PacketType::MoveAction;
  move.ID = static_cast<uint16_t>(p.Id);
  move.StartX = static_cast<int16_t>(px), move.StartZ = static_cast<int16_t>(pz);
  move.MoveKind = 6;
  move.Speed = g_LocalMoveSpeed;
  move.DestX = static_cast<uint16_t>(endX), move.DestZ = static_cast<uint16_t>(endZ);
  uint8_t bytes[kPacketMoveSize];
  move.Write(bytes);
  SendPacketThrottled(bytes, kPacketMoveSize);
  lastSentMoveStart[0] = px, lastSentMoveStart[1] = pz;
  lastSentMoveEnd[0] = endX, lastSentMoveEnd[1] = endZ;
  // This path doesn't use SendSkillRecord, so the automatic rotation is moved on here.
  AdvanceAutoSkill();
  dashTime = now;
  p.LastMoveTime = now;
  return 1;
}

int KNFieldScene::CollectBlink(SkillCast& cast, const float point[3]) {
  KNHuman& p = *Player;
  if (!HasPoint(point)) return 0;
  const int x = CellOf(point[0]), z = CellOf(point[2]);
  const int reach = SkillReach(*cast.row, g_ObjectManager->OwnCharacter, cast.rangeBonus);
  // The attribute test refuses a cell with bit 0 set and bit 6 clear: 0x01 is refused, while 0x41
  // and 0x40 pass.
  if (CellDistance(CellOf(p.x), CellOf(p.z), x, z) > reach || !LineReaches(*this, CellOf(p.x), CellOf(p.z), x, z, false) ||
      (GetWorldAttribute(x, z) & 0x41) == 1)
    return 0;
  cast.Add(p, -1);
  cast.record.TargetX = static_cast<uint16_t>(x), cast.record.TargetY = static_cast<uint16_t>(z);
  return 1;
}

int KNFieldScene::CastSingleTarget(SkillCast& cast, KNHuman* target, bool explicitTarget, int approach, uint32_t now) {
  KNHuman& p = *Player;
  // With no target, one not under the cursor unless explicit, or a walking player, the call is
  // treated as a click on the ground.
  if (target == nullptr || (!explicitTarget && target->CursorOver == 0) || IsWalkingHuman(p)) return ClickGroundObject(now);
  KNHuman& t = *target;
  if (p.Concealed != 0 || !HasSkillMana(cast)) return 1;
  const ObjectManager& om = *g_ObjectManager;
  const uint16_t guild = om.OwnCharacter.GuildId, ally = static_cast<uint16_t>(om.allyGuildId);
  const auto war = static_cast<uint16_t>(om.warGuildId);
  const bool h = cast.harmful, player = IsPlayerId(t.Id), sameSide = p.Side > 0 && t.Side == p.Side;
  const bool tCombat = t.GetCellBit6() != 0, pCombat = p.GetCellBit6() != 0;
  const int e = g_EventAreaState;
  const bool peace = g_PkMode == 0;
  // Any one of these rules refuses the target. They weigh cell bits 0 and 6, party, guild and name
  // colour, and while g_PkMode is 0 also the war guild and the sides in an event area. The last
  // rule is for creatures of kind 15, which a player without a side or of the same side can't
  // harm.
  const bool refused =
      (tCombat && !pCombat) || (h && (p.GetCellBit0() != 0 || t.GetCellBit0() != 0)) ||
      (h && (player || t.PartyMember != 0) && (!tCombat || !pCombat)) ||
      (h && (t.NameColorFlag != 0 || t.PartyMember != 0) && !tCombat) ||
      (peace && t.NameColorFlag != 0 && t.GuildId != 0 && t.GuildId != war && (e == 0 || sameSide)) ||
      (peace && h && player && tCombat && t.GuildId != war && (e == 0 || t.Side == p.Side)) ||
      (peace && h && e > 0 && p.Side == 3 && (player || (t.Side > 0 && t.Side != 4))) ||
      (h && t.GuildId != 0 && (t.GuildId == guild || t.GuildId == ally)) ||
      (peace && t.NameColorFlag != 0 && ((t.GuildId == 0 && e == 0) || sameSide)) ||
      (h && !player && (t.Status.KindByte & 0x0F) == 15 && (p.Side == 0 || p.Side == t.Side));
  if (refused) return 1;
  // The limit is included: after an attack at 1000 with an interval of 500, a cast at 1500 is
  // queued and one at 1501 goes on.
  if (now <= lastAttackTime + AttackInterval()) {
    QueueSkillCast(now);
    return 1;
  }
  const CharacterRecord& record = om.OwnCharacter;
  const int tx = CellOf(t.x), tz = CellOf(t.z);
  int d = CellDistance(cast.fromX, cast.fromZ, tx, tz);
  bool lineHolds = LineReaches(*this, cast.fromX, cast.fromZ, tx, tz, false);
  // A large body has 12 cells taken off its distance, not below 0, and its line counts as open.
  if (IsLargeBody(t)) d = std::max(0, d - 12), lineHolds = true;
  const int reach = SkillReach(*cast.row, record, cast.rangeBonus);
  if (d > reach) {
    if (approach == 1) WalkIntoSkillRange(&t, nullptr, reach, now);
    return 1;
  }
  const bool weaponReach = cast.row->Range == -1;
  // A skill with the weapon's reach must also pass the reach of the worn equipment plus the bonus.
  if (!lineHolds || (weaponReach && d > GetEquipAbility(&record, 27) + cast.rangeBonus) || ClickCombatRefused(t))
    return 1;
  if (h && weaponReach) {
    // Here the target is entered twice, with -2 and then with the usual -1.
    cast.Add(t, -2);
    cast.record.Reserved44 = g_ChanceCursor;
  }
  cast.Add(t, -1);
  if (IsOneOf({2, 12, 16, 28}, cast.skill)) CollectChain(cast, t);
  cast.record.TargetX = static_cast<uint16_t>(tx), cast.record.TargetY = static_cast<uint16_t>(tz);
  SendSkillRecord(cast, now);
  return 1;
}

void KNFieldScene::CollectChain(SkillCast& cast, KNHuman& target) {
  KNHuman& p = *Player;
  const uint16_t guild = g_ObjectManager->OwnCharacter.GuildId;
  // Everyone struck beside the target passes this test: players need cell bit 6 and a g_PkMode
  // other than 0, and in peace flagged creatures of another guild are spared.
  const auto passes = [&](KNHuman& o) {
    if (&o == &p || &o == &target || IsDeadHuman(o)) return false;
    if (IsPlayerId(o.Id)) return o.GetCellBit6() != 0 && g_PkMode != 0;
    return !(g_PkMode == 0 && o.NameColorFlag != 0 && o.GuildId != 0 && o.GuildId != guild);
  };
  // An aimed line already has its list from FindLineTargets. The ids are looked up again, so one
  // that has left the field is skipped.
  if (skillCastParams[10] != 0) {
    for (int k = 0; k < skillCastCount && k < 12 && cast.count < kAttackTargetSlots; ++k)
      if (KNHuman* o = FindFieldHuman(skillCastScratch[k]); o != nullptr && passes(*o)) cast.Add(*o, -1);
    return;
  }
  // The cell just behind the target, seen from the player: from 10, 10 with the target at 13, 8 it
  // is 14, 7.
  const int bx = CellOf(target.x) + Sign(CellOf(target.x) - CellOf(p.x));
  const int bz = CellOf(target.z) + Sign(CellOf(target.z) - CellOf(p.z));
  ForEachHuman(*this, [&](KNHuman& o) {
    if (cast.count >= kAttackTargetSlots) return false;
    if (CellOf(o.x) == bx && CellOf(o.z) == bz && passes(o)) cast.Add(o, -1);
    return true;
  });
}

// Needs a target or a point; the point wins if both are given. Returns 0 only when there is no
// ground.
int KNFieldScene::WalkIntoSkillRange(KNHuman* target, const float point[3], int range, uint32_t now) {
  KNHuman& p = *Player;
  if (!CutAttackMotion(now)) return 1;
  if (Ground == nullptr) return 0;
  const bool hasPoint = point != nullptr;
  const float goalX = hasPoint ? point[0] : target->x, goalZ = hasPoint ? point[2] : target->z;
  if (goalX == p.x && goalZ == p.z) return 1;
  pendingPickUpItem = 0;
  // Queued before the lock test, so the target is remembered even when the player can't walk now.
  p.QueuedSkillTarget = target;
  lastActionTime = now;
  if (p.AffectLock != 0) return 1;
  const bool pending = lastSentMoveEnd[0] != 0 || lastSentMoveEnd[1] != 0;
  int cx = pending ? lastSentMoveEnd[0] : CellOf(p.x), cz = pending ? lastSentMoveEnd[1] : CellOf(p.z);
  const int tx = CellOf(goalX), tz = CellOf(goalZ);
  // Steps toward the goal, at most one cell on each axis, until in range: from 10, 10 toward 20,
  // 13 it passes 11, 11, then 12, 12, then 13, 13, then 14, 13.
  for (int steps = 0; steps < kApproachSteps && CellDistance(cx, cz, tx, tz) > range; ++steps)
    cx += Sign(tx - cx), cz += Sign(tz - cz);
  moveTargetX = cx, moveTargetY = cz;
  // Only a cell is known here, so -1 takes the place of the exact point that StopMoving stores in
  // these fields.
  moveTargetFx = moveTargetFy = -1.0f;
  return 1;
}
