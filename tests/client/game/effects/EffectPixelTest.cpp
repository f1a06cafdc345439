// Effects drawn by llvmpipe through the GL device: each billboard kind seen where it
// should be, a decal and the skill aim marker laid over a sloped field (hidden under the
// slope if they were flat), texture 33 reaching its border texels where other textures are
// inset, a level-up burst, a spark between two points, and the countdown sequence marking
// its points second by second. With RYN_SCREENSHOTS set, the frames are saved there to
// look at.
#include "EffectPixelFixture.h"
#include "game/effects/sequences/FxSequence.h"
#include "game/effects/sequences/FxSpawners.h"
#include "game/effects/billboards/KNEffectBillBoard.h"
#include "game/effects/billboards/KNEffectBillBoard2.h"
#include "game/effects/billboards/KNEffectBillBoard3.h"
#include "game/effects/billboards/KNEffectBillBoard4.h"
#include "game/effects/bursts/KNEffectLevelUp.h"
#include "game/effects/bursts/KNEffectSpark.h"
#include "game/effects/weather/KNRain.h"
#include "game/world/KNObject.h"
#include "game/effects/weather/KNSnow.h"
#include "game/core/data/GameTables.h"
#include "game/effects/decals/KNShade.h"
#include "game/effects/skills/KNSkillAimDecal.h"
#include "platform/Random.h"

