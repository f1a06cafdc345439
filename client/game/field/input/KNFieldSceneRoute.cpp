// The route sender and the attack lock. The player walks a route the client planned
// itself; the server hears of it in slices of at most 23 steps, each starting where the
// previous one ended, so it always knows a little of the way ahead. A standing player
// reports where it stands inside its cell.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "game/characters/KNHuman.h"
#include "game/characters/movement/PacketMove.h"
#include "game/core/TimerManager.h"
#include "game/core/app/NewApp.h"
#include "game/core/net/PacketType.h"
#include "game/core/net/SendPacket.h"
#include "game/core/scene/ObjectManager.h"
#include "game/field/KNFieldScene.h"

namespace {

constexpr uint32_t kMoveRecordGap = 200;   // ms between two movement records
// Lifetime in ms of an entry in skillCastState. UpdateAutoAttackState adds the attack interval for
// skill casts, which may have to wait that long.
constexpr uint32_t kQueuedActionLife = 1500;
// Pause in ms after an AttackOrApproach call that left lastAttackTime unchanged.
constexpr uint32_t kApproachGap = 200;
constexpr int kSliceSteps = kRouteMaxSteps;
// One less than the points, because a route of n steps has n digits and n + 1 points.
constexpr int kRouteDigitsMax = kRoutePoints - 1;

bool IsWalking(const KNHuman& h) { return h.Motion == 2 || h.Motion == 3; }
bool IsDeadHuman(const KNHuman& h) { return h.Dying != 0 || h.Motion == 11 || h.Motion == 12; }
// Without an object manager this gives 0, so callers treat the player as dead and do nothing.
int32_t OwnHp() { return g_ObjectManager != nullptr ? g_ObjectManager->OwnCharacter.Status.Hp : 0; }
// The cast cuts toward zero, which is the cell number for coordinates from 0 up: 12.9 lies in cell
// 12.
int CellOf(float v) { return static_cast<int>(v); }

// A live character of the scene by object id.
KNHuman* FindHuman(int32_t id) {
  // Id 0 stands for no target. The cast below also turns an object that is not a KNHuman into
  // null.
  if (id == 0 || g_ObjectManager == nullptr) return nullptr;
  return dynamic_cast<KNHuman*>(g_ObjectManager->FindNodeInGroup2(id));
}

}  // namespace

