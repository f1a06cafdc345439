// The automatic hunt: one step per frame while a hunt mode is on. It keeps the supplies
// (mount food, HP and MP potions) and the buffs of the shown skill-bar half up, walks back
// to the anchor, and picks and attacks monsters with basic attacks (mode 1) or the
// selected skill (mode 2). Mode 3 only keeps the supplies and buffs: it never moves the
// player nor attacks.
#include "game/characters/KNHuman.h"
#include "game/characters/movement/PacketMove.h"
#include "game/core/data/CharacterRecord.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/MoveWindow.h"
#include "game/core/net/PacketType.h"
#include "game/core/net/SendPacket.h"
#include "game/core/scene/ObjectManager.h"
#include "game/field/KNFieldScene.h"
#include "game/field/combat/SkillCast.h"
#include "game/field/combat/SkillSlots.h"
#include "game/field/hunt/AutoHuntRules.h"
#include "game/field/scene/FieldHumans.h"
#include "platform/d3dx/D3DXMath.h"

namespace {

// The pause and the idle time are in milliseconds, the two reaches in cells.
constexpr uint32_t kHuntPause = 2000;
constexpr uint32_t kAnchorIdle = 1000;
constexpr int kAnchorReach = 10;
constexpr int kSecondPassReach = 8;
constexpr int kSkillBarHalf = 10;

int CellOf(float v) { return static_cast<int>(v); }
// A square of 9 by 9 cells, both borders included, where the hunt keeps supplies and buffs up but
// neither walks nor attacks.
bool InStormSpot(int x, int z) { return x >= 2362 && x <= 2370 && z >= 3927 && z <= 3935; }

}  // namespace

// The hunt keeps the target's id, not a pointer, and looks the human up again each time it is
// needed.
KNHuman* KNFieldScene::HuntTargetHuman() const { return HuntTargetId != 0 ? FindFieldHuman(HuntTargetId) : nullptr; }

// The order of the tests sets the priorities: supplies come before buffs, buffs before the walk
// back, and that before attacking. A step that acts ends the frame's work.
void KNFieldScene::StepAutoHunt(uint32_t now) {
  if (g_AutoHuntMode == 0) return;
  if (!IsCurrent()) {
    g_AutoHuntMode = 0;
    return;
  }
  KNHuman* p = Player;
  if (p == nullptr || g_ObjectManager == nullptr || p->Concealed == 1) return;
  if (autoHuntState[4] != 0) {
    // Element 4 is the time the pause began, 0 for none. The unsigned difference stays right when
    // the millisecond clock wraps. The frame that clears the stamp still returns, so hunting
    // resumes on the next one.
    if (now - static_cast<uint32_t>(autoHuntState[4]) > kHuntPause) autoHuntState[4] = 0;
    HuntTargetId = 0;
    return;
  }
  if (actionStamp1 != 0 || actionStamp3 != 0 || actionStamp4 != 0 || p->IsRemoved()) {
    autoHuntState[4] = static_cast<int32_t>(now);
    HuntTargetId = 0;
    return;
  }
  if (IsDeadHuman(*p) || g_ObjectManager->OwnCharacter.Status.Hp <= 0) {
    HuntTargetId = 0;
    return;
  }
  // Supplies are tried only when the clock divides by 3, and ahead of the motion test, so a motion
  // above 1 does not hold potions back.
  if (now % 3 == 0 && StepHuntSupplies()) return;
  if (p->Motion > 1) return;
  if (StepHuntBuffs(now)) return;
  if (g_AutoHuntMode == 3 || InStormSpot(CellOf(p->x), CellOf(p->z))) return;
  if (ReturnToHuntAnchor(now)) return;
  // Tested after the walk back, so a player on such a cell can still return to the anchor.
  if (p->GetCellBit0() == 1) return;
  if (g_AutoHuntMode == 1) StepHuntAttacks();
  else if (g_AutoHuntMode == 2 && p->SkillLock != 1) StepHuntSkills(now);
}

bool KNFieldScene::StepHuntSupplies() {
  for (const HuntSupply supply :
       DueHuntSupplies(g_ObjectManager->OwnCharacter, g_MacroPercentA, g_MacroPercentB, macroSubMode == 3)) {
    // A supply that answers 0 lets the next due one be tried. Mount food can be due twice, first
    // for a low level and last for the mount's state.
    const int acted = supply == HuntSupply::MountFood  ? FeedMount()
                      : supply == HuntSupply::HpPotion ? UseHpPotion()
                                                       : UseMpPotion();
    if (acted != 0) return true;
  }
  return false;
}

bool KNFieldScene::StepHuntBuffs(uint32_t now) {
  ObjectManager& om = *g_ObjectManager;
  // Only halves 0 and 1 exist; any other value falls back to 0, which keeps the slots within 0..9
  // or 10..19.
  if (miscState2[2] != 0 && miscState2[2] != 1) miscState2[2] = 0;
  const int first = miscState2[2] * kSkillBarHalf;
  for (int slot = first; slot < first + kSkillBarHalf; ++slot) {
    const int skill = SkillOfSlotByte(om.SkillBar[slot]);
    if (skill < 0 || skill >= kSkillCount) continue;
    // Held in 64 bits so that adding the renewal time below cannot wrap.
    const int64_t last = skillLastUseTime[skill];
    if (IsHuntPeriodicSkill(skill)) {
      if (now < last + kHuntPeriodicSkillMs) continue;
      // A periodic skill ends the step whatever the cast answers, while an ordinary buff ends it
      // only on answer 1 and otherwise leaves the next slot its turn.
      CastHuntBuff(slot, now);
      return true;
    }
    if (!IsHuntBuffSkill(skill) || BuffHolds(skill)) continue;
    // With 50 points in the tree and a duration factor of 12, this gives 50 x 12 x 100 = 60000 ms.
    int64_t renewal = BuffRenewalMs(skill, om.OwnCharacter.Status, g_SkillData[static_cast<size_t>(skill)]);
    // A buff with no renewal time of its own waits for its cool-down.
    if (renewal == 0) renewal = int64_t{SkillCooldownSeconds(skill)} * 1000;
    if (now >= last + renewal && CastHuntBuff(slot, now) == 1) return true;
  }
  return false;
}

