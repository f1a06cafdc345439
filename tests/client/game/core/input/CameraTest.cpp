// The camera step: orbit and its limits, zoom, the timed views, and the scenes it acts in.
#include <cmath>
#include <numbers>

#include "InputFixture.h"
#include "game/characters/KNHuman.h"
#include "game/world/terrain/KNGround.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr unsigned kMiddle = 4;

class Camera : public InputFixture {
protected:
  Camera() {
    scene->Ground = &ground;
    camera->mode = 0;
    camera->zoom = 10;
    camera->distance = camera->presetDistance = 5;
  }
  ~Camera() override { scene->Ground = nullptr; }

  // Polls the motion with the buttons held and steps the camera.
  void Move(int dx, int dy, int wheel, unsigned buttons = kMiddle) {
    Poll(dx, dy, wheel, buttons);
    translator.UpdateCamera();
  }

  KNGround ground;
};

TEST_F(Camera, OrbitTurnsWithTheMouseWithinThePitchLimits) {
  Move(100, 0, 0);
  EXPECT_FLOAT_EQ(camera->yaw, 0.49f);
  Move(0, -1000, 0);
  EXPECT_FLOAT_EQ(camera->pitch, 0.75f);
  Move(0, 5000, 0);
  EXPECT_FLOAT_EQ(camera->pitch, -0.9853982f);
  EXPECT_FLOAT_EQ(camera->savedPitch, camera->pitch);
  EXPECT_FLOAT_EQ(camera->savedYaw, camera->yaw);

  camera->yaw = 6.2f;  // past a full turn comes back into 0 .. 2 pi
  Move(100, 0, 0);
  EXPECT_NEAR(camera->yaw, 6.69f - 2 * kPi, 1e-5);
  camera->yaw = 0.1f;
  Move(-100, 0, 0);
  EXPECT_NEAR(camera->yaw, 0.1f - 0.49f + 2 * kPi, 1e-5);
}

TEST_F(Camera, OrbitNeedsItsButtonsAGroundAndNoLock) {
  translator.Alt = 1;
  Move(100, 0, 0, 2);  // Alt with the right button
  EXPECT_FLOAT_EQ(camera->yaw, 0.49f);
  translator.Alt = 0;
  struct Case {
    unsigned buttons;
    bool locked, ground;
  };
  for (const Case c : {Case{2, false, true}, Case{0, false, true}, Case{kMiddle, true, true},
                       Case{kMiddle, false, false}}) {
    camera->yaw = 1;
    g_CameraLock = c.locked;
    scene->Ground = c.ground ? &ground : nullptr;
    Move(100, 0, 0, c.buttons);
    EXPECT_FLOAT_EQ(camera->yaw, 1) << c.buttons << c.locked << c.ground;
  }
}

TEST_F(Camera, InvertedCameraTurnsAndZoomsTheOtherWay) {
  g_InvertCamera = 1;
  camera->yaw = 1;
  Move(100, 0, 240);
  EXPECT_FLOAT_EQ(camera->yaw, 1 - 0.49f);
  EXPECT_FLOAT_EQ(camera->distance, 4);
}

TEST_F(Camera, RidingLimitsHowFarTheCameraLooksUp) {
  KNHuman player;
  player.Mounted = 1;
  scene->Player = &player;
  struct Case {
    int32_t kind;
    int16_t variant;
    float limit;
  };
  for (const Case c : {Case{39, 0, 0.23f}, Case{40, 0, 0.23f}, Case{20, 0, 0.23f},
                       Case{20, 3, 0.449f}, Case{38, 0, 0.22f}, Case{7, 0, 0.449f}}) {
    player.MountType = c.kind;
    player.MountCode = c.variant;
    camera->pitch = 0;
    Move(0, -1000, 0);
    EXPECT_FLOAT_EQ(camera->pitch, c.limit) << c.kind << "/" << c.variant;
  }
  scene->Player = nullptr;
}

