// The four billboard kinds on the recording device: colour curves and motion paths as
// tables, following (mounted or not, and after the followed character is gone), pulses,
// the distance gates, the hide options, texture frames and coordinates, the states each
// kind draws with and sets back, and the state cache between two billboards.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <memory>

#include "../EffectFixture.h"
#include "game/characters/KNHuman.h"
#include "game/effects/billboards/KNEffectBillBoard.h"
#include "game/effects/billboards/KNEffectBillBoard2.h"
#include "game/effects/billboards/KNEffectBillBoard3.h"
#include "game/effects/billboards/KNEffectBillBoard4.h"
#include "game/effects/decals/KNShade.h"

namespace {

using effect_testing::MakeEffect;

using effect_testing::EffectFixture;
using effect_testing::kStartTime;

// The tests make effects through the fixture, move the server clock with Step, update with
// FrameMove and compare fields, vertices and matrices with worked values. Drawing goes to a
// recording device, whose draws, calls and remaining states are then examined. An effect's age
// counts from its first update in range, so a test updates once before it lets time pass. Hide
// flags, interface scale and shown areas are globals that the effects read, and tests that loop
// over hide flags or the interface scale put them back before going on.
class BillBoard : public EffectFixture {
protected:
  // The texture is placed before the billboard is made, so that Render finds it. The billboard is
  // 1 wide and 2 high, which is why later tests see it raised by 1, and a life of 0 never runs
  // out.
  KNEffectBillBoard* Make(int texture = 1, int life = 1000) {
    PlaceEffectTexture(texture);
    return MakeEffect<KNEffectBillBoard>(texture, life, 1.f, 2.f, 1.f, 0.f, 1, 0);
  }
  // Updates at the start and again `ms` later.
  void RunTo(KNEffect* b, int ms) {
    // This update sets the start time. Without it the wait would not count towards the age,
    // because the second update would be the first one.
    b->FrameMove(1);
    Step(ms);
    b->FrameMove(1);
  }
};

TEST_F(BillBoard, ColourCurvesScaleTheChannelsOverTheLife) {
  struct Case {
    int curve;
    uint32_t colour;  // at a quarter of the life, from 0xC8804020
  };
  // Products are cut to whole numbers, not rounded. Alpha 0xC8 is 200: curve 1 gives 200 x 0.7071
  // = 141.4, so 141 or 0x8D, and curve 5 gives 200 x 0.4375 = 87.5, so 87 or 0x57.
  const Case cases[] = {
      {0, 0xC8804020},  // left as set
      {1, 0x8D5A2D16},  // all channels x sin(pi / 4)
      {3, 0x8D804020},  // alpha x sin(pi / 4)
      {4, 0xA6804020},  // alpha x 0.25 x 3.33
      {5, 0x57381C0E},  // all x (1 - 0.75 squared)
  };
  for (const Case& c : cases) {
    KNEffectBillBoard* b = Make();
    b->SetColor(0xC8804020);
    b->colourCurve = c.curve;
    RunTo(b, 250);
    for (const EffectVertex& v : b->vertices) EXPECT_EQ(v.colour, c.colour) << "curve " << c.curve;
  }
}

TEST_F(BillBoard, ThePulsingCurveStaysBetweenItsFloorAndFullBrightness) {
  KNEffectBillBoard* b = Make(1, 0);
  b->colourCurve = 2;
  b->pulseFloor = 0.5f;
  uint32_t lowest = 255, highest = 0;
  // 60 steps of 50 ms cover 3000 ms. The samples can miss the exact turning points, so the checks
  // on the extremes below leave a small margin.
  for (int i = 0; i < 60; ++i) {
    Step(50);
    b->FrameMove(1);
    const uint32_t alpha = b->vertices[0].colour >> 24;
    lowest = std::min(lowest, alpha), highest = std::max(highest, alpha);
  }
  // The floor is half of 255, 127.5 cut to 127.
  EXPECT_GE(lowest, 127u);
  EXPECT_LE(lowest, 135u);
  EXPECT_GE(highest, 250u);
}

TEST_F(BillBoard, MotionPathsPlaceTheBillboardFromItsBase) {
  struct Case {
    int mode;
    float x, height, z;
  };
  // Base (1, 2, 3), radius 2, height 4, one turn, velocity (1, 0, 2), at a quarter of the
  // life; the billboard starts at (10, 20, 30).
  const Case cases[] = {
      {0, 10, 20, 30},          {1, 10, 3, 30},           {2, 2.41421f, 3, 30},
      {3, 2.41421f, 3, 4.41421f}, {4, 2.41421f, 3, 3.5f},   {5, 1.5f, 3, 4.41421f},
      {6, 1.5f, -2, 4.41421f},  {7, 2.41421f, 2, 3.5f},   {8, 1.35355f, 2, 3.35355f},
      {10, 11.41421f, 26.82843f, 33.41421f}, {11, 1.5f, 3, 30}, {12, 1.5f, 3, 3.5f},
      {13, 3.075f, 2, 7.15f},   {16, 11.41421f, 26.82843f, 33.41421f}, {17, 2.25f, 2, 5.5f},
  };
  for (const Case& c : cases) {
    timer.SetServerTime(kStartTime);  // mode 10 circles on the clock itself
    KNEffectBillBoard* b = Make();
    b->x = 10, b->height = 20, b->z = 30;
    b->motionMode = c.mode;
    b->motionBase[0] = 1, b->motionBase[1] = 2, b->motionBase[2] = 3;
    b->motionRadius = 2, b->motionHeight = 4, b->motionFrequency = 1;
    b->motionVelocity[0] = 1, b->motionVelocity[2] = 2;
    RunTo(b, 250);
    EXPECT_NEAR(b->x, c.x, 1e-3) << "mode " << c.mode;
    EXPECT_NEAR(b->height, c.height, 1e-3) << "mode " << c.mode;
    EXPECT_NEAR(b->z, c.z, 1e-3) << "mode " << c.mode;
  }
}

TEST_F(BillBoard, SpinModesTurnAboutTheirAxisWithTheLife) {
  for (int mode : {14, 15}) {
    KNEffectBillBoard* b = Make();
    b->motionMode = mode;
    RunTo(b, 500);
    // The two modes mirror each other: the same angle at half the life, with opposite signs.
    EXPECT_NEAR(b->axisAngle, (mode == 14 ? 0.05f : -0.05f) * kEffectPi, 1e-5);
  }
}

TEST_F(BillBoard, AFollowerStandsOnItsObjectOrOnTheSeatOfAMountedCharacterAndARingUnderIt) {
  KNHuman rider;
  rider.type = 3;
  rider.x = 5, rider.height = 1, rider.z = 6;
  rider.MountSeatX = 7, rider.MountSeatY = 3, rider.MountSeatZ = 8;
  KNEffectBillBoard* b = Make();
  b->Target = &rider;
  RunTo(b, 10);
  EXPECT_FLOAT_EQ(b->x, 5);
  EXPECT_FLOAT_EQ(b->height, 2) << "raised by half its height";
  // The seat replaces the character's own place from the next update on. The raise of half the
  // billboard's height still applies, so 3 becomes 4.
  rider.Mounted = 1;
  RunTo(b, 10);
  EXPECT_FLOAT_EQ(b->x, 7);
  EXPECT_FLOAT_EQ(b->height, 4);
  EXPECT_FLOAT_EQ(b->z, 8);

  // A ring on the ground stays under the character, at its height offset.
  auto* ring = MakeEffect<KNEffectBillBoard2>(1, 0, 1.f, 1.f, 1.f, 0.f, 0);
  // The rider is still mounted here, yet the ring takes the rider's own place and not the seat:
  // height 1 + 0.1, not 3 + 0.1.
  ring->Target = &rider;
  ring->heightOffset = 0.1f;
  ring->FrameMove(1);
  EXPECT_FLOAT_EQ(ring->x, 5);
  EXPECT_FLOAT_EQ(ring->height, 1.1f);
  EXPECT_FLOAT_EQ(ring->z, 6);
}

TEST_F(BillBoard, HomingMovesToItsObjectAndStopsWhenTheObjectIsForgotten) {
  auto* target = new KNHuman;
  target->scene = scene;
  target->x = 20, target->height = 3, target->z = 40;
  // The group owns the target from here on, so the test does not delete it.
  scene->CharacterGroup->AddChild(target);
  KNEffectBillBoard* b = Make();
  b->AttachShade(0xFFFFFFFF, 2);
  b->motionMode = 9;
  b->Target = target;
  RunTo(b, 500);
  EXPECT_FLOAT_EQ(b->x, 10);  // halfway from base (0, 0, 0)
  EXPECT_FLOAT_EQ(b->height, 2);
  EXPECT_FLOAT_EQ(b->z, 20);
  EXPECT_FLOAT_EQ(b->attachedShade->x, 10) << "the shade goes along";
  // Clears the pointers to the target but leaves the target itself alive. A homing billboard
  // without a target must keep its last place and not fall back to its base at the origin.
  objects->ForgetObject(target);
  EXPECT_EQ(b->Target, nullptr);
  Step(250);
  b->FrameMove(1);
  EXPECT_FLOAT_EQ(b->x, 10) << "stays where it was";
  EXPECT_FLOAT_EQ(b->z, 20);
}

TEST_F(BillBoard, PulseModeTwoRunsOneLargePulseThenSmallOnes) {
  KNEffectBillBoard* b = Make(1, 0);
  b->pulseMode = 2;
  RunTo(b, 2000);  // the middle of the large pulse: darkest, largest
  EXPECT_EQ(b->pulseMode, 2);
  EXPECT_EQ(b->vertices[0].colour, 0x00000000u);
  // The squared length of the matrix's first row is the squared width, whichever way the billboard
  // is turned about the view axis: 4 x 4 = 16.
  EXPECT_NEAR(b->world._11 * b->world._11 + b->world._12 * b->world._12, 16.0f, 1e-3) << "1 + 3 wide";
  // The large pulse hands over shortly before its end: 3970 of 4000 ms is already enough to switch
  // to mode 1.
  Step(1970);  // 99.25 % of the 4000 ms pulse
  b->FrameMove(1);
  EXPECT_EQ(b->pulseMode, 1);
  // This is 5000 ms after the first update, and 5000 modulo 2000 is 1000, the middle. The small
  // pulses are therefore not counted from the switch at 3970 ms.
  Step(1030);  // the middle of a small 2000 ms pulse
  b->FrameMove(1);
  EXPECT_EQ(b->vertices[0].colour, 0x64646464u);
}

TEST_F(BillBoard, TheWorldMatrixScalesGrowsAndStandsOnItsLowerEdge) {
  PlaceEffectTexture(1);
  auto* b = MakeEffect<KNEffectBillBoard>(1, 1000, 1.f, 2.f, 1.f, 0.002f, 1, 0);
  b->x = 3, b->height = 4, b->z = 5;
  b->anchorBottom = 1;
  // With facing off the matrix holds the plain scales on its diagonal, so they can be compared
  // directly.
  b->facing = 0;
  RunTo(b, 500);
  EXPECT_FLOAT_EQ(b->world._11, 2.0f) << "1 + 500 ms x 0.002";
  EXPECT_FLOAT_EQ(b->world._22, 3.0f);
  EXPECT_FLOAT_EQ(b->world._41, 3);
  // The height has grown from 2 to 3, so the centre lies at 4 + 1.5.
  EXPECT_FLOAT_EQ(b->world._42, 5.5f) << "raised by half the grown height";
  EXPECT_FLOAT_EQ(b->world._43, 5);
}

TEST_F(BillBoard, FarBillboardsNeitherStartNorDraw) {
  // Area 7 counts as shown, which the billboards are matched against through Tag. Tag -1 passes as
  // well, although it is not in the list.
  g_ShownAreaIds[0] = 7;
  struct Case {
    int32_t area;
    float distance;
    int result;
    bool started;
  };
  const float beyond = device->GetViewRange() + 50;
  const Case cases[] = {
      {5, 30, 1, true},       // near: passes
      {5, 60, 1, false},      // past 45 but within the view range: waits
      {5, beyond, 0, false},  // past the view range and its margin
      {7, beyond, 1, true},   // a shown area is never held back
      {-1, beyond, 1, true},
  };
  for (const Case& c : cases) {
    // A new billboard for each case, because start stays set once it has been given. A result of 1
    // does not mean that the billboard has started: in the second case it passes but its life has
    // not begun.
    KNEffectBillBoard* b = Make();
    b->Tag = c.area;
    b->x = c.distance;
    EXPECT_EQ(b->FrameMove(1), c.result) << c.area << " at " << c.distance;
    EXPECT_EQ(b->start != 0, c.started) << c.area << " at " << c.distance;
  }
}

TEST_F(BillBoard, DrawsOnlyNearTheCameraMeasuringItsOwnHeight) {
  KNEffectBillBoard* b = Make();
  b->height = 30;
  RunTo(b, 500);
  camera().eye[1] = 30;
  EXPECT_EQ(b->Render(), 1);
  EXPECT_EQ(system.Draws().size(), 1u);
  // The eye goes up along with the billboard, so the distance between them is no larger than
  // before. It is still skipped, since its height counts from zero and 46 is past the limit of 45.
  // The draw list is not cleared, so an unchanged count of 1 means no new draw.
  b->height = 46;
  camera().eye[1] = 46;
  EXPECT_EQ(b->Render(), 1);
  EXPECT_EQ(system.Draws().size(), 1u) << "46 units up, however high the eye is";
}

TEST_F(BillBoard, FaintAndUnreadyBillboardsAreNotDrawn) {
  KNEffectBillBoard* b = Make();
  EXPECT_EQ(b->Render(), 1) << "not updated yet";
  RunTo(b, 40);  // progress 0.04
  b->Render();
  EXPECT_TRUE(system.Draws().empty());
  b->drawWhenFaint = 1;
  b->Render();
  EXPECT_EQ(system.Draws().size(), 1u);
  b->texture = 2;  // an entry without a file
  // Render returns 1 whether or not it draws, so only the number of draws tells the two apart.
  EXPECT_EQ(b->Render(), 1);
  EXPECT_EQ(system.Draws().size(), 1u);
}

TEST_F(BillBoard, TextureFramesAdvanceWithTheAge) {
  PlaceEffectTexture(10);
  PlaceEffectTexture(11);
  IDirect3DTexture9* third = PlaceEffectTexture(12);
  auto* b = MakeEffect<KNEffectBillBoard>(10, 0, 1.f, 1.f, 1.f, 0.f, 3, 100);
  b->colourCurve = 0;
  // 550 / 100 = 5 and 5 modulo 3 = 2. Frames use consecutive texture numbers from the first one,
  // so frame 2 is texture 12.
  RunTo(b, 550);  // frame 5 of a 3-frame loop
  EXPECT_EQ(b->frame, 2);
  b->Render();
  EXPECT_EQ(OnlyDraw().texture0, third);
}

TEST_F(BillBoard, Texture33UsesTheWholeTextureOthersAreInset) {
  // The constructor sets the texture coordinates, so neither an update nor a placed texture is
  // needed here.
  const KNEffectBillBoard full(33, 0, 1.f, 1.f, 1.f, 0.f, 1, 0), inset(32, 0, 1.f, 1.f, 1.f, 0.f, 1, 0);
  const float fullUV[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  const float insetUV[4][2] = {{0.02f, 0.98f}, {0.98f, 0.98f}, {0.98f, 0.02f}, {0.02f, 0.02f}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(full.vertices[i].u, fullUV[i][0]);
    EXPECT_FLOAT_EQ(full.vertices[i].v, fullUV[i][1]);
    EXPECT_FLOAT_EQ(inset.vertices[i].u, insetUV[i][0]);
    EXPECT_FLOAT_EQ(inset.vertices[i].v, insetUV[i][1]);
  }
}

// One effect of each kind, updated once at the camera, ready to draw.
struct Kind {
  const char* name;
  // Makes a new effect at each call, since the tests mark each one removed after use.
  std::function<KNEffect*()> make;
};

// The order is fixed: the tables in the two tests below are matched to it by index. A new kind
// needs a value in every row of both tables.
std::vector<Kind> Kinds() {
  return {
      {"billboard", [] { return MakeEffect<KNEffectBillBoard>(1, 0, 1.f, 1.f, 1.f, 0.f, 1, 0); }},
      {"billboard with curve 0 and texture 45",
       [] {
         // Texture 45 and curve 0 are the pair that stays visible when effects are hidden; the
         // plain billboard above has neither.
         auto* b = MakeEffect<KNEffectBillBoard>(45, 0, 1.f, 1.f, 1.f, 0.f, 1, 0);
         b->colourCurve = 0;
         return b;
       }},
      {"ground ring", [] { return MakeEffect<KNEffectBillBoard2>(1, 0, 1.f, 1.f, 1.f, 0.f, 0); }},
      {"ground ring with curve 4",
       [] {
         auto* b = MakeEffect<KNEffectBillBoard2>(1, 0, 1.f, 1.f, 1.f, 0.f, 0);
         b->colourCurve = 4;
         return b;
       }},
      {"ribbon", [] { return MakeEffect<KNEffectBillBoard3>(0.f, 1.f, 0.f, 2.f, 1.f, 0.f, 1, 0xFFFFFFFFu, 0u, 1.f, 0.5f); }},
      {"screen flash",
       [] {
         auto* b = MakeEffect<KNEffectBillBoard4>(1, 1000, 100.f, 100.f, 1.f, 0, 0);
         b->centreX = b->centreY = 100;
         return b;
       }},
      {"billboard that is not hideable",
       [] {
         auto* b = MakeEffect<KNEffectBillBoard>(1, 0, 1.f, 1.f, 1.f, 0.f, 1, 0);
         b->hideable = 0;
         return b;
       }},
  };
}

TEST_F(BillBoard, HideOptionsLeaveOnlyTheirExceptions) {
  PlaceEffectTexture(1);
  PlaceEffectTexture(45);
  struct Case {
    int hideEffects, hideScenery;
    std::vector<bool> drawn;  // in the order of Kinds()
  };
  // Hiding effects spares three kinds: the billboard with curve 0 and texture 45, the ring with
  // curve 4 and the one that is not hideable. Hiding scenery takes every KNEffectBillBoard, even
  // the one that is not hideable, and leaves rings, ribbon and flash.
  const Case cases[] = {
      {0, 0, {true, true, true, true, true, true, true}},
      {1, 0, {false, true, false, true, false, false, true}},
      {0, 1, {false, false, true, true, true, true, false}},  // the scenery option hides the first kind only
  };
  for (const Case& c : cases) {
    const std::vector<Kind> kinds = Kinds();
    for (size_t i = 0; i < kinds.size(); ++i) {
      KNEffect* e = kinds[i].make();
      // Two updates 500 ms apart bring the effect past its faint beginning. Otherwise a missing
      // draw could come from that and not from the hide option.
      e->FrameMove(1);
      Step(500);
      e->FrameMove(1);
      // The flags are set only around the draw, so that the next kind is again made and updated
      // with nothing hidden.
      g_HideEffects = c.hideEffects, g_HideScenery = c.hideScenery;
      system.ClearDraws();
      e->Render();
      EXPECT_EQ(!system.Draws().empty(), c.drawn[i])
          << kinds[i].name << " hide effects " << c.hideEffects << " hide scenery " << c.hideScenery;
      g_HideEffects = g_HideScenery = 0;
      MarkRemoved(e);
    }
  }
}

TEST_F(BillBoard, EachKindDrawsWithEffectStatesAndSetsTheScenesBack) {
  PlaceEffectTexture(1);
  PlaceEffectTexture(45);
  struct Expect {
    uint32_t cull;          // while drawing
    uint32_t destAfter;     // destination blend after an additive draw
    uint32_t alphaOpAfter;  // stage 0 alpha operation after an alpha-blended draw
  };
  // The two rings differ from the rest: they cull clockwise faces while drawing and leave the
  // alpha operation at modulate, where the others leave it at the first argument.
  const Expect expected[] = {
      {D3DCULL_NONE, D3DBLEND_INVSRCALPHA, D3DTOP_SELECTARG1}, {D3DCULL_NONE, D3DBLEND_INVSRCALPHA, D3DTOP_SELECTARG1},
      {D3DCULL_CW, D3DBLEND_INVSRCALPHA, D3DTOP_MODULATE},     {D3DCULL_CW, D3DBLEND_INVSRCALPHA, D3DTOP_MODULATE},
      {D3DCULL_NONE, D3DBLEND_INVSRCALPHA, D3DTOP_SELECTARG1}, {D3DCULL_NONE, D3DBLEND_INVSRCALPHA, D3DTOP_SELECTARG1},
      {D3DCULL_NONE, D3DBLEND_INVSRCALPHA, D3DTOP_SELECTARG1},
  };
  const std::vector<Kind> kinds = Kinds();
  ASSERT_EQ(kinds.size(), std::size(expected));
  for (size_t i = 0; i < kinds.size(); ++i) {
    for (int additive : {0, 1}) {
      SCOPED_TRACE(std::string(kinds[i].name) + (additive ? " additive" : " alpha"));
      KNEffect* e = kinds[i].make();
      e->additiveBlend = additive;
      e->FrameMove(1);
      Step(500);
      e->FrameMove(1);
      system.ClearDraws();
      ASSERT_EQ(e->Render(), 1);
      // The recorded draw keeps the states as they were when it was issued. RenderState further
      // down reads what the device holds after Render has returned.
      const d3d9::RecordedDraw& draw = system.Draws().front();
      EXPECT_EQ(draw.renderStates[D3DRS_CULLMODE], expected[i].cull);
      EXPECT_EQ(draw.renderStates[D3DRS_DESTBLEND], additive ? D3DBLEND_ONE : D3DBLEND_INVSRCALPHA);
      EXPECT_EQ(draw.renderStates[D3DRS_SRCBLEND], D3DBLEND_SRCALPHA);
      EXPECT_EQ(draw.renderStates[D3DRS_ZWRITEENABLE], 0u);
      EXPECT_EQ(draw.renderStates[D3DRS_LIGHTING], 0u);
      EXPECT_EQ(draw.renderStates[D3DRS_ALPHATESTENABLE], 0u);
      EXPECT_EQ(draw.renderStates[D3DRS_FOGENABLE], 0u);
      // From here on the checks are on what the scene gets back, the same for all kinds and both
      // blend modes.
      EXPECT_EQ(RenderState(D3DRS_CULLMODE), static_cast<uint32_t>(D3DCULL_CCW));
      EXPECT_EQ(RenderState(D3DRS_LIGHTING), 1u);
      EXPECT_EQ(RenderState(D3DRS_SRCBLEND), static_cast<uint32_t>(D3DBLEND_ONE));
      EXPECT_EQ(RenderState(D3DRS_ALPHAFUNC), static_cast<uint32_t>(D3DCMP_GREATEREQUAL));
      EXPECT_EQ(RenderState(D3DRS_ALPHATESTENABLE), 1u);
      EXPECT_EQ(RenderState(D3DRS_ZWRITEENABLE), 1u);
      if (additive)
        EXPECT_EQ(RenderState(D3DRS_DESTBLEND), expected[i].destAfter);
      else
        EXPECT_EQ(StageState(0, D3DTSS_ALPHAOP), expected[i].alphaOpAfter);
      MarkRemoved(e);
    }
  }
}

TEST_F(BillBoard, ASecondBillboardWithTheSameBlendingResendsOnlyWhatTheRestoreChanged) {
  KNEffectBillBoard* first = Make(1, 0);
  KNEffectBillBoard* second = Make(1, 0);
  // A wait of 0 only starts both billboards, so that they are ready to draw with the same texture
  // and blending.
  for (KNEffectBillBoard* b : {first, second}) RunTo(b, 0);
  first->Render();
  // Dropping the first billboard's calls leaves just those of the second to be counted.
  system.ClearCalls();
  second->Render();
  EXPECT_EQ(system.Count("SetTexture"), 0u) << "the same texture stays bound";
  // The arguments are Direct3D 9 state numbers: 27 is alpha blending, 28 fog, 20 the destination
  // blend with 6 for inverse source alpha, and 14 depth write.
  EXPECT_EQ(system.CountWithArguments("SetRenderState", "27, 1"), 0u) << "blending stays on";
  EXPECT_EQ(system.CountWithArguments("SetRenderState", "28, 0"), 0u) << "fog stays off";
  EXPECT_EQ(system.CountWithArguments("SetRenderState", "20, 6"), 0u) << "destination blend unchanged";
  EXPECT_EQ(system.CountWithArguments("SetRenderState", "14, 0"), 1u) << "depth write was set back on";
}

TEST_F(BillBoard, RibbonsShrinkTowardsTheirFirstPointAndFade) {
  PlaceEffectTexture(1);
  auto* r = MakeEffect<KNEffectBillBoard3>(0.f, 1.f, 0.f, 8.f, 1.f, 0.f, 1, 0xFF808080u, 1000u, 1.f, 0.5f);
  r->fade = 1;
  // Shrinking is timed from this field, so with a life of 1000 ms the next step of 500 ms is
  // exactly half.
  r->shrinkStart = kStartTime;
  Step(500);
  r->FrameMove(1);
  EXPECT_FLOAT_EQ(r->quadA[1].x, 4) << "halfway through: the tail halves";
  EXPECT_FLOAT_EQ(r->quadA[0].y, 0.5f);
  EXPECT_FLOAT_EQ(r->quadA[2].y, 1.5f);
  EXPECT_EQ(r->quadB[0].colour, 0xFF808080u) << "sin(pi / 2)";
  Step(250);
  r->FrameMove(1);
  // Each update shortens the tail left by the one before, so the length depends on how many
  // updates there were: 8 x 0.5 = 4, then 4 x 0.25 = 1. Scaling the first length would give 2.
  EXPECT_FLOAT_EQ(r->quadA[1].x, 4 * (1 - 0.75f)) << "from the last tail, not the first";
  // 1001 ms in all, just past the life of 1000.
  Step(251);
  r->FrameMove(1);
  EXPECT_EQ(r->Removed, 1);
}

TEST_F(BillBoard, AnEndlessGlowTakesItsPhaseFromItsPlaceWhereverThatIs) {
  auto* glow = MakeEffect<KNEffectBillBoard2>(1, 0, 1.f, 1.f, 1.f, 0.f, 0);
  glow->additiveBlend = 1;
  // 3e9 alone does not fit a 32-bit signed integer, nor does the sum of two coordinates of 2e9,
  // and a negative place can give a negative remainder. The progress has to stay from 0 to below 1
  // in all three cases.
  for (const float at : {2e9f, -2e9f, 3e9f}) {
    glow->x = glow->z = at;
    glow->FrameMove(1);
    EXPECT_GE(glow->progress, 0.f) << at;
    EXPECT_LT(glow->progress, 1.f) << at;
  }
}

TEST_F(BillBoard, RingsSpinAndFlashesGrowFromTheirCentre) {
  // The last argument is the time of one turn in ms, and its sign gives the direction. The phase
  // comes from the clock, not the age: 101000 is 25 turns of 4000 and 1000 more.
  auto* ring = MakeEffect<KNEffectBillBoard2>(1, 0, 2.f, 2.f, 2.f, 0.f, -4000);
  Step(1000);  // the clock stands at 101000: a quarter turn past a whole period, backwards
  ring->FrameMove(1);
  EXPECT_NEAR(ring->spinAngle, -0.25f * 2 * kEffectPi, 1e-5);

  // The scale is read when the flash is made, so it is needed only around the constructor: 100 x 2
  // gives a width of 200 and 50 x 1 a height of 50.
  g_UIScaleX = 2, g_UIScaleY = 1;
  auto* flash = MakeEffect<KNEffectBillBoard4>(1, 1000, 100.f, 50.f, 1.f, 9, 9);
  g_UIScaleX = g_UIScaleY = 1;
  flash->centreX = 400, flash->centreY = 300, flash->driftX = 40;
  flash->FrameMove(1);
  Step(500);
  flash->FrameMove(1);
  // The drift of 40 counts over the whole life, so half of it, 20, is reached here and the left
  // edge lies at 320.
  EXPECT_FLOAT_EQ(flash->vertices[0].x, 400 + 20 - 100) << "half of 200 wide, drifted by half";
  EXPECT_FLOAT_EQ(flash->vertices[2].y, 300 + 25);
  EXPECT_EQ(flash->frameDuration, 80);
}

}  // namespace
