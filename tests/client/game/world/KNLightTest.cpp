// Point lights through a recording device: the light-count option, slots kept near the
// player, lights the sky switches off, the terrain pass's suspension, and the ground
// tint of the selection scenes.
#include <vector>

#include "WorldFixture.h"
#include "game/world/KNLight.h"

namespace {

// Builds lights at chosen x positions, steps them and runs the slot selection, then compares
// g_LightSlots with what the device reports as enabled. The fixture holds the camera eye at x 0
// and z 0, and the tests treat a light's x as its distance. In the field scene lights compete for
// slots, each with a device light counted from kFirstSlotLight; in the character selection scene a
// light drives the device light of its own number. Each frame steps the lights before selecting,
// and the slots hold plain pointers, so lights must leave them when deleted.
class LightTest : public WorldFixture {
protected:
  void SetUp() override {
    CreateDevice();
    Install(kKindField);
    KNCamera& camera = Camera();
    camera.lockMode = 1;
    camera.eye[0] = camera.eye[2] = 0;
  }
  // Deleting a light still changes the slots and the device lights, so it happens here and not
  // during the fixture's destruction.
  void TearDown() override { lights.clear(); }

  KNLight& Add(float x) {
    lights.push_back(std::make_unique<KNLight>(2, D3DCOLORVALUE{1, 1, 0, 1}, 4.0f));
    lights.back()->SetPosition(x, 0, 0);
    return *lights.back();
  }
  // One frame: every light steps, then the selection runs.
  void Frame() {
    for (auto& light : lights) light->FrameMove(0);
    SelectNearestLights();
  }
  // Gives -1 for a light that holds no slot.
  int SlotOf(const KNLight& light) {
    for (int i = 0; i < kLightSlots; ++i)
      if (g_LightSlots[i] == &light) return i;
    return -1;
  }
  int LitDeviceLights() {
    int lit = 0;
    // Asks the device instead of the slot table, so a slot that is filled but not enabled does not
    // count.
    for (uint32_t i = kFirstSlotLight; i < kFirstSlotLight + kLightSlots; ++i) {
      BOOL on = 0;
      device->device->GetLightEnable(i, &on);
      lit += on != 0;
    }
    return lit;
  }

  std::vector<std::unique_ptr<KNLight>> lights;
};

TEST_F(LightTest, TheOptionDecidesHowManyOfTheNearestAreLit) {
  // Added farthest first: lights[7] is at x 1 and lights[0] at x 8, so picking in order of
  // creation would fail.
  for (int i = 8; i >= 1; --i) Add(static_cast<float>(i));
  struct Case {
    int option, lit;
  };
  // Options 3, 5 and 7 light two fewer than their number, 1 and 2 light none, and 0 and 9 both
  // give six.
  for (const Case c : {Case{5, 3}, Case{2, 0}, Case{1, 0}, Case{0, 6}, Case{9, 6}, Case{3, 1}, Case{7, 5}}) {
    device->lightCountOption = c.option;
    Frame();
    EXPECT_EQ(LitDeviceLights(), c.lit) << "option " << c.option;
    for (int i = 0; i < c.lit; ++i) EXPECT_NE(SlotOf(*lights[7 - static_cast<size_t>(i)]), -1) << c.option;
  }
}

TEST_F(LightTest, ALitLightKeepsItsSlotWhileWithinTheReachAndSixMore) {
  device->lightCountOption = 3;  // one slot
  KNLight& first = Add(5);
  KNLight& second = Add(20);
  Frame();
  EXPECT_EQ(SlotOf(first), 0);
  // lightX is written directly, without SetPosition, so only the distance used by the selection
  // changes and the light's device record keeps x 20.
  second.lightX = 3;  // nearer now, but the first stays within 3 + 6
  Frame();
  EXPECT_EQ(SlotOf(first), 0);
  EXPECT_EQ(SlotOf(second), -1);
  first.lightX = 10;  // beyond 9
  Frame();
  EXPECT_EQ(SlotOf(second), 0);
  EXPECT_EQ(SlotOf(first), -1);
  D3DLIGHT9 set{};
  device->device->GetLight(kFirstSlotLight, &set);
  EXPECT_FLOAT_EQ(set.Position.x, 20) << "the device light takes the slot light's record";
}

TEST_F(LightTest, ALightSwitchedOffLosesItsSlotAndItsDeviceLight) {
  KNLight& light = Add(2);
  Frame();
  EXPECT_EQ(LitDeviceLights(), 1);
  light.lightOn = 0;
  Frame();
  EXPECT_EQ(SlotOf(light), -1);
  EXPECT_EQ(LitDeviceLights(), 0);
}

TEST_F(LightTest, TheTerrainPassTurnsTheSlotLightsOffAndBackOn) {
  Add(2);
  Add(3);
  Frame();
  SuspendSceneLights();
  EXPECT_EQ(LitDeviceLights(), 0);
  // Each bit of the result stands for one slot turned on again, here slots 0 and 1. A second call
  // finds nothing suspended and returns 0.
  EXPECT_EQ(RestoreSceneLights(), 0b11u);
  EXPECT_EQ(LitDeviceLights(), 2);
  EXPECT_EQ(RestoreSceneLights(), 0u);
}

TEST_F(LightTest, ADeletedLightLeavesItsSlotAndTurnsTheSlotLightsOff) {
  Add(2);
  Frame();
  // The check needs no new frame: the destructor itself empties the slot.
  lights.clear();
  EXPECT_EQ(g_LightSlots[0], nullptr);
  EXPECT_EQ(LitDeviceLights(), 0);
}

TEST_F(LightTest, OutsideTheFieldALightDrivesItsOwnDeviceLightAndTintsTheGround) {
  KNScene* scene = Install(kKindSelectChar);
  auto ground = Load(FlatField(0, 1));
  scene->Ground = ground.get();
  KNLight light(6, D3DCOLORVALUE{1, 0, 0, 1}, 5.0f);
  light.SetPosition(100, 0, 200);
  // Tiles are 2 units wide and this ground starts at z 128. The light is over tile column 50, row
  // 36, and the points fall in columns 49 to 51 and rows 34 to 36. They are already red before any
  // FrameMove, so SetPosition does the tinting.
  for (const auto& [x, z] : {std::pair{99, 197}, std::pair{100, 198}, std::pair{101, 199}, std::pair{102, 200},
                             std::pair{103, 201}})
    EXPECT_EQ(ground->tiles[(z - 128) / 2][x / 2].color, 0xFFFF0000u) << x << ", " << z;
  // Column 48, row 31 lies outside the tint and keeps its white.
  EXPECT_EQ(ground->tiles[(190 - 128) / 2][96 / 2].color, 0xFFFFFFFFu);
  light.FrameMove(0);
  BOOL on = 0;
  device->device->GetLightEnable(6, &on);
  EXPECT_EQ(on, 1);
  D3DLIGHT9 set{};
  device->device->GetLight(6, &set);
  EXPECT_FLOAT_EQ(set.Range, 5.0f);
  light.lightOn = 0;
  // Clearing lightOn reaches the device only with the next step.
  light.FrameMove(0);
  device->device->GetLightEnable(6, &on);
  EXPECT_EQ(on, 0);
  scene->Ground = nullptr;
}

}  // namespace
