// A fight's effects drawn by llvmpipe through the GL device: the class-16 creature of look
// 6 scatters seven green sparks over its body points, the class-66 creature wears its blue
// wisps round its head, and an attacker's swing gathers at its target, not at itself. With
// RYN_SCREENSHOTS set, the frames are saved as "aura-sparks-wisps.png" and
// "swing-at-target.png".
#include "../../effects/EffectPixelFixture.h"
#include "game/characters/KNHuman.h"

namespace {

using namespace effect_pixels;

class AuraPixels : public EffectPixels {
protected:
  // A creature whose body points stand in a column 1 unit apart from (-2, -3) upwards; it
  // is not drawn itself, only its auras.
  KNHuman* Creature(int32_t classCode, int look, float column) {
    auto* h = new KNHuman(scene);
    scene->CharacterGroup->AddChild(h);
    h->ClassCode = classCode;
    h->LookParts[0].Mesh = static_cast<uint16_t>(look);
    h->x = column, h->z = 0;
    for (int i = 0; i < kBodyPoints; ++i) h->BodyPoints[i] = {column, -3.0f + static_cast<float>(i), 0};
    return h;
  }
  static bool Greenish(D3DCOLOR c) {
    const int r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
    return g > 0x60 && g > r + 0x30 && g > b;
  }
  static bool Bluish(D3DCOLOR c) {
    const int r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
    return b > 0x50 && b > r + 0x20 && b > g + 0x20;
  }
};

TEST_F(AuraPixels, SparksClimbOneBodyAndWispsCrownTheOther) {
  if (!gl.Ready()) SKIP_WITHOUT_GL() << "no OpenGL 3.3 device here";
  Place(0, 0xFFFFFFFF);
  Look(false, 12);
  Creature(16, 6, -2.0f)->SpawnAuras();
  KNHuman* wisp = Creature(66, 0, 3.0f);
  for (int i = 0; i < 5; ++i) {
    wisp->SpawnAuras();
    Frame();  // starts the new wisps
    clock.Advance(60);
  }
  clock.Advance(100);  // the newest wisps and the sparks well into their fade in
  const std::vector<D3DCOLOR> pixels = Frame();
  Save(pixels, "aura-sparks-wisps.png");
  // 64 pixels over 12 units: the sparks' column at x = -2 is pixel 21, points 1..7 at rows
  // 42 down to 10; the wisps round point 8 (5.6 units up) stand at the top right, about
  // pixel 48 across.
  int sparkRows = 0;
  for (int point = 1; point <= 7; ++point) {
    const int row = 32 - static_cast<int>((-3.0f + point) * 64 / 12);
    int green = 0;
    for (int y = row - 3; y <= row + 3; ++y)
      for (uint32_t x = 15; x < 28; ++x) green += y >= 0 && y < 64 && Greenish(At(pixels, x, static_cast<uint32_t>(y)));
    sparkRows += green > 4;
  }
  EXPECT_EQ(sparkRows, 7) << "a spark at each body point 1..7";
  int blue = 0, elsewhere = 0;
  for (uint32_t y = 0; y < kSide; ++y)
    for (uint32_t x = 0; x < kSide; ++x) {
      if (x >= 40 && x < 57 && y < 16) blue += Bluish(At(pixels, x, y));
      else if (x >= 30 && x < 38) elsewhere += !ColourNear(At(pixels, x, y), kBackground, 6);
    }
  EXPECT_GT(blue, 20) << "the wisps over the second creature's head";
  EXPECT_EQ(elsewhere, 0) << "nothing between the two";
}

TEST_F(AuraPixels, ASwingGathersAtItsTarget) {
  if (!gl.Ready()) SKIP_WITHOUT_GL() << "no OpenGL 3.3 device here";
  for (const int texture : {2, 56, 231}) Place(texture, 0xFFFFFFFF);
  Place(47, kBlue);
  render->measuredFrameRate = 60;
  Look(false, 8);  // 8 pixels a unit, the origin at (32, 32)
  KNHuman* attacker = Creature(1, 0, -3.0f);
  KNHuman* target = Creature(20, 0, 2.0f);
  target->Id = 1001;
  attacker->LastTargetId = 1001;
  const D3DXVECTOR3 arc(1.6f, 1.0f, 0);
  attacker->SpawnSwingFx(0, &arc);
  for (int t = 0; t < 700; t += 50) {
    clock.Advance(50);
    for (TreeNode* n = scene->EffectGroup->FirstChild; n != nullptr; n = n->NextSibling)
      if (n->Removed == 0) n->FrameMove(1);
  }
  const std::vector<D3DCOLOR> pixels = Frame();
  Save(pixels, "swing-at-target.png");
  // The charge's glints stand 0.3 to 0.9 units beyond the target and 1.1 to 1.3 up: pixels
  // 50 to 56 across, about row 22.
  int atTarget = 0, atAttacker = 0;
  for (uint32_t y = 0; y < kSide; ++y)
    for (uint32_t x = 0; x < kSide; ++x) {
      const bool lit = !ColourNear(At(pixels, x, y), kBackground, 6);
      if (x >= 44 && x < 62 && y >= 12 && y < 32) atTarget += lit;
      if (x < 20) atAttacker += lit;
    }
  EXPECT_GT(atTarget, 20) << "the swing at the target";
  EXPECT_EQ(atAttacker, 0) << "nothing at the attacker";
}

}  // namespace
