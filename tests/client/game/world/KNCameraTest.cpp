// The camera on a scripted clock: presets, turning, the view window's octants and the
// active areas, timed views and keeping the eye above the ground.
#include <cmath>
#include <numbers>
#include <set>

#include "WorldFixture.h"
#include "game/world/KNObject.h"
#include "game/world/terrain/GroundShake.h"
#include "game/world/terrain/KNGround.h"

namespace {

// Drives the camera by writing its public fields and calling GetEye, then reads back the eye, the
// angles and the global g_ShownAreaIds. GetEye does the work of a frame: it places the eye, picks
// the view window, fills the area list and ends a timed view that has run out. GetEyeAboveGround
// adds the ground correction on top. A test therefore sets angles, distance and followed point
// first and calls afterwards, since written fields show no effect until then. Time moves only
// through the fixture's clock, and scene, timer and area list are shared state.
constexpr float kPi = std::numbers::pi_v<float>;

class CameraTest : public WorldFixture {
protected:
  // A set drops repeated ids, so its size is the number of different areas among the first count
  // entries.
  std::set<int32_t> Keys(int count = kShownAreas) { return {g_ShownAreaIds, g_ShownAreaIds + count}; }
  // The x block fills the low 16 bits and the z block the bits above, so Key(2, 3) is 2 + 3 *
  // 65536 = 196610. Blocks here are 32 units wide.
  static int32_t Key(int x, int z) { return x + z * 65536; }

