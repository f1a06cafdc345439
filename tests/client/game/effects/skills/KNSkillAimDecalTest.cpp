// The skill aim decal (ring and segment counts and their caps, collapsed and hidden builds,
// colours, the turning fill, heights off the ground, arrays that keep their room, what it
// draws) and the water drop spot (its random start, freezing far from the camera, splashes
// one time in five at the clamped height, its draws).
#include <gtest/gtest.h>

#include <cmath>

#include "../EffectFixture.h"
#include "game/core/data/MoveWindow.h"
#include "game/effects/weather/KNDrop.h"
#include "game/world/terrain/KNGround.h"
#include "game/world/scenery/KNSea.h"
#include "game/effects/billboards/KNEffectBillBoard2.h"
#include "game/effects/skills/KNSkillAimDecal.h"
#include "game/world/KNObject.h"
#include "platform/Random.h"

namespace {

using effect_testing::MakeEffect;

using effect_testing::EffectFixture;
using effect_testing::kStartTime;

// Checks the shape, colours and draws of a skill aim marker, and the fall, splashes and draws of a
// spot of water drops. Both fixtures build on one base that supplies the scene, camera, recorded
// draws and recorded sounds; a test makes an effect, drives it by its build or frame calls, then
// reads its fields or those records. The marker's vertices are written by the build, so the angle
// that shapes them must be set before it. The drops take their chances from the global random
// generator, so tests that predict them seed it just before the predicted calls.
class AimDecal : public EffectFixture {
protected:
  KNSkillAimDecal* decal = nullptr;
  void SetUp() override {
    EffectFixture::SetUp();
    decal = MakeEffect<KNSkillAimDecal>();
  }
};

TEST_F(AimDecal, RingsAndSegmentsFollowTheSizeUpToTheirCaps) {
  struct Case {
    bool circle;
    float size;
    int segments;
    size_t vertices;
  };
  // The innermost ring needs one triangle a segment because its inner edge is a single point; each
  // further ring needs two. Radius 3.2 with 4 segments gives 8 rings, so 4 * (3 + 7 * 6) = 180
  // vertices. A line of length 3 gives 1 + trunc 6 = 7 quads, so 42 vertices.
  const Case cases[] = {
      {true, 0.0f, 8, 8 * (3 + 6)},          // two rings: 1 + 2 triangles a segment
      {true, 3.2f, 4, 4 * (3 + 7 * 6)},      // 2 + trunc 6.4 = 8 rings
      {true, 40.0f, 64, 64 * (3 + 15 * 6)},  // 16 rings at most
      {false, 3.0f, 0, 7 * 6},               // 1 + 6 segments
      {false, 100.0f, 0, 40 * 6},            // 40, not 201
  };
  for (const Case& c : cases) {
    if (c.circle)
      decal->BuildCircle(10, 20, c.size, 0, 2 * kEffectPi, c.segments, true);
    else
      decal->BuildLine(10, 20, 10 + c.size, 20, 2, true);
    EXPECT_EQ(decal->ready, 1) << c.size;
    EXPECT_EQ(decal->outline.size(), c.vertices) << c.size;
    EXPECT_EQ(decal->fill.size(), c.vertices) << c.size;
  }
}

TEST_F(AimDecal, ARadiusOfZeroCollapsesToTheCentreAndAShortLineHidesUntilALongerOne) {
  decal->BuildCircle(10, 20, 0, 0, kEffectPi, 4, true);
  // With radius 0 the outer points fall on the centre too, so the texture coordinate has to stay
  // at the middle rather than come out of a division by the radius.
  for (const EffectVertex& v : decal->fill) {
    EXPECT_FLOAT_EQ(v.x, 10);
    EXPECT_FLOAT_EQ(v.z, 20);
    EXPECT_FLOAT_EQ(v.u, 0.5f);
  }
  // The length is 0.005 here and 0.02 below, so the shortest visible line lies between the two. A
  // line that is too short also empties the arrays of the circle built before it.
  decal->BuildLine(5, 5, 5.005f, 5, 1, true);
  EXPECT_EQ(decal->ready, 0);
  EXPECT_TRUE(decal->outline.empty());
  system.ClearDraws();
  decal->Render();
  EXPECT_TRUE(system.Draws().empty()) << "hidden";
  decal->BuildLine(5, 5, 5.02f, 5, 1, true);
  EXPECT_EQ(decal->ready, 1);
  decal->Render();
  // The record is not cleared between the two renders, so a count of 2 also depends on the hidden
  // render having added nothing.
  EXPECT_EQ(system.Draws().size(), 2u) << "shown again";
}

TEST_F(AimDecal, ColoursSayWhetherTheTargetIsValidAndTheFillTurnsWithTheClock) {
  struct Case {
    bool valid;
    uint32_t outline, fill;
  };
  for (const Case c : {Case{true, 0xFF14303C, 0xFF5A9CB4}, {false, 0xFF3C1210, 0xFFB4463C}}) {
    decal->BuildCircle(0, 0, 2, 0, kEffectPi, 2, c.valid);
    EXPECT_EQ(decal->outline[0].colour, c.outline);
    EXPECT_EQ(decal->fill[0].colour, c.fill);
    EXPECT_FLOAT_EQ(decal->outline[1].u, 0.5f);
  }
  // Radius 2 makes 6 rings: the first segment's outer point of the first ring, at angle 0,
  // lies a third of a unit due north (+z), a twelfth of the fill up from its middle.
  decal->FrameMove(1);
  // The angle comes from the clock and not from the argument of FrameMove. It grows by 0.25
  // radians a second, and the remainder keeps it below 25.
  EXPECT_FLOAT_EQ(decal->animationAngle, static_cast<float>(kStartTime % 100000) * 0.00025f);
  // The angle is set by hand after the update, which would overwrite it, and before the build,
  // which bakes it into the texture coordinates.
  decal->animationAngle = 0;
  decal->BuildCircle(0, 0, 2, 0, kEffectPi, 2, true);
  EXPECT_NEAR(decal->fill[1].z, 1.0f / 3, 1e-5);
  EXPECT_NEAR(decal->fill[1].v, 0.5f + 1.0f / 12, 1e-5);
  decal->animationAngle = kEffectPi / 2;
  decal->BuildCircle(0, 0, 2, 0, kEffectPi, 2, true);
  // The offset of 1/12 that lay along v at angle 0 now lies along u with its sign turned, so u is
  // about 0.417.
  EXPECT_NEAR(decal->fill[1].u, 0.5f - 1.0f / 12, 1e-5) << "turned a quarter";
  decal->animationAngle = 0.25f;
  decal->BuildLine(0, 0, 4, 0, 2, true);
  EXPECT_NEAR(decal->fill[0].u, -0.25f, 1e-5) << "the strip's fill scrolls along it";
  // A length of 4 makes 1 + 8 = 9 segments of 4/9 each. Divided by the width of 2 that is 0.222,
  // less the scroll of 0.25 leaves -0.028.
  EXPECT_NEAR(decal->fill[1].u, 4.0f / 9 / 2 - 0.25f, 1e-5) << "9 segments, coordinates in widths";
  EXPECT_FLOAT_EQ(decal->fill[0].v, 0);
  EXPECT_FLOAT_EQ(decal->fill[2].v, 1);
}

TEST_F(AimDecal, WithoutGroundTheVerticesLieJustAboveTheCentreHeight) {
  decal->BuildLine(0, 0, 3, 4, 1, true);
  // The 0.06 is the lift over the centre height, which is 0 here; it keeps the decal from lying in
  // the same plane as the surface below it.
  for (const EffectVertex& v : decal->outline) EXPECT_FLOAT_EQ(v.y, 0.06f);
  EXPECT_FLOAT_EQ(decal->centreHeight, 0);
}

TEST_F(AimDecal, RebuildingKeepsTheArraysRoom) {
  // This is the largest circle the caps allow at 64 segments: 64 * 93 = 5952 vertices. Building it
  // first sets the room that the later builds have to fit in.
  decal->BuildCircle(0, 0, 40, 0, 2 * kEffectPi, 64, true);
  const size_t room = decal->outline.capacity();
  const EffectVertex* where = decal->outline.data();
  for (int i = 0; i < 5; ++i) {
    // A short line of 3 segments shrinks the arrays to 18 vertices, so the circle after it must
    // grow back into the kept room. An unchanged data pointer shows that nothing was allocated
    // anew.
    decal->BuildLine(0, 0, 1, 1, 1, true);
    decal->BuildCircle(0, 0, 40, 0, 2 * kEffectPi, 64, false);
  }
  EXPECT_EQ(decal->outline.capacity(), room);
  EXPECT_EQ(decal->outline.data(), where);
}

TEST_F(AimDecal, DrawsTheOutlineThenTheFillAdditivelyAndRestoresTheScene) {
  IDirect3DTexture9* outline = PlaceEffectTexture(7);
  IDirect3DTexture9* fill = PlaceEffectTexture(94);
  decal->BuildCircle(0, 0, 1, 0, kEffectPi, 3, true);
  g_HideEffects = 1;  // the decal keeps no hide rule
  decal->visible = 0;
  system.ClearDraws();
  decal->Render();
  ASSERT_EQ(system.Draws().size(), 2u);
  const d3d9::RecordedDraw& first = system.Draws()[0];
  EXPECT_EQ(first.type, D3DPT_TRIANGLELIST);
  EXPECT_EQ(first.primitiveCount, decal->outline.size() / 3);
  EXPECT_EQ(first.texture0, outline);
  EXPECT_EQ(system.Draws()[1].texture0, fill);
  // These states were recorded with the draw itself, while the RenderState checks below read the
  // device after Render. Comparing both shows that additive blending without depth writes was used
  // and then undone.
  EXPECT_EQ(first.renderStates[D3DRS_SRCBLEND], static_cast<uint32_t>(D3DBLEND_ONE));
  EXPECT_EQ(first.renderStates[D3DRS_DESTBLEND], static_cast<uint32_t>(D3DBLEND_ONE));
  EXPECT_EQ(first.renderStates[D3DRS_ZWRITEENABLE], 0u);
  EXPECT_EQ(RenderState(D3DRS_ZWRITEENABLE), 1u);
  EXPECT_EQ(RenderState(D3DRS_DESTBLEND), static_cast<uint32_t>(D3DBLEND_INVSRCALPHA));
  EXPECT_EQ(RenderState(D3DRS_CULLMODE), static_cast<uint32_t>(D3DCULL_CCW));
}

class WaterDrop : public EffectFixture {
protected:
  // The splashes are picked out of the layer by type, since the drop spot itself lives there too.
  // The pointers are good only until the next purge of removed nodes.
  std::vector<KNEffectBillBoard2*> Splashes() {
    std::vector<KNEffectBillBoard2*> found;
    for (TreeNode* n : Layer())
      if (auto* b = dynamic_cast<KNEffectBillBoard2*>(n)) found.push_back(b);
    return found;
  }
};

TEST_F(WaterDrop, StartsItsTenDropsFromTheRandomNumbersInOrder) {
  platform::srand(11);
  auto* spot = MakeEffect<KNDrop>(100.f, 200.f);
  // Seeding again replays the constructor's draws. Each drop takes four numbers in the order x, z,
  // height, speed, so one extra or swapped draw would shift every value after it.
  platform::srand(11);
  for (int i = 0; i < KNDrop::kDrops; ++i) {
    const float x = 101 - static_cast<float>(platform::rand() % 5) * 0.25f;
    const float z = 200 - static_cast<float>(platform::rand() % 5) * 0.25f;
    const float y = static_cast<float>(platform::rand() % 10);
    const float speed = static_cast<float>(platform::rand() % 3) * 0.08f;
    EXPECT_FLOAT_EQ(spot->drops[i][0], x);
    // A speed draw of 0 is replaced by 0.24, so the possible speeds are 0.08, 0.16 and 0.24 and no
    // drop hangs still.
    EXPECT_FLOAT_EQ(spot->drops[i][2], z);
    EXPECT_FLOAT_EQ(spot->drops[i][1], y);
    EXPECT_FLOAT_EQ(spot->speeds[i], speed == 0 ? 0.24f : speed);
  }
}

TEST_F(WaterDrop, DropsFreezeFarFromTheCameraAndResumeWhereTheyWere) {
  auto* spot = MakeEffect<KNDrop>(100.f, 100.f);
  spot->Tag = 55;  // not a shown area
  for (int i = 0; i < KNDrop::kDrops; ++i) spot->drops[i][1] = 5, spot->speeds[i] = 0.08f;
  camera().eye[0] = camera().eye[2] = 0;  // 141 units away
  spot->FrameMove(kStartTime);
  spot->FrameMove(kStartTime + 100);
  EXPECT_FLOAT_EQ(spot->drops[3][1], 5) << "frozen";
  // The time stamp moves on even while the drops are frozen. Without that the next near frame
  // would count the whole frozen time and the drops would jump.
  EXPECT_EQ(spot->lastUpdate, kStartTime + 100);
  camera().eye[0] = camera().eye[2] = 90;
  spot->FrameMove(kStartTime + 200);
  // One step of 100 ms takes off 0.4 and leaves 4.6; a step of 200 ms would have left 4.2.
  EXPECT_FLOAT_EQ(spot->drops[3][1], 5 - 100 * 0.1f * 0.08f * 0.5f) << "one step of 100 ms, not 200";
  spot->Tag = -1;
  camera().eye[0] = camera().eye[2] = 0;
  spot->FrameMove(kStartTime + 300);
  EXPECT_LT(spot->drops[3][1], 4.9f) << "an area of -1 always moves";
}

TEST_F(WaterDrop, ALandedDropSplashesOneTimeInFiveAndStaysWithoutAFollowedObject) {
  auto* spot = MakeEffect<KNDrop>(10.f, 10.f);
  for (auto& drop : spot->drops) drop[1] = 0;
  platform::srand(5);
  int expected = 0;
  for (int i = 0; i < 300; ++i) expected += platform::rand() % 5 == 0;
  // The constructor has already used random numbers, so the seed is set again here. Ten landed
  // drops draw one number each over 30 frames, which matches the 300 draws counted above.
  platform::srand(5);
  for (int frame = 0; frame < 30; ++frame) spot->FrameMove(kStartTime + static_cast<uint32_t>(frame));
  EXPECT_EQ(Splashes().size(), static_cast<size_t>(expected));
  EXPECT_NEAR(static_cast<double>(expected) / 300, 0.2, 0.07);
  EXPECT_FLOAT_EQ(spot->drops[0][1], 0) << "landed drops wait for a followed object";
}

TEST_F(WaterDrop, AFollowedObjectRestartsLandedDropsAboveIt) {
  KNObject player;
  player.x = 12, player.height = 7, player.z = 12;
  camera().SetTarget(&player);
  auto* spot = MakeEffect<KNDrop>(10.f, 10.f);
  spot->drops[0][1] = -0.5f;
  spot->FrameMove(kStartTime);
  // The restart height is the object's height of 7 plus 10, while x is drawn around the spot at 10
  // and not around the object at 12.
  EXPECT_FLOAT_EQ(spot->drops[0][1], 17);
  EXPECT_GE(spot->drops[0][0], 10.0f);
  EXPECT_LE(spot->drops[0][0], 11.0f);
  // The object is a local of the test, so the camera must let go of it before it is destroyed.
  camera().SetTarget(nullptr);
}

TEST_F(WaterDrop, ASplashIsHeardWithinFourUnitsOfTheFollowedObject) {
  KNObject player;
  player.x = 13, player.z = 10;  // three units from the spot
  camera().SetTarget(&player);
  auto* spot = MakeEffect<KNDrop>(10.f, 10.f);
  for (auto& drop : spot->drops) drop[0] = 10, drop[2] = 10, drop[1] = 0;
  for (uint32_t t = 0; sounds.played.empty() && t < 50; ++t) {
    // With a followed object a landed drop restarts ten units up, so the drops are put back on the
    // ground at the spot before each frame. This gives ten new chances of a splash and keeps the
    // distance to the object fixed.
    for (auto& drop : spot->drops) drop[0] = 10, drop[2] = 10, drop[1] = 0;
    spot->FrameMove(kStartTime + t);
  }
  EXPECT_EQ(sounds.played.front(), 8);
  sounds.played.clear();
  player.x = 20;
  // All 50 frames are run because silence is being checked: 500 landings at one in five make
  // splashes practically certain, so the distance must be what keeps them quiet.
  for (uint32_t t = 0; t < 50; ++t) {
    for (auto& drop : spot->drops) drop[0] = 10, drop[2] = 10, drop[1] = 0;
    spot->FrameMove(kStartTime + 100 + t);
  }
  EXPECT_TRUE(sounds.played.empty()) << "ten units away";
  camera().SetTarget(nullptr);
}

TEST_F(WaterDrop, TheSplashHeightReadsTheClampedMoveWindowNeverPastIt) {
  g_MoveOriginX = g_MoveOriginZ = 0;
  // Cells hold tenths of a unit, so 40 stands for 4 and the splash lies 0.25 above it. Both
  // positions are far outside the window and have to be clamped to index 255 or 0 before the read.
  scene->MoveWindow[255][255] = 40;  // the far corner: 4 units
  scene->MoveWindow[0][0] = 127;     // blocked counts as 0
  struct Case {
    float x, z, height;
  };
  for (const Case c : {Case{100000, 100000, 4.25f}, {-5000, -5000, 0.25f}}) {
    auto* spot = MakeEffect<KNDrop>(c.x, c.z);
    for (auto& drop : spot->drops) drop[0] = c.x, drop[2] = c.z, drop[1] = 0;
    for (uint32_t t = 0; Splashes().empty() && t < 200; ++t) spot->FrameMove(kStartTime + t);
    ASSERT_FALSE(Splashes().empty());
    EXPECT_FLOAT_EQ(Splashes()[0]->height, c.height) << c.x;
    EXPECT_EQ(Splashes()[0]->texture, 10);
    EXPECT_EQ(Splashes()[0]->life, 700);
    // The loop above stops at the first splash it finds, so the old ones must be gone before the
    // next row. Nodes are only marked while the layer is walked, and the purge then deletes them.
    for (TreeNode* n : Layer()) MarkRemoved(n);
    objects->PurgeRemovedNodes();
  }
}

TEST_F(WaterDrop, OnWaterTheSplashFloatsAQuarterAboveTheWaterLevel) {
  KNGround ground;
  KNSea sea;
  SeaOverTheCorner(sea, 8);
  g_MoveOriginX = g_MoveOriginZ = 0;
  // The window is indexed by z first and then x, and with the origin at 0 the point 30.5, 40.5
  // falls in this cell.
  scene->MoveWindow[40][30] = 20;  // 2 units of ground under the water
  scene->Ground = &ground;
  for (const bool water : {true, false}) {
    ground.seas[0] = water ? &sea : nullptr;
    auto* spot = MakeEffect<KNDrop>(30.f, 40.f);
    for (auto& drop : spot->drops) drop[0] = 30.5f, drop[2] = 40.5f, drop[1] = 0;
    for (uint32_t t = 0; Splashes().empty() && t < 200; ++t) spot->FrameMove(kStartTime + t);
    ASSERT_FALSE(Splashes().empty());
    EXPECT_FLOAT_EQ(Splashes()[0]->height, water ? 8.25f : 2.25f) << (water ? "on water" : "on the ground");
    for (TreeNode* n : Layer()) MarkRemoved(n);
    objects->PurgeRemovedNodes();
  }
  // The scene must not keep a pointer to the local ground, and the shared cell is cleared for
  // whatever runs next.
  scene->Ground = nullptr;
  scene->MoveWindow[40][30] = 0;
}

TEST_F(WaterDrop, DrawsTenQuadsNearAndNothingBeyondTheRangeMargin) {
  IDirect3DTexture9* texture = PlaceEffectTexture(9);
  auto* spot = MakeEffect<KNDrop>(10.f, 10.f);
  system.ClearDraws();
  EXPECT_EQ(spot->Render(), 1);
  ASSERT_EQ(system.Draws().size(), 10u);
  EXPECT_EQ(system.Draws()[0].texture0, texture);
  EXPECT_EQ(system.Draws()[0].type, D3DPT_TRIANGLEFAN);
  // The vertical translation of each quad's world matrix is its drop's height, so the fifth draw
  // belongs to drop 4.
  EXPECT_FLOAT_EQ(system.Draws()[4].world._42, spot->drops[4][1]);
  spot->Tag = 55;
  spot->sourceX = device->GetViewRange() + 100;
  system.ClearDraws();
  EXPECT_EQ(spot->Render(), 0);
  EXPECT_TRUE(system.Draws().empty());
}

}  // namespace
