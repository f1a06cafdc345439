// Ground aiming: the skills aimed before they are cast (a circle at a cell, a cone or a
// line from the player), the decal that follows the cursor, the range test with the walk
// toward an aim out of reach, the search for the monsters along a line, and the cast at
// the aimed cell.
#include <algorithm>
#include <bit>
#include <cmath>

#include "game/characters/KNHuman.h"
#include "game/core/data/CharacterRecord.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/MoveWindow.h"
#include "game/core/net/PlaySoundIndex.h"
#include "game/core/scene/ObjectManager.h"
#include "game/effects/skills/KNSkillAimDecal.h"
#include "game/field/KNFieldScene.h"
#include "game/field/combat/SkillCast.h"
#include "game/field/combat/SkillSlots.h"
#include "platform/d3dx/D3DXMath.h"

namespace {

// Aiming runs on shared state in skillCastState and skillCastParams. BeginSkillAim stores the
// slot, UpdateSkillAimDecal turns the cursor into a point, a cell and a castable mark, and
// CastAimedSkill freezes that point and casts or starts an approach. ApproachAimedSkill has to be
// called again with a new time until the approach ends. Both ways lead through CastOrQueueAt,
// which stops a walking player first, to CastSkillAt. That method fills the parameters CollectArea
// and CollectChain read, and clears their mode flags after UseSkill returns.
constexpr float kTwoPi = 6.28318530718f;
// Longest life of an approach, counted from skillCastState[8] in the clock units of `now`.
constexpr uint32_t kApproachLife = 15000;
// How long a given walk order may go without the player walking before the approach is dropped.
constexpr uint32_t kWalkOrderWait = 500;
// The nearest monster, which is returned, plus the 12 ids that can be stored beside it.
constexpr int kLineTargets = 13;

int32_t OwnHp() { return g_ObjectManager != nullptr ? g_ObjectManager->OwnCharacter.Status.Hp : 0; }
int CellOf(float v) { return static_cast<int>(std::floor(v)); }

// The skill of a quick slot, or kNoSkill.
int SlotSkill(int slot) {
  if (g_ObjectManager == nullptr || slot < 0 || slot >= kQuickSlots) return kNoSkill;
  return SkillOfSlotByte(g_ObjectManager->SkillBar[slot]);
}

// The skill's range with the range bit's cell.
int AimRange(int skill) {
  // The skill must be a real one. SlotSkill gives kNoSkill without an object manager, so a caller
  // that has tested its result may come here. The learned bit adds 0 or 1: a range of 5 becomes 6.
  const CharacterRecord& record = g_ObjectManager->OwnCharacter;
  return g_SkillData[static_cast<size_t>(skill)].Range + (((record.LearnedSkills >> kSkillRangeBonusBit) & 1u) != 0);
}

// A point kept for a cast when it lies in the cell, else the cell's centre.
std::pair<float, float> PointInCell(float kx, float kz, int cx, int cz) {
  // With the cell 12, 8 the point 12.3, 8.9 comes back as it is; with the cell 13, 8 the answer is
  // 13.5, 8.5.
  if (CellOf(kx) == cx && CellOf(kz) == cz) return {kx, kz};
  return {static_cast<float>(cx) + 0.5f, static_cast<float>(cz) + 0.5f};
}

// A coordinate held 0.002 inside the edges of its cell.
float InsideCell(float v) {
  // Keeps the point off the border, so it still falls in the same cell afterwards: 12.0 becomes
  // 12.002 and 12.9999 becomes 12.998.
  const float cell = std::floor(v);
  return std::clamp(v, cell + 0.002f, cell + 1 - 0.002f);
}

}  // namespace