namespace {

using namespace effect_pixels;

TEST_F(EffectPixels, ABillboardFacesTheCameraAndARibbonStretchesBetweenItsPoints) {
  if (!gl.Ready()) SKIP_WITHOUT_GL() << "no GL context";
  Place(1, kRed);
  Place(2, kBlue);
  Look(false, 16);  // 4 pixels a unit, the origin at (32, 32)
  auto* b = CreateEffect<KNEffectBillBoard>(1, 0, 4.f, 4.f, 4.f, 0.f, 1, 0);
  b->colourCurve = 0;
  b->x = -4, b->height = 4;  // up and left: pixels 8..24 across, 8..24 down
  CreateEffect<KNEffectBillBoard3>(-6.f, -4.f, 0.f, 6.f, -4.f, 0.f, 2, 0xFFFFFFFFu, 0u, 1.f, 1.f);
  const std::vector<D3DCOLOR> pixels = Frame();
  Save(pixels, "effects-billboard-ribbon.png");
  EXPECT_TRUE(ColourNear(At(pixels, 16, 16), kRed, 8)) << "the billboard";
  EXPECT_TRUE(ColourNear(At(pixels, 28, 16), kBackground, 4)) << "right of it";
  EXPECT_TRUE(ColourNear(At(pixels, 32, 48), kBlue, 8)) << "the ribbon, 8 pixels high";
  EXPECT_TRUE(ColourNear(At(pixels, 10, 48), kBlue, 8));
  EXPECT_TRUE(ColourNear(At(pixels, 32, 40), kBackground, 4)) << "above the ribbon";
  EXPECT_TRUE(ColourNear(At(pixels, 2, 48), kBackground, 4)) << "beyond its first point";
}

TEST_F(EffectPixels, AGroundRingLiesTurnedAQuarterAndAFlashGrowsOnTheScreen) {
  if (!gl.Ready()) SKIP_WITHOUT_GL() << "no GL context";
  Place(3, kGreen);
  Place(4, kYellow);
  Look(true, 16);
  auto* ring = CreateEffect<KNEffectBillBoard2>(3, 0, 8.f, 8.f, 8.f, 0.f, 0);
  ring->colourCurve = 0;
  auto* flash = CreateEffect<KNEffectBillBoard4>(4, 1000, 40.f, 12.f, 1.f, 0, 0);
  flash->colourCurve = 0;
  flash->centreX = 32, flash->centreY = 8;
  flash->FrameMove(1);
  clock.Advance(500);  // half grown: 40 x 12 pixels
  const std::vector<D3DCOLOR> pixels = Frame();
  Save(pixels, "effects-ring-flash.png");
  EXPECT_TRUE(ColourNear(At(pixels, 32, 32), kGreen, 8)) << "the ring's centre";
  EXPECT_TRUE(ColourNear(At(pixels, 32, 50), kGreen, 8)) << "a diamond: its tip reaches 5.6 units north";
  EXPECT_TRUE(ColourNear(At(pixels, 46, 46), kBackground, 4)) << "and its square corner is turned away";
  EXPECT_TRUE(ColourNear(At(pixels, 14, 8), kYellow, 8)) << "the flash";
  EXPECT_TRUE(ColourNear(At(pixels, 32, 3), kYellow, 8));
  EXPECT_TRUE(ColourNear(At(pixels, 9, 8), kBackground, 4)) << "beyond its half width of 20";
  EXPECT_TRUE(ColourNear(At(pixels, 50, 16), kBackground, 4)) << "below its half height of 6";
}

// A field rising east by 0.15 a unit, of one colour.
terrain::FieldSpec Slope(uint32_t colour) {
  terrain::FieldSpec field = FlatField(0, 0);
  for (int r = 0; r < terrain::kTiles; ++r)
    for (int c = 0; c < terrain::kTiles; ++c) {
      field.At(c, r).height = static_cast<int8_t>(c * 3);
      field.At(c, r).colour = colour;
    }
  return field;
}

TEST_F(EffectPixels, ADecalLiesOnASlopeThatWouldHideItIfItWereFlat) {
  if (!gl.Ready()) SKIP_WITHOUT_GL() << "no GL context";
  auto ground = Load(Slope(0xFF1010E0));
  scene->Ground = ground.get();
  Place(7, kRed);
  Look(true, 32, 64, 64);  // 2 pixels a unit around the field's middle
  Camera().pitch = -1.2f, Camera().distance = 40;
  Camera().eye[1] = 0;
  auto* shade = CreateEffect<KNShade>(7, 7, 1.f);
  shade->SetPosition(64, 64);
  render->world = D3DMATRIX::Identity();
  const std::vector<D3DCOLOR> pixels = Frame(ground.get());
  Save(pixels, "effects-decal-slope.png");
  scene->Ground = nullptr;
  // The grid of 7 cells spans x 60..74 (pixels 24..52): its low west side and high east side.
  EXPECT_TRUE(ColourNear(At(pixels, 26, 32), kRed, 8)) << "west, 9 units up the slope";
  EXPECT_TRUE(ColourNear(At(pixels, 50, 32), kRed, 8)) << "east, 10.8 units up";
  EXPECT_TRUE(ColourNear(At(pixels, 56, 32), kBlue, 8)) << "east of it";
  EXPECT_TRUE(ColourNear(At(pixels, 6, 32), kBlue, 8)) << "the terrain beside it";
  EXPECT_TRUE(ColourNear(At(pixels, 32, 4), kBlue, 8));
}

TEST_F(EffectPixels, Texture33ReachesItsBorderOthersStayInside) {
  if (!gl.Ready()) SKIP_WITHOUT_GL() << "no GL context";
  // 64 x 64 texels, a one-texel red border around green: one texel a pixel below.
  IDirect3DTexture9* bordered = nullptr;
  ASSERT_EQ(D3D_OK, gl->CreateTexture(kSide, kSide, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &bordered, nullptr));
  D3DLOCKED_RECT locked;
  bordered->LockRect(0, &locked, nullptr, 0);
  for (uint32_t y = 0; y < kSide; ++y)
    for (uint32_t x = 0; x < kSide; ++x) {
      const bool edge = x == 0 || y == 0 || x == kSide - 1 || y == kSide - 1;
      static_cast<uint32_t*>(locked.pBits)[y * static_cast<uint32_t>(locked.Pitch) / 4 + x] = edge ? kRed : kGreen;
    }
  bordered->UnlockRect(0);
  bordered->AddRef();
  Place(33, bordered);
  Place(32, bordered);
  Look(false, 16);
  for (int texture : {33, 32}) {
    auto* b = CreateEffect<KNEffectBillBoard>(texture, 0, 16.f, 16.f, 16.f, 0.f, 1, 0);
    ASSERT_NE(b, nullptr);
    b->colourCurve = 0;
    const std::vector<D3DCOLOR> pixels = Frame();
    Save(pixels, "effects-texture" + std::to_string(texture) + ".png");
    const D3DCOLOR edge = texture == 33 ? kRed : kGreen;
    EXPECT_TRUE(ColourNear(At(pixels, 0, 32), edge, 8)) << "texture " << texture << " left edge";
    EXPECT_TRUE(ColourNear(At(pixels, 32, 63), edge, 8)) << "texture " << texture << " bottom edge";
    EXPECT_TRUE(ColourNear(At(pixels, 32, 32), kGreen, 8)) << "texture " << texture << " middle";
    MarkRemoved(b);
    objects->PurgeRemovedNodes();
  }
}

TEST_F(EffectPixels, TheAimCircleAndStripFollowTheSlopeInTheirColours) {
  if (!gl.Ready()) SKIP_WITHOUT_GL() << "no GL context";
  constexpr D3DCOLOR kDark = 0xFF101010;
  auto ground = Load(Slope(kDark));
  scene->Ground = ground.get();
  Place(7, 0xFFFFFFFF);
  Place(94, 0xFFFFFFFF);
  Look(true, 32, 64, 64);  // 2 pixels a unit: x 48..80 across
  Camera().pitch = -1.2f, Camera().distance = 40;
  render->world = D3DMATRIX::Identity();
  auto* circle = CreateEffect<KNSkillAimDecal>();
  circle->BuildCircle(56, 64, 4, 0, 2 * kEffectPi, 32, true);
  auto* strip = CreateEffect<KNSkillAimDecal>();
  strip->BuildLine(66, 64, 76, 64, 4, false);
  // FrameMove turns the fill; white textures make it plain, so build after it.
  for (TreeNode* n = scene->EffectGroup->FirstChild; n != nullptr; n = n->NextSibling) n->FrameMove(1);
  circle->BuildCircle(56, 64, 4, 0, 2 * kEffectPi, 32, true);
  strip->BuildLine(66, 64, 76, 64, 4, false);
  const std::vector<D3DCOLOR> pixels = Frame(ground.get());
  Save(pixels, "effects-aim-decal.png");
  scene->Ground = nullptr;
  // Additive over the dark ground: outline plus fill, green-blue or red.
  constexpr D3DCOLOR kValid = 0xFF7EDCFF, kInvalid = 0xFFFF685C;
  struct Probe {
    uint32_t x, y;
    D3DCOLOR colour;
    const char* what;
  };
  const Probe probes[] = {{16, 32, kValid, "the circle's middle, 8.4 units up"}, {16, 26, kValid, "3 units north"},
                          {16, 21, kDark, "beyond its radius"},                  {7, 32, kDark, "west of it"},
                          {46, 32, kInvalid, "the strip, 10.5 units up"},       {54, 34, kInvalid, "near its end"},
                          {46, 26, kDark, "beside it"},                         {60, 32, kDark, "past its end"}};
  for (const Probe& p : probes) EXPECT_TRUE(ColourNear(At(pixels, p.x, p.y), p.colour, 10)) << p.what;
}

TEST_F(EffectPixels, ALevelUpBurstsIntoPillarsAndSparks) {
  if (!gl.Ready()) SKIP_WITHOUT_GL() << "no GL context";
  Place(56, 0xFFFFFFFF);
  Place(122, 0xFFFFFFFF);
  Place(2, 0xFFFFFFFF);
  Place(7, 0xFFFFFFFF);
  Look(false, 8);  // 8 pixels a unit, the origin at (32, 32)
  platform::srand(5);
  const float at[3] = {0, -2, 0};
  CreateEffect<KNEffectLevelUp>(at, 1);
  for (TreeNode* n = scene->EffectGroup->FirstChild; n != nullptr; n = n->NextSibling) n->FrameMove(1);
  clock.Advance(700);
  const std::vector<D3DCOLOR> pixels = Frame();
  Save(pixels, "effects-level-up.png");
  // The pillars stand on y = -3 (pixel row 56) up to a unit west of the point and have
  // grown to 2.2 .. 4.3 units.
  const D3DCOLOR pillar = At(pixels, 28, 44);
  EXPECT_GT(pillar >> 16 & 0xFF, 0x50u) << std::hex << pillar;
  EXPECT_NEAR(static_cast<double>(pillar >> 16 & 0xFF), static_cast<double>(pillar >> 8 & 0xFF), 16) << "yellow";
  EXPECT_LT(pillar & 0xFF, 0x40u);
  EXPECT_TRUE(ColourNear(At(pixels, 28, 2), kBackground, 4)) << "above the burst";
  EXPECT_TRUE(ColourNear(At(pixels, 60, 44), kBackground, 4)) << "east of it";
  int lit = 0;
  for (uint32_t y = 16; y < 60; ++y)
    for (uint32_t x = 12; x < 48; ++x) lit += !ColourNear(At(pixels, x, y), kBackground, 8);
  EXPECT_GT(lit, 250) << "pillars and sparks";
}

TEST_F(EffectPixels, ASparkRunsJaggedFromItsStartToItsExactEnd) {
  if (!gl.Ready()) SKIP_WITHOUT_GL() << "no GL context";
  Place(128, kRed);
  constexpr D3DCOLOR kLitRed = 0xFFFF3030;  // red added to the background
  Look(false, 16);
  platform::srand(1);
  const float from[3] = {-6, 0, 0}, to[3] = {6, 2, 0};
  CreateEffect<KNEffectSpark>(from, nullptr, to, 0xFFFFFFFFu, 0u, 0, 0.5f, 0);
  const std::vector<D3DCOLOR> pixels = Frame();
  Save(pixels, "effects-spark.png");
  // Ribbons 0.8 units wide: both ends are exact, the middle jumps by up to 2.5 units.
  EXPECT_TRUE(ColourNear(At(pixels, 9, 32), kLitRed, 12)) << "by its start";
  EXPECT_TRUE(ColourNear(At(pixels, 55, 24), kLitRed, 12)) << "by its end, 2 units up";
  EXPECT_TRUE(ColourNear(At(pixels, 32, 4), kBackground, 4)) << "far above";
  EXPECT_TRUE(ColourNear(At(pixels, 32, 60), kBackground, 4)) << "far below";
  EXPECT_TRUE(ColourNear(At(pixels, 62, 24), kBackground, 4)) << "past its end";
  int columns = 0;
  for (uint32_t x = 8; x < 56; ++x) {
    bool lit = false;
    for (uint32_t y = 0; y < kSide; ++y) lit |= !ColourNear(At(pixels, x, y), kBackground, 8);
    columns += lit;
  }
  EXPECT_GE(columns, 44) << "unbroken from end to end";
}

TEST_F(EffectPixels, TheCountdownHasMarkedTwoOfItsFivePointsAfterOneSecond) {
  if (!gl.Ready()) SKIP_WITHOUT_GL() << "no GL context";
  terrain::FieldSpec field = FlatField(0, 0);
  for (terrain::TileSpec& tile : field.tiles) tile.colour = 0xFF101030;
  auto ground = Load(field);
  scene->Ground = ground.get();
  render->measuredFrameRate = 60;
  Place(7, kRed);       // the points' decals
  Place(424, kGreen);   // their markers
  Place(231, kYellow);  // the flashes
  Look(true, 12, 64, 64);  // 5.33 pixels a unit, north up
  Camera().pitch = -1.2f, Camera().distance = 40;
  render->world = D3DMATRIX::Identity();
  // Facing north: point i lies 2 units from the origin at 72 i degrees from north towards
  // east, so point 0 is north, point 1 east-north-east, points 2 and 3 south, point 4 west.
  FxSpawnSequence(49, -1, D3DXVECTOR3(64, 0, 64), 0, 1);
  const auto run = [&](int ms) {
    for (int t = 0; t < ms; t += 50) {
      clock.Advance(50);
      for (TreeNode* n = scene->EffectGroup->FirstChild; n != nullptr; n = n->NextSibling)
        if (n->Removed == 0) n->FrameMove(1);
    }
  };
  const auto pixel = [](float forward, float side) {  // the screen pixel of a point
    return std::pair<uint32_t, uint32_t>(static_cast<uint32_t>(32 + side * 64 / 12),
                                         static_cast<uint32_t>(32 - forward * 64 / 12));
  };
  run(1000);
  std::vector<D3DCOLOR> pixels = Frame(ground.get());
  Save(pixels, "effects-countdown-1000ms.png");
  const float points[5][2] = {{2, 0}, {0.618f, 1.902f}, {-1.618f, 1.176f}, {-1.618f, -1.176f}, {0.618f, -1.902f}};
  for (int i = 0; i < 5; ++i) {
    const auto [px, py] = pixel(points[i][0], points[i][1]);
    const D3DCOLOR c = At(pixels, px, py);
    if (i < 2) {
      EXPECT_GT((c >> 8) & 0xFF, 0x60u) << "point " << i << "'s marker, " << std::hex << c;
      EXPECT_GT((c >> 16) & 0xFF, 0x60u) << "over its decal, " << std::hex << c;
    } else {
      EXPECT_LT((c >> 8) & 0xFF, 0x30u) << "point " << i << " not yet marked, " << std::hex << c;
    }
  }
  EXPECT_TRUE(ColourNear(At(pixels, 2, 2), 0xFF101030, 8)) << "the ground far from the points";
  run(3150);  // 4150 ms: the fifth point's flash at its brightest
  pixels = Frame(ground.get());
  Save(pixels, "effects-countdown-4150ms.png");
  for (int i = 0; i < 5; ++i) {
    const auto [px, py] = pixel(points[i][0], points[i][1]);
    EXPECT_GT((At(pixels, px, py) >> 8) & 0xFF, 0x60u) << "point " << i << " marked";
  }
  scene->Ground = nullptr;
}

}  // namespace

