// Scripted rides on a scripted clock with the state set directly (nothing in the client
// starts one): the route table and its ends, lift-off heights, a flight along route 2's
// three waypoints, a route outside the table landing at once, landing, the finish with its
// request bytes (route 11 -> 0) and the cancel.
#include <gtest/gtest.h>

#include <cmath>

#include "../combat/SkillFixture.h"
#include "game/effects/bursts/KNEffectParticle.h"
#include "game/field/hunt/RideRoutes.h"

namespace {

using skill_testing::SkillFixture;

// Steps the scene's ride state machine by hand and reads its fields back, after checking the route
// table on its own. Start writes the state a test wants to begin in, Frame moves the clock and
// runs one step, and Requests collects the Follow packets the ride has queued. Height, waypoint
// and state live in the scene, while the sideways travel lives in the player's ride offsets, so
// the tests look at both.
TEST(RideRoutes, WaypointsEndAtTheTablesEdges) {
  int x = 0, z = 0;
  ASSERT_TRUE(RideWaypoint(2, 2, x, z));
  EXPECT_EQ(x, 2220);
  EXPECT_EQ(z, 1714);
  EXPECT_FALSE(RideWaypoint(2, 3, x, z)) << "a (0, 0) waypoint ends the route";
  EXPECT_TRUE(RideWaypoint(4, 6, x, z));
  EXPECT_EQ(x, 1826);
  for (const int route : {-1, 5, 6, 10, 11}) EXPECT_FALSE(RideWaypoint(route, 0, x, z)) << route;
  EXPECT_FALSE(RideWaypoint(4, 10, x, z)) << "no tenth index past the table";
  EXPECT_FALSE(RideWaypoint(4, -1, x, z));
  EXPECT_TRUE(IsLastRideWaypoint(0, 0));
  EXPECT_TRUE(IsLastRideWaypoint(4, 6));
  EXPECT_FALSE(IsLastRideWaypoint(4, 5));
}

class Ride : public SkillFixture {
protected:
  // Height and the player's offsets are not reset here; a test that needs a certain value sets it
  // after this call. The state's time runs from the present clock.
  void Start(int route, int state) {
    scene->rideActive = 1, scene->rideState = state, scene->rideRoute = route;
    scene->rideWaypoint = 0, scene->rideStateTime = Now();
  }
  // The clock moves before the step, so the first frame after Start already sees 16 ms of its
  // state.
  void Frame() {
    Step(16);
    scene->StepScriptedRide(Now());
  }
  std::vector<std::vector<uint8_t>> Requests() const { return Sent(PacketType::Follow); }
};

TEST_F(Ride, LiftOffRisesAtMostThreeTenthsAFrameForTwoPointEightSeconds) {
  Start(0, 2);
  player->Concealed = 1;
  float last = 0;
  int frames = 0;
  // The frame cap ends the loop should the state not change; the state check below then fails
  // instead of hanging.
  while (scene->rideState == 2 && frames < 1000) {
    Frame(), ++frames;
    EXPECT_LE(scene->rideHeight - last, 0.3f + 1e-5f);
    EXPECT_GE(scene->rideHeight, last);
    last = scene->rideHeight;
  }
  EXPECT_EQ(scene->rideState, 3);
  // 2800 / 16 is 175 frames; 176 frames make 2816, and the tolerance takes one frame either way.
  EXPECT_NEAR(frames * 16, 2816, 16);
  EXPECT_GT(scene->rideHeight, 5.0f);
  EXPECT_EQ(player->Concealed, 0) << "the click lock is lifted while riding";
  EXPECT_EQ(player->RideActive, 1);
}

TEST_F(Ride, AFlightOnRouteTwoPassesItsThreeWaypointsAndLands) {
  Start(2, 3);
  scene->rideHeight = 10;
  std::vector<int> reached;
  int frames = 0;
  float low = 100, high = 0;
  while (scene->rideState == 3 && frames < 20000) {
    const int before = scene->rideWaypoint;
    Frame(), ++frames;
    if (scene->rideWaypoint != before) reached.push_back(scene->rideWaypoint);
    if (frames > 200) low = std::min(low, scene->rideHeight), high = std::max(high, scene->rideHeight);
  }
  // Index 3 is the (0, 0) entry of route 2, so reaching it is what ends the flight and starts the
  // landing.
  EXPECT_EQ(reached, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(scene->rideState, 4);
  EXPECT_NEAR(player->x + player->RideOffsetX, 2220.0f, 1.0f);
  EXPECT_NEAR(player->z + player->RideOffsetZ, 1714.0f, 1.0f);
  EXPECT_GT(low, 7.0f) << "the wobble stays between 8 and 14";
  EXPECT_LT(high, 15.0f);
  EXPECT_LT(scene->rideStepScale, 0.7f) << "slowed before the last waypoint";
}

TEST_F(Ride, ARouteOutsideTheTableLandsAtOnce) {
  for (const int route : {5, 10}) {
    Start(route, 3);
    Frame();
    EXPECT_EQ(scene->rideState, 4) << route;
    EXPECT_EQ(player->RideOffsetX, 0.0f);
  }
}

TEST_F(Ride, LandingAndTheFinishPutThePlayerDownAndTellTheServer) {
  Start(11, 4);
  scene->rideHeight = 9;
  player->RideOffsetX = 12, player->RideOffsetZ = -3;
  while (scene->rideState == 4) Frame();
  EXPECT_EQ(scene->rideState, 5);
  EXPECT_EQ(scene->rideHeight, 0.0f);
  Frame();
  EXPECT_EQ(scene->rideState, -1);
  EXPECT_EQ(scene->rideActive, 0);
  // The finish moves the offsets into the position: taking 12 and -3 back off 2112.5 and 2097.5
  // gives 2100.5 for both.
  EXPECT_FLOAT_EQ(player->x, 2112.5f);
  EXPECT_FLOAT_EQ(player->z, 2097.5f);
  EXPECT_EQ(player->RideActive, 0);
  EXPECT_EQ(player->RideOffsetX, 0.0f);
  EXPECT_EQ(Count<KNEffectParticle>(), 1);
  const auto requests = Requests();
  ASSERT_EQ(requests.size(), 1u);
  ASSERT_EQ(requests[0].size(), 20u);
  EXPECT_EQ(ReadU16(requests[0].data() + 6), 77);
  EXPECT_EQ(ReadI32(requests[0].data() + 12), 0) << "route 11 ends as 0";
  EXPECT_EQ(ReadI32(requests[0].data() + 16), 2);
  scene->StepScriptedRide(Now());
  EXPECT_EQ(Requests().size(), 1u) << "after a finish nothing runs";
}

TEST_F(Ride, TheCancelAndTheRequestResetTheRide) {
  // State 1 cancels on its first frame and sends a request for route 0, the first of the three
  // counted below.
  Start(3, 1);
  Frame();
  EXPECT_EQ(scene->rideState, 0);
  EXPECT_EQ(scene->rideRoute, 0);
  EXPECT_EQ(scene->rideActive, 0);
  scene->RequestScriptedRide(-4);
  scene->RequestScriptedRide(7);
  const auto requests = Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(ReadI32(requests[0].data() + 12), 0);
  EXPECT_EQ(ReadI32(requests[1].data() + 12), 0) << "a negative route asks for 0";
  EXPECT_EQ(ReadI32(requests[2].data() + 12), 7);
  EXPECT_EQ(scene->rideRoute, 7);
  // Route 7 is noted but the ride is not active, so a frame sends nothing more.
  Frame();
  EXPECT_EQ(Requests().size(), 3u) << "the request leaves the ride idle";
}

}  // namespace
