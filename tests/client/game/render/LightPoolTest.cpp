// The point-light pool over the recording device in a field-scene stand-in: thinning and the
// nearest 128, colours by record type and place, day and night, the lamp fade, the pulse of
// a glow whose start lies ahead of the clock, the falloff texture and the states put back.
#include <cmath>
#include <cstring>

#include "SceneDrawFixture.h"
#include "game/render/lights/LightPoolRenderer.h"
#include "game/world/KNCamera.h"
#include "game/world/KNLight.h"
#include "game/world/objects/KNObjectContainer.h"
#include "game/world/sky/KNSky.h"
#include "game/world/terrain/KNGround.h"

namespace {

using render_testing::SceneDrawFixture;

// Server time that stands still until a frame sets it, so flicker, pulse and fades can be computed
// exactly.
class SteppedClock : public TimerManager {
public:
  uint32_t GetServerTime() override { return now; }
  uint32_t now = 100000;
};

class LightPoolTest : public SceneDrawFixture {
protected:
  // The smallest scene in which the pool draws: a field with ground, one object container and
  // scenery shown. The ground is made before the container, which takes it in its constructor. The
  // camera stands at (100, 100) in the plane, so tests put their lights around that point.
  void SetUp() override {
    SceneDrawFixture::SetUp();
    g_TimerManager = &clock;
    g_HideScenery = 0;
    scene->Kind = kKindField;
    scene->Ground = new KNGround;
    scene->AddChild(scene->Ground);
    objectsOfField = new KNObjectContainer(scene->Ground);
    scene->AddChild(objectsOfField);
    scene->FieldObjects[0] = objectsOfField;
    pool = new LightPoolRenderer;
    scene->AddChild(pool);
    KNCamera& camera = *objects->GetCamera();
    camera.eye[0] = 100, camera.eye[1] = 10, camera.eye[2] = 100;
    // The pitch matters: at 0.5 the last test gets no draws, while 0.3 lets the pool draw.
    camera.pitch = 0.3f;
  }
  void TearDown() override {
    // Puts the base fixture's timer back first, so that its teardown does not run on a clock
    // belonging to this class.
    g_TimerManager = &timer;
    SceneDrawFixture::TearDown();
  }
  void AddRecord(float x, float z, int type, int32_t extra = 0) {
    objectsOfField->lightSources.push_back({x, 0, z, type, extra});
  }
  KNLight* AddLamp(float x, float z, D3DCOLORVALUE colour) {
    auto* lamp = new KNLight(0, colour, 10);
    lamp->d3dLight.Position = {x, 0, z};
    // The container holds lamps in a fixed array with a count, so the slot and the count have to
    // be filled together.
    objectsOfField->lights[objectsOfField->lightCount++] = lamp;
    return lamp;
  }
  // Draws one frame at `ms` and answers the lights drawn.
  int Frame(uint32_t ms) {
    clock.now = ms;
    system.ClearDraws();
    pool->Render();
    // This counts the lights selected, which is not proof of drawing; tests that care about
    // drawing look at the recorded draws as well.
    return static_cast<int>(pool->Selected.size());
  }
  size_t DrawnIndices() {
    size_t indices = 0;
    // Each primitive is a triangle of three indices, which makes the sum comparable with the
    // lights' grid index lists.
    for (const auto& draw : system.Draws()) indices += draw.primitiveCount * 3;
    return indices;
  }

