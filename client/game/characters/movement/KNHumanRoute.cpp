// Route planning and following: the client's own walk requests, digits to points, the
// progress along a route over time and the move speed.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "game/characters/CurrentFieldScene.h"
#include "game/characters/KNHuman.h"
#include "game/characters/movement/PacketMove.h"
#include "game/characters/movement/RouteAttempt.h"
#include "game/core/TimerManager.h"
#include "game/core/net/PacketType.h"

namespace {

constexpr int kHeightLimit = 30;       // window height steps a walk may climb or drop
constexpr float kSamePoint = 0.05f;    // closer than this counts as the same point
// Milliseconds after WalkHoldTime during which ordinary walk requests of other characters are
// dropped.
constexpr uint32_t kOtherWalkHold = 1000;

// Compares squares, which avoids the root; a distance exactly at the limit does not count as
// farther.
bool Farther(float ax, float az, float bx, float bz, float limit) {
  return (ax - bx) * (ax - bx) + (az - bz) * (az - bz) > limit * limit;
}

uint32_t Now() { return g_TimerManager != nullptr ? g_TimerManager->GetServerTime() : 0; }

// Step limits of the three planning tries; the demo walk scene plans farther.
struct StepLimits {
  int first, second, third;
};
StepLimits LimitsFor(const KNScene* scene) {
  if (scene != nullptr && scene->Kind == kKindDemo) return {16, 8, 4};
  return {12, 6, 3};
}

int WindowHeight(const KNScene& scene, int cellX, int cellZ) {
  return scene.GetMoveAttribute(static_cast<float>(cellX), static_cast<float>(cellZ));
}

}  // namespace

bool KNHuman::IsLocalPlayer() const { return g_CurrentScene != nullptr && g_CurrentScene->Player == this; }

