// Butterflies (paths, companions), the swinging prop, dust bursts and fire streams.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "../../effects/EffectFixture.h"
#include "game/effects/billboards/KNEffectBillBoard.h"
#include "game/effects/bursts/KNEffectDust.h"
#include "game/effects/bursts/KNEffectParticle.h"
#include "game/world/scenery/KNBike.h"
#include "game/world/scenery/KNButterFly.h"
#include "game/world/scenery/KNDust.h"
#include "game/world/scenery/KNFireEffect.h"
#include "platform/Random.h"

namespace {

using effect_testing::EffectFixture;
using effect_testing::kStartTime;

// Steps ambient props through simulated time and checks where they end up or what they leave in
// the effect layer. Each test sets a prop's motion fields, moves the clock and calls FrameMove,
// since the position is computed there. The burst and stream tests read their results from the
// layer's nodes instead.
class Props : public EffectFixture {
protected:
  template <class T>
  size_t Count() {
    size_t n = 0;
    // Compares exact dynamic types, so a node of a class derived from T is not counted.
    for (TreeNode* node : Layer()) n += typeid(*node) == typeid(T);
    return n;
  }
};

// With a swing radius of 0.5, x reaches 0.25 to either side of the anchor at 10, while z moves
// only to the positive side, from 20 to 20.25.
TEST_F(Props, AButterflyOfPathOneStaysInItsBox) {
  PlaceMesh(343, 50);
  KNButterFly fly(343, 0, nullptr);
  fly.pathVariant = 1, fly.swingRadius = 0.5f, fly.waveRate = 1;
  fly.InitObject();
  fly.SetPositionAlias(10, 2, 20);
  float lowX = 99, highX = -99, lowZ = 99, highZ = -99;
  for (int t = 0; t < 20000; t += 250) {
    Step(250);
    EXPECT_EQ(fly.FrameMove(0), 1);
    lowX = std::min(lowX, fly.x), highX = std::max(highX, fly.x);
    lowZ = std::min(lowZ, fly.z), highZ = std::max(highZ, fly.z);
  }
  EXPECT_NEAR(lowX, 9.75f, 0.01f);
  EXPECT_NEAR(highX, 10.25f, 0.01f);
  EXPECT_GE(lowZ, 20 - 1e-4f);
  EXPECT_NEAR(highZ, 20.25f, 0.01f);
}

TEST_F(Props, ACompanionFliesAroundItsOwnerRaisedByPath) {
  KNObject owner;
  owner.SetPosition(50, 3, 60);
  for (const int path : {0, 1, 2, 3}) {
    KNButterFly fly(6, 3, &owner);
    // Without bobbing the height is exact: the owner's 3 plus 1.5 on paths 0 and 1, or plus 2 on
    // paths 2 and 3.
    fly.pathVariant = path, fly.bobAmplitude = 0, fly.swingRadius = 1;
    fly.InitObject();
    fly.SetPositionAlias(0, 0, 0);
    Step(1234);
    fly.FrameMove(0);
    EXPECT_FLOAT_EQ(fly.height, path < 2 ? 4.5f : 5.0f) << path;
    EXPECT_LE(std::hypot(fly.x - 50, fly.z - 60), 0.5f * std::sqrt(2.0f) + 1e-4f);
  }
  KNButterFly lost(6, 3, nullptr);
  EXPECT_EQ(lost.FrameMove(0), 0) << "no model: it stops taking part";
  EXPECT_EQ(lost.visible, 0);
}

TEST_F(Props, TheSwingingPropMovesAlongTheAxisItFaces) {
  struct Case {
    float angle;
    bool alongZ;
  };
  // The angles 0 and pi both give +3 on z, so facing picks the axis but not the sign of the
  // offset.
  for (const Case c : {Case{0, true}, Case{std::numbers::pi_v<float>, true}, Case{std::numbers::pi_v<float> / 2, false}}) {
    KNBike bike;
    bike.SetAngleAlias(0, c.angle, 0);
    bike.SetPositionAlias(100, 0, 200);
    bike.visible = 1;
    timer.SetServerTime(5000);  // a quarter of the swing: full reach
    bike.FrameMove(0);
    EXPECT_FLOAT_EQ(bike.z, c.alongZ ? 203 : 200) << c.angle;
    EXPECT_FLOAT_EQ(bike.x, c.alongZ ? 100 : 103) << c.angle;
  }
}

TEST_F(Props, SteamBurstsAtMostEveryTwoAndAHalfSecondsOnOddDraws) {
  KNDust steam(2);
  steam.SetPosition(5, 0, 5);
  platform::srand(3);
  size_t bursts = 0;
  uint32_t lastReset = steam.lastBurstTime;
  for (int t = 0; t < 30000; t += 500) {
    Step(500);
    const size_t before = Count<KNEffectParticle>();
    steam.FrameMove(0);
    // The time also moves on restarts that emit nothing. In 500 ms steps the first one past 2500
    // is 3000, hence about ten restarts in 30 seconds.
    if (steam.lastBurstTime != lastReset) {
      EXPECT_GT(steam.lastBurstTime - lastReset, 2500u);
      lastReset = steam.lastBurstTime;
    } else {
      EXPECT_EQ(Count<KNEffectParticle>(), before) << "nothing between bursts";
    }
    bursts += Count<KNEffectParticle>() - before;
  }
  EXPECT_GT(bursts, 0u);
  EXPECT_LT(bursts, 10u) << "only odd draws of about ten restarts burst";
}

TEST_F(Props, AFireStreamEmitsTwentyAlternatingPuffsWithinItsCappedFlight) {
  for (const float distance : {3.2f, 10.0f}) {
    KNObject target;
    target.SetPosition(distance, -1, 0);
    auto* stream = new KNFireEffect(0, 0, 0, &target);
    scene->EffectGroup->AddChild(stream);
    EXPECT_EQ(stream->flightTime, 2500u) << distance;
    std::vector<int32_t> puffTextures;
    // Runs past the 2500 ms flight so the stream can finish and mark itself removed.
    for (int t = 0; t <= 2600; t += 10) {
      Step(10);
      stream->FrameMove(0);
      if (stream->Removed != 0) break;
    }
    for (TreeNode* n : Layer())
      if (auto* b = dynamic_cast<KNEffectBillBoard*>(n)) puffTextures.push_back(b->texture);
    ASSERT_EQ(puffTextures.size(), 20u);
    // The layer lists its newest node first, so the first puff is at the back.
    EXPECT_EQ(puffTextures.back(), 43) << "the first puff";
    EXPECT_EQ(puffTextures[puffTextures.size() - 2], 42);
    EXPECT_EQ(stream->Removed, 1);
    objects->PurgeRemovedNodes();
    // Clears the puffs too, or the second distance would count 40 instead of 20.
    for (TreeNode* n : Layer()) MarkRemoved(n);
    objects->PurgeRemovedNodes();
  }
  KNFireEffect inert(0, 0, 0, nullptr);
  EXPECT_EQ(inert.FrameMove(0), 1);
  EXPECT_EQ(inert.flightTime, 0u);
  // One sound for each stream with a target; the inert one adds none.
  EXPECT_EQ(sounds.played, (std::vector<int>{77, 77}));
}

}  // namespace
