// Rain and snow: drops and flakes around the camera's target, the roofed cells they leave
// dry, splashes, the looping sounds, the flakes' grey by height, server selection's snow
// and the field's weather rule.
#include <gtest/gtest.h>

#include <cstring>

#include "../EffectFixture.h"
#include "game/characters/KNHuman.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/Weather.h"
#include "game/effects/billboards/KNEffectBillBoard2.h"
#include "game/effects/weather/KNRain.h"
#include "game/effects/weather/KNSnow.h"
#include "game/field/KNFieldScene.h"
#include "game/world/terrain/KNGround.h"
#include "platform/Random.h"

namespace {

using effect_testing::MakeEffect;

using effect_testing::EffectFixture;
using effect_testing::kStartTime;

// Puts the camera's possible target at (400, 5, 800) in an empty world. Tests choose whether the
// camera follows it, because rain and snow place themselves differently with and without a target.
class Weather : public EffectFixture {
protected:
  void SetUp() override {
    EffectFixture::SetUp();
    std::memset(g_AttributeMap, 0, sizeof g_AttributeMap);
    // A fixed seed repeats the same random scatter on each run, so the range and count checks
    // below do not vary.
    platform::srand(7);
    PlaceEffectTexture(9);
    PlaceEffectTexture(2);
    target.x = 400, target.height = 5, target.z = 800;
  }
  void TearDown() override {
    // The target is a member of this fixture, so the camera lets go of it before the base tears
    // the scene down.
    camera().target = nullptr;
    std::memset(g_AttributeMap, 0, sizeof g_AttributeMap);
    EffectFixture::TearDown();
  }
  // Marks a square of 9 by 9 cells with the roof attribute 8. A cell is 4 world units wide, so a
  // centre of (400, 800) gives columns 96 to 104 and rows 196 to 204. The indices are not clamped:
  // the centre must lie at least four cells inside the map.
  void RoofBox(float cx, float cz) {
    for (int row = static_cast<int>(cz / 4) - 4; row <= static_cast<int>(cz / 4) + 4; ++row)
      for (int column = static_cast<int>(cx / 4) - 4; column <= static_cast<int>(cx / 4) + 4; ++column)
        g_AttributeMap[row][column] = 8;
  }
  // Counts the splash billboards now in the effect layer. Splashes of earlier frames are still
  // counted while they live, so tests compare the number before and after a frame.
  size_t Splashes() {
    size_t n = 0;
    for (TreeNode* node : Layer()) n += dynamic_cast<KNEffectBillBoard2*>(node) != nullptr;
    return n;
  }
  KNHuman target;
};

TEST_F(Weather, RainUnderARoofNeitherDrawsNorSplashes) {
  camera().target = &target;
  for (const bool roofed : {true, false}) {
    SCOPED_TRACE(roofed ? "roofed" : "open");
    // The attribute map is global; without this the first pass's roof would still be there in the
    // open pass.
    std::memset(g_AttributeMap, 0, sizeof g_AttributeMap);
    if (roofed) RoofBox(target.x, target.z);
    auto* rain = MakeEffect<KNRain>();
    for (auto& drop : rain->drops) drop[1] = 0;  // every drop lands this frame
    const size_t before = Splashes();
    rain->FrameMove(kStartTime);
    if (roofed) EXPECT_EQ(Splashes(), before);
    else EXPECT_GT(Splashes(), before);
    // Target height 5 plus 10 gives 15. The roof does not change this: a drop that lands unseen is
    // re-dropped like the others.
    for (const auto& drop : rain->drops) EXPECT_FLOAT_EQ(drop[1], 15) << "re-dropped 10 above the target";
    system.ClearDraws();
    rain->Render();
    EXPECT_EQ(system.Draws().size(), roofed ? 0u : static_cast<size_t>(kRainDrops));
    // Compared with a list of equal length filled with 101, so the check covers whatever number of
    // sounds was played, including none.
    EXPECT_EQ(sounds.played, std::vector<int>(sounds.played.size(), 101));
    EndEffect(rain);
  }
}

TEST_F(Weather, RainWithoutATargetScattersItsDropsAgainEveryFrame) {
  auto* rain = MakeEffect<KNRain>();
  for (auto& drop : rain->drops) drop[1] = 0;
  size_t splashes = Splashes();
  for (int frame = 1; frame <= 5; ++frame) {
    rain->FrameMove(kStartTime + 16 * static_cast<uint32_t>(frame));
    for (const auto& drop : rain->drops) {
      // With no target a landed drop stays at or below height 0, so it lands again in the next
      // frame. That is why the splash count has to grow in each of the five frames.
      EXPECT_LE(drop[1], 0);
      EXPECT_GE(drop[0], -5.5f);
      EXPECT_LE(drop[0], 6);
    }
    EXPECT_GT(Splashes(), splashes) << "one in five landing drops splash each frame";
    splashes = Splashes();
  }
}

TEST_F(Weather, ASplashOnGroundSitsOnTheStepAndOnWaterOnTheSurface) {
  camera().target = &target;
  auto* rain = MakeEffect<KNRain>();
  for (auto& drop : rain->drops) drop[1] = 0;
  // Whether a landing drop splashes is random, so up to 20 frames are tried. The assertion after
  // the loop keeps the ring checks from passing over an empty layer.
  for (int frame = 0; Splashes() == 0 && frame < 20; ++frame) rain->FrameMove(kStartTime);
  ASSERT_GT(Splashes(), 0u);
  for (TreeNode* node : Layer())
    if (auto* ring = dynamic_cast<KNEffectBillBoard2*>(node)) {
      EXPECT_FLOAT_EQ(ring->height, 0.25f) << "a flat, dry window";
      EXPECT_EQ(ring->additiveBlend, 1);
      EXPECT_EQ(ring->life, 700);
    }
}

TEST_F(Weather, SmallSnowLeavesItsSoundAloneWhenOffAndLargeSnowStopsIt) {
  for (const float size : {1.0f, 2.0f}) {
    auto* snow = MakeEffect<KNSnow>(size);
    snow->enabled = 0;
    // Cleared so that a question about sound 113 shows up afterwards; size 1 must leave the 0 in
    // place.
    sounds.lastAsked = 0;
    sounds.playing = 1;
    EXPECT_EQ(snow->Render(), 1);
    EXPECT_EQ(sounds.lastAsked, size > 1 ? 113 : 0) << size;
    EndEffect(snow);
  }
}

TEST_F(Weather, FlakesFadeInWithTheirHeightAboveTheLandingHeight) {
  // The grey rises by 24 per unit of height: 3.5 gives 84 and 7 gives 168. Below the landing
  // height it is 0, and just past 7 it jumps to the full 170.
  EXPECT_EQ(FlakeGrey(3.5f), 84);
  EXPECT_EQ(FlakeGrey(-0.1f), 0);
  EXPECT_EQ(FlakeGrey(7.0f), 168);
  EXPECT_EQ(FlakeGrey(7.01f), 170);
  camera().target = &target;
  auto* snow = MakeEffect<KNSnow>(1.0f);
  for (auto& flake : snow->flakes) flake[0] = target.x, flake[1] = target.height + 3.5f, flake[2] = target.z;
  system.ClearDraws();
  snow->Render();
  ASSERT_EQ(system.Draws().size(), static_cast<size_t>(kSnowFlakes));
  // Grey 84 is 0x54, repeated in all four colour bytes. The flakes share one height, so the first
  // draw stands for the rest.
  for (const EffectVertex& v : EffectVertices(system.Draws().front())) EXPECT_EQ(v.colour, 0x54545454u);
}

TEST_F(Weather, ServerSelectionSnowFallsInFrontOfTheFixedEye) {
  scene->Kind = kKindSelectServer;
  camera().eye[0] = 100, camera().eye[1] = 12, camera().eye[2] = 200;
  auto* snow = MakeEffect<KNSnow>(1.0f);
  for (auto& flake : snow->flakes) flake[1] = 0;  // below the landing height (eye - 2)
  snow->FrameMove(kStartTime);
  for (const auto& flake : snow->flakes) {
    // The eye is at height 12, so flakes restart 5 to 9.5 above it.
    EXPECT_GE(flake[1], 17);
    EXPECT_LE(flake[1], 21.5f);
    // The middle is 98.33 in x and 203.33 in z, each give or take 5.3: the snow is centred ahead
    // of the eye in z.
    EXPECT_NEAR(flake[0], 99.5f - 1.1667f, 5.3f);
    EXPECT_NEAR(flake[2], 204.5f - 1.1667f, 5.3f);
  }
}

class FieldWeather : public EffectFixture {
protected:
  void SetUp() override {
    EffectFixture::SetUp();
    field = new KNFieldScene;
    objects->SetCurrentScene(field);
    objects->Root->AddChild(field);
    field->CreateWeather();
    // The player is a fixture member, not a node of the scene; TearDown unlinks it before the
    // scene goes.
    field->Player = &player;
  }
  void TearDown() override {
    field->Player = nullptr;
    g_ZoneType = 0;
    EffectFixture::TearDown();
  }
  KNFieldScene* field = nullptr;
  KNHuman player;
};

TEST_F(FieldWeather, TheRuleShowsRainOrSnowByTypeZoneAndPlace) {
  ASSERT_TRUE(field->rain && field->snow && field->snow2);
  EXPECT_EQ(field->rain->enabled + field->snow->enabled + field->snow2->enabled, 0) << "made inactive";
  EXPECT_FLOAT_EQ(field->snow2->flakeHalfSize, 0.1f);
  struct Case {
    int type, zone;
    float x, z;
    int rain, snow, snow2;
  };
  // -1: unchanged from (1, 1, 1).
  for (const Case c : {Case{1, 0, 2100, 2100, 1, 0, 0}, Case{2, 0, 2100, 2100, 0, 1, 0}, Case{3, 0, 2100, 2100, 0, 1, 1},
                       Case{0, 0, 2100, 2100, 1, 1, 1}, Case{2, 3, 2100, 2100, 1, 0, 0}, Case{3, 4, 3600, 2900, 1, 0, 0},
                       Case{1, 0, 3600, 2900, 0, 1, 1}, Case{0, 0, 3600, 2900, 0, 1, 0}, Case{1, 0, 3800, 2850, 1, 1, 1}}) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " zone " << c.zone << " at " << c.x << ", " << c.z);
    g_ZoneType = c.zone;
    player.x = c.x, player.z = c.z;
    // All three start on, so a case shows what the rule switches off and what it leaves alone.
    // Type 0 at (2100, 2100) touches nothing, and neither does type 1 at (3800, 2850). Zone
    // outranks place: at (3600, 2900) zone 4 gives rain, zone 0 snow.
    field->ShowWeather(true, true, true);
    field->SetWeather(c.type);
    EXPECT_EQ(g_WeatherType, c.type);
    EXPECT_EQ(field->rain->enabled, c.rain);
    EXPECT_EQ(field->snow->enabled, c.snow);
    EXPECT_EQ(field->snow2->enabled, c.snow2);
  }
  field->Player = nullptr;
  field->ShowWeather(false, false, false);
  // Type 1 would leave rain on at an ordinary place; with everything off first, a 0 here shows the
  // rule did not run.
  field->SetWeather(1);
  EXPECT_EQ(field->rain->enabled, 0) << "nothing more without an own character";
}

TEST_F(FieldWeather, TheLinksReadNullOnceTheEffectLayerDeletedTheWeather) {
  delete field->EffectGroup;
  // The scene must not keep a pointer to the deleted layer, which its own teardown could reach.
  field->EffectGroup = nullptr;
  EXPECT_FALSE(field->rain);
  EXPECT_FALSE(field->snow2);
  field->ShowWeather(true, true, true);  // no object left to switch
}

}  // namespace