bool KNFieldScene::BuffHolds(int skill) const {
  // Skills 64..71 are all looked up as 71, so an affect belonging to skill 71 holds back the whole
  // group.
  const int kept = skill >= 64 && skill <= 71 ? 71 : skill;
  // The high byte is the affect type and the low byte must exceed 3. The word 0x2C04 is type 44
  // with 4, which can hold a buff; 0x2C03 cannot.
  for (const uint16_t word : Player->Affects.Words)
    if (AffectSkill(word >> 8) == kept && (word & 0xFF) > 3) return true;
  return false;
}

int KNFieldScene::CastHuntBuff(int slot, uint32_t now) {
  // UseSkill is given no slot, so the slot has to be selected before the call.
  g_ObjectManager->SelectedSkillBarSlot = static_cast<uint8_t>(slot);
  D3DXVECTOR3 point;
  PickGround(&point);
  const float at[3] = {point.x, point.y, point.z};
  return UseSkill(at, now, 0, Player);
}

bool KNFieldScene::ReturnToHuntAnchor(uint32_t now) {
  KNHuman& p = *Player;
  const int x = CellOf(p.x), z = CellOf(p.z), ax = autoHuntState[2], az = autoHuntState[3];
  // Walks back only in anchor mode 1, without a target, at most 10 cells away and more than a
  // second after the last move. A player farther off is left there.
  if (huntAnchorMode != 1 || HuntTargetId != 0 || (x == ax && z == az) || CellDistance(x, z, ax, az) > kAnchorReach ||
      now - p.LastMoveTime <= kAnchorIdle)
    return false;
  moveTargetX = x, moveTargetY = z;
  PacketMove record;
  record.Type = PacketType::Move;
  record.ID = static_cast<uint16_t>(p.Id);
  record.StartX = static_cast<int16_t>(x), record.StartZ = static_cast<int16_t>(z);
  record.DestX = static_cast<uint16_t>(ax), record.DestZ = static_cast<uint16_t>(az);
  record.MoveKind = 0;
  record.Speed = g_LocalMoveSpeed;
  lastSentMoveStart[0] = x, lastSentMoveStart[1] = z;
  lastSentMoveEnd[0] = ax, lastSentMoveEnd[1] = az;
  g_LastMoveType = PacketType::Move;
  uint8_t bytes[kPacketMoveSize];
  record.Write(bytes);
  SendPacketThrottled(bytes, kPacketMoveSize);
  // The own character is handed the same bytes that go to the server, so both work from one move
  // record.
  p.OnPacketEvent(PacketType::Move, bytes);
  // Restarts the idle time, so the next walk back is over a second away.
  p.LastMoveTime = now;
  return true;
}

void KNFieldScene::StepHuntAttacks() {
  KNHuman& p = *Player;
  if (KNHuman* target = HuntTargetHuman()) {
    // Anchor mode 2 passes 0 here and never reaches the second pass below, which passes 1.
    const int answer = p.AutoAttackTarget(target, huntAnchorMode != 2 ? 1 : 0);
    if (answer == 0 || (target->ClassCode == 66 && target->ClassAffectFlag == 1)) HuntTargetId = 0;
    return;
  }
  HuntTargetId = 0;
  // The first pass takes the first human that answers 1 with the argument 0; returning false ends
  // the walk.
  ForEachHuman(*this, [&](KNHuman& o) {
    if (&o != &p && p.AutoAttackTarget(&o, 0) == 1) HuntTargetId = o.Id;
    return HuntTargetId == 0;
  });
  if (HuntTargetId != 0 || huntAnchorMode == 2) return;
  const int px = CellOf(p.x), pz = CellOf(p.z);
  ForEachHuman(*this, [&](KNHuman& o) {
    if (&o == &p) return true;
    const int ox = CellOf(o.x), oz = CellOf(o.z);
    if (CellDistance(px, pz, ox, oz) > kSecondPassReach) return true;
    int endX = ox, endZ = oz;
    // The trace changes the end cell when the straight line is blocked, so an unchanged end means
    // the way is open.
    TraceWalkableLine(px, pz, &endX, &endZ, &MoveWindow[0][0]);
    if (endX != ox || endZ != oz) return true;
    const int answer = p.AutoAttackTarget(&o, 1);
    if (answer == 1) HuntTargetId = o.Id;
    // An answer other than 0 ends the search, but only 1 makes the human the target.
    return answer == 0;
  });
}

void KNFieldScene::StepHuntSkills(uint32_t now) {
  KNHuman& p = *Player;
  if (KNHuman* target = HuntTargetHuman()) {
    const float point[3] = {target->x, target->height, target->z};
    // Answer 0 covers every refusal, cool-down included, so the target is given up and the next
    // step searches anew.
    if (HuntCastSkill(point, *target, now) == 0) HuntTargetId = 0;
    return;
  }
  HuntTargetId = 0;
  ForEachHuman(*this, [&](KNHuman& o) {
    if (&o == &p) return true;
    const float point[3] = {o.x, o.height, o.z};
    // The cast itself is the test: the first human it succeeds on becomes the target, and stopping
    // there keeps it to one successful cast a step.
    if (HuntCastSkill(point, o, now) == 1) HuntTargetId = o.Id;
    return HuntTargetId == 0;
  });
}
