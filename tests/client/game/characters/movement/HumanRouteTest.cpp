// Routes and move speed: digits to points, progress along a route, the move speed from the
// speed nibble and the slowing affects, the walk planning of WalkTo (hold rules, height
// rule with its shorter retries, in-cell moves, repeated requests) through the move record
// it hands to the character, and rejoining a route from a cell off it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "../CharacterFixture.h"
#include "game/characters/movement/PacketMove.h"
#include "game/characters/movement/RouteAttempt.h"
#include "game/core/app/NewApp.h"
#include "game/core/net/PacketType.h"

namespace {

using character_testing::CharacterFixture;

// A character that keeps the move records given to it and, as the move handling does,
// takes the route of each one so that a repeated request finds it.
class RecordingHuman : public KNHuman {
public:
  using KNHuman::KNHuman;
  int OnPacketEvent(int kind, const uint8_t* packet) override {
    types.push_back(kind);
    records.push_back(PacketMove::Read(packet));
    const PacketMove& r = records.back();
    const float endX = r.DestX + 0.5f + r.DestOffsetX / 256.0f, endZ = r.DestZ + 0.5f + r.DestOffsetZ / 256.0f;
    int count = 0;
    BuildRoute(r.Digits, RoutePoints, &count, x, z, endX, endZ);
    DestCellX = r.DestX, DestCellZ = r.DestZ;
    return 1;
  }
  std::vector<int> types;
  std::vector<PacketMove> records;
};

class Route : public CharacterFixture {
protected:
  void SetUp() override {
    CharacterFixture::SetUp();
    savedSpeed = g_LocalMoveSpeed;
  }
  void TearDown() override {
    g_LocalMoveSpeed = savedSpeed;
    g_QuitRequestTime = 0;
    CharacterFixture::TearDown();
  }
  RecordingHuman* Walker(int32_t id, float px, float pz) {
    auto* h = new RecordingHuman(scene);
    h->Id = id;
    scene->CharacterGroup->AddChild(h);
    h->SetPositionAlias(px, 0, pz);
    return h;
  }
  static void Walk(KNHuman* h, int cellX, int cellZ, int kind = 0, const float* point = nullptr) {
    h->WalkTo({cellX, cellZ, 0, kind, point});
  }
  // Window heights of the cells x = 100.. along row z = 100: `step` per cell.
  void Ramp(int step) {
    for (int i = 0; i < 20; ++i) scene->MoveWindow[100][100 + i] = static_cast<int8_t>(std::min(i * step, 120));
  }
  int32_t savedSpeed = 0;
};

TEST_F(Route, DigitsBecomeFortyEightPointsThatRepeatTheLast) {
  KNHuman* h = NewHuman();
  const std::string digits(23, '6');
  RoutePoint p[kRoutePoints];
  int count = 0;
  h->BuildRoute(digits.c_str(), p, &count, 10.5f, 20.5f, 33.5f, 20.5f);
  EXPECT_EQ(count, 25);
  EXPECT_FLOAT_EQ(p[0].X, 10.5f);
  for (int j = 1; j <= 23; ++j) EXPECT_EQ(static_cast<int>(p[j].X), 10 + j) << j;
  for (int j = 24; j < kRoutePoints; ++j) EXPECT_FLOAT_EQ(p[j].X, p[23].X) << j;

  // A full 48-byte buffer of digits counts only 47 of them.
  char full[48];
  std::memset(full, '8', sizeof full);
  h->BuildRoute(full, p, &count, 10.5f, 20.5f, 10.5f, 67.5f);
  EXPECT_EQ(count, 49);
  EXPECT_EQ(static_cast<int>(p[47].Z), 67);
}

TEST_F(Route, ProgressTimesMonstersByTheLongerAxisAndPlayersByTheDistance) {
  struct Case {
    int32_t id;
    float elapsed;
    int segment;
    float fraction;
  };
  // Route: a diagonal step, a zero-length step, then one step east; speed 1 cell/s.
  for (const Case& c : {Case{2000, 500, 0, 0.5f}, Case{2000, 1500, 2, 0.5f}, Case{5, 1000, 0, 1 / std::sqrt(2.0f)},
                        Case{5, 0, 0, 0.0f}, Case{5, -300, 0, 0.0f}, Case{2000, 9000, 4, 1.0f}}) {
    KNHuman* h = NewHuman(c.id);
    h->MoveSpeed = 1.0f;
    h->RouteCount = 4;
    const RoutePoint points[] = {{0.5f, 0.5f}, {1.5f, 1.5f}, {1.5f, 1.5f}, {2.5f, 1.5f}};
    for (int i = 0; i < kRoutePoints; ++i) h->RoutePoints[i] = points[std::min(i, 3)];
    float fraction = -1;
    EXPECT_EQ(h->GetRouteProgress(c.elapsed, &fraction), c.segment) << c.id << " " << c.elapsed;
    EXPECT_NEAR(fraction, c.fraction, 1e-4) << c.id << " " << c.elapsed;
  }
}

TEST_F(Route, ProgressNeverReadsPastTheTableForALongRoute) {
  KNHuman* h = NewHuman(2000);
  h->MoveSpeed = 1.0f;
  h->RouteCount = 49;  // 47 digits
  for (int i = 0; i < kRoutePoints; ++i) h->RoutePoints[i] = {0.5f, 0.5f + static_cast<float>(i)};
  float fraction = 0;
  EXPECT_EQ(h->GetRouteProgress(46500, &fraction), 46);
  EXPECT_NEAR(fraction, 0.5f, 1e-3);
  EXPECT_EQ(h->GetRouteProgress(100000, &fraction), 49);
  EXPECT_FLOAT_EQ(fraction, 1.0f);
}

TEST_F(Route, MoveSpeedFromTheNibbleAndTheSlowingAffects) {
  struct Case {
    uint8_t nibble;
    int slowing;  // how many of affects 1, 7 and 61
    float speed;
  };
  for (const Case& c : {Case{0, 0, 1}, Case{12, 2, 5}, Case{3, 3, 1}, Case{7, 1, 6}, Case{0x35, 0, 5}}) {
    KNHuman* h = NewHuman();
    scene->Player = h;
    h->Status.SpeedByte = c.nibble;
    h->AffectFlag1 = c.slowing >= 1, h->AffectFlag7 = c.slowing >= 2, h->AffectFlag61 = c.slowing >= 3;
    h->UpdateMoveSpeed();
    EXPECT_FLOAT_EQ(h->MoveSpeed, c.speed) << int(c.nibble) << " " << c.slowing;
    EXPECT_EQ(g_LocalMoveSpeed, static_cast<int>(c.speed));
    scene->Player = nullptr;
  }
}

TEST_F(Route, AWalkBecomesAMoveRecordForTheCharacterItself) {
  RecordingHuman* h = Walker(2000, 100.5f, 100.5f);
  h->MoveSpeed = 4.0f;
  const float point[2] = {105.25f, 100.75f};
  Walk(h, 105, 100, 0, point);
  ASSERT_EQ(h->records.size(), 1u);
  const PacketMove& r = h->records[0];
  EXPECT_EQ(h->types[0], PacketType::Move);
  EXPECT_EQ(r.Type, PacketType::Move);
  EXPECT_EQ(r.ID, 2000);
  EXPECT_EQ(std::string(r.Digits), "66666");
  EXPECT_EQ(std::string(h->RouteDigits), "66666");
  EXPECT_EQ(r.StartX, 100);
  EXPECT_EQ(r.DestX, 105);
  EXPECT_EQ(r.DestZ, 100);
  EXPECT_EQ(r.Speed, 4);
  EXPECT_EQ(r.DestOffsetX, -64);  // 105.25 = 105 + 0.5 - 64 / 256
  EXPECT_EQ(r.DestOffsetZ, 64);
  EXPECT_EQ(h->RunFlag, 0);

  // The same cell again within the route: nothing for a plain request, a walk-to for kind 1.
  Walk(h, 105, 100, 0, point);
  EXPECT_EQ(h->records.size(), 1u);
  Walk(h, 105, 100, 1, point);
  ASSERT_EQ(h->records.size(), 2u);
  EXPECT_EQ(h->records[1].Type, PacketType::MoveTo);
  EXPECT_EQ(h->types[1], PacketType::Move);
  EXPECT_EQ(h->RunFlag, 1);
}

TEST_F(Route, HoldTimesStopWalks) {
  RecordingHuman* other = Walker(2000, 100.5f, 100.5f);
  other->WalkHoldTime = timer.GetServerTime() - 500;
  Walk(other, 104, 100);
  EXPECT_TRUE(other->records.empty());
  Walk(other, 104, 100, 1);  // a forced request ignores the hold
  EXPECT_EQ(other->records.size(), 1u);

  RecordingHuman* player = Walker(7, 100.5f, 100.5f);
  scene->Player = player;
  for (uint32_t* stamp : {&g_QuitRequestTime, &scene->actionStamp1, &scene->actionStamp4}) {
    *stamp = timer.GetServerTime() - 5999;
    Walk(player, 104, 100);
    EXPECT_TRUE(player->records.empty());
    *stamp = 0;
  }
  Walk(player, 104, 100);
  ASSERT_EQ(player->records.size(), 1u);
  EXPECT_EQ(scene->moveTargetX, 104);
  EXPECT_FLOAT_EQ(scene->moveTargetFx, 104.5f);
  scene->Player = nullptr;
}

TEST_F(Route, HeightStepsRefuseOrShortenTheWalk) {
  // The target 40 above the current cell: refused.
  Ramp(4);
  RecordingHuman* h = Walker(2000, 100.5f, 100.5f);
  Walk(h, 110, 100);
  EXPECT_TRUE(h->records.empty());

  // The current cell (the one the character counts itself on) as high as the target, but
  // the position's cell 40 below: planned again with 6 steps, which stays within 30.
  h->CellX = 109;
  Walk(h, 110, 100, 1);
  ASSERT_EQ(h->records.size(), 1u);
  EXPECT_EQ(h->records[0].DestX, 106);

  // A steeper ramp: 6 steps still climb 42, so 3 steps.
  Ramp(7);
  RecordingHuman* steep = Walker(2001, 100.5f, 100.5f);
  steep->CellX = 106;  // 42 high: within 30 of the target's 70
  Walk(steep, 110, 100, 1);
  ASSERT_EQ(steep->records.size(), 1u);
  EXPECT_EQ(steep->records[0].DestX, 103);
}

TEST_F(Route, AStepInsideTheCellGoesStraightToThePoint) {
  RecordingHuman* h = Walker(7, 100.5f, 100.5f);
  scene->Player = h;
  h->CellX = 99;  // so that the request is not "already there"
  const float near[2] = {100.52f, 100.52f}, far[2] = {100.9f, 100.2f};
  Walk(h, 100, 100, 0, near);
  EXPECT_TRUE(h->records.empty());
  Walk(h, 100, 100, 0, far);
  ASSERT_EQ(h->records.size(), 1u);
  const PacketMove& r = h->records[0];
  EXPECT_EQ(r.Digits[0], 0);
  EXPECT_EQ(r.StartX, 100);
  EXPECT_EQ(r.DestX, 100);
  EXPECT_EQ(r.DestOffsetX, SubCellOffset(100.9f));
  EXPECT_EQ(r.DestOffsetZ, SubCellOffset(100.2f));
  EXPECT_FLOAT_EQ(scene->moveTargetFx, 100.9f);
  scene->Player = nullptr;
}

TEST_F(Route, BlockedLinesWalkAroundOrStopWhereTheyCan) {
  // A wall across x = 104 with a gap at z = 103: the greedy walk goes round the wall.
  for (int zz = 90; zz <= 110; ++zz)
    if (zz != 103) scene->MoveWindow[zz][104] = kBlockedCell;
  RouteAttempt a;
  a.Window = &scene->MoveWindow[0][0];
  a.StartX = 100.5f, a.StartZ = 100.5f, a.StartCellX = 100, a.StartCellZ = 100;
  a.TargetX = 106.5f, a.TargetZ = 103.5f, a.TargetCellX = 106, a.TargetCellZ = 103;
  a.TryRoute(12);
  EXPECT_EQ(a.EndCellX, 106);
  EXPECT_EQ(a.EndCellZ, 103);
  int32_t cx = 100, cz = 100;
  StepRouteDigits(a.Digits, &cx, &cz);
  EXPECT_EQ(cx, 106);
  EXPECT_EQ(cz, 103);

  // A closed wall: the straight line, which got nearer, wins.
  scene->MoveWindow[103][104] = kBlockedCell;
  a.TryRoute(12);
  EXPECT_EQ(a.EndCellX, 103);
}

TEST_F(Route, RejoiningStartsAtTheCellAndEndsWhereTheRouteEnds) {
  KNHuman* h = NewHuman(2000);
  RoutePoint route[kRoutePoints];
  int count = 0;
  h->BuildRoute("66666666", route, &count, 100.5f, 100.5f, 108.5f, 100.5f);
  ASSERT_EQ(1, h->RejoinRoute(103, 102, route));
  EXPECT_FLOAT_EQ(route[0].X, 103.5f);
  EXPECT_FLOAT_EQ(route[0].Z, 102.5f);
  EXPECT_FLOAT_EQ(route[kRoutePoints - 1].X, 108.5f);
  EXPECT_FLOAT_EQ(route[kRoutePoints - 1].Z, 100.5f);
  for (int i = 1; i < kRoutePoints; ++i) {  // one cell per point at most
    EXPECT_LE(std::fabs(route[i].X - route[i - 1].X), 1.01f) << i;
    EXPECT_LE(std::fabs(route[i].Z - route[i - 1].Z), 1.01f) << i;
  }

  // No way to any point of the route: unchanged.
  for (int i = 0; i < 256; ++i) scene->MoveWindow[i][90] = scene->MoveWindow[90][i] = kBlockedCell;
  RoutePoint before[kRoutePoints];
  std::copy(route, route + kRoutePoints, before);
  EXPECT_EQ(0, h->RejoinRoute(80, 80, route));
  EXPECT_EQ(0, std::memcmp(before, route, sizeof route));
}

}  // namespace
