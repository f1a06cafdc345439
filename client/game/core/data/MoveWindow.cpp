/*
 * Plans movement over a square window of cell heights whose column 0 and row 0 lie at the world
 * cell (g_MoveOriginX, g_MoveOriginZ). ApplyAttributeBlocks and StampObjectFootprint write into
 * the window, so they must run before a search that should respect them. The route builders
 * compare neighbouring heights and write one digit per step, and RoutePointAt turns such digits
 * back into points. The traces instead shorten or clear a target along a line. The origin must
 * match the window passed in, because cells become indices by subtracting it.
 */
#include "game/core/data/MoveWindow.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "game/core/data/GameTables.h"
#include "game/ui/SControl.h"
#include "platform/d3dx/D3DXMath.h"

int32_t g_MoveOriginX = 2048;
int32_t g_MoveOriginZ = 2048;

namespace {

// Near demands a difference below this value, so 7 passes and 8 does not.
constexpr int kPassableStep = 8;
constexpr int kTraceReach = 30;
// Keeps a clamped point off the cell's edges; a point on the upper edge would floor into the next
// cell.
constexpr float kCellMargin = 0.002f;

int Sign(int v) { return (v > 0) - (v < 0); }
// Leaves out the outermost ring, so all eight neighbours of an interior cell can be read without
// another bounds check.
bool InInterior(int v) { return v >= 1 && v <= kMoveWindowSide - 2; }
bool InWindow(int v) { return v >= 0 && v < kMoveWindowSide; }

struct Cell {
  int x, z;
  int Col() const { return x - g_MoveOriginX; }
  int Row() const { return z - g_MoveOriginZ; }
  bool Interior() const { return InInterior(Col()) && InInterior(Row()); }
  bool Inside() const { return InWindow(Col()) && InWindow(Row()); }
};

// Does no bounds check; the cell must be inside the window.
int Height(const int8_t* window, Cell c) { return window[c.Row() * kMoveWindowSide + c.Col()]; }
bool Near(int a, int b) { return std::abs(a - b) < kPassableStep; }
// Digits follow a keypad with 5 as the centre: dx = 1, dz = 1 gives '9', and dx = -1, dz = 0 gives
// '4'.
char Digit(int dx, int dz) { return static_cast<char>('5' + 3 * dz + dx); }

bool DigitStep(char digit, int& dx, int& dz) {
  // The zero byte that ends a route fails here too, which is how readers find the end.
  if (digit < '1' || digit > '9' || digit == '5') return false;
  const int v = digit - '5';
  // Adding 4 keeps the division away from negative numbers, which would round towards zero. For
  // '7', v = 2 gives dz = 1 and dx = -1.
  dz = (v + 4) / 3 - 1;  // -4..4 -> rows -1..1
  dx = v - 3 * dz;
  return true;
}

float ClampIntoCell(float v, int cell) {
  return std::clamp(v, static_cast<float>(cell) + kCellMargin, static_cast<float>(cell) + 1 - kCellMargin);
}

// A neighbour the walker may enter from `from`.
bool Passable(const int8_t* window, Cell from, int dx, int dz) {
  // `from` must be an interior cell, since its neighbours are read unchecked.
  const int h = Height(window, from);
  if (!Near(Height(window, {from.x + dx, from.z + dz}), h)) return false;
  if (dx == 0 || dz == 0) return true;
  // A diagonal step needs at least one of the two cells beside it to be open, so the walker cannot
  // slip between two blocked corners.
  return Near(Height(window, {from.x + dx, from.z}), h) || Near(Height(window, {from.x, from.z + dz}), h);
}

using FootprintMask = std::array<uint8_t, 6>;  // per row, bit c = column c

// Adds columns c0..c1 of one row to `m`, so calls can be nested to join rows: Row(2, 1, 3) sets
// bits 1 to 3 of m[2], which is 14.
constexpr FootprintMask Row(int r, int c0, int c1, FootprintMask m = {}) {
  for (int c = c0; c <= c1; ++c) m[r] = static_cast<uint8_t>(m[r] | (1 << c));
  return m;
}
constexpr FootprintMask Col(int c, int r0, int r1, FootprintMask m = {}) {
  for (int r = r0; r <= r1; ++r) m[r] = static_cast<uint8_t>(m[r] | (1 << c));
  return m;
}
constexpr FootprintMask Spot(int r, int c) { return Row(r, c, c); }
constexpr FootprintMask kSquare = Row(1, 1, 4, Row(2, 1, 4, Row(3, 1, 4, Row(4, 1, 4))));

// Indexed by shape, then orientation. Row 2, column 2 is the object's own cell, so Row(2, 0, 3)
// reaches from x - 2 to x + 1. Shape 0 covers nothing.
constexpr FootprintMask kFootprints[10][4] = {
    {{}, {}, {}, {}},
    {Row(2, 1, 3), Col(2, 1, 3), Row(2, 1, 3), Col(2, 1, 3)},
    {Row(2, 0, 3), Col(2, 1, 4), Row(2, 1, 4), Col(2, 1, 4)},
    {Row(2, 2, 3), Col(2, 2, 3), Row(2, 2, 3), Col(2, 2, 3)},
    {Row(2, 0, 3), Col(2, 1, 4), Row(2, 1, 4), Col(2, 1, 4)},
    {Row(1, 0, 5, Row(5, 0, 5)), Col(1, 0, 5, Col(4, 0, 5)), Row(0, 0, 5, Row(4, 0, 5)), Col(1, 0, 5, Col(4, 0, 5))},
    {Spot(2, 2), Spot(2, 3), Spot(3, 3), Spot(3, 2)},
    {Spot(2, 2), Spot(2, 2), Spot(2, 2), Spot(2, 2)},
    {kSquare, kSquare, kSquare, kSquare},
    {Row(2, 0, 4), Col(2, 0, 4), Row(2, 0, 4), Col(2, 0, 4)},
};

// The walk of the traces: the major axis one cell at a time, the minor in fixed point.
struct LineWalk {
  int x0, z0, dx, dz, steps;
  bool zMajor;
  Cell At(int i) const {
    const int major = zMajor ? dz : dx, minor = zMajor ? dx : dz;
    // Thousandths of a cell per step. The major distance must not be 0, which StartTrace ensures
    // by refusing equal points. With dx = 3 and dz = -7 the slope is 428, so from x = 2050 step 2
    // is still in column 2050 and step 3 is in 2051.
    const int slope = minor * 1000 / std::abs(major);
    const int step = Sign(major) * i;
    const int minorPos = ((zMajor ? x0 : z0) * 1000 + slope * i) / 1000;
    return zMajor ? Cell{minorPos, z0 + step} : Cell{x0 + step, minorPos};
  }
};

// The common preconditions of the traces; false when the target stays as it is.
bool StartTrace(int x0, int z0, int* x1, int* z1, const int8_t* window, int reach, LineWalk& walk) {
  // A coordinate of 0 means no position, and the target is left alone.
  if (!window || (x0 == *x1 && z0 == *z1) || !x0 || !z0 || !*x1 || !*z1) return false;
  // Here the target is cleared to 0, 0 instead, which tells the caller that there is none. A reach
  // of 0 switches the distance test off.
  if (!Cell{x0, z0}.Inside() || !Cell{*x1, *z1}.Inside() || (reach > 0 && CellDistance(x0, z0, *x1, *z1) > reach)) {
    *x1 = *z1 = 0;
    return false;
  }
  const int dx = *x1 - x0, dz = *z1 - z0;
  // On an equal split z leads.
  const bool zMajor = std::abs(dz) >= std::abs(dx);
  walk = {x0, z0, dx, dz, zMajor ? std::abs(dz) : std::abs(dx), zMajor};
  return true;
}

}  // namespace

