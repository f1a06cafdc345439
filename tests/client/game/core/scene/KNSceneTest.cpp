// The scene base: input only while current, the mouse latch, field edges, camera paths.
#include <cmath>

#include "SceneFixture.h"
#include "SceneFileWriters.h"
#include "game/characters/KNHuman.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SPanel.h"
#include "game/world/KNCamera.h"
#include "game/world/terrain/KNGround.h"

namespace {

using KNSceneTest = SceneFixture;

// A scene that counts the fields it is asked to load.
class EdgeScene : public KNScene {
public:
  int LoadField(int direction) override {
    loads.push_back(direction);
    return 0;
  }
  std::vector<int> loads;
};

// A control that takes every key.
class KeyTaker : public SControl {
public:
  KeyTaker() : SControl(0, 0, 10, 10) {}
  int OnKeyDownEvent(int) override { return 1; }
};

TEST_F(KNSceneTest, OnlyTheCurrentSceneTakesInput) {
  KNScene* first = Install();
  auto* taker = new KeyTaker;
  first->ControlContainer->AddControl(taker);
  first->ControlContainer->SetFocus(taker);
  EXPECT_EQ(first->OnKeyDownEvent('A'), 1);
  Install();
  EXPECT_EQ(first->OnKeyDownEvent('A'), 0);
  EXPECT_EQ(first->OnCharEvent('a', 0), 0);
  EXPECT_EQ(first->OnMouseEvent(platform::WM_LBUTTONDOWN, 0, 5, 5), 0);
}

TEST_F(KNSceneTest, APressTakenByTheInterfaceLatchesTheButtonAwayFromTheWorld) {
  KNScene* scene = Install();
  auto* panel = new SPanel(-1, 100, 100, 50, 50, 0, 4);
  scene->ControlContainer->AddControl(panel);
  g_UIMouseLatch = 0;

  // A press outside the interface: nothing latched, the world gets the buttons.
  g_LeftPressStarted = 1;
  EXPECT_EQ(scene->OnMouseEvent(platform::WM_LBUTTONDOWN, 0, 10, 10), 0);
  g_LeftPressStarted = 0;
  EXPECT_EQ(scene->OnMouseEvent(platform::WM_LBUTTONUP, 0, 10, 10), 0);

  // A press on the panel, released outside: the release stays with the interface.
  g_LeftPressStarted = 1;
  EXPECT_EQ(scene->OnMouseEvent(platform::WM_LBUTTONDOWN, 0, 110, 110), 1);
  g_LeftPressStarted = 0;
  EXPECT_EQ(g_UIMouseLatch, 1);
  EXPECT_EQ(scene->OnMouseEvent(platform::WM_LBUTTONUP, 0, 10, 10), 1);
  EXPECT_EQ(scene->OnMouseEvent(platform::WM_MOUSEMOVE, 0, 10, 10), 0);
}

struct EdgeCase {
  const char* what;
  int fieldX, fieldY;
  float rx;
  std::vector<int> loads;
};

class FieldEdges : public SceneFixture, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(FieldEdges, LoadTheNeighbourNearAnOpenEdge) {
  const EdgeCase& c = GetParam();
  EdgeScene* scene = Install<EdgeScene>();
  KNGround ground;
  ground.fieldX = c.fieldX, ground.fieldY = c.fieldY;
  ground.originX = 1280, ground.originZ = 1280;
  KNHuman player;
  player.x = 1280 + c.rx, player.z = 1280 + 64;
  scene->Ground = &ground;
  scene->Player = &player;
  scene->FrameMove(0);
  EXPECT_EQ(scene->loads, c.loads) << c.what;
  scene->Ground = nullptr;
  scene->Player = nullptr;
}

INSTANTIATE_TEST_SUITE_P(
    Margins, FieldEdges,
    ::testing::Values(EdgeCase{"10 inside the west edge", 10, 10, 10, {KNGround::kWest}},
                      EdgeCase{"15 inside: outside the margin", 10, 10, 15, {}},
                      EdgeCase{"10 inside the east edge", 10, 10, 118, {KNGround::kEast}},
                      EdgeCase{"field 17,10 loads 20 from the edge", 17, 10, 17, {KNGround::kWest}}));

TEST_F(KNSceneTest, CrossingIntoALoadedNeighbourSwitchesTheGround) {
  EdgeScene* scene = Install<EdgeScene>();
  KNGround here, west;
  here.originX = 1280, here.originZ = 1280;
  west.originX = 1152, west.originZ = 1280;
  here.westField = &west;
  KNHuman player;
  player.x = 1280 - 5, player.z = 1280 + 64;
  scene->Ground = &here;
  scene->Player = &player;
  scene->FrameMove(0);
  EXPECT_EQ(scene->Ground, &west);
  EXPECT_EQ(scene->CurrentSlot, 1);

  // After a missing field file nothing loads for the rest of the scene.
  scene->FieldHalted = 1;
  player.x = west.originX + 3;
  scene->FrameMove(0);
  EXPECT_TRUE(scene->loads.empty());
  scene->Ground = nullptr;
  scene->Player = nullptr;
}

TEST_F(KNSceneTest, CameraPathsInterpolateAndHoldTheLastPoint) {
  KNScene* scene = Install();
  folder.Write("path.bin", [] {
    const auto bytes = scenefiles::WriteCameraPath(
        {{0, 0, 1, 2, 3, 6.1f, -0.5f}, {1000, 0, 11, 2, 3, 0.1f, -0.5f}});
    return std::string(bytes.begin(), bytes.end());
  }());
  scene->ReadCameraPos("path");
  ASSERT_EQ(scene->CameraPathCount, 2u);
  scene->CameraPathSmooth = 1;
  scene->CameraPathState = 0;
  timer.SetServerTime(50000);
  scene->CameraPathStart = timer.GetServerTime();
  KNCamera& camera = *objects->GetCamera();

  scene->FrameMove(0);
  EXPECT_FLOAT_EQ(camera.followX, 1) << "at the first point the look-at is its offset";
  EXPECT_FLOAT_EQ(camera.distance, 11);

  clock.Advance(500);
  scene->FrameMove(0);
  // Half-way from 6.1 to 0.1 the short way round passes through 2 pi, not pi.
  EXPECT_NEAR(std::remainder(camera.yaw, 6.2831853f), -0.0416f, 0.01f);
  EXPECT_NEAR(camera.followX, 6, 0.01f);

  clock.Advance(5000);
  scene->FrameMove(0);
  EXPECT_FLOAT_EQ(camera.followX, 11);
  EXPECT_NEAR(std::remainder(camera.yaw - 0.1f, 6.2831853f), 0, 1e-4);
}

// The path drives the camera's eye, not just its look-at point: the eye trails the point by
// 1.2 x 11 units along the view, at a height of its own, and stops with the path.
TEST_F(KNSceneTest, ACameraPathCarriesTheEyeAlongIt) {
  KNScene* scene = Install();
  folder.Write("demo.bin", [] {
    const auto bytes = scenefiles::WriteCameraPath({{0, 0, 100, 7, 200, 0, -0.45f}, {1000, 0, 110, 7, 200, 0, -0.45f}});
    return std::string(bytes.begin(), bytes.end());
  }());
  KNCamera& camera = *objects->GetCamera();
  camera.SetMode(0);
  scene->ReadCameraPos("demo");
  scene->CameraPathState = 0;
  timer.SetServerTime(50000);
  scene->CameraPathStart = timer.GetServerTime();
  const float behind = std::cos(0.45f) * 11 * 1.2f, height = 3 + std::sin(0.45f) * 11 - 2;
  struct Step {
    uint32_t advance;
    float lookAtX;
  };
  // Without smoothing the path runs 100 ms ahead of the clock.
  for (const Step step : {Step{0, 101}, Step{400, 105}, Step{5000, 110}, Step{1000, 110}}) {
    clock.Advance(step.advance);
    scene->FrameMove(0);
    const float* eye = camera.GetEye();
    EXPECT_NEAR(eye[0], step.lookAtX - behind, 1e-3f) << step.advance;
    EXPECT_NEAR(eye[1], height, 1e-3f) << "the path's own height is not used";
    EXPECT_NEAR(eye[2], 200, 1e-3f);
  }
}

TEST_F(KNSceneTest, CameraFilesClampTheirCount) {
  KNScene* scene = Install();
  struct Case {
    int64_t stored;
    uint32_t loaded;
  };
  for (const Case c : {Case{5000, 1000}, Case{0xFFFFFFFF, 0}, Case{3, 3}}) {
    const auto bytes = scenefiles::WriteCameraPath({{7, 1, 1, 2, 3, 0, 0}}, c.stored);
    folder.Write("cam.bin", std::string(bytes.begin(), bytes.end()));
    scene->ReadCameraPos("cam");
    EXPECT_EQ(scene->CameraPathCount, c.loaded) << c.stored;  // 0xFFFFFFFF is -1
    if (c.loaded > 0) {
      EXPECT_EQ(scene->CameraPath[0].time, 7u);
      EXPECT_EQ(scene->CameraPath[1].time, 0u) << "a short file leaves the rest zero";
    }
  }
  scene->ReadCameraPos("missing");
  EXPECT_EQ(scene->CameraPathCount, 0u);
}

}  // namespace