  SteppedClock clock;
  KNObjectContainer* objectsOfField = nullptr;
  LightPoolRenderer* pool = nullptr;
};

TEST(LightSelectionTest, CloseLightsAreThinnedInKindThenPositionOrder) {
  struct Case {
    std::vector<LightPoint> points;
    std::vector<bool> kept;
  };
  const Case cases[] = {
      {{{10.0f, 0, 0}, {11.4f, 0, 0}}, {true, false}},  // 1.4 apart: the lower x stays
      {{{11.4f, 0, 0}, {10.0f, 0, 0}}, {false, true}},
      {{{10.0f, 0, 0}, {11.5f, 0, 0}}, {true, true}},   // 1.5 apart: both
      {{{10.0f, 0, 2}, {10.0f, 0.5f, 0}}, {false, true}},  // same kind and x: the lower z
      {{{10.0f, 0, 2}, {10.0f, 0, 1}}, {false, true}},  // a record beats the glow at its side
      {{{10.0f, 0, 2}, {10.2f, 0, 0}}, {false, true}},  // ... and a lamp
  };
  for (const Case& c : cases) {
    // The result is a bit mask with bit i for point i, 32 to a word, so these small cases fit in
    // one. The outcome does not depend on input order: the first two cases hold the same points
    // swapped. A distance of exactly 1.5 is far enough.
    const std::vector<uint32_t> bits = SelectLightsWithSpacing(c.points, 1.5f);
    ASSERT_EQ(1u, bits.size());
    for (size_t i = 0; i < c.kept.size(); ++i) EXPECT_EQ(c.kept[i], (bits[0] >> i & 1u) != 0) << i;
    EXPECT_EQ(0u, bits[0] >> c.kept.size()) << "unused bits stay clear";
  }
}

// Without this preference, two lights at nearly equal distance would swap places from frame to
// frame and flicker.
TEST(LightSelectionTest, AShownLightKeepsItsPlaceAgainstANewcomerUpToFourUnitsNearer) {
  struct Case {
    float newcomer;
    int32_t first;
  };
  for (const Case& c : {Case{6.5f, 0}, Case{6.0f, 0}, Case{5.9f, 1}}) {
    std::vector<int32_t> order = {0, 1};
    // The light already shown counts as 10 - 4 = 6 units away. A newcomer at 6.5 loses, one at 6.0
    // ties and still loses, and one at 5.9 takes the place.
    PartialSortLightsByDistance(order, {{10.0f, 1}, {c.newcomer, 0}}, 4.0f);
    EXPECT_EQ(c.first, order[0]) << c.newcomer;
  }
}

TEST(PoolLightTest, ColoursFollowTheRecordTypeAndThePlace) {
  struct Case {
    float x, z;
    int type;
    float r, g, b;
    int kind;
  };
  // Only type 506 depends on the place: it is bluish at (2300, 3900) but not with z at 3839 or x
  // at 2600. Types not listed, such as 777, fall back to a warm default.
  const Case cases[] = {
      {2300, 3900, 506, 0.535f, 0.575f, 1.0f, kGlowLight},
      {2300, 3839, 506, 0.91f, 0.8944444f, 0.9444444f, kGlowLight},
      {2600, 3900, 506, 0.91f, 0.8944444f, 0.9444444f, kGlowLight},
      {0, 0, 501, 1.0f, 0.648072f, 0.266f, kRecordLight},
      {0, 0, 502, 1.0f, 0.648072f, 0.266f, kRecordLight},
      {0, 0, 503, 0.72f, 0.42f, 1.0f, kRecordLight},
      {0, 0, 777, 1.0f, 0.72f, 0.38f, kRecordLight},
  };
  for (const Case& c : cases) {
    const PoolLight light = LightFromRecord({c.x, 0, c.z, c.type, 0});
    EXPECT_NEAR(c.r, light.Color[0], 1e-5f) << c.type << " " << c.z;
    EXPECT_NEAR(c.g, light.Color[1], 1e-5f);
    EXPECT_NEAR(c.b, light.Color[2], 1e-5f);
    EXPECT_EQ(c.kind, light.Kind);
    EXPECT_EQ(c.type == 506 ? 4.0f : 5.0f, light.Radius);
  }
  float out[3];
  // The results fit a colour scaled to a maximum of 1, raised to at least 0.7 per channel and
  // multiplied by (1, 0.72, 0.38). Here (0, 0, 2) becomes (0.7, 0.7, 1) and then (0.7, 0.504,
  // 0.38).
  const float blue[3] = {0.0f, 0.0f, 2.0f};
  LampPoolColour(blue, out);
  EXPECT_FLOAT_EQ(0.7f, out[0]);
  EXPECT_FLOAT_EQ(0.7f * 0.72f, out[1]);
  EXPECT_FLOAT_EQ(0.38f, out[2]);
  // Black has no largest channel to divide by, so it has to take a path of its own; it yields the
  // full tint.
  const float black[3] = {0, 0, 0};
  LampPoolColour(black, out);
  EXPECT_FLOAT_EQ(0.72f, out[1]);
}

TEST(PoolLightTest, AGlowStartingAheadOfTheClockStillPulses) {
  const uint32_t now = 1000;
  const float ahead = PulseIntensity(now, 3000);  // 2 s ahead: 3 s into a 5 s cycle
  // The elapsed time is unsigned and wraps: 0 - 2000 becomes 4294965296, which leaves 296 after %
  // 5000. The pulse is thus 296 ms into its cycle, about 0.538. A signed remainder would be
  // negative and give another value.
  EXPECT_NEAR((1 + 0.15 * std::sin(((0u - 2000u) % 5000u) / 5000.0 * 6.283185307179586)) * 0.51, ahead, 1e-6);
  EXPECT_NEAR(0.51f, PulseIntensity(now, static_cast<int32_t>(now)), 1e-6f);
  // The times run from before the start at 4000 to after it, so both the wrapped and the plain
  // difference must stay within 15 % of 0.51.
  for (uint32_t t = 0; t < 5000; t += 250) {
    EXPECT_GE(PulseIntensity(t, 4000), 0.51f * 0.85f - 1e-6f);
    EXPECT_LE(PulseIntensity(t, 4000), 0.51f * 1.15f + 1e-6f);
  }
}

TEST_F(LightPoolTest, TwoHundredLightsInViewDrawTheNearest128) {
  // A grid of 20 x 10 lights placed 2 units apart, more than the 1.5 spacing, so thinning removes
  // none and only the limit of 128 cuts the number.
  for (int i = 0; i < 200; ++i) AddRecord(60.0f + 2.0f * static_cast<float>(i % 20), 80.0f + 2.0f * static_cast<float>(i / 20), 501);
  EXPECT_EQ(128, Frame(1000));
  ASSERT_EQ(200u, pool->Pool.size());
  size_t perLight = pool->Pool[static_cast<size_t>(pool->Selected[0])].GridIndices.size();
  // The ground is flat and the lights are of one type, so each has the same grid and one light's
  // index count can stand for all.
  EXPECT_EQ(128 * perLight, DrawnIndices());
  // The drawn ones are the nearest to the eye's (x, z): none left out is nearer.
  float farthestDrawn = 0, nearestLeft = 1e9f;
  // This is the first frame, so no light has the advantage of having been shown and plain distance
  // decides.
  for (const PoolLight& light : pool->Pool) {
    const float d = std::hypot(light.Position[0] - 100, light.Position[2] - 100);
    (light.Visible ? farthestDrawn : nearestLeft) = light.Visible ? std::max(farthestDrawn, d) : std::min(nearestLeft, d);
  }
  EXPECT_LE(farthestDrawn, nearestLeft);
}

TEST_F(LightPoolTest, NightTargetsAndTheLampFade) {
  scene->Sky = new KNSky;
  scene->AddChild(scene->Sky);
  struct Case {
    int zone, sky;
    float ambient;
  };
  // In zone 0 the sky state picks the target, 0.3 for state 0 and 1.0 for 1 and 11. Zone 1 is at
  // full strength even with state 0, while zone 4 follows the sky as zone 0 does.
  for (const Case& c : {Case{0, 0, 0.3f}, Case{0, 1, 1.0f}, Case{0, 11, 1.0f}, Case{1, 0, 1.0f}, Case{4, 0, 0.3f}}) {
    scene->Ground->zoneType = c.zone;
    scene->Sky->skyState = c.sky;
    // Clearing the flag makes the next frame jump to its target; otherwise each case would begin
    // fading from the value of the one before.
    pool->IntensityStarted = 0;
    AddRecord(100, 100, 501);
    Frame(1000);
    EXPECT_FLOAT_EQ(c.ambient, pool->AmbientIntensity) << c.zone << " " << c.sky;
  }
  // A lamp on jumps to full on the first frame; switched off it fades at 0.35 per second and
  // stays drawn while it fades, since it was shown.
  KNLight* lamp = AddLamp(104, 100, {1.0f, 0.5f, 0.25f, 1.0f});
  pool->IntensityStarted = 0;
  Frame(2000);
  EXPECT_FLOAT_EQ(1.0f, pool->LampIntensity);
  // Answers false both when the pool has no lamp and when the lamp is there but not drawn.
  auto lampDrawn = [&] {
    for (const PoolLight& light : pool->Pool)
      if (light.Kind == kLampLight) return light.Visible != 0;
    return false;
  };
  EXPECT_TRUE(lampDrawn());
  lamp->lightOn = 0;
  for (uint32_t t = 2100; t <= 4800; t += 100) {
    Frame(t);
    ASSERT_TRUE(lampDrawn()) << t;
  }
  // After 28 steps of 0.1 s the loss is 2.8 x 0.35 = 0.98, so a trace of light is left. The step
  // to 5000 takes 0.07 more and is held at zero.
  EXPECT_GT(pool->LampIntensity, 0.0f);
  Frame(5000);
  EXPECT_EQ(0.0f, pool->LampIntensity);
  // The lamp is checked one frame after the intensity reached zero.
  Frame(5100);
  EXPECT_FALSE(lampDrawn());
}

TEST_F(LightPoolTest, TheFalloffTextureIsRoundWithABlackBorderAndStatesComeBack) {
  AddRecord(100, 100, 501);
  // Both states are set to the opposite of what the pass needs or to a known value, so that a
  // missing restore would show in the checks after the draw.
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
  device->SetRenderState(D3DRS_ZWRITEENABLE, 1);
  ASSERT_EQ(1, Frame(1000));
  ASSERT_EQ(1u, system.Draws().size());
  const auto& draw = system.Draws()[0];
  EXPECT_EQ(pool->LightTexture, draw.texture0);
  EXPECT_EQ(1u, draw.renderStates[D3DRS_ALPHABLENDENABLE]);
  // Source x destination + destination: the light brightens the ground in proportion to its own
  // colour, and black texels leave it unchanged.
  EXPECT_EQ(static_cast<uint32_t>(D3DBLEND_DESTCOLOR), draw.renderStates[D3DRS_SRCBLEND]);
  EXPECT_EQ(static_cast<uint32_t>(D3DBLEND_ONE), draw.renderStates[D3DRS_DESTBLEND]);
  EXPECT_EQ(24u, draw.stride);
  // Every vertex carries the flickered colour, 0.04 above the (flat) ground.
  PoolVertex first{};
  std::memcpy(&first, draw.vertices.data(), sizeof first);
  EXPECT_FLOAT_EQ(0.04f, first.y);
  const PoolLight& light = pool->Pool[0];
  // The flicker depends only on the time, the light's phase and the ambient intensity, so the
  // colour can be worked out again from the same 1000 ms.
  EXPECT_EQ(LightVertexColour(light.Color, FlickerIntensity(1000, light.Phase, pool->AmbientIntensity)), first.colour);
  uint32_t value = 0;
  // Reads the device itself, not the wrapper's cache, to prove that the state really came back.
  device->device->GetRenderState(D3DRS_ALPHABLENDENABLE, &value);
  EXPECT_EQ(0u, value);
  device->device->GetRenderState(D3DRS_ZWRITEENABLE, &value);
  EXPECT_EQ(1u, value);

  D3DLOCKED_RECT locked{};
  ASSERT_EQ(D3D_OK, pool->LightTexture->LockRect(0, &locked, nullptr, 0));
  auto texel = [&](int row, int column) {
    // Rows are Pitch bytes apart, which may be more than 4 x the width. Only the first byte of a
    // texel is read.
    return static_cast<const uint8_t*>(locked.pBits)[row * locked.Pitch + 4 * column];
  };
  EXPECT_EQ(0, texel(0, 32));
  EXPECT_EQ(0, texel(32, 63));
  EXPECT_EQ(255, texel(31, 31));
  EXPECT_EQ(0, texel(2, 2)) << "outside the disc";
  // Column 16 lies 16 texels from the centre and column 24 only 8, so the first has to be darker.
  EXPECT_LT(texel(32, 16), texel(32, 24));
  pool->LightTexture->UnlockRect(0);

  // The texture goes with the device objects and comes back on the next draw.
  pool->InvalidateDeviceObjects();
  EXPECT_EQ(nullptr, pool->LightTexture);
  Frame(1100);
  EXPECT_NE(nullptr, pool->LightTexture);
}

// The pass puts back only what it set: its fog colour as it was, even when unknown, and
// nothing of the states it never touched.
TEST_F(LightPoolTest, TheFogColourComesBackAsSavedAndOtherStatesAreLeftAlone) {
  AddRecord(100, 100, 501);
  // A colour other than black, so that the restored value cannot be confused with the one the pass
  // sets.
  device->SetRenderState(D3DRS_FOGCOLOR, 0x00336699);
  ASSERT_EQ(1, Frame(1000));
  ASSERT_EQ(1u, system.Draws().size());
  EXPECT_EQ(0xFF000000u, system.Draws()[0].renderStates[D3DRS_FOGCOLOR]) << "black fog fades the light";
  EXPECT_EQ(0x00336699u, device->CachedRenderState(D3DRS_FOGCOLOR));
  // Makes every cached state unknown, the case in which the pass has no real value to go back to.
  device->ResetStateCache();
  Frame(1100);
  EXPECT_EQ(kStaleState, device->CachedRenderState(D3DRS_FOGCOLOR)) << "unknown before: put back as saved";
  EXPECT_EQ(kStaleState, device->CachedRenderState(D3DRS_SHADEMODE)) << "a state the pass never sets";
  EXPECT_EQ(1u, device->CachedRenderState(D3DRS_ZWRITEENABLE)) << "unknown before: the block's default";
  // These two come back as the Direct3D defaults, since the cache had nothing to save.
  EXPECT_EQ(static_cast<uint32_t>(D3DTA_CURRENT), device->CachedStageState(0, D3DTSS_COLORARG2));
  EXPECT_EQ(static_cast<uint32_t>(D3DTADDRESS_WRAP), device->CachedSamplerState(0, D3DSAMP_ADDRESSU));
}

TEST_F(LightPoolTest, NothingIsDrawnOutsideTheFieldOrWithoutATexture) {
  AddRecord(100, 100, 501);
  g_HideScenery = 1;
  EXPECT_EQ(0, Frame(1000));
  g_HideScenery = 0;
  objects->GetCamera()->pitch = 0.5f;
  Frame(1000);
  EXPECT_TRUE(system.Draws().empty());
  objects->GetCamera()->pitch = 0.3f;
  // The failure has to come before any successful draw, because a texture once made is kept and
  // would not be created again.
  system.FailCall("CreateTexture", E_OUTOFMEMORY);
  Frame(1000);
  EXPECT_TRUE(system.Draws().empty());
  EXPECT_EQ(1, pool->LightTextureFailed);
  Frame(1100);
  EXPECT_TRUE(system.Draws().empty()) << "a failed texture is not tried again";
}

}  // namespace
