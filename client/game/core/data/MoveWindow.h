#pragma once
// The movement window: 256 x 256 signed cell heights around the player (127 = blocked),
// whose byte (row r, column c) is world cell (g_MoveOriginX + c, g_MoveOriginZ + r).
// Routes are strings of direction digits laid out like a numeric keypad ('8' is +z,
// '6' is +x), at most 23 steps in a 24-byte buffer.
#include <cstdint>

struct D3DXVECTOR3;

inline constexpr int kMoveWindowSide = 256;
inline constexpr int kRouteBufferSize = 24;
inline constexpr int kRouteMaxSteps = 23;
inline constexpr int kRoutePoints = 48;
inline constexpr int8_t kBlockedCell = 127;

extern int32_t g_MoveOriginX;
extern int32_t g_MoveOriginZ;

// Greedy route toward the target: diagonal first, then straight, sidestepping around a
// blocked straight step. 1 when at least one step was made; the target then becomes the
// cell reached.
int FindWalkRoute(int startX, int startZ, int* targetX, int* targetZ, char* route, int stepLimit,
                  const int8_t* window);
// The cells of the straight line between two points, as far as they can be walked.
int BuildStraightRoute(int stepLimit, char* route, float endPoint[2], const int8_t* window,
                       int* stopped, float x0, float z0, float x1, float z1);
// The points along a route from start to end, one per step (index 0 is the start).
int RoutePointAt(const char* route, float points[kRoutePoints][2], float startX, float startZ,
                 float endX, float endZ);
bool CanStepBetweenCells(const int8_t* window, int x0, int z0, int x1, int z1);
// Whether the target can be walked to straight within 30 cells: unchanged when it can,
// the last cell before a height step, or (0, 0) when there is no way.
void TraceWalkableLine(int x0, int z0, int* x1, int* z1, const int8_t* window);
void TraceWalkableLineFull(int x0, int z0, int* x1, int* z1, const int8_t* window);

// Marks the cells that the world attribute map blocks.
void ApplyAttributeBlocks(int8_t* window);
// Writes `value` into the cells an object of the shape covers; 0 for an unknown shape or
// orientation.
int StampObjectFootprint(int shape, int x, int z, int8_t* window, int orientation, int8_t value);

uint8_t GetWorldAttribute(int x, int z);
int32_t CellDistance(int x0, int z0, int x1, int z1);
float SubCellToWorld(int cell, int8_t offset);
// Stores a 16-bit value as its low and high byte.
void SplitWord(uint16_t value, uint8_t* low, uint8_t* high);
// Stores three whole numbers into a three-component vector.
void SetIntTriple(D3DXVECTOR3* vector, int x, int y, int z);
// A horizontal length of the movement display in screen pixels at the current UI scale.
float ScaleVectorX(float x);