// Goes greedily towards the target and never turns back, so it can stop in front of an obstacle
// that a longer way would pass. It returns 1 after at least one step and moves the target to the
// cell reached, which need not be the one asked for.
int FindWalkRoute(int startX, int startZ, int* targetX, int* targetZ, char* route, int stepLimit,
                  const int8_t* window) {
  // `route` must hold kRouteBufferSize bytes; the zeros left after the last digit end the route.
  std::memset(route, 0, kRouteBufferSize);
  if (stepLimit <= 0 || !window) return 0;
  Cell at{startX, startZ};
  int steps = 0;
  const int limit = std::min(stepLimit, kRouteMaxSteps);
  // Tested again before every step, because the candidates below read the neighbours of `at`.
  while (steps < limit && at.Interior() && !(at.x == *targetX && at.z == *targetZ)) {
    const int sx = Sign(*targetX - at.x), sz = Sign(*targetZ - at.z);
    struct Move { int dx, dz; } candidates[3];
    int count = 0;
    if (sx && sz) {
      candidates[count++] = {sx, sz};
      candidates[count++] = {sx, 0};
      candidates[count++] = {0, sz};
    } else if (sx) {
      candidates[count++] = {sx, 0};
      // Side steps are tried only from farther away. With one cell left they would end beside the
      // target.
      if (std::abs(*targetX - at.x) != 1) {
        candidates[count++] = {sx, 1};
        candidates[count++] = {sx, -1};
      }
    } else {
      candidates[count++] = {0, sz};
      if (std::abs(*targetZ - at.z) != 1) {
        candidates[count++] = {1, sz};
        candidates[count++] = {-1, sz};
      }
    }
    const Move* chosen = nullptr;
    for (int i = 0; i < count && !chosen; ++i)
      if (Passable(window, at, candidates[i].dx, candidates[i].dz)) chosen = &candidates[i];
    if (!chosen) break;
    route[steps++] = Digit(chosen->dx, chosen->dz);
    at = {at.x + chosen->dx, at.z + chosen->dz};
  }
  // Without a step the caller's target keeps its value.
  if (steps == 0) return 0;
  *targetX = at.x;
  *targetZ = at.z;
  return 1;
}