  KNObject followed;
};

TEST_F(CameraTest, PresetsSetAnglesDistanceAndHeight) {
  KNCamera& camera = Camera();
  struct Case {
    int mode;
    float pitch, distance, heightOffset;
  };
  // Mode 1 takes its distance from zoom, hence the 12 in its case; the other presets have
  // distances of their own.
  camera.zoom = 12;
  for (const Case c : {Case{0, -0.31415927f, 7, 0}, Case{1, -0.76999825f, 12, 0.33f}, Case{2, -1.0471976f, 11, 0.5f},
                       Case{4, -0.7853982f, 15.5f, 0}}) {
    // Going through mode 3 makes each case a real change of mode. Without it a repeated mode 1
    // would keep the old distance instead of loading its own.
    camera.SetMode(3);  // no preset: only the mode is stored
    camera.SetMode(c.mode);
    EXPECT_EQ(camera.mode, c.mode);
    EXPECT_FLOAT_EQ(camera.yaw, kPi / 4) << c.mode;
    EXPECT_FLOAT_EQ(camera.pitch, c.pitch) << c.mode;
    EXPECT_FLOAT_EQ(camera.distance, c.distance) << c.mode;
    EXPECT_FLOAT_EQ(camera.presetDistance, c.distance) << c.mode;
    EXPECT_FLOAT_EQ(camera.heightOffset, c.heightOffset) << c.mode;
  }
  camera.SetMode(1);
  camera.distance = 8;  // the player zooms
  camera.SetMode(1);
  EXPECT_FLOAT_EQ(camera.distance, 8) << "mode 1 again keeps the zoom";
  camera.SetMode(2);
  camera.distance = 8;
  camera.SetMode(2);
  EXPECT_FLOAT_EQ(camera.distance, 11) << "mode 2 again applies its preset";
}

TEST_F(CameraTest, ResetGoesBackToModeOneWithNothingFollowed) {
  KNCamera& camera = Camera();
  // The fields are set away from their reset values first, so the checks fail if Reset leaves one
  // of them alone.
  camera.SetTarget(&followed);
  camera.SetMode(4);
  camera.lockMode = 2;
  camera.timedViewStart = 5;
  camera.Reset();
  EXPECT_EQ(camera.mode, 1);
  EXPECT_EQ(camera.GetTarget(), nullptr);
  EXPECT_EQ(camera.lockMode, 0);
  EXPECT_EQ(camera.timedViewStart, 0u);
  EXPECT_FLOAT_EQ(camera.presetDistance, 5.5f);
  EXPECT_FLOAT_EQ(camera.lookHeight, 1.3f);
  EXPECT_FLOAT_EQ(camera.zoom, 20);
}

TEST_F(CameraTest, RotateWrapsTheYawOnceAndStopsThePitch) {
  KNCamera& camera = Camera();
  camera.yaw = 6.25f, camera.pitch = 0;
  camera.Rotate(0.1f, -2);
  // 6.25 + 0.1 = 6.35, less one full turn of 6.2832, leaves 0.0668.
  EXPECT_NEAR(camera.yaw, 0.0668f, 1e-4);
  // The pitch stops 0.001 short of a quarter turn, so the view never points exactly straight up or
  // down.
  EXPECT_FLOAT_EQ(camera.pitch, -1.5697963f);
  camera.Rotate(-0.1f, 4);
  EXPECT_NEAR(camera.yaw, 0.0668f - 0.1f + 2 * kPi, 1e-4);
  EXPECT_FLOAT_EQ(camera.pitch, 1.5697963f);
}

TEST_F(CameraTest, TheEyeFollowsTargetPointOrStays) {
  KNCamera& camera = Camera();
  followed.x = 100, followed.z = 50, followed.height = 2;
  camera.SetTarget(&followed);
  camera.yaw = 0, camera.pitch = -kPi / 6, camera.distance = 10, camera.heightOffset = 0;
  // The pointer leads to storage that later GetEye calls rewrite, which is why the checks below
  // can go on using it after a call whose result is dropped.
  const float* eye = camera.GetEye();
  // The eye stands at 1.2 times the distance: 10 becomes 12, and the horizontal part is 12 *
  // cos(30 degrees) = 10.39, giving x 89.61.
  EXPECT_NEAR(eye[0], 100 - std::cos(kPi / 6) * 12, 1e-3);
  EXPECT_NEAR(eye[2], 50, 1e-3);
  // The sum is 8: the followed height of 2 plus 12 * sin(30 degrees) = 6. With the stored point
  // below, only the 6 remains.
  EXPECT_NEAR(eye[1], 3 + 5 + 2 - 2, 1e-3);
  camera.lockMode = 2;
  camera.followX = 10, camera.followZ = 20;
  camera.GetEye();
  EXPECT_NEAR(eye[0], 10 - std::cos(kPi / 6) * 12, 1e-3);
  EXPECT_NEAR(eye[1], 6, 1e-3) << "the stored point has no height";
  camera.lockMode = 1;
  // Lock mode 1 leaves the eye where it was put, so a value written by hand survives the call.
  camera.eye[0] = 77;
  EXPECT_FLOAT_EQ(camera.GetEye()[0], 77);
}

TEST_F(CameraTest, ActiveAreasAreTwoByTwoOrThreeByThreeInTheWideFields) {
  KNCamera& camera = Camera();
  followed.x = 100, followed.z = 100;
  camera.SetTarget(&followed);
  camera.yaw = 0, camera.pitch = -0.77f, camera.distance = 20;
  camera.GetEye();
  // The window runs from px - 4 to px + 16 in x (px = 93.1) and pz - 16 to pz + 16 in z.
  EXPECT_EQ(g_ShownAreaIds[0], Key(2, 2));
  // x runs from 89.1 to 109.1 and z from 84 to 116, and divided by 32 both give blocks 2 and 3.
  // The z block changes fastest in the list.
  EXPECT_EQ(g_ShownAreaIds[1], Key(2, 3));
  EXPECT_EQ(g_ShownAreaIds[2], Key(3, 2));
  EXPECT_EQ(g_ShownAreaIds[3], Key(3, 3));
  EXPECT_EQ(Keys(), Keys(4)) << "the other five repeat them";
  EXPECT_EQ(camera.viewIsCardinal, 1);
  EXPECT_NEAR(camera.viewAhead[0], 93.1f + 30, 0.05f);

  // Both coordinates are 4028, in block 125 of the 128 blocks (0 to 127) along each side of the
  // world.
  followed.x = followed.z = 31 * 128 + 60;
  camera.pitch = -0.5f;
  camera.GetEye();
  EXPECT_EQ(Keys().size(), 9u) << "one block further at a flat pitch";
  EXPECT_EQ(g_ShownAreaIds[0], Key(127, 127));
  // The steeper pitch alone brings the list back to four areas; the position has not changed.
  camera.pitch = -0.7f;
  camera.GetEye();
  EXPECT_EQ(Keys().size(), 4u);
}

TEST_F(CameraTest, AFollowedPointFarOffTheWorldShowsNoneOfItsAreas) {
  KNCamera& camera = Camera();
  camera.SetTarget(&followed);
  camera.yaw = 0, camera.pitch = -0.77f, camera.distance = 20;
  // 5e6 / 32 is block 156250, too large for the 16 bits a key gives to x, and 3e9 does not even
  // fit an int32_t. Without a limit such values could wrap into the key of a real area, so each
  // half must stay at 128 or above, past the last block.
  for (const float far : {5e6f, 3e9f}) {
    followed.x = followed.z = far;
    camera.GetEye();
    for (const int32_t key : Keys()) {
      EXPECT_GE(key % 65536, 128) << far;
      EXPECT_GE(key / 65536, 128) << far;
    }
  }
  followed.x = followed.z = -3e9f;
  camera.GetEye();
  EXPECT_EQ(g_ShownAreaIds[0], Key(0, 0)) << "below zero counts as 0";
}

TEST_F(CameraTest, OctantsChooseTheWindowAndAYawOutsideTheCircleWraps) {
  KNCamera& camera = Camera();
  camera.lockMode = 2;
  camera.followX = 500, camera.followZ = 500;
  camera.pitch = -0.77f, camera.distance = 10;
  struct Case {
    float yaw;
    int cardinal;
  };
  // The cases fit eighths of a circle centred on multiples of 45 degrees. 0.5 is 28.6 degrees,
  // past 22.5, so diagonal; 1.2 is 68.8, past 67.5, so cardinal again. Outside the circle, -0.1
  // counts as 6.18 and 7.0 as 0.72.
  for (const Case c : {Case{0.5f, 0}, Case{1.2f, 1}, Case{2.0f, 0}, Case{3.0f, 1}, Case{3.6f, 0}, Case{4.5f, 1},
                       Case{5.2f, 0}, Case{6.1f, 1}, Case{-0.1f, 1}, Case{7.0f, 0}, Case{-2.0f, 0}}) {
    camera.yaw = c.yaw;
    // A marker value: a diagonal window must overwrite it with a real coordinate near the followed
    // 500.
    camera.viewBox[0] = -1;
    camera.GetEye();
    EXPECT_EQ(camera.viewIsCardinal, c.cardinal) << c.yaw;
    if (c.cardinal == 0) {
      EXPECT_GT(camera.viewBox[0], 400) << c.yaw;
    }
    EXPECT_EQ(Keys(4).size(), 4u) << c.yaw;
  }
  // Exactly a full turn has no octant of its own: the last diagonal window stands.
  camera.viewBox[0] = 64, camera.viewBox[1] = 96, camera.viewBox[2] = 100, camera.viewBox[3] = 130;
  camera.yaw = 2 * kPi;
  camera.GetEye();
  // Divided by 32, the hand-written box of 64, 96, 100 and 130 gives blocks 2, 3, 3 and 4. The
  // keys can only come from it, as the followed point at 500 lies in block 15.
  EXPECT_EQ(g_ShownAreaIds[0], Key(2, 3));
  EXPECT_EQ(g_ShownAreaIds[3], Key(3, 4));
}

TEST_F(CameraTest, TimedViewsEndByThemselves) {
  KNCamera& camera = Camera();
  timer.SetServerTime(100000);
  for (const auto& [kind, length] : {std::pair{10, 5000u}, std::pair{3, 1000u}}) {
    camera.StartTimedView(kind);
    const uint32_t start = timer.GetServerTime();
    // Written after the start, so the angles to be restored are known values that differ from the
    // running yaw of 2.0.
    camera.savedYaw = 1.0f, camera.savedPitch = -0.5f;
    camera.yaw = 2.0f;
    // The end is exclusive: at exactly start + length the view still runs, and one tick later it
    // gives back the saved angles and clears its start and kind.
    clock.Advance(length);
    camera.GetEye();
    EXPECT_FLOAT_EQ(camera.yaw, 2.0f) << "still running at start + " << length;
    EXPECT_EQ(camera.timedViewStart, start);
    clock.Advance(1);
    camera.GetEye();
    EXPECT_FLOAT_EQ(camera.yaw, 1.0f);
    EXPECT_FLOAT_EQ(camera.pitch, -0.5f);
    EXPECT_EQ(camera.timedViewStart, 0u);
    EXPECT_EQ(camera.timedViewKind, 0);
  }
}

TEST_F(CameraTest, TheGroundPullsTheEyeUpForOneFrame) {
  KNScene* scene = Install(kKindSelectServer);
  auto ground = Load(FlatField(0, 0, 127));
  scene->Ground = ground.get();
  KNCamera& camera = Camera();
  camera.lockMode = 2;
  camera.followX = camera.followZ = 60;
  camera.yaw = 0;
  float at[3];
  // Looking down from under the ground: the eye comes in as near as the wheel lets it (1.2,
  // outside the character; half a unit would put it inside) and stays there.
  camera.pitch = -0.2f, camera.distance = 5;
  camera.GetEyeAboveGround(at);
  EXPECT_FLOAT_EQ(camera.distance, 1.2f);
  // The look-at point handed back is the eye plus the view direction, taken after the pull.
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(at[i], camera.eye[i] + camera.viewDir[i]);
  // Already that near, the pull leaves the distance alone.
  camera.distance = 1.2f;
  camera.GetEyeAboveGround(at);
  EXPECT_FLOAT_EQ(camera.distance, 1.2f);
  // Looking up: the eye moves in by the correction for this frame only, and a correction
  // larger than the distance stops at the nearest distance on the eye's own side of the
  // followed point: beyond it the view would turn its back on the character, to the sky.
  camera.pitch = 0.3f, camera.distance = 5;
  camera.GetEyeAboveGround(at);
  EXPECT_FLOAT_EQ(camera.distance, 5);
  EXPECT_FLOAT_EQ(camera.groundPull, 0);
  // The first 1.2 is the nearest distance, the second the factor between distance and eye: 60 -
  // 0.955 * 1.44 = 58.62.
  EXPECT_NEAR(camera.eye[0], 60 - std::cos(0.3f) * 1.2f * 1.2f, 1e-3f) << "this frame's eye, pulled in";
  // The local variable owns the ground, so the scene must let go of the pointer before the test
  // ends.
  scene->Ground = nullptr;
}

TEST(GroundShakeTest, TheTrembleFadesWithTimeAndDistance) {
  const GroundShake shake{100000, 60, 60};
  struct Case {
    uint32_t now;
    float eyeX, expected;
  };
  // The expected offset is a wave of height 0.25 that peaks at 20 ms, crosses zero at 40 and dips
  // at 60. It is scaled by 1 - elapsed / 1000 and by 1 - distance / 30: at 20 ms and 15 units,
  // 0.25 * 0.98 * 0.5 = 0.1225. Times before the start, from 1000 ms on or at 30 units give 0.
  for (const Case c : {Case{100020, 60, 0.25f * 0.98f}, Case{100020, 75, 0.25f * 0.98f * 0.5f},
                       Case{100060, 60, -0.25f * 0.94f}, Case{100040, 60, 0}, Case{100999, 60, 0},
                       Case{101000, 60, 0}, Case{100020, 90, 0}, Case{99990, 60, 0}}) {
    EXPECT_NEAR(shake.EyeOffset(c.now, c.eyeX, 60), c.expected, 1e-4f) << c.now << " at " << c.eyeX;
  }
  // 20 ms after time 0 would be the peak of the wave, so a start of 0 has to mean that there is no
  // shake.
  EXPECT_EQ(GroundShake{}.EyeOffset(20, 0, 0), 0.0f) << "no source, no shake";
}

TEST_F(CameraTest, AShakeOfTheGroundMovesTheEyeWhileItLasts) {
  KNScene* scene = Install(kKindField);
  auto ground = Load(FlatField(0, 0, 127));
  scene->Ground = ground.get();
  KNCamera& camera = Camera();
  camera.lockMode = 2;
  camera.followX = camera.followZ = 60;
  camera.pitch = -0.5f, camera.distance = 5;
  timer.SetServerTime(100000);
  const float still = camera.GetEye()[1];
  // The source is put right at the eye, so distance takes nothing off and only the 20 ms of fading
  // show.
  ground->shake = {100000, camera.eye[0], camera.eye[2]};
  clock.Advance(20);
  EXPECT_NEAR(camera.GetEye()[1] - still, 0.25f * 0.98f, 1e-4f);
  clock.Advance(1000);
  EXPECT_FLOAT_EQ(camera.GetEye()[1], still) << "over after a second";
  scene->Ground = nullptr;
}

}  // namespace
