/*
 * Answers where to draw statues, riders and capes from fixed tables and rules. The three lookups
 * are independent, keep no state and depend only on their arguments. Unlisted input gets a
 * default: yaw 0, the general seat, or no lift.
 */
#include "game/characters/drawing/HumanDrawTables.h"

namespace {

struct StatueCell {
  int32_t x, z;
  float yaw;
};
// Yaws are in radians. The cells come in pairs of diagonal neighbours with the same yaw, such as
// (1224, 1975) and (1225, 1976), so both entries of a pair should change together.
constexpr StatueCell kStatueCells[] = {
    {1224, 1975, -0.08727f}, {1225, 1976, -0.08727f}, {1216, 1968, 5.23599f}, {1217, 1969, 5.23599f},
    {1207, 1988, 5.58505f},  {1206, 1987, 5.58505f},  {1189, 1955, 4.88692f}, {1188, 1954, 4.88692f},
    {1240, 2006, 0.0f},      {1239, 2005, 0.0f},      {1082, 2126, 1.91986f}, {1081, 2125, 1.91986f},
    {1074, 2119, 2.96706f},  {1073, 2118, 2.96706f},  {1108, 2142, 1.74533f}, {1107, 2141, 1.74533f},
    {1095, 2107, 2.44346f},  {1094, 2106, 2.44346f},  {1060, 2090, 3.31613f}, {1059, 2089, 3.31613f},
};

constexpr float kCapeLift[80] = {
    0.09f, 0.08f, 0.06f, 0.07f, 0.08f, 0.08f, 0.08f, 0.065f, 0.065f, 0.055f,
    0.055f, 0.01f, 0.08f, 0.0f, 0.02f, 0.01f, 0.01f, 0.035f, 0.1f, 0.03f,
    0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.08f, 0.1f, 0.1f, 0.1f, 0.11f,
    0.1f, 0.08f, 0.09f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.08f,
    0.08f, 0.06f, 0.05f, 0.07f, 0.05f, 0.08f, 0.08f, 0.05f, 0.0f, 0.11f,
    0.08f, 0.06f, 0.055f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.1f, 0.01f,
    0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.08f, 0.1f, 0.1f, 0.1f,
    0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.08f,
};

// Gives the index where a class starts in the cape table. Bases of 100 and more lie past its 80
// entries, which leaves those classes without a lift.
int32_t CapeBase(int32_t classCode) {
  switch (classCode) {
    case 2: case 38: return 20;
    case 4: return 40;
    case 8: return 60;
    case 25: return 100;
    case 26: return 120;
    case 33: return 140;
    case 40: return 160;
    default: return 0;
  }
}

}  // namespace

float StatueYaw(int32_t cellX, int32_t cellZ) {
  for (const StatueCell& c : kStatueCells)
    if (c.x == cellX && c.z == cellZ) return c.yaw;
  return 0;
}

SeatPlace SeatFor(int32_t mountType, float m, int32_t mountPart0, int32_t lookPart0, int32_t lookPart1,
                  int32_t classCode, float scale) {
  // The general seat, with m as the mount's scale: m = 2 gives a = -0.74, c = 0.4 and s = 0.5. The
  // 1 / m offsets the mount's scaling, so m must not be 0.
  SeatPlace p{-0.37f * m, 0.2f * m, 1 / m};
  const bool tall = classCode == 40;
  if (tall) p.s = scale;
  // Has to precede the general case for mount 29 below, which would set other offsets.
  if (mountType == 29 && lookPart1 == 5) return {-0.2f, -0.6f * m, p.s};
  if (mountType == 20) {
    p.a = mountPart0 == 7 ? 0.5f * m : 0.25f * m;
    if (tall && lookPart0 == 7) {
      p.s = scale * 1.7f;
    } else if (tall) {
      p.s = scale / 1.3f;
      p.a /= 1.45f;
    }
    // Taken off after the division, so it is not reduced with the rest. For m = 1, mount part 7
    // and class 40 without look part 7, a is 0.5 / 1.45 - 0.1, about 0.245.
    p.a -= 0.1f;
    p.c = -0.1f * m - 0.5f;
    return p;
  }
  // Mounts 25, 28 and 29 assign a afresh and lose this rise; the others build on it. On mount 59
  // with m = 1, class 40 gets a = -0.37 + 0.05 + 0.9 = 0.58.
  if (tall) p.a += 0.05f;
  switch (mountType) {
    case 25: p.a = -0.35f * m, p.c = -0.1f * m; break;
    case 28: p.a = -0.2f * m, p.c = 0.1f * m; break;
    case 29: p.a = (mountPart0 == 1 || mountPart0 == 4 ? -0.1f * m : -0.37f * m) + 0.1f, p.c = -0.6f * m; break;
    case 48: p.a -= 0.8f, p.c += 0.2f; break;
    case 49: p.a -= 0.2f, p.c -= 0.2f; break;
    case 50: p.a -= 0.5f, p.c -= 0.3f; break;
    case 51: p.a += 0.2f, p.c += 0.2f; break;
    case 59: p.a += 0.9f, p.c -= 0.8f; break;
    default: break;
  }
  return p;
}

float CapeLift(int32_t classCode, int32_t bodyMesh) {
  // Body meshes from 40 up reuse the entries of those 40 lower. Class 4 with mesh 45 reads 40 + 5
  // = entry 45, a lift of 0.08.
  const int32_t index = CapeBase(classCode) + (bodyMesh < 40 ? bodyMesh : bodyMesh - 40);
  // Classes with a base past the table, and large body meshes, have no lift of their own.
  return index >= 0 && index < 80 ? kCapeLift[index] : 0.0f;
}
