// Walks and jumps of the move record: a walk either splices onto the route another
// character is walking, or plans afresh from where the character stands; a jump flies it
// to the destination cell's centre.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "game/characters/CurrentFieldScene.h"
#include "game/characters/KNHuman.h"
#include "game/characters/movement/MoveRecordPoints.h"
#include "game/characters/movement/PacketMove.h"
#include "game/characters/movement/RouteAttempt.h"
#include "game/core/TimerManager.h"

namespace {

constexpr int kFarStart = 33;        // cells: a start farther than this is taken as given
constexpr int kPlanSteps = 12;
// In cells. Offsets come in steps of 1/256, so a difference of two steps (0.0078) is ignored and
// one of three (0.0117) is walked.
constexpr float kInCellStep = 0.01f;

// Kept at 1 or more because SpliceRoute divides by the speed when it back-dates a route.
float SpeedOf(const PacketMove& record) { return record.Speed < 1 ? 1.0f : static_cast<float>(record.Speed); }

}  // namespace

// Prefers the smoothed time while it trails the server by less than 100 ms: with the server at
// 5000, 4950 is used but 4880 is not. A smoothed time ahead of the server is refused too, so a
// route never starts in the future.
uint32_t RouteTimeBase() {
  if (g_TimerManager == nullptr) return 0;
  const uint32_t server = g_TimerManager->GetServerTime();
  const double frame = g_TimerManager->SmoothedTime;
  if (frame > 0 && frame <= static_cast<double>(server) && static_cast<double>(server) - frame < 100.0)
    return static_cast<uint32_t>(frame);
  return server;
}

// The offset counts 1/256 of a cell from the centre: cell 10 with offset 64 gives 10.75. Raising
// -128 to -127 keeps the point off the cell's lower border.
float FinePoint(int cell, int8_t offset) {
  return static_cast<float>(cell) + 0.5f + static_cast<float>(std::max<int>(offset, -127)) / 256.0f;
}

// A dying character ignores the record but still reports it as handled. SpliceRoute changes
// nothing when it returns false, so WalkFromScratch starts from the untouched route.
int KNHuman::OnMovePacket(const uint8_t* packet) {
  if (packet == nullptr) return 0;
  if (Dying == 1) return 1;
  const PacketMove record = PacketMove::Read(packet);
  if (record.MoveKind == 2) DashMove = 1;
  const uint32_t now = RouteTimeBase();
  if (!SpliceRoute(record, now)) WalkFromScratch(record, now);
  return 1;
}