// Expects neighbouring cells. The distance is not checked, and for cells farther apart only the
// ends and two corners would be compared.
bool CanStepBetweenCells(const int8_t* window, int x0, int z0, int x1, int z1) {
  const Cell from{x0, z0}, to{x1, z1};
  if (!window || !from.Interior() || !to.Interior()) return false;
  const int h = Height(window, from);
  if (!Near(Height(window, to), h)) return false;
  if (x0 == x1 || z0 == z1) return true;
  return Near(Height(window, {x1, z0}), h) || Near(Height(window, {x0, z1}), h);
}

// Follows the straight line without going around anything. `stopped` becomes 1 when a step is
// refused, not when the step limit ends the route, and `endPoint` holds the last point reached.
int BuildStraightRoute(int stepLimit, char* route, float endPoint[2], const int8_t* window, int* stopped,
                       float x0, float z0, float x1, float z1) {
  *stopped = 0;
  const int limit = std::clamp(stepLimit, 0, kRouteMaxSteps);
  // The buffer needs one byte more than the limited step count, for the ending zero.
  std::memset(route, 0, static_cast<size_t>(limit) + 1);
  const Cell start{static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(z0))};
  const Cell target{static_cast<int>(std::floor(x1)), static_cast<int>(std::floor(z1))};
  const int cdx = target.x - start.x, cdz = target.z - start.z;
  const int n = std::max(std::abs(cdx), std::abs(cdz));
  endPoint[0] = x0;
  endPoint[1] = z0;
  // Within one cell no digit is needed, and the end is the exact point asked for.
  if (n == 0) {
    endPoint[0] = x1;
    endPoint[1] = z1;
    return 0;
  }
  const bool xMajor = std::abs(cdx) >= std::abs(cdz);
  Cell at = start;
  int written = 0;
  for (int i = 1; i <= n && i <= limit; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(n);
    const float ix = x0 + t * (x1 - x0), iz = z0 + t * (z1 - z0);
    // The last step takes the target cell itself, so rounding of the interpolated point cannot
    // miss it.
    Cell next = target;
    if (i != n) {
      next = xMajor ? Cell{start.x + Sign(cdx) * i, static_cast<int>(std::floor(iz))}
                    : Cell{static_cast<int>(std::floor(ix)), start.z + Sign(cdz) * i};
    }
    // A digit can only name a neighbouring cell, so a larger jump is cut to one cell per axis.
    next = {std::clamp(next.x, at.x - 1, at.x + 1), std::clamp(next.z, at.z - 1, at.z + 1)};
    if ((next.x == at.x && next.z == at.z) || !CanStepBetweenCells(window, at.x, at.z, next.x, next.z)) {
      *stopped = 1;
      break;
    }
    route[written++] = Digit(next.x - at.x, next.z - at.z);
    at = next;
    const bool arrived = at.x == target.x && at.z == target.z;
    // Short of the target the point is pulled into the cell reached, so that point and route
    // agree.
    endPoint[0] = arrived ? x1 : ClampIntoCell(ix, at.x);
    endPoint[1] = arrived ? z1 : ClampIntoCell(iz, at.z);
  }
  return written;
}

