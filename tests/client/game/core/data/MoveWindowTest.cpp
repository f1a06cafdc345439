/*
 * Checks movement on a square window of cell heights: single steps, walk routes, straight routes,
 * line traces, and the stamping of objects and map attributes into the window. Routes are strings
 * of digits laid out like a numeric keypad, so 6 is one cell along x, 9 adds one along z and 3
 * takes one away. Many functions also write the cell they reached back through their target
 * pointers, so tests reset the targets between calls. The last test covers small helpers for
 * distances, sub-cell positions and scaling.
 */
#include "game/core/data/MoveWindow.h"
#include "game/ui/SControl.h"
#include "platform/d3dx/D3DXMath.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/data/GameTables.h"

namespace {

// A flat window with its origin at (0, 0), so window and world cells coincide.
class MoveWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    g_MoveOriginX = 0;
    g_MoveOriginZ = 0;
  }
  // The origin is global; 2048 is put back so that tests which run later in the same process do
  // not inherit 0.
  void TearDown() override { g_MoveOriginX = g_MoveOriginZ = 2048; }
  // Rows follow z, so the index is z * side + x. The reference lets tests write heights directly;
  // indices are not checked.
  int8_t& At(int x, int z) { return window[static_cast<size_t>(z) * kMoveWindowSide + static_cast<size_t>(x)]; }
  // The test framework builds a new fixture for each test, so every test starts from flat, open
  // ground.
  std::vector<int8_t> window = std::vector<int8_t>(kMoveWindowSide * kMoveWindowSide, 0);
  char route[kRouteBufferSize] = {};
};

// The limit is strict in both directions: a difference of 7 or -7 passes and 8 does not.
TEST_F(MoveWindowTest, PassableStepsDifferByLessThanEight) {
  At(11, 10) = 7;
  At(9, 10) = -7;
  At(10, 11) = 8;
  EXPECT_TRUE(CanStepBetweenCells(window.data(), 10, 10, 11, 10));
  EXPECT_TRUE(CanStepBetweenCells(window.data(), 10, 10, 9, 10));
  EXPECT_FALSE(CanStepBetweenCells(window.data(), 10, 10, 10, 11));
  At(11, 11) = 0;
  // Cell (10, 11) still holds 8 from above, so now both cells beside the diagonal are closed,
  // although its end is level with the start.
  At(11, 10) = 8;
  EXPECT_FALSE(CanStepBetweenCells(window.data(), 10, 10, 11, 11));  // both corners walls
  EXPECT_FALSE(CanStepBetweenCells(window.data(), 0, 10, 1, 10));    // column 0 is outside
  EXPECT_FALSE(CanStepBetweenCells(nullptr, 10, 10, 11, 10));
}

// The limit passed is 30, but the route ends after 23 steps: ten diagonal ones close the gap in z,
// then 13 along x end at 100 + 10 + 13 = 123.
TEST_F(MoveWindowTest, WalkRouteRunsDiagonallyThenStraight) {
  int tx = 130, tz = 110;
  ASSERT_EQ(FindWalkRoute(100, 100, &tx, &tz, route, 30, window.data()), 1);
  EXPECT_EQ(std::string(route), std::string(10, '9') + std::string(13, '6'));
  EXPECT_EQ(tx, 123);
  EXPECT_EQ(tz, 110);
}

TEST_F(MoveWindowTest, WalkRouteSidestepsOrStops) {
  // When the target itself is blocked and next to the start, there is no route and the target
  // stays as it was.
  At(101, 100) = kBlockedCell;
  int tx = 101, tz = 100;
  EXPECT_EQ(FindWalkRoute(100, 100, &tx, &tz, route, 5, window.data()), 0);
  EXPECT_EQ(tx, 101);
  EXPECT_STREQ(route, "");

  tx = 103;
  ASSERT_EQ(FindWalkRoute(100, 100, &tx, &tz, route, 1, window.data()), 1);
  EXPECT_STREQ(route, "9");
  // With the 9 side closed as well, the step goes round the wall on the other side. The previous
  // call moved the target to the cell it reached, hence the reset of both coordinates.
  At(101, 101) = kBlockedCell;
  tx = 103;
  tz = 100;
  ASSERT_EQ(FindWalkRoute(100, 100, &tx, &tz, route, 1, window.data()), 1);
  EXPECT_STREQ(route, "3");

  // The target lies past the window, so the route ends at column 255 after two steps.
  tx = 260;
  tz = 50;
  ASSERT_EQ(FindWalkRoute(253, 50, &tx, &tz, route, 10, window.data()), 1);
  EXPECT_STREQ(route, "66");
  EXPECT_EQ(tx, 255);
  EXPECT_EQ(FindWalkRoute(10, 10, &tx, &tz, route, 0, window.data()), 0);
}