TEST_F(EffectPixels, RainFallsAsAGreyStreakButNotUnderARoof) {
  if (!gl.Ready()) SKIP_WITHOUT_GL() << "no GL context";
  Place(9, 0xFFFFFFFF);
  Look(false, 1);  // 64 pixels a unit: a streak is one pixel wide, 26 high
  KNObject target;
  Camera().target = &target;
  auto* rain = CreateEffect<KNRain>();
  for (auto& drop : rain->drops) drop[0] = 6, drop[1] = 5, drop[2] = 6;  // out of view
  rain->drops[0][0] = 0, rain->drops[0][1] = 0.1f, rain->drops[0][2] = 0;
  std::vector<D3DCOLOR> pixels = Frame();
  Save(pixels, "effects-rain.png");
  const D3DCOLOR streak = At(pixels, 32, 30);
  EXPECT_GT(streak & 0xFF, (kBackground & 0xFF) + 0x20) << std::hex << streak;
  EXPECT_EQ((streak >> 16) & 0xFF, streak & 0xFF) << "grey";
  EXPECT_TRUE(ColourNear(At(pixels, 40, 30), kBackground, 4)) << "beside the streak";
  g_AttributeMap[0][0] = 8;  // the drop's cell is roofed
  pixels = Frame();
  g_AttributeMap[0][0] = 0;
  EXPECT_TRUE(ColourNear(At(pixels, 32, 30), kBackground, 4)) << "no rain indoors";
  Camera().target = nullptr;
}

