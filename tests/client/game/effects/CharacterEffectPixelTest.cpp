// Character-bound effects drawn by llvmpipe through the GL device: a weapon trail mid-swing
// (its strip fanning out from the hilt, brightest at its newest edge), an arrow mid-flight
// with its ribbon reaching back towards the start, a shield's flash and a portal's column
// with its rings. Meshes are boxes placed in the mesh cache. With RYN_SCREENSHOTS set, the
// frames are saved.
#include <cmath>
#include <cstring>
#include <vector>

#include "EffectBoxMesh.h"
#include "EffectPixelFixture.h"
#include "game/core/data/ScreenProjection.h"
#include "game/effects/skills/KNSkillMagicShield.h"
#include "game/effects/skills/KNSkillTownPortal.h"
#include "game/effects/weapons/KNArrow.h"
#include "game/effects/weapons/KNEffectSWSwing.h"
#include "game/render/MeshManager.h"
#include "game/render/skin/KNSkinMesh.h"
#include "game/world/KNObject.h"

namespace {

using namespace effect_pixels;

class CharacterEffectPixels : public EffectPixels {
protected:
  void SetUp() override {
    EffectPixels::SetUp();
    g_MeshManager = &meshes;
  }
  void TearDown() override {
    meshes.ReleaseAll();
    g_MeshManager = nullptr;
    EffectPixels::TearDown();
  }
  // Mesh slot `index` holds a white box of `half` size in the effects' own vertex layout.
  void PlaceBox(int index, float half) {
    KNMesh* mesh = testsupport::MakeBoxMesh(*gl.Get(), half);
    ASSERT_NE(nullptr, mesh);
    meshes.meshes[static_cast<size_t>(index)].mesh = mesh;
  }
  static bool Lit(D3DCOLOR c) { return !ColourNear(c, kBackground, 10); }
  static int Brightness(D3DCOLOR c) { return (c >> 16 & 0xFF) + (c >> 8 & 0xFF) + (c & 0xFF); }
  // Lit pixels in a rectangle of pixels [x0, x1) x [y0, y1).
  static int LitIn(const std::vector<D3DCOLOR>& p, uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1) {
    int n = 0;
    for (uint32_t y = y0; y < y1; ++y)
      for (uint32_t x = x0; x < x1; ++x) n += Lit(At(p, x, y));
    return n;
  }