TEST_F(MoveWindowTest, StraightRouteFollowsTheLineAndStopsAtWalls) {
  float end[2];
  // Starts at -1 so that the 0 expected below proves that the function wrote it.
  int stopped = -1;
  // Here too 23 steps are the most that come back, and 10.5 + 23 = 33.5.
  EXPECT_EQ(BuildStraightRoute(30, route, end, window.data(), &stopped, 10.5f, 10.5f, 60.5f, 10.5f), 23);
  EXPECT_EQ(std::string(route), std::string(23, '6'));
  EXPECT_EQ(stopped, 0);
  EXPECT_NEAR(end[0], 33.5f, 1e-4);

  EXPECT_EQ(BuildStraightRoute(10, route, end, window.data(), &stopped, 10.5f, 10.5f, 13.5f, 13.5f), 3);
  EXPECT_STREQ(route, "999");
  EXPECT_FLOAT_EQ(end[0], 13.5f);

  At(12, 10) = kBlockedCell;
  EXPECT_EQ(BuildStraightRoute(10, route, end, window.data(), &stopped, 10.5f, 10.5f, 15.5f, 10.5f), 1);
  EXPECT_EQ(stopped, 1);
  // Start and target share cell (10, 10): no step is needed, yet the end is the exact target
  // point.
  EXPECT_EQ(BuildStraightRoute(10, route, end, window.data(), &stopped, 10.2f, 10.2f, 10.8f, 10.9f), 0);
  EXPECT_FLOAT_EQ(end[1], 10.9f);
}

TEST_F(MoveWindowTest, RoutePointsFollowTheDigits) {
  float points[kRoutePoints][2];
  // Without digits the point moves toward the target but stays inside the start cell, just short
  // of 11.
  EXPECT_EQ(RoutePointAt("", points, 10.5f, 10.5f, 20.0f, 10.5f), 0);
  for (int k = 1; k < kRoutePoints; ++k) EXPECT_FLOAT_EQ(points[k][0], 10.998f);
  // Reading stops at the first character that is no step, so the 9 is ignored and the later points
  // repeat the last position.
  EXPECT_EQ(RoutePointAt("66x9", points, 10.5f, 10.5f, 12.5f, 10.5f), 2);
  EXPECT_FLOAT_EQ(points[1][0], 11.5f);
  EXPECT_FLOAT_EQ(points[2][0], 12.5f);
  EXPECT_FLOAT_EQ(points[47][0], 12.5f);
  EXPECT_EQ(RoutePointAt("5", points, 1, 1, 2, 2), 0);
}

// A result of 0 in x means that there is no way. The first trace gives up at 40 cells but
// otherwise reports the cell where the line ends; the full one has no such limit here, but fails
// as a whole on any wall.
TEST_F(MoveWindowTest, TracesReportTheWayOrWhereItEnds) {
  int x = 140, z = 100;
  TraceWalkableLine(100, 100, &x, &z, window.data());
  EXPECT_EQ(x, 0);  // 40 cells away
  x = 130, z = 100;
  TraceWalkableLine(100, 100, &x, &z, window.data());
  EXPECT_EQ(x, 130);
  At(110, 100) = 20;
  TraceWalkableLine(100, 100, &x, &z, window.data());
  EXPECT_EQ(x, 110);  // the height step
  At(101, 100) = kBlockedCell;
  x = 130;
  TraceWalkableLine(100, 100, &x, &z, window.data());
  EXPECT_EQ(x, 0);

  x = 140, z = 100;
  At(101, 100) = 0;
  At(110, 100) = 0;
  TraceWalkableLineFull(100, 100, &x, &z, window.data());
  EXPECT_EQ(x, 140);
  // One cell before the goal is enough to lose the whole way.
  At(139, 100) = 9;
  TraceWalkableLineFull(100, 100, &x, &z, window.data());
  EXPECT_EQ(x, 0);
  x = 100, z = 100;
  TraceWalkableLineFull(100, 100, &x, &z, window.data());
  EXPECT_EQ(x, 100);
}

