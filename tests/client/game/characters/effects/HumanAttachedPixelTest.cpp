// A character's attached effects drawn by llvmpipe through the GL device: under affect 17
// its halo lies on the ground round its feet, under affect 30 its mark floats over its
// head, and a Speed Up cast flares at its feet. With RYN_SCREENSHOTS set, the frames are
// saved as "attached-from-above.png" and "attached-from-front.png".
#include "../../effects/EffectPixelFixture.h"
#include "game/characters/KNHuman.h"
#include "game/characters/drawing/HumanSizeTable.h"

namespace {

using namespace effect_pixels;

class AttachedPixels : public EffectPixels {
protected:
  // How many pixels of a box are lit in a colour test.
  template <class F>
  static int Count(const std::vector<D3DCOLOR>& pixels, uint32_t x0, uint32_t x1, uint32_t y0, uint32_t y1, F test) {
    int n = 0;
    for (uint32_t y = y0; y < y1; ++y)
      for (uint32_t x = x0; x < x1; ++x) n += test(At(pixels, x, y));
    return n;
  }
  static bool Reddish(D3DCOLOR c) { return (c >> 16 & 0xFF) > (c >> 8 & 0xFF) + 0x18; }
  static bool Greenish(D3DCOLOR c) { return (c >> 8 & 0xFF) > (c >> 16 & 0xFF) + 0x30; }
  static bool Bluish(D3DCOLOR c) { return (c & 0xFF) > (c >> 16 & 0xFF) + 0x30; }
};

TEST_F(AttachedPixels, HaloUnderTheFeetMarkOverTheHeadSpeedUpAtTheFeet) {
  if (!gl.Ready()) SKIP_WITHOUT_GL() << "no OpenGL 3.3 device here";
  Place(94, kRed);
  Place(438, kGreen);
  for (int texture = 33; texture < 42; ++texture) Place(texture, kBlue);  // the flare's nine frames
  Place(8, kBlue);
  auto* h = new KNHuman(scene);
  scene->CharacterGroup->AddChild(h);
  scene->Player = h;
  h->AffectFlag17 = h->AffectFlag30 = 1;
  h->PendingSkill = 9, h->PendingSkillTarget = h, h->PendingSkillTime = timer.GetServerTime();
  clock.Advance(1);
  h->UpdateAttachedEffects(timer.GetServerTime());  // the halo, the mark and the Speed Up
  Look(true, 8);  // from above: 8 pixels a unit, the character at (32, 32)
  Frame();        // starts them
  clock.Advance(300);
  const std::vector<D3DCOLOR> above = Frame();
  Save(above, "attached-from-above.png");
  // The halo: 1.5 units across round the feet (pixels 26..38); the Speed Up's ring grows
  // from nothing to about 0.9 units in 300 ms, inside it.
  EXPECT_GT(Count(above, 26, 38, 26, 38, Reddish), 20) << "the halo round the feet";
  EXPECT_GT(Count(above, 29, 35, 29, 35, Bluish), 8) << "the Speed Up's ring at the feet";
  EXPECT_EQ(Count(above, 0, 64, 0, 20, Reddish) + Count(above, 0, 64, 0, 20, Bluish), 0) << "nothing far away";

  Look(false, 8);  // from the front: the origin at (32, 32), up the screen
  const std::vector<D3DCOLOR> front = Frame();
  Save(front, "attached-from-front.png");
  const float head = SkinSizeOf(h->skinType).Height * h->scale;
  const auto headRow = static_cast<uint32_t>(32 - head * 8);
  EXPECT_GT(Count(front, 28, 36, headRow - 3, headRow + 3, Greenish), 8) << "the mark over the head";
  EXPECT_EQ(Count(front, 0, 64, 34, 64, Greenish), 0) << "not at the feet";
}

}  // namespace