// Answers 0 for a skill cast without aiming, 1 for a circle, 2 for a cone and 3 for a line.
// `radius` may be null.
int KNFieldScene::GetSkillAimKind(int skill, int32_t* radius) {
  int32_t r = 0, kind = 0;
  if (IsOneOf({2, 12, 28}, skill)) {
    kind = 3, r = g_SkillData[static_cast<size_t>(skill)].Range;
  } else if (IsOneOf({7, 16, 23, 35, 39, 51, 55, 79}, skill)) {
    const int32_t targetKind = g_SkillData[static_cast<size_t>(skill)].TargetKind;
    // The radius follows the area CollectArea strikes: target kind 4 gives 2, drawn as 2.5 with
    // the half cell added, which is also the radius tested there.
    kind = 1, r = targetKind == 4 ? 2 : targetKind == 6 ? 3 : 1;
  } else if (skill == 98) {
    kind = 1;
  } else if (skill == 86) {
    kind = 2, r = 7;
  }
  if (radius != nullptr) *radius = r;
  return kind;
}

// Only the picture goes away. The aim itself stays, so the next update can draw it again.
void KNFieldScene::HideSkillAimDecal() {
  if (skillAimDecal == nullptr) return;
  skillAimDecal->ready = 0;
  skillAimDecal->outline.clear();
  skillAimDecal->fill.clear();
}

// Returns the aimed cell's x, or 0 when there is no aim or no ground. Whether the aim can be cast
// is told by skillCastState[13], not by the result.
int KNFieldScene::UpdateSkillAimDecal() {
  const int slot = skillCastState[10];
  if (slot < 0) return 0;
  KNHuman* p = Player;
  const int skill = SlotSkill(slot);
  int32_t radius = 0;
  const int kind = skill != kNoSkill ? GetSkillAimKind(skill, &radius) : 0;
  // A slot whose skill changed or vanished gives kind 0 and ends the aim here, before AimRange
  // would index the table with kNoSkill.
  if (p == nullptr || IsDeadHuman(*p) || OwnHp() <= 0 || kind == 0) {
    CancelSkillAim();
    return 0;
  }
  // Cleared first and set again only by a branch with a usable shape, so no early exit leaves an
  // old aim castable.
  skillCastState[13] = 0;
  // A last sent end of 0, 0 counts as none. Otherwise the line's cell distance starts at the cell
  // already sent, not at the cell the player is crossing.
  const bool pending = lastSentMoveEnd[0] != 0 || lastSentMoveEnd[1] != 0;
  const int startX = pending ? lastSentMoveEnd[0] : CellOf(p->x), startZ = pending ? lastSentMoveEnd[1] : CellOf(p->z);
  const int h = AimRange(skill);
  D3DXVECTOR3 ground{};
  if (skillAimState[1] != 0) {
    // The two ints hold the bits of floats, an offset from the player, so this aim moves along
    // with the player.
    ground = D3DXVECTOR3(p->x + std::bit_cast<float>(skillAimState[2]), p->height,
                         p->z + std::bit_cast<float>(skillAimState[3]));
  } else {
    ground = PickGround(nullptr);
  }
  if (ground.y <= kNoGroundHeight) {
    HideSkillAimDecal();
    return 0;
  }
  const float px = InsideCell(ground.x), pz = InsideCell(ground.z);
  const float dx = px - p->x, dz = pz - p->z;
  // A cone or a line needs a direction. This test also keeps the division by `length` below away
  // from zero.
  const bool away = std::fabs(dx) > 0.01f || std::fabs(dz) > 0.01f;
  if (kind == 1) {
    skillCastState[13] = 1;
    if (skillAimDecal != nullptr) skillAimDecal->BuildCircle(px, pz, radius + 0.5f, 0, kTwoPi, 40, true);
  } else if (!away) {
    HideSkillAimDecal();
  } else if (kind == 2) {
    skillCastState[13] = 1;
    // The angle is measured from the z axis toward x, the same convention as CollectCone.
    const float a = std::atan2(dx, dz);
    if (skillAimDecal != nullptr)
      skillAimDecal->BuildCircle(p->x, p->z, radius + 0.5f, a - kConeHalfAngle, a + kConeHalfAngle, 16, true);
  } else {
    skillCastState[13] = 1;
    const int d = CellDistance(startX, startZ, CellOf(px), CellOf(pz));
    // Searches as far as the aimed cell even beyond the skill's range, and stores no ids because
    // this is only a preview.
    const KNHuman* target = FindLineTargets(p->x, p->z, px, pz, static_cast<float>(std::max(h, d)), false);
    // The line is drawn at full reach wherever the cursor is: a range of 6 gives 7.5, the same 1.5
    // of slack FindLineTargets allows along the line.
    const float length = std::hypot(dx, dz), reach = static_cast<float>(h) + 1.5f;
    if (skillAimDecal != nullptr)
      skillAimDecal->BuildLine(p->x, p->z, p->x + dx / length * reach, p->z + dz / length * reach, 1.2f,
                               target != nullptr);
  }
  skillCastParams[3] = px, skillCastParams[4] = pz;
  skillCastState[11] = CellOf(px), skillCastState[12] = CellOf(pz);
  return skillCastState[11];
}

