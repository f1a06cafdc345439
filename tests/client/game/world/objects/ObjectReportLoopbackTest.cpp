// An object off the attribute map reports itself once through the real send path over
// loopback TCP; the game-server peer reads the report's code, type and position.
#include <gtest/gtest.h>

#include <memory>

#include "../../core/net/PeerLoopback.h"
#include "Records.h"
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/world/KNObject.h"
#include "platform/testing/ScriptedClock.h"

namespace {

// Runs the whole sending path: a real connection, a current scene of the field kind, and an object
// whose map queries trigger the report. Flush has to come before Reports, which reads only what
// the peer has received.
class ObjectReportLoopback : public ::testing::Test {
protected:
  // The object tree goes first, while the connection and the clock still stand.
  ~ObjectReportLoopback() override { objects.reset(); }
  void SetUp() override {
    loopback.Connect();
    auto* scene = new KNScene;
    scene->Kind = kKindField;
    objects->SetCurrentScene(scene);
    objects->Root->AddChild(scene);
  }
  void Flush() { loopback.Flush(1); }
  std::vector<gameserver::CriticalDataReport> Reports() const {
    std::vector<gameserver::CriticalDataReport> reports;
    // Other frames may arrive on the same connection, so only those of the report's type are read.
    for (const gameserver::Frame& f : peer.Received())
      if (f.type == gameserver::kCriticalDataType) reports.push_back(gameserver::ReadCriticalData(f));
    return reports;
  }

  // Declared first, so the scripted clock is in place before the connection and the object manager
  // are built.
  platform::testing::ScriptedClock clock;
  PeerLoopback loopback;
  gameserver::GamePeer& peer = loopback.peer;
  std::unique_ptr<ObjectManager> objects = std::make_unique<ObjectManager>();
};

TEST_F(ObjectReportLoopback, AnObjectAtTheMapsEastEdgeSendsOneReport) {
  KNObject wall, other;
  wall.type = 640, wall.x = 4096.0f, wall.z = 2050.7f;
  // Also off the map, yet it must stay silent: the wall's report has already set the scene's flag.
  other.type = 641, other.x = 5000.0f, other.z = 10.0f;
  EXPECT_EQ(wall.GetCellBit0(), 0);
  EXPECT_EQ(other.GetCellBit6(), 0);
  EXPECT_EQ(wall.GetCellBit3(), 0);
  Flush();
  const auto reports = Reports();
  ASSERT_EQ(reports.size(), 1u) << "once until the flag is cleared";
  EXPECT_EQ(reports[0].problem, "");
  EXPECT_EQ(reports[0].code, 6);
  EXPECT_EQ(reports[0].second, 640);
  EXPECT_EQ(reports[0].third, 4096);
  // The position is sent in whole numbers, so 2050.7 arrives as 2050.
  EXPECT_EQ(reports[0].fourth, 2050);
  EXPECT_TRUE(peer.Problems().empty());
}

TEST_F(ObjectReportLoopback, ThePeerReadsEachOffMapCode) {
  struct Case {
    int (KNObject::*query)();
    int code;
  };
  for (const Case c : {Case{&KNObject::GetCellBit6, 7}, Case{&KNObject::GetCellBit3, 9}, Case{&KNObject::GetCellBit0, 6}}) {
    // Clearing the flag lets each query send its own report; otherwise only the first would.
    g_CurrentScene->FieldHalted = 0;
    KNObject object;
    // The type carries the expected code, 707 for code 7, so each report can be matched to its
    // query. The negative x shows that the sign survives the trip.
    object.type = 700 + c.code, object.x = -8.0f, object.z = 12.0f;
    EXPECT_EQ((object.*c.query)(), 0);
  }
  Flush();
  const auto reports = Reports();
  ASSERT_EQ(reports.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(reports[i].problem, "");
    EXPECT_EQ(reports[i].second, 700 + reports[i].code);
    EXPECT_EQ(reports[i].third, -8);
    EXPECT_EQ(reports[i].fourth, 12);
  }
  EXPECT_EQ(reports[0].code, 7);
  EXPECT_EQ(reports[1].code, 9);
  EXPECT_EQ(reports[2].code, 6);
}

}  // namespace