// Sends one movement record when there is something new to tell. The last sent end cell and
// offsets are the memory between calls: a walking player gets a slice of the route that continues
// from there, a standing one a correction to the present spot. An early return leaves that memory
// and LastMoveTime untouched, so the next call simply tries again.
void KNFieldScene::SendMoveRoute(uint32_t now) {
  KNHuman* p = Player;
  if (p == nullptr || IsDeadHuman(*p) || p->IsRemoved() || OwnHp() <= 0 || rideActive != 0) return;
  if (p->CannotMove == 1 || p->FreezeByte == 1 || IsMoveHeld(now) || now - p->LastMoveTime < kMoveRecordGap) return;
  // An end cell of (0, 0) means nothing has been sent yet, and the player's own cell takes its
  // place.
  const bool none = lastSentMoveEnd[0] == 0 && lastSentMoveEnd[1] == 0;
  const int lastX = none ? CellOf(p->x) : lastSentMoveEnd[0], lastZ = none ? CellOf(p->z) : lastSentMoveEnd[1];

  PacketMove record;
  record.Type = PacketType::Move;
  record.ID = static_cast<uint16_t>(p->Id);
  record.MoveKind = 0;
  record.Speed = g_LocalMoveSpeed;
  if (IsWalking(*p)) {
    const int len = static_cast<int>(strnlen(p->RouteDigits, kRouteDigitsMax));
    float fraction = 0;
    // The signed difference lets a start time slightly ahead of now come out negative, to be held
    // at 0 below. Unsigned, it would look like a very long walk.
    const int32_t elapsed = static_cast<int32_t>(now - p->RouteStartTime);
    int k = p->GetRouteProgress(static_cast<float>(std::max(elapsed, 0)), &fraction);
    // Rounds to the nearer route point: step 4 with fraction 0.6 counts as point 5.
    if (fraction > 0.5f) ++k;
    k = std::min(k, len);
    // At the route's end there is no slice left. The final position goes out through the standing
    // branch once the walk motion is over.
    if (k >= len) return;
    // Where the last slice ended on this route: the next one continues from there.
    int found = -1;
    // The search begins one point behind k, so an end cell the player has just passed is still
    // found. An end further back, or from another route, stays at -1.
    for (int j = std::max(k - 1, 0); j <= len && j < kRoutePoints; ++j)
      if (CellOf(p->RoutePoints[j].X) == lastX && CellOf(p->RoutePoints[j].Z) == lastZ) {
        found = j;
        break;
      }
    const bool touch = skillAimState[0] != 0;
    // Waits while the announced end is still ahead. With an end at point 23 and k = 10 nothing is
    // sent; at k = 22 the next slice starts from 23. With touch set, k must have reached the end
    // itself.
    if (found >= 0 && (found >= len || found - k > (touch ? 0 : 1))) return;
    const int s = found >= 0 ? found : k;
    int n = std::min(len - s, kSliceSteps);
    // Touch slices are shorter, about a fifth of MoveSpeed and at least 2 steps: a speed of 12
    // gives 3. A shorter rest of the route still wins.
    if (touch) n = std::min(n, std::max(2, static_cast<int>(std::ceil(p->MoveSpeed * 0.2f))));
    // Point s + n is read as the slice's end, so it has to lie inside RoutePoints.
    if (n < 1 || s + n >= kRoutePoints) return;
    const RoutePoint& a = p->RoutePoints[s];
    const RoutePoint& b = p->RoutePoints[s + n];
    record.StartX = static_cast<int16_t>(CellOf(a.X)), record.StartZ = static_cast<int16_t>(CellOf(a.Z));
    record.DestX = static_cast<uint16_t>(CellOf(b.X)), record.DestZ = static_cast<uint16_t>(CellOf(b.Z));
    const float start[2] = {a.X, a.Z}, end[2] = {b.X, b.Z};
    // The casts above dropped the fractions, so the exact points are handed over here.
    PackRouteOffsets(&record, start, end);
    std::memcpy(record.Digits, p->RouteDigits + s, static_cast<size_t>(n));
  } else {
    const int8_t ox = SubCellOffset(p->x), oz = SubCellOffset(p->z);
    // On a first report the stored offsets take the present ones. As lastX and lastZ are then the
    // player's own cell, the next check returns and a player who has not moved sends nothing.
    if (none) moveSubTileX = ox, moveSubTileY = oz;
    if (lastX == CellOf(p->x) && lastZ == CellOf(p->z) && moveSubTileX == ox && moveSubTileY == oz) return;
    record.StartX = static_cast<int16_t>(lastX), record.StartZ = static_cast<int16_t>(lastZ);
    record.DestX = static_cast<uint16_t>(CellOf(p->x)), record.DestZ = static_cast<uint16_t>(CellOf(p->z));
    record.StartOffsetX = moveSubTileX, record.StartOffsetZ = moveSubTileY;
    record.DestOffsetX = ox, record.DestOffsetZ = oz;
  }
  // From here on the record counts as sent: its end becomes the start the next call continues
  // from. While walking, CellX and CellZ therefore name the slice's end, ahead of where the player
  // is.
  lastSentMoveStart[0] = record.StartX, lastSentMoveStart[1] = record.StartZ;
  moveSubTileX = record.DestOffsetX, moveSubTileY = record.DestOffsetZ;
  lastSentMoveEnd[0] = record.DestX, lastSentMoveEnd[1] = record.DestZ;
  p->CellX = record.DestX, p->CellZ = record.DestZ;
  uint8_t bytes[kPacketMoveSize];
  record.Write(bytes);
  SendPacketThrottled(bytes, kPacketMoveSize);
  g_LastMoveType = PacketType::Move;
  p->LastMoveTime = now;
}