int RoutePointAt(const char* route, float points[kRoutePoints][2], float startX, float startZ,
                 float endX, float endZ) {
  points[0][0] = startX;
  points[0][1] = startZ;
  // Counted first because the spacing below divides by the number of steps; it stops at the first
  // byte that is no step.
  int n = 0, dx = 0, dz = 0;
  while (route && n < kRoutePoints - 1 && DigitStep(route[n], dx, dz)) ++n;
  Cell at{static_cast<int>(std::floor(startX)), static_cast<int>(std::floor(startZ))};
  if (n == 0) {
    for (int k = 1; k < kRoutePoints; ++k) {
      // Without steps the walker may not leave its cell, so the end point is pulled into it.
      points[k][0] = ClampIntoCell(endX, at.x);
      points[k][1] = ClampIntoCell(endZ, at.z);
    }
    return 0;
  }
  for (int k = 1; k <= n; ++k) {
    DigitStep(route[k - 1], dx, dz);
    at = {at.x + dx, at.z + dz};
    const float t = static_cast<float>(k) / static_cast<float>(n);
    // Points are spaced evenly on the line but held in the cell the digits lead to, so the digits
    // win where the two differ.
    points[k][0] = ClampIntoCell(startX + t * (endX - startX), at.x);
    points[k][1] = ClampIntoCell(startZ + t * (endZ - startZ), at.z);
  }
  // The rest repeats the last point, so every entry of the array is set.
  for (int k = n + 1; k < kRoutePoints; ++k) {
    points[k][0] = points[n][0];
    points[k][1] = points[n][1];
  }
  return n;
}

void TraceWalkableLine(int x0, int z0, int* x1, int* z1, const int8_t* window) {
  LineWalk walk{};
  if (!StartTrace(x0, z0, x1, z1, window, kTraceReach, walk)) return;
  int previous = Height(window, {x0, z0});
  // The target cell itself is not tested.
  for (int i = 1; i < walk.steps; ++i) {
    const Cell c = walk.At(i);
    const int h = Height(window, c);
    // A blocked cell clears the target, while a height jump further down moves the target to the
    // cell behind the jump.
    if (h == kBlockedCell) {
      *x1 = *z1 = 0;
      return;
    }
    // The first cell is excused from the height test, though not from the blocked one.
    if (i > 1 && !Near(h, previous)) {
      *x1 = c.x;
      *z1 = c.z;
      return;
    }
    previous = h;
  }
}