TEST_F(EffectPixels, ServerSelectionSnowShowsOnceSwitchedOn) {
  if (!gl.Ready()) SKIP_WITHOUT_GL() << "no GL context";
  Place(2, 0xFFFFFFFF);
  Look(false, 2);  // 32 pixels a unit: a flake is 3 pixels across
  scene->Kind = kKindSelectServer;
  Camera().eye[1] = -7.5f;  // flakes land at -9.5: one at 0 is 9.5 above, full grey
  auto* snow = CreateEffect<KNSnow>(1.0f);
  for (auto& flake : snow->flakes) flake[0] = 50, flake[1] = 0, flake[2] = 0;
  snow->flakes[0][0] = 0;
  snow->enabled = 0;
  EXPECT_TRUE(ColourNear(At(Frame(), 32, 32), kBackground, 4)) << "off";
  snow->enabled = 1;
  const std::vector<D3DCOLOR> pixels = Frame();
  Save(pixels, "effects-snow-server-selection.png");
  EXPECT_GT(At(pixels, 32, 32) & 0xFF, (kBackground & 0xFF) + 0x40) << std::hex << At(pixels, 32, 32);
  EXPECT_TRUE(ColourNear(At(pixels, 40, 32), kBackground, 4));
  scene->Kind = kKindField;
}