// Plans a route, shortens it where the ground is too steep, and hands the result on as a move
// record. The request is a copy, and its cell is rewritten as the plan settles on where the walk
// can really end.
void KNHuman::WalkTo(WalkRequest r) {
  KNScene* current = g_CurrentScene;
  if (IsRemoved() || current == nullptr) return;
  const bool local = IsLocalPlayer();
  if (!local && r.CellX == CellX && r.CellZ == CellZ) return;
  RouteAttempt attempt;
  attempt.StartX = x, attempt.StartZ = z;
  attempt.StartCellX = static_cast<int32_t>(x), attempt.StartCellZ = static_cast<int32_t>(z);
  attempt.TargetCellX = r.CellX, attempt.TargetCellZ = r.CellZ;
  // The exact point is used only if it lies in the requested cell. For cell 10, 10.2 is kept,
  // while 11.0 or a missing point gives the centre, 10.5.
  const bool exactInCell = r.Point != nullptr && static_cast<int32_t>(r.Point[0]) == r.CellX &&
                           static_cast<int32_t>(r.Point[1]) == r.CellZ;
  attempt.TargetX = exactInCell ? r.Point[0] : static_cast<float>(r.CellX) + 0.5f;
  attempt.TargetZ = exactInCell ? r.Point[1] : static_cast<float>(r.CellZ) + 0.5f;
  attempt.Window = &current->MoveWindow[0][0];

  const uint32_t now = Now();
  KNFieldScene* ownField = local ? CurrentFieldScene() : nullptr;  // the player's walk in the field scene
  if (ownField != nullptr && ownField->IsMoveHeld(now)) return;
  if (!local && r.Kind == 0 && now - WalkHoldTime <= kOtherWalkHold) return;

  const StepLimits limits = LimitsFor(current);
  attempt.TryRoute(limits.first);
  r.CellX = attempt.EndCellX, r.CellZ = attempt.EndCellZ;
  const int hereHeight = WindowHeight(*current, CellX, CellZ);
  const int startHeight = WindowHeight(*current, attempt.StartCellX, attempt.StartCellZ);
  // Compared with the character's recorded cell, a larger height difference drops the request. The
  // test is skipped while either of its coordinates is 0.
  if (std::abs(WindowHeight(*current, r.CellX, r.CellZ) - hereHeight) > kHeightLimit && CellX != 0 && CellZ != 0)
    return;
  // Retries with fewer steps bring the end closer, usually 6 and then 3, until its height is
  // within the limit of the start cell's.
  for (int retry : {limits.second, limits.third}) {
    if (std::abs(WindowHeight(*current, r.CellX, r.CellZ) - startHeight) <= kHeightLimit) break;
    attempt.TryRoute(retry);
    r.CellX = attempt.EndCellX, r.CellZ = attempt.EndCellZ;
  }

  const float start[2] = {x, z};
  const bool onStartCell = r.CellX == attempt.StartCellX && r.CellZ == attempt.StartCellZ;
  PacketMove record;
  record.ID = static_cast<uint16_t>(Id);
  record.Speed = local ? g_LocalMoveSpeed : static_cast<int32_t>(MoveSpeed);
  const int digitCount = CountRouteDigits(attempt.Digits);
  // Start and destination share one cell here, so only the packed offsets carry the movement; the
  // 0.05 threshold keeps tiny corrections from being sent.
  if (r.Kind == 0 && digitCount == 0 && onStartCell && Farther(attempt.EndX, attempt.EndZ, x, z, kSamePoint)) {
    // A step inside the cell the character stands on.
    if (ownField != nullptr) ownField->moveTargetFx = attempt.EndX, ownField->moveTargetFy = attempt.EndZ;
    record.Type = PacketType::Move;
    record.StartX = record.DestX = static_cast<int16_t>(attempt.StartCellX);
    record.StartZ = record.DestZ = static_cast<int16_t>(attempt.StartCellZ);
    const float end[2] = {attempt.EndX, attempt.EndZ};
    PackRouteOffsets(&record, start, end);
    uint8_t bytes[kPacketMoveSize];
    record.Write(bytes);
    OnPacketEvent(PacketType::Move, bytes);
    return;
  }
  if (onStartCell) {
    // An ordinary walk that ends where it began needs nothing. Other kinds go on to stop the
    // character, unless it is already on its recorded cell.
    if (r.Kind == 0 || (r.CellX == CellX && r.CellZ == CellZ)) return;
    RunFlag = 1;
    if (local && current->Kind != kKindSelectServer && current->Kind != kKindDemo) {
      // The server hears that the player stopped on its cell.
      record.Type = PacketType::Move;
      record.StartX = record.DestX = static_cast<int16_t>(r.CellX);
      record.StartZ = record.DestZ = static_cast<int16_t>(r.CellZ);
      // Passing the same point as start and end makes the record describe standing still.
      PackRouteOffsets(&record, start, start);
      uint8_t bytes[kPacketMoveSize];
      record.Write(bytes);
      current->OnPacketEvent(PacketType::Move, bytes);
    }
    // Equal points leave no segment with length, so the old route cannot carry the character on.
    for (RoutePoint& p : RoutePoints) p = {x, z};
    return;
  }
  if (digitCount == 0) return;

  RoutePoint points[kRoutePoints];
  int count = 0;
  BuildRoute(attempt.Digits, points, &count, x, z, attempt.EndX, attempt.EndZ);
  // The target is read back from the built points, so the cell, the fine target and the packed
  // offsets all agree.
  const RoutePoint end = points[digitCount];
  r.CellX = static_cast<int32_t>(end.X), r.CellZ = static_cast<int32_t>(end.Z);
  if (ownField != nullptr) {
    ownField->moveTargetX = r.CellX, ownField->moveTargetY = r.CellZ;
    ownField->moveTargetFx = end.X, ownField->moveTargetFy = end.Z;
  }
  const RoutePoint& last = RoutePoints[kRoutePoints - 1];
  // The same cell still counts as new when the fine end lies more than 0.05 from the last point of
  // the current route. Only ordinary walks are dropped for not being new.
  const bool isNew = r.CellX != DestCellX || r.CellZ != DestCellZ || Farther(end.X, end.Z, last.X, last.Z, kSamePoint);
  if ((r.CellX == attempt.StartCellX && r.CellZ == attempt.StartCellZ) || (!isNew && r.Kind == 0)) return;

  std::memset(RouteDigits, 0, sizeof RouteDigits);
  std::memcpy(RouteDigits, attempt.Digits, static_cast<size_t>(digitCount));
  record.Type = r.Kind != 0 ? PacketType::MoveTo : PacketType::Move;
  record.StartX = static_cast<int16_t>(attempt.StartCellX), record.StartZ = static_cast<int16_t>(attempt.StartCellZ);
  record.DestX = static_cast<uint16_t>(r.CellX), record.DestZ = static_cast<uint16_t>(r.CellZ);
  const float endPoint[2] = {end.X, end.Z};
  PackRouteOffsets(&record, start, endPoint);
  // One byte less than the field holds is copied, so the record's last digit byte keeps its
  // initial value.
  std::memcpy(record.Digits, RouteDigits, kPacketMoveDigits - 1);
  if (r.CellX != CellX || r.CellZ != CellZ) {
    // Stops repeated Kind 1 requests: the first sets RunFlag to 1 and later ones end here until a
    // request of another kind changes the flag.
    if (RunFlag == r.Kind && r.Kind == 1) return;
    RunFlag = static_cast<uint8_t>(r.Kind);
  }
  uint8_t bytes[kPacketMoveSize];
  record.Write(bytes);
  // The event number is Move for both kinds; the type inside the record is what tells a MoveTo
  // apart.
  OnPacketEvent(PacketType::Move, bytes);
}