// Keeps the part of the old route up to the record's start cell and appends the record's digits,
// so that a character already walking does not have to stop and plan again.
bool KNHuman::SpliceRoute(const PacketMove& record, uint32_t now) {
  const int added = CountRouteDigits(record.Digits);
  if (IsLocalPlayer() || g_CurrentScene == nullptr || record.MoveKind != 0 || added == 0 || MoveSpeed <= 0 ||
      JumpActive != 0)
    return false;
  // The signed difference, held at 0, covers a start time later than now, which unsigned
  // arithmetic would turn into a huge elapsed time.
  const int32_t elapsed = std::max<int32_t>(0, static_cast<int32_t>(now - RouteStartTime));
  const int n = CountRouteDigits(RouteDigits);
  float fraction = 0;
  const int i0 = GetRouteProgress(static_cast<float>(elapsed), &fraction);
  int join = -1;
  // Searching from the current segment onward means a splice never sends the character back over
  // points it has passed.
  for (int j = i0; j <= n && j < kRoutePoints - 1 && join < 0; ++j)
    if (static_cast<int>(RoutePoints[j].X) == record.StartX && static_cast<int>(RoutePoints[j].Z) == record.StartZ)
      join = j;
  // The old route must still be running, and the kept and new digits must fit together. With i0 =
  // 2, join = 4 and 3 new digits, the new route has 5.
  if (i0 >= n || join < 0 || added + join - i0 >= kRoutePoints - 1) return false;

  // Copied before BuildRoute overwrites RoutePoints. The distance walked uses the same measure as
  // GetRouteProgress, or the character would jump along the segment.
  const RoutePoint from = RoutePoints[i0], next = RoutePoints[i0 + 1];
  const float dx = next.X - from.X, dz = next.Z - from.Z;
  const bool player = Id >= 1 && Id <= 999;
  const float walked =
      fraction * (player ? std::sqrt(dx * dx + dz * dz) : std::max(std::fabs(dx), std::fabs(dz)));
  // Built in a separate zeroed buffer because the kept digits come from RouteDigits itself, and so
  // that nothing of the old route remains behind the new end.
  char digits[kRouteDigitBytes] = {};
  std::memcpy(digits, RouteDigits + i0, static_cast<size_t>(join - i0));
  std::memcpy(digits + (join - i0), record.Digits, static_cast<size_t>(added));
  std::memcpy(RouteDigits, digits, sizeof RouteDigits);
  // Set after the progress was worked out with the old speed and before back-dating with the new
  // one: half a cell walked at speed 4 puts the start 125 ms back.
  MoveSpeed = SpeedOf(record);
  DestCellX = record.DestX, DestCellZ = record.DestZ;
  JumpActive = 0, NoRouteDigits = 0;
  BuildRoute(RouteDigits, RoutePoints, &RouteCount, from.X, from.Z, FinePoint(record.DestX, record.DestOffsetX),
             FinePoint(record.DestZ, record.DestOffsetZ));
  RouteSegment = 0;
  // Back-dated, so that the character goes on from where it stands on the segment.
  RouteStartTime = walked > 0 ? now - static_cast<uint32_t>(walked * 1000.0f / MoveSpeed) : now;
  FacePoint(RoutePoints[1].X, RoutePoints[1].Z);
  TurnStartAngle = angle;
  return true;
}

