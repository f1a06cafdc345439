// The mesh effect (phases, animations, the colour written into the shared mesh and when it
// is skipped, the meshes never drawn, the brazier's exemptions, its edge-fade stage), the
// rotating mesh (kinds, ending, glow and trails, hidden effects) and the particle emitter,
// on the recording device and a scripted clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "../EffectFixture.h"
#include "game/characters/KNHuman.h"
#include "game/effects/billboards/KNEffectBillBoard.h"
#include "game/effects/bursts/KNEffectParticle.h"
#include "game/effects/meshes/EffectMeshVertices.h"
#include "game/effects/meshes/KNEffectMesh.h"
#include "game/effects/meshes/KNEffectMeshRotate.h"
#include "platform/Random.h"
#include "platform/d3dx/D3DXMath.h"

namespace {

using effect_testing::MakeEffect;

using effect_testing::EffectFixture;
using effect_testing::kStartTime;

class MeshEffect : public EffectFixture {
protected:
  void SetUp() override {
    EffectFixture::SetUp();
    camera().viewDir[0] = 1;  // looking along +x; the effects stand within their extent
    PlaceEffectTexture(5);
  }
  // The 0.5 passed last shows up as the yaw of the animations that do not turn the mesh. The
  // effect also stands at x 0.5, which is the translation in the expected world matrix.
  KNEffectMesh* Make(int index, uint32_t argb = 0xFF808080, int animation = 0) {
    auto* m = MakeEffect<KNEffectMesh>(index, argb, animation, 0.5f);
    m->x = 0.5f;
    return m;
  }
  // Reads the transform the device holds at the moment, so it must be called right after the draw
  // being checked.
  D3DMATRIX World() {
    D3DMATRIX m;
    device->device->GetTransform(D3DTS_WORLD, &m);
    return m;
  }
};

TEST_F(MeshEffect, CyclesItsPhaseOverThePeriodAndEndsOnlyWithALife) {
  PlaceMesh(600);
  auto* endless = Make(600);
  auto* limited = Make(600);
  endless->period = limited->period = 400;
  limited->life = 1000;
  struct Tick {
    int ms;
    float phase;
    bool limitedEnded;
  };
  // The steps add up: 100 / 400 gives 0.25, 400 wraps to 0, 1000 leaves 200 / 400 = 0.5 and 1001
  // gives 0.5025. At exactly 1000 ms the limited effect still lives; one more millisecond ends it.
  for (const Tick s : {Tick{100, 0.25f, false}, {300, 0.0f, false}, {600, 0.5f, false}, {1, 0.5025f, true}}) {
    Step(s.ms);
    endless->FrameMove(1);
    limited->FrameMove(1);
    EXPECT_NEAR(endless->phase, s.phase, 1e-4) << "after " << s.ms;
    EXPECT_EQ(limited->Removed == 1, s.limitedEnded) << "after " << s.ms;
  }
  EXPECT_EQ(limited->visible, 0);
  Step(10'000'000);
  endless->FrameMove(1);
  EXPECT_EQ(endless->Removed, 0) << "a life of 0 cycles for ever";
  EXPECT_FLOAT_EQ(endless->scale, 1.0f) << "the scale is the mesh's extent";
  // A zero period must not be used as a divisor; the phase is held at 0 instead.
  endless->period = 0;
  endless->FrameMove(1);
  EXPECT_EQ(endless->phase, 0.0f) << "a period of 0 stays at the start";
}

TEST_F(MeshEffect, AnimationsSetTheMeshsTextureScalesAndTurn) {
  KNMesh* mesh = PlaceMesh(600);
  struct Case {
    int animation;
    int ms;  // into a 1000 ms period
    float scaleXZ, scaleY, yaw;
    int texture;  // -2: the mesh's own stays
  };
  // The growth at phase 0.5, about 1.954: the sine part starts at phase 0.2, hence the 0.3. Both
  // parts give 1.5 at 0.2 (0.2 x 5 + 0.5 and sin(0) + 1.5), so the size does not jump there.
  const float g = std::sin(0.3f * kEffectPi / 2) + 1.5f;
  // The phase is the time over 1000 ms. Animation 2 at 250 ms multiplies the height scale 3 by
  // 0.25 x 2, giving 1.5, and turns by a quarter of pi.
  const Case cases[] = {
      {0, 250, 2, 3, 0.5f, -2},
      {1, 250, 2, 3, 0.5f, 5},
      {2, 250, 2, 0.25f * 2 * 3, 0.25f * kEffectPi, -2},
      {3, 500, 2, 3, 0.5f * kEffectPi, -2},
      {4, 100, 2 * 1.0f, 3 * 1.0f, 0.5f, 5},  // before 0.2: 0.1 x 5 + 0.5
      {4, 500, 2 * g, 3 * g, 0.5f, 5},
      {5, 250, 2, 3, 0.5f, 5},
  };
  for (const Case& c : cases) {
    // A marker for the mesh's own texture. The effect is given texture 5 in each case, so a 77
    // left after the draw shows that the animation ignores it.
    mesh->textureIndices[0] = 77;
    auto* m = Make(600, 0xFF808080, c.animation);
    m->texture = 5;
    m->scaleXZ = 2, m->scaleY = 3;
    Step(c.ms);
    m->FrameMove(1);
    system.ClearCalls();
    m->Render();
    EXPECT_EQ(MeshDraws(), 1u) << "animation " << c.animation;
    EXPECT_NEAR(mesh->scaleXZ, c.scaleXZ, 1e-4) << "animation " << c.animation;
    EXPECT_NEAR(mesh->scaleY, c.scaleY, 1e-4) << "animation " << c.animation;
    EXPECT_EQ(mesh->textureIndices[0], c.texture == -2 ? 77 : c.texture) << "animation " << c.animation;
    D3DXMATRIX r, s, t;
    D3DXMatrixRotationYawPitchRoll(&r, c.yaw, -kEffectPi / 2, kEffectPi / 2);
    D3DXMatrixScaling(&s, mesh->scaleXZ, mesh->scaleY, mesh->scaleXZ);
    D3DXMatrixTranslation(&t, 0.5f, 0, 0);
    // D3DX matrices apply from left to right: the mesh is turned first, then scaled along the
    // world axes, then moved. Another order would give a different matrix, as the two scales
    // differ.
    const D3DXMATRIX want = r * s * t;
    const D3DMATRIX got = World();
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(got.Data()[i], want.Data()[i], 1e-4) << "animation " << c.animation;
    MarkRemoved(m);
    objects->PurgeRemovedNodes();
    // Completes the period, so each case moves the clock by a whole 1000 ms and starts at the same
    // point of the cycle.
    Step(1000 - c.ms);
  }
}

TEST_F(MeshEffect, PulseAndFadeScaleTheColourInSixtyFourSteps) {
  KNMesh* mesh = PlaceMesh(600);
  struct Case {
    bool pulse;
    int animation, ms;
    float k;
  };
  // The pulse is at 1.0 a quarter into the period and at 0.6 at three quarters. The fade is 0 at
  // the start, which clears all four channels, alpha included.
  const Case cases[] = {
      {false, 0, 750, 1.0f},
      {true, 0, 250, 1.0f},
      {true, 0, 750, 38.0f / 64},  // sin = -1: 0.6 x 64 = 38.4
      {true, 4, 750, 45.0f / 64},  // the fade wins: sin(0.75 pi) x 64 = 45.25
      {false, 4, 0, 0.0f},
  };
  for (const Case& c : cases) {
    auto* m = Make(600, 0xC8806040, c.animation);
    m->pulse = c.pulse ? 1 : 0;
    Step(c.ms);
    m->FrameMove(1);
    m->Render();
    // Two cuts follow each other: the factor is first cut to whole 64ths, then the channel to a
    // whole number. For example, 0xC8 = 200 at 38 / 64 is 118.75 and becomes 118.
    const auto scaled = [&](int v) { return static_cast<uint32_t>(static_cast<float>(v) * c.k); };
    const uint32_t want = scaled(0xC8) << 24 | scaled(0x80) << 16 | scaled(0x60) << 8 | scaled(0x40);
    for (const EffectVertex& v : MeshVertices(*mesh)) ASSERT_EQ(v.colour, want) << std::hex << v.colour;
    MarkRemoved(m);
    objects->PurgeRemovedNodes();
    Step(1000 - c.ms);
  }
}

TEST_F(MeshEffect, TheSameColourIsWrittenOnceAFrameButAlwaysWithoutAnAreaOrWhileScrolling) {
  KNMesh* mesh = PlaceMesh(600);
  // Makes area 40 a shown one, so both effects carry a real area and the once-a-frame rule can
  // apply to them.
  g_ShownAreaIds[0] = 40;
  auto* a = Make(600);
  auto* b = Make(600);
  a->Tag = b->Tag = 40;
  // The rewrite check uses this count as the frame number and stamps it on the mesh.
  device->worldLightingCount = 7;
  // Writes a colour neither effect uses, without touching the frame stamp. If it survives the next
  // Render, the rewrite was skipped.
  const auto mark = [&] { RecolourEffectMesh(*mesh, 0x12345678); };
  auto colour = [&] { return MeshVertex(*mesh, 0).colour; };
  a->Render();
  EXPECT_EQ(colour(), 0xFF808080u);
  EXPECT_EQ(mesh->effectColourFrame, 7);
  mark();
  b->Render();
  EXPECT_EQ(colour(), 0x12345678u) << "the second effect of the frame skips the rewrite";
  device->worldLightingCount = 8;
  b->Render();
  EXPECT_EQ(colour(), 0xFF808080u) << "a new frame writes again";
  mark();
  b->Tag = -1;
  b->Render();
  EXPECT_EQ(colour(), 0xFF808080u) << "an effect without an area always writes";
  EXPECT_EQ(mesh->effectColourFrame, 0) << "and forgets the frame";
  mark();
  // The frame count is still 8, but the stamp was reset to 0 by the effect without an area, so
  // this effect has to write again.
  a->Render();
  EXPECT_EQ(colour(), 0xFF808080u);
  mark();
  // The draw just above stamped frame 8, so without scrolling the next draw in this frame would
  // skip the mesh and leave the marker.
  a->scrollMode = 1;
  Step(500);
  a->FrameMove(1);
  a->Render();
  EXPECT_EQ(colour(), 0xFF808080u) << "scrolling always writes";
  EXPECT_NEAR(MeshVertex(*mesh, 0).u, 0.5f + 0.0005f, 1e-6);
  a->scrollMode = 2;
  Step(37);
  // There is no FrameMove after the 37 ms step, so the shift of 0.037 in v is worked out by Render
  // itself.
  a->Render();
  EXPECT_NEAR(MeshVertex(*mesh, 0).v, 0.5f + 0.037f, 1e-6);
}

TEST_F(MeshEffect, AMeshOfAnotherVertexFormatKeepsItsBytesAndStillDraws) {
  // The stride of 40 is not that of EffectVertex, so writing colours or coordinates at
  // EffectVertex offsets would damage the buffer.
  KNMesh* mesh = PlaceMesh(601, 1.0f, 40);
  const std::vector<uint8_t> before = mesh->vertexBuffer->Bytes();
  auto* m = Make(601);
  // Pulse and scrolling ask for both a new colour and new coordinates, so both ways of writing to
  // the vertices have to be refused.
  m->pulse = 1;
  m->scrollMode = 1;
  m->FrameMove(1);
  system.ClearCalls();
  m->Render();
  EXPECT_EQ(mesh->vertexBuffer->Bytes(), before);
  EXPECT_EQ(MeshDraws(), 1u);
}

TEST_F(MeshEffect, Meshes520To530AreNeverDrawnNorUpdatedInTheField) {
  // 520 and 530 are the ends of the range, both included; 519 and 531 are the nearest meshes
  // outside it and must update and draw as usual.
  for (int index : {520, 525, 530, 519, 531}) {
    PlaceMesh(index);
    auto* m = Make(index);
    Step(300);
    m->FrameMove(1);
    const bool undrawn = index >= 520 && index <= 530;
    EXPECT_EQ(m->phase == 0, undrawn) << index;
    for (const int kind : {kKindField, kKindSelectServer}) {
      scene->Kind = kind;
      system.ClearCalls();
      m->Render();
      EXPECT_EQ(MeshDraws(), undrawn ? 0u : 1u) << index << " in scene " << kind;
    }
    // The next index is updated at the top of the loop and needs the field scene again.
    scene->Kind = kKindField;
  }
}

TEST_F(MeshEffect, TheBrazierUpdatesInCharacterSelectionOutsideItsArea) {
  PlaceMesh(506);
  PlaceMesh(600);
  scene->Kind = kKindSelectChar;
  auto* brazier = Make(506);
  auto* other = Make(600);
  brazier->Tag = other->Tag = 91;  // not among the shown areas
  Step(250);
  // The result tells whether the update went ahead: 1 for the brazier, 0 for the other mesh, which
  // stops because its area is not shown and keeps its phase at 0.
  EXPECT_EQ(brazier->FrameMove(1), 1);
  EXPECT_EQ(other->FrameMove(1), 0);
  EXPECT_NEAR(brazier->phase, 0.25f, 1e-4);
  EXPECT_EQ(other->phase, 0);
}

TEST_F(MeshEffect, AFarFieldEffectWaitsWithinTheViewRangeMarginAndStopsBeyond) {
  PlaceMesh(600);
  auto* m = Make(600);
  // Area 91 is not shown, so in the field the distance alone decides.
  m->Tag = 91;
  const float range = device->GetViewRange();
  struct Case {
    float distance;
    int result;
    bool updated;  // and drawn
  };
  // There are three bands: near effects update and draw; at 40 beyond the view range they return 1
  // but stand still; at 50 beyond they return 0. The first case stays below both 60 and the range,
  // whichever is smaller.
  for (const Case c : {Case{std::min(60.0f, range) - 1, 1, true}, {range + 40, 1, false}, {range + 50, 0, false}}) {
    m->x = c.distance;
    m->phase = 0;
    Step(100);
    EXPECT_EQ(m->FrameMove(1), c.result) << c.distance;
    EXPECT_EQ(m->phase != 0, c.updated) << c.distance;
    // Set by hand so that a missing draw comes from Render's own distance check and not from a
    // flag cleared earlier.
    m->visible = 1;  // as a near update left it
    system.ClearCalls();
    EXPECT_EQ(m->Render(), c.result) << c.distance;
    EXPECT_EQ(MeshDraws(), c.updated ? 1u : 0u) << c.distance;
  }
  // The effect still stands 50 beyond the view range with its phase at 0, so the update that
  // follows is due to the shown area alone.
  g_ShownAreaIds[6] = 91;
  m->FrameMove(1);
  EXPECT_NE(m->phase, 0) << "an area among the nine shown ones updates";
  EXPECT_EQ(m->Render(), 1) << "and goes on to its draw";
  g_ShownAreaIds[6] = -1;
  scene->Kind = kKindSelectServer;
  EXPECT_EQ(m->Render(), 0) << "outside the field an area not shown stops";
  scene->Kind = kKindField;
}

TEST_F(MeshEffect, TheBrazierDrawsItsEdgeFadeOnStageOneAndPutsTheStatesBack) {
  PlaceMesh(506);
  auto* fire = Make(506);
  fire->FrameMove(1);
  // Stage 1 states are read from the device around the draw, in the same order both times, so the
  // two arrays can be compared as a whole.
  uint32_t before[3] = {};
  device->device->GetTextureStageState(1, D3DTSS_COLOROP, &before[0]);
  device->device->GetSamplerState(1, D3DSAMP_ADDRESSU, &before[1]);
  device->device->GetTextureStageState(1, D3DTSS_TEXCOORDINDEX, &before[2]);
  system.ClearCalls();
  fire->Render();
  EXPECT_EQ(MeshDraws(), 1u);
  // Equal states before and after would also result from never touching them, so this count is
  // needed to show that the sampler was really set.
  EXPECT_GT(CallsNamed("SetSamplerState"), 0u) << "sampler 1 clamped for the draw";
  uint32_t after[3] = {};
  device->device->GetTextureStageState(1, D3DTSS_COLOROP, &after[0]);
  device->device->GetSamplerState(1, D3DSAMP_ADDRESSU, &after[1]);
  device->device->GetTextureStageState(1, D3DTSS_TEXCOORDINDEX, &after[2]);
  EXPECT_EQ(std::vector<uint32_t>(after, after + 3), std::vector<uint32_t>(before, before + 3));
  EXPECT_EQ(RenderState(D3DRS_ZWRITEENABLE), 1u);
  EXPECT_EQ(RenderState(D3DRS_DESTBLEND), static_cast<uint32_t>(D3DBLEND_INVSRCALPHA));
}

TEST_F(MeshEffect, AMaterialMeshTakesTheColourAsItsMaterialAndLeavesTheVertices) {
  // The vertices get a colour of their own, different from the effect's, so any write into them
  // would show.
  KNMesh* mesh = PlaceMesh(600, 1.0f, sizeof(EffectVertex), 0xFF102030);
  auto* m = Make(600, 0xFF336699);
  // This blend mode sends the effect's colour to the device material and not to the vertices. The
  // green byte 0x66 is 102 / 255 = 0.4 in the emissive colour.
  m->additiveBlend = 3;
  m->FrameMove(1);
  m->Render();
  D3DMATERIAL9 material{};
  device->device->GetMaterial(&material);
  EXPECT_NEAR(material.Emissive.g, 0x66 / 255.0f, 1e-5);
  EXPECT_EQ(MeshVertex(*mesh, 3).colour, 0xFF102030u);
}

TEST_F(MeshEffect, VisibleWithinItsExtentAheadOnScreenAndNeverBehind) {
  PlaceMesh(600, 2.0f);
  auto* m = Make(600);
  D3DXMATRIX view, projection;
  const D3DXVECTOR3 eye(0, 0, 0), at(1, 0, 0), up(0, 1, 0);
  // The view must agree with the +x direction the fixture gives the camera, as the cases are laid
  // out for both.
  D3DXMatrixLookAtLH(&view, &eye, &at, &up);
  D3DXMatrixPerspectiveFovLH(&projection, 1.0f, 800.0f / 600, 1, 1000);
  device->view = view;
  device->projection = projection;
  struct Case {
    float x, z;
    int visible;
  };
  // At 1.5 the camera is within the mesh's extent of 2. At x 30 the picture reaches about 30 x
  // tan(0.5) x 4 / 3 = 21.8 to each side, so z 0 is on screen and z 200 far off it. The last case
  // lies behind.
  for (const Case c : {Case{1.5f, 0, 1}, {30, 0, 1}, {30, 200, 0}, {-30, 0, 0}}) {
    m->x = c.x, m->z = c.z;
    EXPECT_EQ(m->IsVisible(), c.visible) << c.x << ", " << c.z;
  }
  m->enabled = 0;
  // Back at a spot that was visible above, so the 0 can come only from the enabled flag.
  m->x = 1.5f, m->z = 0;
  EXPECT_EQ(m->IsVisible(), 0) << "disabled in the field";
  scene->Kind = kKindSelectServer;
  EXPECT_EQ(m->IsVisible(), 1) << "elsewhere always";
}

class RotatingMesh : public EffectFixture {
protected:
  void SetUp() override {
    EffectFixture::SetUp();
    camera().viewDir[0] = 1;
    PlaceMesh(610);
  }
  // Counts glows and trails alike, as both are billboards, including those of derived classes.
  size_t Billboards() {
    size_t n = 0;
    for (TreeNode* node : Layer()) n += dynamic_cast<KNEffectBillBoard*>(node) != nullptr;
    return n;
  }
};

TEST_F(RotatingMesh, KindsTwoAndThreeEndPastTheirProgressTheOthersNever) {
  struct Case {
    int kind;
    int ms;
    bool ended;
  };
  // The end needs a progress above 1: at 1000 of 1000 ms kinds 2 and 3 still live, at 1001 they
  // are removed. Kinds 0 and 1 ignore the duration even after a hundred times its length.
  for (const Case c : {Case{0, 100000, false}, {1, 100000, false}, {2, 1000, false}, {2, 1001, true},
                       {3, 1000, false}, {3, 1001, true}}) {
    auto* r = MakeEffect<KNEffectMeshRotate>(1.f, 2.f, 3.f, c.kind, nullptr, 0, 0);
    r->duration = 1000;
    // The start is set together with the duration, so the progress counts from this moment.
    r->start = EffectClock();
    Step(c.ms);
    r->FrameMove(1);
    EXPECT_EQ(r->Removed == 1, c.ended) << "kind " << c.kind << " after " << c.ms;
    MarkRemoved(r);
    objects->PurgeRemovedNodes();
  }
  auto* zero = MakeEffect<KNEffectMeshRotate>(1.f, 2.f, 3.f, 2, nullptr, 0, 0);
  // The first update runs without any time passed; the end is required only after the second, one
  // millisecond later.
  zero->FrameMove(1);
  Step(1);
  zero->FrameMove(1);
  EXPECT_EQ(zero->Removed, 1) << "a duration of 0 ends within two updates";
}

TEST_F(RotatingMesh, CirclesItsPointOrFollowsAndCarriesItsGlow) {
  auto* r = MakeEffect<KNEffectMeshRotate>(10.f, 2.f, 20.f, 0, nullptr, 0, 0);
  ASSERT_TRUE(r->glow);
  EXPECT_EQ(r->glow->texture, 11);
  EXPECT_EQ(r->glow->frameCount, 8);
  Step(250);
  r->FrameMove(1);
  // The start comes first in the difference, so the angle falls as time passes, with one turn in
  // 1000 ms. The expression must keep this order, or the expected point would run round the other
  // way.
  const float turn = 2 * kEffectPi * static_cast<float>((r->start - EffectClock()) % 1000) / 1000;
  EXPECT_NEAR(r->x, 10.0f + std::cos(turn), 1e-4);
  EXPECT_NEAR(r->z, 20.0f + std::sin(turn), 1e-4);
  // The mesh turns about itself twice as fast as it circles the point, whose radius is 1.
  EXPECT_NEAR(r->yaw, 2 * turn, 1e-4);
  EXPECT_FLOAT_EQ(r->height, 2.0f);
  EXPECT_NEAR(r->glow->height, 2.2f, 1e-5) << "the glow a little higher";
  KNHuman human;
  human.x = 50, human.height = 4, human.z = 60;
  human.angle = 1.25f;
  auto* rider = MakeEffect<KNEffectMeshRotate>(0.f, 0.f, 0.f, 1, &human, 0, 0);
  // With this flag the mesh sits exactly on the followed object, without the circle of radius 1.
  rider->fixed = 1;
  rider->FrameMove(1);
  EXPECT_FLOAT_EQ(rider->x, 50);
  EXPECT_FLOAT_EQ(rider->height, 4);
  EXPECT_FLOAT_EQ(rider->yaw, 1.25f) << "kind 1 turns with the followed object";
  EXPECT_EQ(rider->glow->texture, 56);
  // The character is a local of this test, so the effect must let go of it before the fixture is
  // torn down.
  rider->Target = nullptr;
}

TEST_F(RotatingMesh, LeavesATrailEachUpdateButNothingMovesWhileEffectsAreHidden) {
  auto* r = MakeEffect<KNEffectMeshRotate>(1.f, 2.f, 3.f, 3, nullptr, 0, 0);
  r->meshIndex = 610;
  r->duration = 1000;
  r->FrameMove(1);
  EXPECT_EQ(Billboards(), 1u) << "kind 3 has no glow, one trail";
  g_HideEffects = 1;
  const float x = r->x;
  // Time goes on while effects are hidden, so the unchanged position and trail count show that the
  // update was held back and not that no time had passed.
  Step(300);
  r->FrameMove(1);
  system.ClearCalls();
  r->Render();
  EXPECT_EQ(Billboards(), 1u);
  EXPECT_EQ(r->x, x);
  EXPECT_EQ(MeshDraws(), 0u);
  g_HideEffects = 0;
  // Once effects are shown again, one update adds the second trail and the mesh is drawn.
  r->FrameMove(1);
  r->Render();
  EXPECT_EQ(Billboards(), 2u);
  EXPECT_EQ(MeshDraws(), 1u);
}

TEST_F(RotatingMesh, AnAdditiveMeshIsRecolouredByItsSize) {
  KNMesh* mesh = meshes.meshes[610].mesh;
  auto* r = MakeEffect<KNEffectMeshRotate>(1.f, 2.f, 3.f, 0, nullptr, 0, 0);
  r->meshIndex = 610;
  r->additiveBlend = 1;
  // The size serves twice: as the scale of the mesh and, through sin(size x pi), as its
  // brightness.
  r->size = 0.5f;
  r->Render();
  EXPECT_EQ(MeshVertex(*mesh, 0).colour, 0xFFFFFFFFu) << "sin(pi / 2) = 1";
  // Half of 255 is 127.5, cut to 127 = 0x7F, and written to all four channels, alpha included.
  r->size = 1.0f / 6;
  r->Render();
  EXPECT_EQ(MeshVertex(*mesh, 0).colour, 0x7F7F7F7Fu) << "sin(pi / 6) = 0.5";
  EXPECT_FLOAT_EQ(mesh->scaleXZ, 1.0f / 6);
}

TEST_F(RotatingMesh, TheGlowEndsWithItAndAGlowGoneFirstIsLetGo) {
  auto* first = MakeEffect<KNEffectMeshRotate>(1.f, 2.f, 3.f, 0, nullptr, 0, 0);
  EXPECT_EQ(Layer().size(), 2u);
  MarkRemoved(first);
  // Deleting the rotating mesh marks its glow as removed, so the glow needs the second purge to
  // go.
  objects->PurgeRemovedNodes();
  objects->PurgeRemovedNodes();
  EXPECT_TRUE(Layer().empty()) << "the glow ended with the rotating mesh";
  auto* second = MakeEffect<KNEffectMeshRotate>(1.f, 2.f, 3.f, 1, nullptr, 0, 0);
  MarkRemoved(second->glow.get());
  objects->PurgeRemovedNodes();
  // The handle has to turn empty when the glow is deleted, because the update and the mesh's own
  // end below both look at it.
  EXPECT_FALSE(second->glow) << "the glow was deleted first";
  second->FrameMove(1);
  MarkRemoved(second);
  objects->PurgeRemovedNodes();  // nothing left to end: no touch of freed memory
  // Looks for the type and not for an empty layer, as trails from the update may still be there.
  for (TreeNode* n : Layer()) EXPECT_EQ(dynamic_cast<KNEffectMeshRotate*>(n), nullptr);
}

class ParticleEmitter : public EffectFixture {};

TEST_F(ParticleEmitter, CountZeroMakesNothingAndStillEndsAfterItsLife) {
  // The fifth argument is the particle count and the last one the life in milliseconds. The single
  // node in the layer is the emitter itself.
  auto* e = MakeEffect<KNEffectParticle>(0.f, 0.f, 0.f, 0, 0, 0.1f, 0xFFFFFFFFu, 0, 5, 1.f, 0, 0.f, 1.f, 0.f, 500u);
  EXPECT_EQ(Layer().size(), 1u);
  // The life is exclusive here too: at 500 ms the emitter stays, at 501 ms it is removed.
  Step(500);
  e->FrameMove(1);
  EXPECT_EQ(e->Removed, 0);
  EXPECT_FLOAT_EQ(e->scale, 5.0f);
  Step(1);
  e->FrameMove(1);
  EXPECT_EQ(e->Removed, 1);
  EXPECT_EQ(e->visible, 1) << "the emitter's visible flag is left alone";
}

TEST_F(ParticleEmitter, EachKindGivesItsParticlesTheirMotionAndLife) {
  struct Case {
    int kind;
    int modes[3];
    float motionHeight;
    int life1;  // the second particle's life
  };
  // Kinds 0 and 1 alternate between two motion modes by particle number, the others give all three
  // the same. In kind 4 the particle lives as long as the emitter's 700 ms, in the others 2300 ms.
  const Case cases[] = {{0, {1, 2, 1}, 2.0f, 2300}, {1, {2, 3, 2}, 2.0f, 2300}, {2, {1, 1, 1}, -3.0f, 2300},
                        {3, {1, 1, 1}, 3.0f, 2300}, {4, {13, 13, 13}, 2.0f, 700},  {5, {2, 2, 2}, 5.0f, 2300}};
  for (const Case& c : cases) {
    // The same seed for each kind makes the random offsets and directions repeat from run to run.
    platform::srand(7);
    MakeEffect<KNEffectParticle>(10.f, 20.f, 30.f, c.kind, 3, 0.5f, 0xFF112233u, 0, 5, 2.f, 0, 1.f, 0.f, 0.f, 700u);
    std::vector<KNEffectBillBoard*> particles;
    for (TreeNode* n : Layer())
      if (auto* b = dynamic_cast<KNEffectBillBoard*>(n)) particles.push_back(b);
    // Puts the particles in the order they were made, since mode, size and radius depend on their
    // number.
    std::reverse(particles.begin(), particles.end());  // the layer holds the newest first
    ASSERT_EQ(particles.size(), 3u);
    for (int i = 0; i < 3; ++i) {
      KNEffectBillBoard* b = particles[static_cast<size_t>(i)];
      EXPECT_EQ(b->motionMode, c.modes[i]) << "kind " << c.kind << " particle " << i;
      EXPECT_FLOAT_EQ(b->size[0], i == 1 ? 0.6f : 0.1f);
      // The radius grows by 0.05 with each particle: 0.1, 0.15, 0.2.
      EXPECT_FLOAT_EQ(b->motionRadius, static_cast<float>(i) * 0.05f + 0.1f);
      // The last channel is blue, the 0x33 of the given 0xFF112233.
      EXPECT_EQ(b->channels[3], 0x33);
      EXPECT_EQ(b->x == 10 && b->height == 20 && b->z == 30, c.kind == 5) << "only kind 5 stands exactly";
      // The offset along x may be at most 3 x 0.3 x 2 = 1.8 units either way.
      EXPECT_NEAR(std::fabs(b->x - 10), 0, 3 * 0.3f * 2 + 1e-4);
    }
    EXPECT_FLOAT_EQ(particles[1]->motionHeight, c.motionHeight) << "kind " << c.kind;
    EXPECT_EQ(particles[1]->life, c.life1) << "kind " << c.kind;
    if (c.kind == 4) {
      const float* v = particles[2]->motionVelocity;
      // The velocity is a direction of length 1, so its squares add up to 1.
      EXPECT_NEAR(v[0] * v[0] + v[1] * v[1] + v[2] * v[2], 1.0f, 1e-5);
      EXPECT_EQ(particles[2]->colourCurve, 4);
    }
    // Clears emitter and particles alike; otherwise the next kind would find more than its own
    // three particles in the layer.
    for (TreeNode* n : Layer()) MarkRemoved(n);
    objects->PurgeRemovedNodes();
  }
}

TEST_F(ParticleEmitter, RandomColoursComeFromTheSevenTints) {
  platform::srand(3);
  // The given colour is black, so a red of 0xFF or 0xAA can only come from the random tints.
  MakeEffect<KNEffectParticle>(0.f, 0.f, 0.f, 0, 20, 0.1f, 0xFF000000u, 1, 5, 1.f, 0, 0.f, 1.f, 0.f, 500u);
  for (TreeNode* n : Layer())
    if (auto* b = dynamic_cast<KNEffectBillBoard*>(n)) {
      const uint32_t c = b->vertices[0].colour;
      EXPECT_EQ(c >> 24, 0xFFu);
      EXPECT_TRUE(((c >> 16) & 0xFF) == 0xFF || ((c >> 16) & 0xFF) == 0xAA) << std::hex << c;
    }
}

}  // namespace