void KNFieldScene::BeginSkillAim(int slot) {
  // Also drops a pending approach, so the previous aim can't go off while the new one is chosen.
  skillCastState[10] = slot, skillCastState[5] = -1, skillCastState[9] = 0, skillCastState[13] = 0;
}

// Leaves the approach fields 5 to 9 alone; CastAimedSkill relies on that when it ends the aim and
// then starts walking.
void KNFieldScene::CancelSkillAim() {
  skillAimState[1] = 0;
  skillCastState[10] = -1;
  skillCastState[13] = 0;
  HideSkillAimDecal();
}

int KNFieldScene::CastAimedSkill(uint32_t now) {
  if (skillCastState[10] < 0) return 0;
  // Brings the aim up to date with the cursor and the player. It may also cancel the aim, which
  // then ends in the refusal sound.
  UpdateSkillAimDecal();
  if (skillCastState[13] == 0) {
    PlaySoundIndex(33);
    return 1;
  }
  // Copied before CancelSkillAim resets the slot to -1. The point moves to parameters 5 and 6
  // because the next update overwrites 3 and 4.
  const int slot = skillCastState[10], cx = skillCastState[11], cz = skillCastState[12];
  skillCastParams[5] = skillCastParams[3], skillCastParams[6] = skillCastParams[4];
  CancelSkillAim();
  if (IsAimInRange(slot, cx, cz)) return CastOrQueueAt(slot, cx, cz, now);
  skillCastState[5] = slot, skillCastState[6] = cx, skillCastState[7] = cz;
  // Field 8 is the start of the approach; 0 in field 9 means no walk order was given yet.
  skillCastState[8] = static_cast<int32_t>(now), skillCastState[9] = 0;
  ApproachAimedSkill(now);
  return 1;
}

int KNFieldScene::CastOrQueueAt(int slot, int cx, int cz, uint32_t now) {
  // A walking player is halted and the cast is left as request 3 with its slot, cell and time,
  // instead of being made now.
  if (Player != nullptr && IsWalkingHuman(*Player)) {
    StopMoving();
    skillCastState[0] = 3, skillCastState[1] = slot, skillCastState[3] = cx, skillCastState[4] = cz;
    skillCastState[2] = static_cast<int32_t>(now);
    return 1;
  }
  return CastSkillAt(slot, cx, cz, now);
}

// A cone starts at the player, so it needs no approach. A circle needs its cell in range and an
// unblocked line to it.
bool KNFieldScene::IsAimInRange(int slot, int cx, int cz) {
  KNHuman* p = Player;
  const int skill = SlotSkill(slot);
  const int kind = skill != kNoSkill ? GetSkillAimKind(skill, nullptr) : 0;
  if (p == nullptr || kind == 0) return false;
  if (kind == 2) return true;
  const int h = AimRange(skill);
  const int px = CellOf(p->x), pz = CellOf(p->z);
  const int u = CellDistance(px, pz, cx, cz);
  if (kind == 1) {
    if (u > h) return false;
    int x = cx, z = cz;
    // The trace moves x and z to where the line stops, so they still equal the aimed cell only if
    // nothing blocks it.
    TraceWalkableLine(px, pz, &x, &z, &MoveWindow[0][0]);
    return x == cx && z == cz;
  }
  const auto [tx, tz] = PointInCell(skillCastParams[5], skillCastParams[6], cx, cz);
  if (FindLineTargets(p->x, p->z, tx, tz, static_cast<float>(h), false) != nullptr || u <= h) return true;
  // Past the range, walking pays only if a monster stands on the way. With range 6 and a cell 9
  // away, one 8 cells off gives false and a walk; an empty line gives true, and CastSkillAt
  // shortens the point.
  return FindLineTargets(p->x, p->z, tx, tz, static_cast<float>(u), false) == nullptr;
}

