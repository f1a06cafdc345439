// The sky on a scripted clock over a recording device: state changes and their lengths,
// fog and sun colours by place and state, stars and lights at night, the first star of the
// generator, the dome's matrix and stages, and the sun's flare depths.
#include <cmath>
#include <memory>

#include "../ObjectFixture.h"
#include "game/core/TimerManager.h"
#include "game/world/KNLight.h"
#include "game/world/objects/KNObjectContainer.h"
#include "game/world/sky/KNSky.h"

namespace {

// Checks how the sky state drives fog, stars, lights and the sun. SetSkyState picks the state, the
// scripted clock decides how far a change has come, and FrameMove writes the result to the device,
// the sun and the field's lights. States 0 to 3 apply at once; adding 10 asks for a timed change
// to the same state. The scene holds the sky and sun as nodes, and g_ZoneType is global, so tests
// that change it set it back to 0.
class SkyTest : public ObjectFixture {
protected:
  void SetUp() override {
    CreateDevice();
    device->SetViewport(0, 0, 800, 600);
    scene = Install(kKindSelectServer);
    clock.ms = 0;
    timer.SetServerTime(0);
    dome = BoxMesh(1, 1, 1, 1);
    LookFrom(2100, 5, 2080, 0, 0, 1);
    sky = new KNSky;
    scene->AddChild(sky);
    scene->Sky = sky;
    sun = new KNSun;
    sun->InitObject();
    scene->EffectGroup->AddChild(sun);
    scene->Sun = sun;
    g_ZoneType = 0;
  }
  // Moves only the clock; the sky does not react until Step or another call reads the time.
  void At(uint32_t ms) { clock.ms = ms; }
  // One frame step of the sky at the clock's time.
  void Step() { ASSERT_EQ(sky->FrameMove(clock.ms), 1); }

