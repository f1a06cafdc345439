// Skill effects drawn by llvmpipe through the GL device: a flame ring half way through its
// sweep (tongues of flame on its radius over its glow), the burst a meteor leaves where it
// lands, the Judgement's three rings, and the white flames a lava tile's fire throws up. With RYN_SCREENSHOTS set, the frames are saved.
#include <cmath>

#include "../EffectPixelFixture.h"
#include "game/effects/skills/KNSkillFire.h"
#include "game/effects/skills/KNSkillFlameRing.h"
#include "game/effects/skills/KNSkillJudgement.h"
#include "game/effects/skills/KNSkillMeteorStorm.h"
#include "platform/Random.h"

namespace {

using namespace effect_pixels;

class SkillPixels : public EffectPixels {
protected:
  // From straight above, north up, `span` units across; facing quads lie flat to the eye.
  void LookDown(float span) {
    Look(true, span);
    Camera().pitch = -kEffectPi / 2;
  }
  // Orthographic, `span` units across, looking down at `pitch` (radians below the
  // horizon) along +z; facing quads turn to the same eye.
  void LookObliquely(float span, float pitch) {
    const D3DXVECTOR3 eye(0, 50 * std::sin(pitch), -50 * std::cos(pitch)), at(0, 0, 0), up(0, 1, 0);
    D3DXMATRIX view, projection;
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    D3DXMatrixOrthoLH(&projection, span, span, 1, 1000);
    gl->SetTransform(D3DTS_VIEW, &view);
    gl->SetTransform(D3DTS_PROJECTION, &projection);
    render->view = view, render->projection = projection;
    Camera().yaw = kEffectPi / 2, Camera().pitch = -pitch;
    Camera().eye[0] = 0, Camera().eye[1] = 0, Camera().eye[2] = -10;
    g_RenderDevice = render.get();
  }
  // Pixels within `inner`..`outer` units of the view's centre (4 pixels a unit) that pass.
  template <class Test>
  static int CountIn(const std::vector<D3DCOLOR>& pixels, float inner, float outer, Test test) {
    int n = 0;
    for (uint32_t y = 0; y < kSide; ++y)
      for (uint32_t x = 0; x < kSide; ++x) {
        const float d =
            std::hypot(static_cast<float>(x) + 0.5f - 32, static_cast<float>(y) + 0.5f - 32) / 4;
        if (d >= inner && d < outer && test(At(pixels, x, y))) ++n;
      }
    return n;
  }
  static bool Reddish(D3DCOLOR c) { return (c >> 16 & 0xFF) > 0x90 && (c >> 8 & 0xFF) < 0x60; }
  static bool Lit(D3DCOLOR c) { return !ColourNear(c, kBackground, 6); }
};

TEST_F(SkillPixels, AFlameRingAt400MsStandsItsTonguesOnItsRadiusOverItsGlow) {
  if (!gl.Ready()) SKIP_WITHOUT_GL() << "no GL context";
  for (int texture : {62, 63, 64}) Place(texture, kRed);
  Place(7, 0xFFFFFFFF);  // the glow: the decal's own colour
  LookDown(16);
  render->measuredFrameRate = 60;
  g_FlameRingCount = 0;
  platform::srand(4);
  const float at[3] = {0, 0, 0};
  CreateEffect<KNSkillFlameRing>(at);
  for (int ms = 0; ms < 400; ms += 20) {
    Frame();
    clock.Advance(20);
  }
  const std::vector<D3DCOLOR> pixels = Frame();
  Save(pixels, "skill-flame-ring.png");
  // Tongues stand 1.6 to 2.1 wide on the 2.5-unit circle: from above they reach about a unit
  // either side of it and two units on; the glow spreads 6 units across under them.
  EXPECT_GT(CountIn(pixels, 1.5f, 4.5f, Reddish), 300);
  EXPECT_EQ(CountIn(pixels, 5.2f, 99, Reddish), 0) << "nothing far out";
  const D3DCOLOR glow = At(pixels, 32, 32);
  EXPECT_GT(glow >> 16 & 0xFF, (glow >> 8 & 0xFF) + 0x10)
      << std::hex << glow << ": a warm glow in the middle";
  EXPECT_GT(glow >> 16 & 0xFF, 0x30u) << std::hex << glow;
  g_FlameRingCount = 0;
}

TEST_F(SkillPixels, AMeteorLandsInABurstOfFlameOverAGlowingMark) {
  if (!gl.Ready()) SKIP_WITHOUT_GL() << "no GL context";
  Place(33, kYellow);
  Place(7, 0xFFFFFFFF);
  Place(8, kBlue);  // the flash ring
  LookObliquely(16, kEffectPi / 4);
  const float from[3] = {-6, 6, 0}, target[3] = {0, 1, 0};  // a hit point a unit up
  auto* meteor = CreateEffect<KNSkillMeteorStorm>(from, target, 0, 0);
  Frame();
  clock.Advance(130);
  Frame();
  ASSERT_EQ(meteor->Removed, 1) << "landed after 125 ms";
  objects->PurgeRemovedNodes();
  for (int ms = 0; ms < 250; ms += 25) {
    Frame();
    clock.Advance(25);
  }
  const std::vector<D3DCOLOR> pixels = Frame();
  Save(pixels, "skill-meteor-impact.png");
  // A quarter second on: the flash ring has grown to 2.5 units over the mark, and the burst
  // (drawn upside down, 3.5 x 1.5 at first, every side growing 0.004 a ms) is 4.5 x 0.5.
  int blue = 0, yellow = 0, warm = 0;
  for (const D3DCOLOR c : pixels) {
    const uint32_t r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
    blue += b > 0xA0;  // the ring, also where it lies over the mark
    yellow += r > 0xC0 && g > 0xC0;  // the burst, white where the ring lies over it
    warm += r > g + 0x20 && g > b;  // the ember-coloured mark
  }
  EXPECT_GT(blue, 30) << "the flash ring";
  EXPECT_GT(yellow, 20) << "the burst";
  EXPECT_GT(warm, 30) << "the mark on the ground";
  EXPECT_TRUE(ColourNear(At(pixels, 32, 2), kBackground, 6)) << "the trail has faded above";
}

TEST_F(SkillPixels, JudgementKindThreeShowsThreeRingsTheThirdHalfTheSize) {
  if (!gl.Ready()) SKIP_WITHOUT_GL() << "no GL context";
  Place(418, kBlue);
  Place(419, kRed);
  LookDown(16);
  const float at[3] = {0, 0, 0};
  CreateEffect<KNSkillJudgement>(at, 3, 1.0f);
  Frame();
  clock.Advance(1500);  // half their life: the colour curve at its height
  const std::vector<D3DCOLOR> pixels = Frame();
  Save(pixels, "skill-judgement-rings.png");
  // Two rings 5.6 units across turning against each other and one of 2.8 in the middle.
  const D3DCOLOR middle = At(pixels, 32, 32);
  EXPECT_GT(middle >> 16 & 0xFF, 0x60u) << std::hex << middle << ": the small red ring";
  const D3DCOLOR outer = At(pixels, 32 + 8, 32);  // 2 units out
  EXPECT_GT(outer & 0xFF, 0x80u) << std::hex << outer << ": the blue rings";
  EXPECT_LT(outer >> 16 & 0xFF, 0x60u) << std::hex << outer;
  EXPECT_EQ(CountIn(pixels, 4.1f, 99, Lit), 0) << "nothing beyond the rings' corners";
}

TEST_F(SkillPixels, ALavaFireThrowsWhiteFlamesThatRise) {
  if (!gl.Ready()) SKIP_WITHOUT_GL() << "no GL context";
  Place(33, 0xFFF0F0F0);
  Place(7, 0xFFFFFFFF);
  Look(false, 16);  // from the front, 4 pixels a unit, the ground at row 32
  render->measuredFrameRate = 60;
  platform::srand(2);
  const float at[3] = {0, 0, 0};
  CreateEffect<KNSkillFire>(at, 1, nullptr, 0xFFFFFFFFu, 0x22331100u);  // as a lava tile makes it
  for (int ms = 0; ms < 1200; ms += 16) {
    Frame();
    clock.Advance(16);
  }
  const std::vector<D3DCOLOR> pixels = Frame();
  Save(pixels, "skill-lava-fire.png");
  // Flames 1.2 units across rise 4 units over their second, one every 300 ms.
  int above = 0, below = 0;
  for (uint32_t y = 0; y < kSide; ++y)
    for (uint32_t x = 24; x < 40; ++x) {
      const D3DCOLOR c = At(pixels, x, y);
      const bool white = (c >> 16 & 0xFF) > 0x60 && (c >> 16 & 0xFF) == (c & 0xFF);
      (y < 30 ? above : below) += white;
    }
  EXPECT_GT(above, 40) << "flames above the ground";
  EXPECT_GT(above, 2 * below) << "rising, not sinking";
  EXPECT_TRUE(ColourNear(At(pixels, 4, 4), kBackground, 6));
}

}  // namespace