void KNFieldScene::ApproachAimedSkill(uint32_t now) {
  const int slot = skillCastState[5];
  if (slot < 0) return;
  KNHuman* p = Player;
  const auto end = [this] { skillCastState[5] = -1, skillCastState[9] = 0; };
  // The unsigned difference stays right when the clock wraps: a start of 0xFFFFFFF0 and a `now` of
  // 5 give 21.
  if (p == nullptr || IsDeadHuman(*p) || OwnHp() < 1 || now - static_cast<uint32_t>(skillCastState[8]) > kApproachLife) {
    end();
    return;
  }
  const int cx = skillCastState[6], cz = skillCastState[7];
  if (IsAimInRange(slot, cx, cz)) {
    // Ended before the cast, so the next call can't cast the same aim again.
    end();
    CastOrQueueAt(slot, cx, cz, now);
    return;
  }
  if (IsWalkingHuman(*p)) return;
  // Each approach orders one walk. If the player stands still out of range, the order gets its
  // waiting time and then the approach ends.
  if (skillCastState[9] != 0) {
    if (now - static_cast<uint32_t>(skillCastState[9]) >= kWalkOrderWait) end();
    return;
  }
  if (p->AffectLock != 0) {
    end();
    return;
  }
  const auto [gx, gz] = PointInCell(skillCastParams[5], skillCastParams[6], cx, cz);
  const float goal[3] = {gx, static_cast<float>(GetMoveAttribute(gx, gz)) * 0.1f, gz};
  StartWalkTo(goal, now);
  skillCastState[9] = static_cast<int32_t>(now);
}

// Gives the nearest attackable character along the line, or null. The second point sets only the
// direction; `range` sets the length.
KNHuman* KNFieldScene::FindLineTargets(float fromX, float fromZ, float towardX, float towardZ, float range, bool store) {
  // Reset before the early exits, so a failed search leaves no ids of an earlier one.
  if (store) skillCastCount = 0;
  const float length = std::hypot(towardX - fromX, towardZ - fromZ);
  if (length < 0.01f || CharacterGroup == nullptr) return nullptr;
  const float ux = (towardX - fromX) / length, uz = (towardZ - fromZ) / length;
  const int ax = CellOf(fromX), az = CellOf(fromZ);
  KNHuman* found[kLineTargets] = {};
  float along[kLineTargets] = {};
  int count = 0;
  for (TreeNode* node = CharacterGroup->FirstChild; node != nullptr; node = node->NextSibling) {
    auto* h = dynamic_cast<KNHuman*>(node);
    if (h == nullptr || h == Player || !IsAttackableTarget(h)) continue;
    const float dx = h->x - fromX, dz = h->z - fromZ;
    // Splits the offset into a part along the line and a part beside it. Looking along x from 10,
    // 10, a monster at 14, 10.5 has 4 and 0.5 and counts; at 14, 10.7 it is 0.7 aside and doesn't.
    const float a = ux * dx + uz * dz, across = std::fabs(uz * dx - ux * dz);
    if (a <= 0 || a > range + 1.5f || across > 0.6f) continue;
    const int hx = CellOf(h->x), hz = CellOf(h->z);
    // One cell past the range is still accepted for those struck behind the first; the first
    // itself is held to the plain range below.
    if (CellDistance(ax, az, hx, hz) > range + 1) continue;
    int x = hx, z = hz;
    TraceWalkableLine(ax, az, &x, &z, &MoveWindow[0][0]);
    if (x != hx || z != hz) continue;
    // Sorted by the distance along the line, a new one after equal ones; one that would
    // sort past the last place is dropped.
    const int at = static_cast<int>(std::upper_bound(along, along + count, a) - along);
    if (at >= kLineTargets) continue;
    count = std::min(count + 1, kLineTargets);
    // Opens a gap at `at`: with three entries and place 1, entries 1 and 2 move to 2 and 3. When
    // the arrays are full the farthest entry is overwritten.
    std::move_backward(found + at, found + count - 1, found + count);
    std::move_backward(along + at, along + count - 1, along + count);
    found[at] = h, along[at] = a;
  }
  if (count == 0 || CellDistance(ax, az, CellOf(found[0]->x), CellOf(found[0]->z)) > range) return nullptr;
  // Starts at 1 because the nearest is the return value and must not be listed twice.
  if (store)
    for (int k = 1; k < count && skillCastCount < 12; ++k) skillCastScratch[skillCastCount++] = found[k]->Id;
  return found[0];
}