  MeshManager meshes;
};

// From above, north up, 8 units across (8 pixels a unit). The weapon's keys turn 0.5 rad
// a key about the vertical axis; 700 ms into the swing the strip spans 2.25 to 2.85 rad
// (south-east of the hilt), a blade of 2.5 units, its newest edge (furthest south) the
// brightest.
TEST_F(CharacterEffectPixels, AWeaponTrailMidSwingFansOutFromTheHiltBrightestAtItsNewestEdge) {
  if (!gl.Ready()) SKIP_WITHOUT_GL() << "no GL context";
  Place(221, 0xFFFFFFFF);
  Look(true, 8);
  Camera().pitch = -kEffectPi / 2;
  KNObject owner;
  owner.visible = 1;
  KNSkinMesh model(nullptr, nullptr, 50, 0, nullptr, 0, 0, 0, 0);
  model.owner = &owner;
  auto* trail = CreateEffect<KNEffectSWSwing>();
  ASSERT_NE(nullptr, trail);
  trail->model = &model;
  trail->world = D3DMATRIX::Identity();
  const D3DMATRIX identity = D3DMATRIX::Identity();
  std::memcpy(trail->rootMatrix, &identity, sizeof identity);
  std::memcpy(trail->weaponMatrix, &identity, sizeof identity);
  for (int i = 0; i < kSwingKeys; ++i) {
    D3DXMATRIX turn;
    D3DXMatrixRotationY(&turn, 0.5f * static_cast<float>(i));
    std::memcpy(trail->chainKeys[i], &turn, sizeof turn);
  }
  trail->bladeLength = 2.5f;
  trail->ownerKindCode = 1;
  trail->swingStart = EffectClock() - 700;
  const std::vector<D3DCOLOR> pixels = Frame();
  Save(pixels, "effects-swing-trail.png");
  EXPECT_EQ(1, trail->drawFlag);
  EXPECT_GT(LitIn(pixels, 32, 32, 64, 64), 60) << "south-east of the hilt";
  EXPECT_EQ(0, LitIn(pixels, 0, 0, 30, 30)) << "nothing north-west";
  // Along the blade's middle (1.6 units out): the newest edge's side outshines the oldest.
  auto at = [&](float angle) {
    const float r = 1.6f;
    return At(pixels, static_cast<uint32_t>(32 + 8 * r * std::sin(angle)),
              static_cast<uint32_t>(32 - 8 * r * std::cos(angle)));
  };
  EXPECT_GT(Brightness(at(2.8f)), Brightness(at(2.3f)) + 30);
  trail->model = nullptr;  // the model goes before the layer
}

// From the front, 16 units across: an arrow flying from x -6 to 6, 0.9 of the way, with
// its red mesh at x 4.8 and its ribbon back to x -2.4 (0.9 of the way from the start to the
// point a third along); the ribbon fades in over its life of the flight + 2 s, so it is
// still faint; sparks fall below the arrow.
TEST_F(CharacterEffectPixels, AnArrowMidFlightTrailsItsRibbonTowardsTheStart) {
  if (!gl.Ready()) SKIP_WITHOUT_GL() << "no GL context";
  Place(410, 0xFFFFFFFF);
  Place(0, kYellow);
  PlaceBox(871, 0.3f);
  textures->modelList[0].fileName[0] = 'm';
  textures->modelHandles[0] = gl.SolidTexture(kRed);
  Look(false, 16);
  Camera().viewBox[0] = Camera().viewBox[1] = -100;
  Camera().viewBox[2] = Camera().viewBox[3] = 100;
  ScreenView screen;  // a level camera: every point passes the screen test
  g_ScreenView = &screen;
  gl->SetRenderState(D3DRS_LIGHTING, 0);
  auto* arrow = CreateEffect<KNArrow>(-6.f, 0.f, 0.f, 6.f, 0.f, 0.f, 0, 152, 0, 0, 0);
  ASSERT_NE(nullptr, arrow);
  ASSERT_EQ(125u, arrow->flightTime);
  clock.Advance(112);
  const std::vector<D3DCOLOR> pixels = Frame();
  g_ScreenView = nullptr;
  Save(pixels, "effects-arrow-ribbon.png");
  EXPECT_NEAR(4.8f, arrow->position[0], 0.1f);
  EXPECT_TRUE(ColourNear(At(pixels, 51, 32), kRed, 40)) << "the arrow's mesh";
  int ribbon = 0;
  for (uint32_t x = 24; x < 48; ++x) ribbon += (At(pixels, x, 32) & 0xFF) > 0x30;
  EXPECT_GE(ribbon, 20) << "the ribbon between x -2.4 and the arrow";
  EXPECT_EQ(0, LitIn(pixels, 0, 20, 20, 44)) << "nothing behind x -3";
  EXPECT_EQ(0, LitIn(pixels, 56, 20, 64, 44)) << "nothing ahead of the arrow";
  EXPECT_GT(LitIn(pixels, 44, 33, 58, 40), 0) << "a spark under the arrow";
}

// From the front, 8 units across: a shield of mode 0 half way through its flash draws its
// five layers in the flash colour around its owner's place; idle, it draws nothing.
TEST_F(CharacterEffectPixels, AShieldFlashGlowsInItsColourAroundItsPlace) {
  if (!gl.Ready()) SKIP_WITHOUT_GL() << "no GL context";
  Place(57, 0xFFFFFFFF);
  PlaceBox(704, 0.4f);
  PlaceBox(705, 0.5f);
  Look(false, 8);
  auto* shield = CreateEffect<KNSkillMagicShield>(0, static_cast<TreeNode*>(nullptr), 0.f, 0.f, 0.f);
  ASSERT_NE(nullptr, shield);
  shield->SetColor(0xFF0000FF);
  const std::vector<D3DCOLOR> idle = Frame();
  EXPECT_EQ(0, LitIn(idle, 0, 0, kSide, kSide));
  shield->Trigger(0);
  clock.Advance(500);
  const std::vector<D3DCOLOR> pixels = Frame();
  Save(pixels, "effects-shield-flash.png");
  const D3DCOLOR centre = At(pixels, 32, 32);
  EXPECT_GT(centre & 0xFF, 0xC0) << "blue";
  EXPECT_LT(centre >> 16 & 0xFF, 0x40) << "and only blue";
  EXPECT_GT(LitIn(pixels, 16, 16, 48, 48), 100);
  EXPECT_EQ(0, LitIn(pixels, 0, 0, 64, 6)) << "nothing far above";
}

// From above, 8 units across: a blue portal (kind 2) half way: its column (one unit across
// at mid-life) at its place inside the rings (1.5 units) floating up around it.
TEST_F(CharacterEffectPixels, APortalRaisesABlueColumnWithRings) {
  if (!gl.Ready()) SKIP_WITHOUT_GL() << "no GL context";
  Place(58, 0xFFFFFFFF);
  Place(94, 0xFFFFFFFF);
  PlaceBox(703, 0.5f);
  Look(true, 8);
  Camera().pitch = -kEffectPi / 2;
  const float at[3] = {0, 0, 0};
  CreateEffect<KNSkillTownPortal>(at, 2);
  std::vector<D3DCOLOR> pixels;
  for (int ms = 0; ms <= 500; ms += 100, clock.Advance(100)) pixels = Frame();
  Save(pixels, "effects-portal-column.png");
  const D3DCOLOR centre = At(pixels, 32, 32);
  EXPECT_GT(centre & 0xFF, 0xC0) << "blue";
  EXPECT_LT(centre >> 16 & 0xFF, 0x40) << "no red";
  const D3DCOLOR ring = At(pixels, 37, 32);
  EXPECT_GT(ring & 0xFF, 0x80) << "a ring beyond the column";
  EXPECT_EQ(0, LitIn(pixels, 0, 0, 20, kSide)) << "nothing far aside";
}

}  // namespace