bool KNFieldScene::IsAttackableTarget(KNHuman* t) {
  KNHuman* p = Player;
  if (t == nullptr || p == nullptr || t == p || t->IsRemoved() || IsDeadHuman(*t) || t->PartyMember != 0) return false;
  // A target with guild 0 skips this test, otherwise two characters without a guild would count as
  // allies.
  if (t->GuildId != 0 && g_ObjectManager != nullptr &&
      (t->GuildId == g_ObjectManager->OwnCharacter.GuildId ||
       t->GuildId == static_cast<uint16_t>(g_ObjectManager->allyGuildId)))
    return false;
  // Ids 1 to 999 are settled here by bit 6 of both cells, so the kind and face tests below do not
  // apply to them.
  if (t->Id >= 1 && t->Id <= 999) return p->GetCellBit6() != 0 && t->GetCellBit6() != 0;
  // The low four bits alone count: 0x13 gives 3 and is refused, while 0 and 15 go on to the face
  // test.
  const int kind = t->Status.KindByte & 0x0F;
  if (kind >= 1 && kind <= 14) return false;
  for (const int face : {51, 54, 55, 56, 57, 67, 68})
    if (t->FaceItem == face) return false;
  return true;
}

// Works in two stages. A queued action in skillCastState is run or dropped first; then the attack
// lock repeats the normal attack on the selected target. A queued action that is still waiting
// holds the lock back.
void KNFieldScene::UpdateAutoAttackState(uint32_t now) {
  KNHuman* p = Player;
  if (p == nullptr || IsDeadHuman(*p) || OwnHp() <= 0) {
    skillCastState[0] = 0, attackLock = 0;
    return;
  }
  const uint32_t interval = AttackInterval();
  // The selected target, or none (a missing or dead one ends the selection and the lock).
  auto lookUpTarget = [&]() -> KNHuman* {
    KNHuman* t = FindHuman(selectedTargetId);
    if (t == nullptr || IsDeadHuman(*t)) {
      selectedTargetId = 0, attackLock = 0;
      return nullptr;
    }
    return t;
  };
  const int kind = skillCastState[0];
  if (kind >= 1 && kind <= 3) {
    // Kinds 2 and 3 are skill casts and wait for the attack interval. Kind 1 is a plain attack and
    // waits just for the walk to end.
    const bool cast = kind != 1;
    const uint32_t wait = cast ? interval : 0;
    const uint32_t queued = static_cast<uint32_t>(skillCastState[2]);
    // With an interval of 1000 ms a cast is dropped after 2500 ms, an attack after 1500.
    if (now - queued > kQueuedActionLife + wait) {
      skillCastState[0] = 0;
    } else if (!IsWalking(*p) && !(cast && now - lastAttackTime <= interval)) {
      // Emptied before the action runs, so an entry queued during the calls below would not be
      // wiped.
      skillCastState[0] = 0;
      if (kind == 2) {
        if (g_ObjectManager != nullptr) g_ObjectManager->SelectedSkillBarSlot = static_cast<uint8_t>(skillCastState[1]);
        CastSelectedSkill(now);
      } else if (kind == 3) {
        CastSkillAt(skillCastState[1], skillCastState[3], skillCastState[4], now);
      } else {
        KNHuman* t = lookUpTarget();
        Targets[1] = t;
        if (t != nullptr && IsAttackableTarget(t)) p->AttackOrApproach(t, 1);
      }
    }
  } else if (kind != 0) {
    // An unknown kind is dropped, because a nonzero entry would block the lock further down.
    skillCastState[0] = 0;
  }
  if (attackLock != 1) return;
  KNHuman* t = lookUpTarget();
  if (t == nullptr) return;
  if (!IsAttackableTarget(t)) {
    attackLock = 0;
    return;
  }
  if (skillCastState[0] != 0 || now - lastAttackTime <= interval || IsWalking(*p) || now - approachTime <= kApproachGap)
    return;
  // The check above made sure that now differs from lastAttackTime, so an unchanged value after
  // the call shows that no attack was stamped. approachTime then holds off the next try.
  const uint32_t before = lastAttackTime;
  p->AttackOrApproach(t, 1);
  if (lastAttackTime == before) approachTime = now;
}