// Fills the whole point array, not just the points in use, so callers may read up to the last
// entry. For a removed character, points and count stay as they were.
void KNHuman::BuildRoute(const char* digits, RoutePoint points[kRoutePoints], int* count, float startX, float startZ,
                         float endX, float endZ) {
  if (IsRemoved()) return;
  float table[kRoutePoints][2];
  const int n = RoutePointAt(digits, table, startX, startZ, endX, endZ);
  for (int i = 0; i < kRoutePoints; ++i) points[i] = {table[i][0], table[i][1]};
  *count = n + 2;
}

// Leads from the given cell onto an existing route. It returns 0 and leaves the route alone if
// there is no scene or no point can be reached.
int KNHuman::RejoinRoute(int cellX, int cellZ, RoutePoint route[kRoutePoints]) {
  const KNScene* current = g_CurrentScene;
  if (current == nullptr) return 0;
  char digits[kRouteDigitBytes] = {};
  int join = -1;
  // Going from the back finds the latest reachable point, which cuts off as much of the detour as
  // possible. Points equal to their successor are skipped, since they are only the padding at the
  // end.
  for (int i = kRoutePoints - 2; i >= 0 && join < 0; --i) {
    if (route[i].X == route[i + 1].X && route[i].Z == route[i + 1].Z) continue;
    const int wantX = static_cast<int>(route[i].X), wantZ = static_cast<int>(route[i].Z);
    std::memset(digits, 0, sizeof digits);
    // On the wanted cell itself no search is needed: the digits stay empty and the route is joined
    // directly.
    if (cellX != wantX || cellZ != wantZ) {
      int reachedX = wantX, reachedZ = wantZ;
      // Getting only part of the way does not count, because the joined route would then have a
      // gap.
      if (FindWalkRoute(cellX, cellZ, &reachedX, &reachedZ, digits, 12, &current->MoveWindow[0][0]) == 0 ||
          reachedX != wantX || reachedZ != wantZ)
        continue;
    }
    join = i;
  }
  if (join < 0) return 0;
  int32_t joinX = cellX, joinZ = cellZ;
  StepRouteDigits(digits, &joinX, &joinZ);
  RoutePoint head[kRoutePoints];
  int count = 0;
  BuildRoute(digits, head, &count, static_cast<float>(cellX) + 0.5f, static_cast<float>(cellZ) + 0.5f,
             static_cast<float>(joinX) + 0.5f, static_cast<float>(joinZ) + 0.5f);
  const int n = CountRouteDigits(digits);
  RoutePoint joined[kRoutePoints];
  int k = 0;
  for (; k < n; ++k) joined[k] = head[k];
  // The route's own point replaces the last one of the lead-in, which keeps its fine position.
  // With 3 digits and join = 4, entries 0 to 2 come from head and entry 3 is route[4].
  joined[k++] = route[join];
  for (int i = join + 1; i < kRoutePoints && k < kRoutePoints; ++i) joined[k++] = route[i];
  // Repeating the last point keeps unused entries free of length, and of uninitialised values.
  for (; k < kRoutePoints; ++k) joined[k] = joined[k - 1];
  std::copy(joined, joined + kRoutePoints, route);
  return 1;
}

// Turns elapsed milliseconds into the segment index and the share of it already walked. Speed is
// in cells per second: 1500 ms at speed 2 is 3 cells, used up segment by segment.
int KNHuman::GetRouteProgress(float elapsed, float* fraction) {
  float walked = std::max(elapsed, 0.0f) * (MoveSpeed > 0 ? MoveSpeed : 1.0f) / 1000.0f;
  const bool player = Id >= 1 && Id <= 999;
  for (int i = 0; i < RouteCount && i + 1 < kRoutePoints; ++i) {
    const float dx = RoutePoints[i + 1].X - RoutePoints[i].X, dz = RoutePoints[i + 1].Z - RoutePoints[i].Z;
    // Players walk the true distance; everyone else is timed by the longer axis.
    const float length = player ? std::sqrt(dx * dx + dz * dz) : std::max(std::fabs(dx), std::fabs(dz));
    // Repeated points are passed over, which also avoids dividing by zero.
    if (length <= 0.0001f) continue;
    if (length > walked) {
      *fraction = walked / length;
      return i;
    }
    walked -= length;
  }
  *fraction = 1.0f;
  // The route is used up. SpliceRoute recognises this because the index is then no longer below
  // its digit count.
  return RouteCount;
}

void KNHuman::UpdateMoveSpeed() {
  // The low four bits hold the speed, limited to 1 to 7. Each active flag takes off 1 but never
  // goes below 1: a byte of 0x25 gives 5, and two flags make it 3.
  float speed = static_cast<float>(std::clamp(Status.SpeedByte & 0x0F, 1, 7));
  for (uint8_t slowing : {AffectFlag1, AffectFlag7, AffectFlag61})
    if (slowing != 0 && speed > 1.0f) speed -= 1.0f;
  MoveSpeed = speed;
  // WalkTo puts this global into the local player's records, so it has to follow every change made
  // here.
  if (IsLocalPlayer()) g_LocalMoveSpeed = static_cast<int32_t>(speed);
}