  KNScene* scene = nullptr;
  KNMesh* dome = nullptr;
  KNSky* sky = nullptr;
  KNSun* sun = nullptr;
};

TEST_F(SkyTest, ChangesTakeTenSecondsToOrFromTheOvercastSkyElseFiveMinutes) {
  struct Case {
    int32_t from, to;
    uint32_t length;
  };
  // The length is short when either end is state 1, as in 0 to 11 and 1 to 10.
  for (const Case c : {Case{0, 11, 10000}, Case{0, 12, 300000}, Case{1, 10, 10000}, Case{3, 12, 300000}}) {
    sky->SetSkyState(c.from, 0, -1);
    At(1000);
    sky->SetSkyState(c.to, 0, -1);
    EXPECT_EQ(sky->transitionTime, c.length) << c.from << " -> " << c.to;
    EXPECT_EQ(sky->fromState, c.from);
    EXPECT_EQ(sky->targetTexture, 67 + c.to % 10);
    EXPECT_EQ(dome->textureIndices[0], 67 + c.from);
    // A quarter of the way: for the short change that is 2500 ms after its start at 1000.
    At(1000 + c.length / 4);
    EXPECT_FLOAT_EQ(sky->GetTransitionProgress(), 0.25f);
    At(1000 + c.length);
    EXPECT_FLOAT_EQ(sky->GetTransitionProgress(), 1.0f);
    // Reaching full progress does not settle the state by itself; the frame step does, turning 11
    // into 1 and putting the target's texture on the dome.
    Step();
    EXPECT_EQ(sky->skyState, c.to % 10) << "the finished change settles";
    EXPECT_EQ(dome->textureIndices[0], 67 + c.to % 10);
    At(0);
  }
}

TEST_F(SkyTest, TowardNightTheStarsFadeInAndTheLightsComeOnAtOnce) {
  auto container = std::make_unique<KNObjectContainer>();
  container->lights[0] = new KNLight(2, D3DCOLORVALUE{1, 1, 0, 1}, 4);
  container->lightCount = 1;
  container->lights[0]->lightOn = 0;
  scene->FieldObjects[0] = container.get();
  sky->SetSkyState(2, 0, -1);
  At(500);
  sky->SetSkyState(13, 0, -1);
  // Fog channels are averaged and cut to whole numbers: red (98 + 19) / 2 = 58.5 gives 0x3A, green
  // 46.5 gives 0x2E and blue 27.5 gives 0x1B.
  At(500 + 150000);  // half of five minutes
  Step();
  EXPECT_FLOAT_EQ(sky->starVisibility, 0.5f);
  EXPECT_EQ(container->lights[0]->lightOn, 1);
  // Fog halfway between dusk (98, 47, 4) and night (19, 46, 51).
  EXPECT_EQ(device->fogColour, 0x003A2E1Bu) << std::hex << device->fogColour;
  // A plain state abandons the half-finished change, and the next step turns the light off.
  sky->SetSkyState(0, 0, -1);
  Step();
  EXPECT_EQ(container->lights[0]->lightOn, 0) << "day";
  // The container belongs to this test, so the scene must let go of it before it is destroyed.
  scene->FieldObjects[0] = nullptr;
}

TEST_F(SkyTest, TheOvercastSkyShowsNoSunStarsOrMoon) {
  sky->SetSkyState(1, 0, -1);
  Step();
  EXPECT_EQ(sun->sunHidden, 1);
  EXPECT_EQ(sky->starVisibility, 0.0f);
  EXPECT_FLOAT_EQ(device->sunLightColour[0], 0.3f);
  EXPECT_EQ(device->fogColour, 0x0033362Au);
  sky->SetSkyState(0, 0, -1);
  Step();
  EXPECT_EQ(sun->sunHidden, 0) << "day shows the sun";
  sky->SetSkyState(3, 0, -1);
  Step();
  EXPECT_EQ(sky->starVisibility, 1.0f) << "night";
}

// Character selection sets its own colour before it makes its sky; the night sky's colour
// then rules, without fog, over the far view and with no dome: the set stands against the
// night's clear colour.
TEST_F(SkyTest, TheCharacterSetIsANightWithoutDomeOrFog) {
  scene->Kind = kKindSelectChar;
  Camera().distance = 0;
  // A different colour is planted here and again below, so that both SetSkyState and Step are
  // shown to write the night colour themselves.
  device->fogColour = 0x444433;
  sky->SetSkyState(3, 0, -1);
  EXPECT_EQ(device->fogColour, 0x00132E33u) << "state 3: 19, 46, 51";
  device->fogColour = 0x444433;
  Step();
  EXPECT_EQ(device->fogColour, 0x00132E33u) << "and again every frame";
  EXPECT_EQ(device->fogEnabled, 0);
  EXPECT_FLOAT_EQ(g_BaseViewRange, 180);
  EXPECT_FLOAT_EQ(device->fogStartBase, 24);
  EXPECT_FLOAT_EQ(device->fogEndBase, 75);
  EXPECT_EQ(sky->starVisibility, 1.0f);
  EXPECT_EQ(sky->Render(), 0) << "no dome, stars or moon here";
  // The step above raised this global to 180, and it outlives the test.
  g_BaseViewRange = 70;
}

TEST_F(SkyTest, FogByPlaceDistanceAndWater) {
  Camera().distance = 25;
  Camera().pitch = -0.2f;
  Step();
  EXPECT_FLOAT_EQ(device->fogStartBase, 21);
  EXPECT_FLOAT_EQ(device->fogEndBase, 54) << "34 + 5 + the 15 units past 10";
  // Only the pitch changes, which lowers the base from 34 to 32.9; the 5 and the 15 for distance
  // stay.
  Camera().pitch = -0.6f;
  Step();
  EXPECT_FLOAT_EQ(device->fogEndBase, 32.9f + 5 + 15);
  Camera().distance = 0;
  sky->SetSkyState(2, 0, -1);
  // Under water the fog colour and its 1 to 10 range replace those of sky state 2.
  Camera().eyeUnderWater = 1;
  Step();
  EXPECT_EQ(device->fogColour, 0xFF441100u);
  EXPECT_FLOAT_EQ(device->fogStartBase, 1);
  EXPECT_FLOAT_EQ(device->fogEndBase, 10);
  // Cleared first so that the zone's black fog is measured without the water.
  Camera().eyeUnderWater = 0;
  g_ZoneType = 1;
  Step();
  EXPECT_EQ(device->fogColour, 0u);
  EXPECT_FLOAT_EQ(device->fogEndBase, 23);
  EXPECT_EQ(sun->sunHidden, 1);
  g_ZoneType = 0;
}

TEST_F(SkyTest, StatesPastTheFourEntryTablesAreOnlyStored) {
  sky->SetSkyState(0, 0, -1);
  const uint32_t fog = device->fogColour;
  // 4 and 9 are plain states, 15 and 19 ask for changes to 5 and 9; all four lie past the tables.
  // The fog must hold both early on and after a full five minutes.
  for (const int32_t state : {4, 9, 15, 19}) {
    sky->SetSkyState(state, 0, -1);
    EXPECT_EQ(sky->skyState, state);
    At(clock.ms + 1000);
    Step();
    At(clock.ms + 300000);
    Step();
    EXPECT_EQ(device->fogColour, fog) << state;
  }
  // 42 is stored as given, not reduced to 2, and the frame step must still succeed.
  sky->SetSkyState(42, 0, -1);
  EXPECT_EQ(sky->skyState, 42);
  Step();
}

TEST_F(SkyTest, TheFirstStarIsTheFirstPointClearOfTheMoon) {
  uint32_t state = 1364413273u;
  const auto draw = [&state] {
    // The 32-bit product wraps by design. The upper 24 bits divided by 2^24 give a value from 0 up
    // to but not including 1.
    state = state * 1664525u + 1013904223u;
    return static_cast<double>(state >> 8) / 16777216.0;
  };
  double x = 0, y = 0, z = 0;
  for (;;) {
    // The order of draws matters: x before z, and a rejected point uses up its two draws as well.
    x = (draw() * 2 - 1) * 18, z = (draw() * 2 - 1) * 18;
    // Height falls with distance from the centre, from 10 in the middle to about -0.18 in the
    // corners.
    y = (0.5 - std::sqrt(x * x + z * z) / 50) * 20;
    const double dot = x * -15 + y * 7.5 + z * 4.5;
    const double angle = std::acos(dot / (std::sqrt(x * x + y * y + z * z) * std::sqrt(15 * 15 + 7.5 * 7.5 + 4.5 * 4.5)));
    // Points within 14 degrees of the moon's direction (-15, 7.5, 4.5) are drawn again.
    if (angle >= 14 * M_PI / 180) break;
  }
  const SkyStar& first = sky->starRecords[0];
  EXPECT_NEAR(first.x, x, 1e-4);
  EXPECT_NEAR(first.z, z, 1e-4);
  EXPECT_NEAR(first.y, y, 1e-4);
  // The generator runs on from the accepted point, so size, phase and period must be checked in
  // this order.
  EXPECT_NEAR(first.size, draw() * 0.09 + 0.05, 1e-6);
  EXPECT_NEAR(first.phase, draw(), 1e-6);
  EXPECT_EQ(first.period, static_cast<int32_t>(draw() * 3000) + 2000);
  EXPECT_EQ(first.group, 0);
  EXPECT_EQ(sky->starRecords[7].group, 2);
}

TEST_F(SkyTest, TheDomeStandsAroundTheEyeWithItsStages) {
  sky->SetSkyState(0, 0, -1);
  At(100);
  // Starts a change so that the dome is drawn while one is under way.
  sky->SetSkyState(11, 0, -1);
  Step();
  ASSERT_EQ(sky->Render(), 1);
  D3DMATRIX world{};
  device->device->GetTransform(D3DTS_WORLD, &world);
  // Yaw pi, pitch -pi/2; scale (0.5, 0.25, 0.5); at (eye x, -5 + 1, eye z): the mesh's up
  // axis (third) becomes world up at a quarter of its length.
  EXPECT_NEAR(world._31, 0, 1e-5);
  EXPECT_NEAR(world._32, 0.25f, 1e-5);
  EXPECT_NEAR(world._33, 0, 1e-5);
  EXPECT_NEAR(std::fabs(world._11), 0.5f, 1e-5);
  EXPECT_NEAR(world._41, 2100, 1e-3);
  EXPECT_NEAR(world._42, -4, 1e-5);
  EXPECT_NEAR(world._43, 2080, 1e-3);
  uint32_t value = 0;
  device->device->GetTextureStageState(0, D3DTSS_COLOROP, &value);
  EXPECT_EQ(value, static_cast<uint32_t>(D3DTOP_MODULATE)) << "restored after the dome";
  device->device->GetTextureStageState(1, D3DTSS_TEXCOORDINDEX, &value);
  EXPECT_EQ(value, 1u);
  device->device->GetRenderState(D3DRS_LIGHTING, &value);
  EXPECT_EQ(value, 1u);
  g_ZoneType = 1;
  EXPECT_EQ(sky->Render(), 0) << "no dome over lava";
  g_ZoneType = 0;
}

TEST_F(SkyTest, TheFlareElementsStepTowardTheEye) {
  sun->sunHidden = 0;
  device->SetView(Camera().eye, std::array<float, 3>{2099, 5.7f, 2080.3f}.data());
  system.recordDraws = true;
  system.ClearDraws();
  device->device->BeginScene();
  ASSERT_EQ(sun->Render(), 1);
  ASSERT_EQ(system.Draws().size(), 12u);
  for (size_t k = 0; k < 12; ++k) {
    float depth = 0;
    // Depth is the third float of the first vertex, 8 bytes in. It goes from 0.8 for the first
    // element down to 0.36 for the twelfth.
    std::memcpy(&depth, system.Draws()[k].vertices.data() + 8, 4);
    EXPECT_NEAR(depth, 0.8f - 0.04f * static_cast<float>(k), 1e-6) << k;
  }
  sun->sunBrightness = 0.5f;
  sun->Render();
  EXPECT_FLOAT_EQ(sun->offset[1], 0.35f);
  sun->sunHidden = 1;
  // Removes the draws of the Render call above, which would otherwise fail the empty check.
  system.ClearDraws();
  EXPECT_EQ(sun->Render(), 1);
  EXPECT_TRUE(system.Draws().empty());
}

}  // namespace