// Stricter about the line than TraceWalkableLine: it has no reach limit, tests the last cell too,
// and clears the target at any break. A difference of exactly 8 passes here.
void TraceWalkableLineFull(int x0, int z0, int* x1, int* z1, const int8_t* window) {
  LineWalk walk{};
  if (!StartTrace(x0, z0, x1, z1, window, 0, walk)) return;
  int previous = Height(window, {x0, z0});
  for (int i = 1; i <= walk.steps; ++i) {
    const Cell c = walk.At(i);
    if (!c.Inside() || std::abs(Height(window, c) - previous) > kPassableStep) {
      *x1 = *z1 = 0;
      return;
    }
    previous = Height(window, c);
  }
}

void ApplyAttributeBlocks(int8_t* window) {
  for (int r = 0; r < kMoveWindowSide; ++r)
    for (int c = 0; c < kMoveWindowSide; ++c)
      if (GetWorldAttribute(g_MoveOriginX + c, g_MoveOriginZ + r) & 0x2) window[r * kMoveWindowSide + c] = kBlockedCell;
}

// Returns 1 for valid arguments even if no cell was written, and cells on the window's outer ring
// are not stamped.
int StampObjectFootprint(int shape, int x, int z, int8_t* window, int orientation, int8_t value) {
  if (shape < 0 || shape > 9 || orientation < 0 || orientation > 3 || !window) return 0;
  const FootprintMask& mask = kFootprints[shape][orientation];
  for (int r = 0; r < 6; ++r) {
    for (int c = 0; c < 6; ++c) {
      const Cell cell{x - 2 + c, z - 2 + r};
      if (!cell.Interior()) break;
      if (mask[r] & (1 << c)) window[cell.Row() * kMoveWindowSide + cell.Col()] = value;
    }
  }
  return 1;
}

uint8_t GetWorldAttribute(int x, int z) {
  if (x < 0 || z < 0) return 0;
  // One map entry covers 4 by 4 cells, so x = 2050 reads column 512 before the wrap, and
  // coordinates past the map repeat it.
  return g_AttributeMap[(z / 4) % kAttributeMapSide][(x / 4) % kAttributeMapSide];
}

int32_t CellDistance(int x0, int z0, int x1, int z1) {
  const int64_t dx = x1 - x0, dz = z1 - z0;
  const int64_t d2 = dx * dx + dz * dz;
  // The floating-point root may be off by one for large squares, so the loops settle it to the
  // whole root.
  int64_t n = static_cast<int64_t>(std::sqrt(static_cast<double>(d2)));
  while (n * n > d2) --n;
  while ((n + 1) * (n + 1) <= d2) ++n;
  // Rounds to the nearest cell without fractions: a remainder above n means past n + 0.5. For 2 by
  // 2 cells d2 = 8, n = 2 and 4 > 2 gives 3; for 1 by 1 the result is 1.
  return static_cast<int32_t>(d2 - n * n > n ? n + 1 : n);
}

float SubCellToWorld(int cell, int8_t offset) {
  // With -128 raised to -127 the range is even on both sides of the centre and stays within the
  // cell. Cell 2050 with offset 64 gives 2050.75.
  const int o = offset == -128 ? -127 : offset;
  return static_cast<float>(cell) + 0.5f + static_cast<float>(o) / 256.0f;
}

void SplitWord(uint16_t value, uint8_t* low, uint8_t* high) {
  *low = static_cast<uint8_t>(value);
  *high = static_cast<uint8_t>(value >> 8);
}

void SetIntTriple(D3DXVECTOR3* vector, int x, int y, int z) {
  vector->x = static_cast<float>(x);
  vector->y = static_cast<float>(y);
  vector->z = static_cast<float>(z);
}

float ScaleVectorX(float x) { return x * 1.20625f * g_UIScaleX; }
