#pragma once
// Where a character's parts are drawn: the fixed statues' yaw by cell, the rider's offsets
// and scale on each mount type, and the cape's lift by class and body mesh.
#include <cstdint>

// The two statue meshes; a statue stands at a fixed yaw chosen by its cell.
inline constexpr int32_t kStatueMeshLarge = 2888, kStatueMeshSmall = 2889;
float StatueYaw(int32_t cellX, int32_t cellZ);

// The rider's draw offsets in the mount's seat frame: a (up), c (forward) and scale s.
struct SeatPlace {
  float a = 0, c = 0, s = 1;
};
// mountPart0 is the mount model's first part mesh; lookPart1 and lookPart0 the meshes of
// the mount look's parts 1 and 0.
SeatPlace SeatFor(int32_t mountType, float mountScale, int32_t mountPart0, int32_t lookPart0, int32_t lookPart1,
                  int32_t classCode, float scale);

// The cape's lift; 0 where the table has no entry.
float CapeLift(int32_t classCode, int32_t bodyMesh);