TEST_F(Camera, ZoomStaysBetweenTheMinimumAndTheMaximumDistance) {
  struct Step {
    int wheel;
    float distance;
  };
  for (const Step s : {Step{-120, 4.5f}, Step{240, 5.5f}, Step{-2400, 1.2f}, Step{-120, 1.2f},
                       Step{4800, 10}, Step{120, 10}}) {
    Move(0, 0, s.wheel, 0);
    EXPECT_FLOAT_EQ(camera->distance, s.distance) << s.wheel;
    EXPECT_FLOAT_EQ(camera->presetDistance, s.distance) << s.wheel;
  }
  // A rider's camera keeps further away, more so for a big body.
  KNHuman player;
  player.Mounted = 1;
  player.Status.SizeValue = 1000;
  scene->Player = &player;
  Move(0, 0, -4800, 0);
  EXPECT_FLOAT_EQ(camera->distance, 2.5f + 0.19f);
  scene->Player = nullptr;

  camera->mode = 1;  // zoom only: no orbit
  Move(100, 0, 240);
  EXPECT_FLOAT_EQ(camera->yaw, 0);
  EXPECT_FLOAT_EQ(camera->distance, 3.69f);
  camera->mode = 2;
  Move(100, 0, 240);
  EXPECT_FLOAT_EQ(camera->distance, 3.69f);
}

TEST_F(Camera, SwingInViewAndShakeFollowTheServerClock) {
  timer.SetServerTime(50000);
  camera->timedViewStart = 50000;
  camera->timedViewKind = 10;
  Move(100, 100, 240);  // the mouse does nothing during a timed view
  EXPECT_FLOAT_EQ(camera->yaw, kPi);
  EXPECT_FLOAT_EQ(camera->pitch, 0.1f);
  EXPECT_FLOAT_EQ(camera->distance, 3.5f);
  clock.Advance(3000);
  Move(0, 0, 0);
  EXPECT_NEAR(camera->yaw, 0.7853982f, 1e-5);
  EXPECT_NEAR(camera->pitch, -0.7853982f, 1e-5);
  EXPECT_NEAR(camera->distance, 10, 1e-4);
  EXPECT_FLOAT_EQ(camera->savedYaw, camera->yaw);

  camera->timedViewStart = timer.GetServerTime();
  camera->timedViewKind = 5;
  camera->savedPitch = 0.2f, camera->savedYaw = 1;
  clock.Advance(500);
  Move(0, 0, 0);
  EXPECT_NEAR(camera->pitch, 0.2f + 0.3f, 1e-5);
  EXPECT_NEAR(camera->yaw, 1, 1e-5);
  clock.Advance(500);
  Move(0, 0, 0);
  EXPECT_NEAR(camera->pitch, 0.2f, 1e-5);
}

// The first camera step after the swing-in began may come late: the field's first frame
// can take many seconds to draw on a slow machine. The view then stands where the swing
// ends, and keeps it when the timed view is over.
TEST_F(Camera, ASwingInFirstSteppedLateStandsAtTheUsualView) {
  for (const uint32_t late : {6000u, 12000u, 95000u}) {
    SCOPED_TRACE(late);
    timer.SetServerTime(50000);
    camera->timedViewStart = 50000;
    camera->timedViewKind = 10;
    clock.Advance(late);
    Move(0, 0, 0);
    EXPECT_NEAR(camera->yaw, 0.7853982f, 1e-5);
    EXPECT_NEAR(camera->pitch, -0.7853982f, 1e-5);
    EXPECT_NEAR(camera->distance, 10, 1e-4);
    camera->GetEye();
    EXPECT_EQ(camera->timedViewStart, 0u) << "the timed view is over";
    EXPECT_NEAR(camera->pitch, -0.7853982f, 1e-5);
  }
}

TEST_F(Camera, PlayingCameraPathHoldsTheMouse) {
  scene->CameraPathState = 0;
  Move(100, 0, 240);
  EXPECT_FLOAT_EQ(camera->yaw, 0);
  EXPECT_FLOAT_EQ(camera->distance, 5);
}

class DemoCamera : public InputFixture {
protected:
  DemoCamera() : InputFixture(0) {}
};

TEST_F(DemoCamera, IgnoresTheMouse) {
  KNGround ground;
  scene->Ground = &ground;
  camera->mode = 0;
  camera->distance = 5, camera->zoom = 10;
  Poll(100, 100, 240, kMiddle);
  translator.UpdateCamera();
  EXPECT_FLOAT_EQ(camera->yaw, 0);
  EXPECT_FLOAT_EQ(camera->pitch, 0);
  EXPECT_FLOAT_EQ(camera->distance, 5);
  scene->Ground = nullptr;
}

}  // namespace