void KNHuman::WalkFromScratch(const PacketMove& record, uint32_t now) {
  KNScene* current = g_CurrentScene;
  const int added = CountRouteDigits(record.Digits);
  const float destX = FinePoint(record.DestX, record.DestOffsetX), destZ = FinePoint(record.DestZ, record.DestOffsetZ);
  MoveSpeed = SpeedOf(record);
  if (added == 0) NoRouteDigits = 1;
  const int hereX = static_cast<int>(x), hereZ = static_cast<int>(z);
  // Standing on the record's start cell, the character can follow the record's digits as they are,
  // beginning at its exact position.
  if (hereX == record.StartX && hereZ == record.StartZ && added > 0) {
    std::memset(RouteDigits, 0, sizeof RouteDigits);
    std::memcpy(RouteDigits, record.Digits, kPacketMoveDigits);
    DestCellX = record.DestX, DestCellZ = record.DestZ;
    JumpActive = 0;
    BuildRoute(RouteDigits, RoutePoints, &RouteCount, x, z, destX, destZ);
  } else {
    if (current == nullptr) return;
    float startX = x, startZ = z;
    int cellX = hereX, cellZ = hereZ;
    const float startPointX = FinePoint(record.StartX, record.StartOffsetX);
    const float startPointZ = FinePoint(record.StartZ, record.StartOffsetZ);
    // Only a gap of more than 33 cells on one axis moves the start to the record's point; a
    // smaller one is walked off from where the character stands.
    if (std::abs(record.StartX - cellX) > kFarStart || std::abs(record.StartZ - cellZ) > kFarStart)
      startX = startPointX, startZ = startPointZ, cellX = record.StartX, cellZ = record.StartZ;
    // A shift within one cell has no digits, so the path search could not express it. It gets a
    // route straight to the fine point and sets its own start time, since it returns before the
    // common end.
    if (added == 0 && record.MoveKind == 0 && JumpActive == 0 && cellX == record.DestX && cellZ == record.DestZ) {
      const float ex = destX - x, ez = destZ - z;
      if (ex * ex + ez * ez > kInCellStep * kInCellStep) {
        std::memset(RouteDigits, 0, sizeof RouteDigits);
        DestCellX = record.DestX, DestCellZ = record.DestZ;
        NoRouteDigits = 0;
        BuildRoute(RouteDigits, RoutePoints, &RouteCount, x, z, destX, destZ);
        RouteSegment = 0, RouteFraction = 0;
        FacePoint(destX, destZ);
        TurnStartAngle = angle;
        RouteStartTime = now;
        return;
      }
    }
    char planned[kRouteDigitBytes] = {};
    int reachedX = record.DestX, reachedZ = record.DestZ;
    const int8_t* window = &current->MoveWindow[0][0];
    // The search writes the cell it reached back into reachedX and reachedZ. If it finds nothing,
    // the old route goes on, though MoveSpeed already has the record's value.
    if (FindWalkRoute(cellX, cellZ, &reachedX, &reachedZ, planned, kPlanSteps, window) == 0 ||
        CountRouteDigits(planned) == 0)
      return;
    if (reachedX == record.DestX && reachedZ == record.DestZ) {
      std::memcpy(RouteDigits, planned, sizeof RouteDigits);
      DestCellX = record.DestX, DestCellZ = record.DestZ;
      JumpActive = 0;
      BuildRoute(RouteDigits, RoutePoints, &RouteCount, startX, startZ, destX, destZ);
    } else {
      // Stopped short: another character may still get there from the record's own start.
      if (CurrentFieldScene() == nullptr || IsLocalPlayer()) return;
      char second[kRouteDigitBytes] = {};
      // The first search overwrote these with where it stopped, so the destination has to be set
      // again.
      reachedX = record.DestX, reachedZ = record.DestZ;
      if (FindWalkRoute(record.StartX, record.StartZ, &reachedX, &reachedZ, second, kPlanSteps, window) == 0 ||
          CountRouteDigits(second) == 0 || reachedX != record.DestX || reachedZ != record.DestZ)
        return;
      std::memcpy(RouteDigits, second, sizeof RouteDigits);
      DestCellX = record.DestX, DestCellZ = record.DestZ;
      JumpActive = 0;
      BuildRoute(RouteDigits, RoutePoints, &RouteCount, startPointX, startPointZ, destX, destZ);
      // Needs the route from the record's start already in RoutePoints, as it looks there for a
      // point the character can reach and leads it to that one.
      RejoinRoute(cellX, cellZ, RoutePoints);
    }
  }
  if (NoRouteDigits != 0 && IsLocalPlayer())
    if (KNFieldScene* field = CurrentFieldScene()) {
      field->lastSentMoveStart[0] = record.StartX, field->lastSentMoveStart[1] = record.StartZ;
      field->lastSentMoveEnd[0] = record.DestX, field->lastSentMoveEnd[1] = record.DestZ;
    }
  FacePoint(RoutePoints[1].X, RoutePoints[1].Z);
  TurnStartAngle = angle;
  RouteStartTime = now;
}

int KNHuman::OnJumpPacket(const uint8_t* packet) {
  const PacketMove record = PacketMove::Read(packet);
  JumpActive = 1;
  JumpStartCellX = static_cast<int32_t>(x), JumpStartCellZ = static_cast<int32_t>(z);
  DestCellX = record.DestX, DestCellZ = record.DestZ;
  const RoutePoint centre{static_cast<float>(record.DestX) + 0.5f, static_cast<float>(record.DestZ) + 0.5f};
  // With every point the same, no segment has any length, so GetRouteProgress reports the route as
  // finished while the jump is on. SpliceRoute also refuses to work until JumpActive is cleared.
  std::fill(std::begin(RoutePoints), std::end(RoutePoints), centre);
  if (IsLocalPlayer()) {
    if (KNFieldScene* field = CurrentFieldScene()) {
      field->moveTargetX = record.DestX, field->moveTargetY = record.DestZ;
      field->moveTargetFx = field->moveTargetFy = -1.0f;
      field->lastSentMoveEnd[0] = record.DestX, field->lastSentMoveEnd[1] = record.DestZ;
    }
    // The local player's cell becomes the destination at once, before the flight is over.
    CellX = record.DestX, CellZ = record.DestZ;
  }
  // Jumps use the plain server time, not the smoothed one that walks take from RouteTimeBase.
  RouteStartTime = g_TimerManager != nullptr ? g_TimerManager->GetServerTime() : 0;
  return 1;
}