TEST_F(MoveWindowTest, FootprintsAndAttributeBlocks) {
  EXPECT_EQ(StampObjectFootprint(10, 50, 50, window.data(), 0, kBlockedCell), 0);
  EXPECT_EQ(StampObjectFootprint(1, 50, 50, window.data(), 1, kBlockedCell), 1);
  EXPECT_EQ(At(50, 49), kBlockedCell);  // column 2, rows 1..3 around (50, 50)
  EXPECT_EQ(At(50, 51), kBlockedCell);
  EXPECT_EQ(At(49, 50), 0);
  StampObjectFootprint(8, 1, 1, window.data(), 0, 5);  // rows stop at the window's edge
  EXPECT_EQ(At(1, 1), 0);
  StampObjectFootprint(8, 3, 3, window.data(), 2, 5);
  EXPECT_EQ(At(2, 2), 5);
  EXPECT_EQ(At(5, 5), 5);
  EXPECT_EQ(At(6, 6), 0);

  // One map byte covers 4 by 4 cells, with z first: 100 / 4 = 25 and 40 / 4 = 10. Cell 44 belongs
  // to the next byte.
  g_AttributeMap[25][10] = 0x2;  // cells x 40..43, z 100..103
  ApplyAttributeBlocks(window.data());
  EXPECT_EQ(At(40, 100), kBlockedCell);
  EXPECT_EQ(At(43, 103), kBlockedCell);
  EXPECT_EQ(At(44, 100), 0);
  // Coordinates wrap at 4096, so x = 4136 reads the same byte as 40, while a negative one gives 0.
  EXPECT_EQ(GetWorldAttribute(40 + 4096, 100), 0x2);
  EXPECT_EQ(GetWorldAttribute(-4, 100), 0);
  // The map is global and must not stay blocked for later tests.
  g_AttributeMap[25][10] = 0;
}

// The distances fit rounding to the nearest cell: 1.41 becomes 1 and 2.83 becomes 3. In
// SubCellToWorld -128 counts as -127, and 64 adds a quarter cell to the centre 5.5.
TEST(CellHelpersTest, DistanceSubCellAndWords) {
  EXPECT_EQ(CellDistance(0, 0, 3, 4), 5);
  EXPECT_EQ(CellDistance(0, 0, 1, 1), 1);
  EXPECT_EQ(CellDistance(0, 0, 2, 2), 3);
  EXPECT_EQ(CellDistance(5, 5, 5, 5), 0);
  EXPECT_FLOAT_EQ(SubCellToWorld(5, -128), 5.5f - 127.0f / 256.0f);
  EXPECT_FLOAT_EQ(SubCellToWorld(5, 64), 5.75f);
  uint8_t low = 0, high = 0;
  SplitWord(0x1234, &low, &high);
  EXPECT_EQ(low, 0x34);
  EXPECT_EQ(high, 0x12);

  D3DXVECTOR3 v{};
  SetIntTriple(&v, 3, -4, 70000);
  EXPECT_EQ(v, D3DXVECTOR3(3.0f, -4.0f, 70000.0f));
  // The scale is global. EXPECT checks do not end the test, so it is restored even if the
  // comparison fails.
  const float scale = g_UIScaleX;
  g_UIScaleX = 2.0f;
  EXPECT_FLOAT_EQ(ScaleVectorX(10.0f), 24.125f);
  g_UIScaleX = scale;
}

}  // namespace
