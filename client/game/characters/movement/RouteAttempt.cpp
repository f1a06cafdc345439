/*
 * Plans a walk by trying the straight line and, only if that is blocked, a search around
 * obstacles, then keeps the better of the two. The caller fills in the start, the target, their
 * cells and the window before TryRoute, which sets the digits, end point and end cell together.
 * Routes are strings of direction digits laid out like a 3 x 3 keypad, and the two helpers count
 * and replay them.
 */
#include "game/characters/movement/RouteAttempt.h"

#include <cmath>
#include <cstring>

namespace {

// Left squared, as it is only used to compare two distances.
float DistanceSquared(float ax, float az, float bx, float bz) { return (ax - bx) * (ax - bx) + (az - bz) * (az - bz); }

// Digit 5 is the middle of the keypad and would be a step of (0, 0), so it ends a route like any
// other character.
bool IsDigit(char c) { return c >= '1' && c <= '9' && c != '5'; }

}  // namespace

int CountRouteDigits(const char* digits) {
  int n = 0;
  // The last of the 48 bytes is never a digit of the route, even when it holds one.
  while (digits != nullptr && n < kRoutePoints - 1 && IsDigit(digits[n])) ++n;
  return n;
}

void StepRouteDigits(const char* digits, int32_t* cellX, int32_t* cellZ) {
  const int n = CountRouteDigits(digits);
  for (int i = 0; i < n; ++i) {
    // The remainder gives the x step and the quotient the z step: '1' moves (-1, -1), '6' moves
    // (1, 0) and '9' moves (1, 1).
    const int d = digits[i] - '1';
    *cellX += d % 3 - 1;
    *cellZ += d / 3 - 1;
  }
}

void RouteAttempt::TryRoute(int stepLimit) {
  char straight[kRouteDigitBytes] = {};
  float straightEnd[2] = {StartX, StartZ};
  int blocked = 0;
  const int straightSteps =
      BuildStraightRoute(stepLimit, straight, straightEnd, Window, &blocked, StartX, StartZ, TargetX, TargetZ);
  if (blocked == 0) {
    std::memcpy(Digits, straight, sizeof Digits);
    EndX = straightEnd[0], EndZ = straightEnd[1];
    EndCellX = static_cast<int32_t>(EndX), EndCellZ = static_cast<int32_t>(EndZ);
    return;
  }
  char walked[kRouteDigitBytes] = {};
  // These go in as the wanted cell and come back as the cell actually reached.
  int reachedX = TargetCellX, reachedZ = TargetCellZ;
  if (FindWalkRoute(StartCellX, StartCellZ, &reachedX, &reachedZ, walked, stepLimit, Window) == 0)
    reachedX = StartCellX, reachedZ = StartCellZ;  // no step: still on the start cell
  // On the target cell the walk ends at the exact target point; anywhere else it ends at the
  // centre of the cell reached.
  const bool atTarget = reachedX == TargetCellX && reachedZ == TargetCellZ;
  const float walkedEndX = atTarget ? TargetX : static_cast<float>(reachedX) + 0.5f;
  const float walkedEndZ = atTarget ? TargetZ : static_cast<float>(reachedZ) + 0.5f;
  // The straight line wins only if it has at least one step and ends strictly nearer; on a tie the
  // walk around is taken.
  if (straightSteps > 0 && DistanceSquared(walkedEndX, walkedEndZ, TargetX, TargetZ) >
                               DistanceSquared(straightEnd[0], straightEnd[1], TargetX, TargetZ)) {
    std::memcpy(Digits, straight, sizeof Digits);
    EndX = straightEnd[0], EndZ = straightEnd[1];
    EndCellX = static_cast<int32_t>(EndX), EndCellZ = static_cast<int32_t>(EndZ);
    return;
  }
  std::memcpy(Digits, walked, sizeof Digits);
  EndX = walkedEndX, EndZ = walkedEndZ;
  EndCellX = reachedX, EndCellZ = reachedZ;
}