int KNFieldScene::CastSkillAt(int slot, int cx, int cz, uint32_t now) {
  KNHuman* p = Player;
  if (p == nullptr || slot < 0 || slot >= kQuickSlots || g_ObjectManager == nullptr) return 0;
  // UseSkill isn't passed the slot, so it is selected first.
  g_ObjectManager->SelectedSkillBarSlot = static_cast<uint8_t>(slot);
  const int skill = SlotSkill(slot);
  const int kind = skill != kNoSkill ? GetSkillAimKind(skill, nullptr) : 0;
  if (kind == 0) return 0;
  auto [tx, tz] = PointInCell(skillCastParams[5], skillCastParams[6], cx, cz);
  if (kind != 3) {
    const float point[3] = {tx, static_cast<float>(GetMoveAttribute(tx, tz)) * 0.1f, tz};
    // Parameter 0 makes CollectArea take its centre from parameters 7 and 8. It is cleared after
    // the call, or later unaimed casts would land there too.
    skillCastParams[0] = 1, skillCastParams[1] = static_cast<float>(cx), skillCastParams[2] = static_cast<float>(cz);
    skillCastParams[7] = tx, skillCastParams[8] = tz;
    const int answer = UseSkill(point, now, 0, nullptr);
    skillCastParams[0] = 0;
    return answer;
  }
  const int h = AimRange(skill);
  // This search stores the ids that CollectChain adds while parameter 10 is set.
  if (KNHuman* target = FindLineTargets(p->x, p->z, tx, tz, static_cast<float>(h), true)) {
    skillCastParams[1] = static_cast<float>(cx), skillCastParams[2] = static_cast<float>(cz);
    skillCastParams[7] = tx, skillCastParams[8] = tz, skillCastParams[10] = 1;
    const float at[3] = {target->x, target->height, target->z};
    const int answer = UseSkill(at, now, 0, target);
    skillCastParams[10] = 0, skillCastCount = 0;
    return answer;
  }
  const float dx = tx - p->x, dz = tz - p->z, distance = std::hypot(dx, dz);
  if (distance < 0.01f) {
    PlaySoundIndex(33);
    return 0;
  }
  // Pulls the point back to the range along the same direction: from x 10 toward 19 with range 6
  // it becomes 16.
  if (h > 0 && distance > static_cast<float>(h))
    tx = p->x + dx / distance * static_cast<float>(h), tz = p->z + dz / distance * static_cast<float>(h);
  skillCastParams[1] = static_cast<float>(CellOf(tx)), skillCastParams[2] = static_cast<float>(CellOf(tz));
  // Nobody was found, so the id list is empty and CollectChain would add no one from it.
  skillCastParams[7] = tx, skillCastParams[8] = tz, skillCastParams[9] = skillCastParams[10] = 1;
  const float point[3] = {tx, static_cast<float>(GetMoveAttribute(tx, tz)) * 0.1f, tz};
  const int answer = UseSkill(point, now, 0, nullptr);
  skillCastParams[9] = skillCastParams[10] = 0, skillCastCount = 0;
  return answer;
}
