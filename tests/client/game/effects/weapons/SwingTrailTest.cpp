// The weapon swing trail on a scripted clock over the recording device: when the strip is
// drawn at frame times 30 and 60 (and at a broken frame time), the slerped strip and its
// widths, the end of the swing, the key reset, the suppress flag, the glow fade, the shared
// gate of the timed decorations and the working point, the blade aura's modes and cap, the
// refine bolts, and the endless glow with its links under ASan.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "../skills/SkillFixture.h"
#include "game/effects/billboards/KNEffectBillBoard.h"
#include "game/effects/bursts/KNEffectSpark2.h"
#include "game/effects/weapons/KNEffectSWSwing.h"
#include "game/render/skin/KNSkinMesh.h"
#include "game/world/KNObject.h"
#include "platform/Random.h"

namespace {

using effect_testing::kStartTime;
using effect_testing::MakeEffect;

class SwingTrail : public effect_testing::SkillFixture {
protected:
  void SetUp() override {
    SkillFixture::SetUp();
    for (int index : {19, 20}) PlaceMesh(index);
    owner.visible = 1;
    model.owner = &owner;
    trail = MakeEffect<KNEffectSWSwing>();
    trail->model = &model;
    trail->world = Translation(1, 2, 3);
    const D3DMATRIX identity = D3DMATRIX::Identity();
    std::memcpy(trail->rootMatrix, &identity, sizeof identity);
    std::memcpy(trail->weaponMatrix, &identity, sizeof identity);
    trail->bladeLength = 2.0f;
    trail->bladeReach = 1.0f;
    trail->ownerKindCode = 1;
    platform::srand(7);
  }
  void TearDown() override {
    Clear();
    SkillFixture::TearDown();
  }

  static D3DMATRIX Translation(float x, float y, float z) {
    D3DXMATRIX m;
    D3DXMatrixTranslation(&m, x, y, z);
    return m;
  }
  // Starts a swing now.
  void Swing() { trail->swingStart = EffectClock(); }
  // The trail's update `ms` after the swing start.
  int At(uint32_t ms) {
    clock.ms = trail->swingStart + ms - timerBase();
    return trail->FrameMove(1);
  }
  // The clock value the timer adds to the scripted clock.
  uint32_t timerBase() const { return EffectClock() - clock.ms; }
  // Billboards of a texture in a colour.
  size_t BoardsOf(int texture, uint32_t argb) const {
    size_t n = 0;
    for (KNEffectBillBoard* b : Boards(texture)) {
      const uint32_t c = PackArgb(b->channels[0], b->channels[1], b->channels[2], b->channels[3]);
      n += c == argb;
    }
    return n;
  }
  // Purges everything but the trail.
  void ClearPieces() {
    for (int round = 0; round < 4 && Layer().size() > 1; ++round) {
      for (TreeNode* n : Layer())
        if (n != trail) MarkRemoved(n);
      objects->PurgeRemovedNodes();
    }
  }
  // Updates every `step` ms for `count` updates, the layer's other effects left alone.
  void Run(int count, int step = 10) {
    for (int i = 0; i < count; ++i, Step(step)) trail->FrameMove(1);
  }

  KNObject owner;
  KNSkinMesh model{nullptr, nullptr, 50, 0, nullptr, 0, 0, 0, 0};
  KNEffectSWSwing* trail = nullptr;
};

TEST_F(SwingTrail, TheStripShowsBetweenKeysFiveAndCountLessSixAtEitherFrameTime) {
  struct Case {
    int32_t frameTime;
    uint32_t ms;
    int drawn;
  };
  // 30 ms: keys 5..9 are 500..999 ms. 60 ms: half speed, so from 1000 ms to the end at
  // 1500 (key 7). A frame time of 0 or below counts as 30.
  const Case cases[] = {{30, 499, 0}, {30, 500, 1},  {30, 999, 1},  {30, 1000, 0}, {60, 999, 0},
                        {60, 1000, 1}, {60, 1499, 1}, {0, 500, 1},  {-40, 499, 0}, {-40, 999, 1}};
  for (const Case& c : cases) {
    model.frameTime = c.frameTime;
    Swing();
    trail->drawFlag = 0;
    EXPECT_EQ(1, At(c.ms));
    EXPECT_EQ(c.drawn, trail->drawFlag) << c.frameTime << " ms frames, " << c.ms << " ms in";
    EXPECT_NE(0u, trail->swingStart);
  }
  model.frameTime = 60;
  Swing();
  At(1501);
  EXPECT_EQ(0u, trail->swingStart) << "the swing ends after 1500 ms at any frame time";
}

TEST_F(SwingTrail, TheStripIsSlerpedBetweenTheLastKeysAtTheBladesLength) {
  // Chain key i turns 0.1 i about the vertical axis; the world puts the hilt at (1, 2, 3).
  for (int i = 0; i < kSwingKeys; ++i) {
    D3DXMATRIX turn;
    D3DXMatrixRotationY(&turn, 0.1f * static_cast<float>(i));
    std::memcpy(trail->chainKeys[i], &turn, sizeof turn);
  }
  trail->ownerKindCode = 33;  // factor 1.3: a blade of 2.6
  Swing();
  At(500);  // tick 500, key 5
  ASSERT_EQ(1, trail->drawFlag);
  // The newest pair runs 1.3 keys behind the tick: 0.7 of the way from key 3 to key 4.
  const EffectVertex& hilt = trail->strip[30];
  const EffectVertex& tip = trail->strip[31];
  EXPECT_FLOAT_EQ(1.0f, hilt.x);
  EXPECT_FLOAT_EQ(3.0f, hilt.z);
  EXPECT_NEAR(1 + 2.6f * std::sin(0.37f), tip.x, 1e-4);
  EXPECT_NEAR(3 + 2.6f * std::cos(0.37f), tip.z, 1e-4);
  EXPECT_EQ(0x00B4B4B4u, tip.colour) << "the newest pair: grey 180";
  EXPECT_FLOAT_EQ(0.2f, tip.v);
  EXPECT_FLOAT_EQ(1.0f, hilt.v);
  // The oldest runs 2.5 keys behind: halfway from key 2 to key 3; black and at u 1.
  EXPECT_NEAR(1 + 2.6f * std::sin(0.25f), trail->strip[1].x, 1e-4);
  EXPECT_EQ(0u, trail->strip[1].colour);
  EXPECT_FLOAT_EQ(1.0f, trail->strip[1].u);
  // A weapon value outside the table gives a strip of no width.
  trail->ownerKindCode = 7;
  At(600);
  EXPECT_FLOAT_EQ(trail->strip[30].x, trail->strip[31].x);
  EXPECT_FLOAT_EQ(trail->strip[30].z, trail->strip[31].z);
}

TEST_F(SwingTrail, KeysResetAfterTheLastDrawnKeyAndTheSwingEndClearsItsModes) {
  trail->rootMatrix[12] = 5.0f;
  trail->chainKeys[3][12] = 9.0f;
  Swing();
  At(300);
  EXPECT_FLOAT_EQ(5.0f, trail->rootKeys[3][12]) << "the root matrix at each key";
  At(1099);  // key 10 = count - 5: not yet
  EXPECT_FLOAT_EQ(9.0f, trail->chainKeys[3][12]);
  At(1100);  // key 11
  EXPECT_FLOAT_EQ(0.0f, trail->chainKeys[3][12]);
  EXPECT_FLOAT_EQ(0.0f, trail->rootKeys[3][12]);
  EXPECT_FLOAT_EQ(1.0f, trail->rootKeys[3][15]);
  trail->auraKind = 4, trail->glowMode = 3;
  At(1501);
  EXPECT_EQ(0, trail->auraKind);
  EXPECT_EQ(0, trail->glowMode);
  // A frost aura kind without a swing clears too; dark sparks stay.
  trail->auraKind = 4;
  trail->FrameMove(1);
  EXPECT_EQ(0, trail->auraKind);
  trail->auraKind = 1;
  trail->FrameMove(1);
  EXPECT_EQ(1, trail->auraKind);
}

TEST_F(SwingTrail, ASuppressedTrailKeepsItsSwingAndNeverDraws) {
  trail->suppressFlag = 1;
  Swing();
  const uint32_t start = trail->swingStart;
  At(700);
  EXPECT_EQ(0, trail->drawFlag);
  At(1600);
  EXPECT_EQ(start, trail->swingStart);
  system.ClearCalls();
  trail->Render();
  EXPECT_EQ(0u, CallsNamed("DrawPrimitiveUP"));
}

TEST_F(SwingTrail, WithoutAVisibleOwnerNothingHappens) {
  Swing();
  owner.visible = 0;
  EXPECT_EQ(0, At(700));
  EXPECT_EQ(0, trail->drawFlag);
  EXPECT_EQ(0, trail->Render());
  model.owner = nullptr;
  EXPECT_EQ(0, trail->FrameMove(1));
  trail->model = nullptr;
  EXPECT_EQ(0, trail->FrameMove(1));
}

TEST_F(SwingTrail, TheStripIsOneStripDrawAndTheGlowFadesOverTheSwing) {
  PlaceEffectTexture(221);
  trail->glowMode = 1;
  Swing();
  At(600);
  system.ClearCalls();
  ASSERT_EQ(1, trail->Render());
  ASSERT_EQ(1u, CallsNamed("DrawPrimitiveUP"));
  const d3d9::RecordedDraw& strip = system.Draws().front();
  EXPECT_EQ(D3DPT_TRIANGLESTRIP, strip.type);
  EXPECT_EQ(30u, strip.primitiveCount);
  EXPECT_EQ(static_cast<uint32_t>(D3DBLEND_ONE), strip.renderStates[D3DRS_DESTBLEND]);
  EXPECT_EQ(3u, MeshDraws()) << "three glow layers";
  EXPECT_EQ(static_cast<uint32_t>(D3DBLEND_INVSRCALPHA), RenderState(D3DRS_DESTBLEND));
  EXPECT_EQ(201, meshes.meshes[20].mesh->textureIndices[0]);
  // At the end of the swing the glow has faded to 0.5 (0.7 in glow mode 2).
  struct Case {
    int8_t mode;
    uint32_t colour;
  };
  for (const Case& c : {Case{1, 0x00191122u}, Case{2, 0x0023172Fu}}) {
    trail->glowMode = c.mode;
    At(1500);
    trail->Render();
    ASSERT_NE(nullptr, meshes.meshes[10].mesh);
    EXPECT_EQ(c.colour, MeshVertex(*meshes.meshes[10].mesh, 0).colour) << int{c.mode};
  }
  // Hidden effects draw the strip without the glow; an ended swing draws nothing.
  g_HideEffects = 1;
  system.ClearCalls();
  trail->Render();
  EXPECT_EQ(0u, MeshDraws());
  At(1501);
  system.ClearCalls();
  trail->Render();
  EXPECT_EQ(0u, CallsNamed("DrawPrimitiveUP") + MeshDraws());
}

TEST_F(SwingTrail, TimedDecorationsShareOneGateAndDarkSparksNeverClaimIt) {
  constexpr uint32_t kDark = 0xFF111105, kRedA = 0xFF550000, kSparkle = 0xFF333355, kViolet = 0xFF5500FF;
  struct Case {
    const char* name;
    int32_t aura;
    uint8_t red, sparkle, violet;
    size_t dark, redGlows, sparkles, violets;
  };
  // 60 updates 10 ms apart. The red glow's 50 ms gate keeps the 150 ms sparkles out for
  // good; dark sparks fire whenever nothing else emitted within 100 ms.
  const Case cases[] = {
      {"red glow", 0, 1, 0, 0, 0, 10, 0, 0},
      {"red glow and sparkles", 0, 1, 1, 0, 0, 10, 0, 0},
      {"dark sparks", 1, 0, 0, 0, 60, 0, 0, 0},
      {"dark sparks and sparkles", 1, 0, 1, 0, 20, 0, 12, 0},
      {"sparkles, then violet claims the gate first", 0, 0, 1, 1, 0, 0, 3, 5},
      {"violet", 0, 0, 0, 1, 0, 0, 0, 6},
  };
  for (const Case& c : cases) {
    trail->auraKind = c.aura, trail->redGlowFlag = c.red, trail->sparkleFlag = c.sparkle;
    trail->violetFlag = c.violet;
    trail->lastEmission = 0;
    Run(60);
    EXPECT_EQ(c.dark, BoardsOf(11, kDark)) << c.name;
    EXPECT_EQ(c.redGlows, BoardsOf(56, kRedA)) << c.name;
    EXPECT_EQ(c.sparkles, BoardsOf(56, kSparkle)) << c.name;
    EXPECT_EQ(c.violets, BoardsOf(101, kViolet)) << c.name;
    ClearPieces();
  }
  // Hidden effects: none of them.
  g_HideEffects = 1;
  trail->auraKind = 1, trail->redGlowFlag = trail->sparkleFlag = trail->violetFlag = 1;
  Run(20);
  EXPECT_TRUE(Of<KNEffectBillBoard>().empty());
}

TEST_F(SwingTrail, SmokeAndDripsSitAtTheWorkingPoint) {
  // The blue puffs (frost kind with the fire aura) move the working point to the tip, 3
  // units along z from the hilt; the drip that follows sits there within its jitter.
  trail->auraKind = 4, trail->fireAuraFlag = 1, trail->dripFlag = 1;
  trail->FrameMove(1);
  ASSERT_EQ(1u, BoardsOf(11, 0xFF0055FF));
  EXPECT_FLOAT_EQ(2.2f, Boards(11).front()->height) << "lifted 0.2 above the tip";
  std::vector<KNEffectBillBoard*> drips = Boards(0);
  ASSERT_EQ(1u, drips.size());
  EXPECT_NEAR(6.0f, drips[0]->motionBase[2], 0.11f);
  EXPECT_EQ(1, drips[0]->motionMode);
  EXPECT_FLOAT_EQ(-1.0f, drips[0]->motionHeight);
  ClearPieces();
  // Without the puffs the working point is the hilt.
  trail->auraKind = 0, trail->fireAuraFlag = 0;
  trail->FrameMove(1);
  drips = Boards(0);
  ASSERT_EQ(1u, drips.size());
  EXPECT_NEAR(3.0f, drips[0]->motionBase[2], 0.11f);
}

TEST_F(SwingTrail, TheAuraKeepsItsClockAndGlowMakesAtMostFourAnUpdateAndSwitchesModes) {
  auto flames = [this] {
    size_t n = 0;
    for (int t = 26; t <= 32; ++t) n += BoardsOf(t, 0xFFFF8A3C);
    return n;
  };
  trail->fireAuraFlag = 1;
  trail->FrameMove(1);
  EXPECT_EQ(1, trail->auraMode);
  EXPECT_EQ(1u, flames()) << "the first update emits once, then waits 55 ms";
  ASSERT_EQ(1u, Boards(212).size());
  KNEffectBillBoard* glow = Boards(212).front();
  Step(300);
  trail->FrameMove(1);
  EXPECT_EQ(5u, flames()) << "a long frame makes four, not five";
  EXPECT_EQ(EffectClock(), trail->auraNextEmission) << "and leaves no backlog";
  EXPECT_EQ(1u, Boards(212).size()) << "the glow is moved along for 1400 ms";
  EXPECT_EQ(glow, trail->auraGlow.get());
  Step(1200);
  trail->FrameMove(1);
  EXPECT_EQ(2u, Boards(212).size()) << "then a new one";
  // Frost: the mode changes, the clock restarts and a new glow comes.
  trail->fireAuraFlag = 0, trail->auraKind = 4;
  Step(10);
  trail->FrameMove(1);
  EXPECT_EQ(2, trail->auraMode);
  EXPECT_EQ(3u, Boards(212).size());
  EXPECT_EQ(1u, BoardsOf(231, 0xFFC0ECFF));
  EXPECT_EQ(0u, BoardsOf(11, 0xFF0055FF)) << "no blue puffs without the fire aura";
  // A glow ended early is not touched, and the next update makes a new one.
  MarkRemoved(trail->auraGlow.get());
  objects->PurgeRemovedNodes();
  EXPECT_FALSE(trail->auraGlow);
  EXPECT_EQ(0, trail->auraKind) << "a frost kind ends with the update that finds no swing";
  trail->auraKind = 4;
  Step(10);
  trail->FrameMove(1);
  EXPECT_TRUE(trail->auraGlow);
  // Hidden effects stop the aura and forget the glow.
  g_HideEffects = 1;
  trail->FrameMove(1);
  EXPECT_EQ(0, trail->auraMode);
  EXPECT_FALSE(trail->auraGlow);
}

// The aura's 0..1 values come from the game's 15-bit random numbers: every size and height
// stays in its range and the chance particles come about as often as they are meant to.
TEST_F(SwingTrail, TheAurasRandomSizesStayInRangeAndItsChanceParticlesCome) {
  struct Made {
    int firstTexture, lastTexture;
    uint32_t colour;
    float lowHeight, highHeight;
  };
  auto made = [this](const Made& m) {
    std::vector<KNEffectBillBoard*> found;
    for (int t = m.firstTexture; t <= m.lastTexture; ++t)
      for (KNEffectBillBoard* b : Boards(t))
        if (PackArgb(b->channels[0], b->channels[1], b->channels[2], b->channels[3]) == m.colour) found.push_back(b);
    for (KNEffectBillBoard* b : found) {
      EXPECT_GE(b->motionHeight, m.lowHeight) << "texture " << b->texture;
      EXPECT_LE(b->motionHeight, m.highHeight) << "texture " << b->texture;
    }
    return found.size();
  };
  constexpr int kUpdates = 100;
  constexpr size_t kParticles = 1 + 4 * (kUpdates - 1);  // one on a new mode, then four an update
  // Fire: flames of 0.8..1.2 times their size, sparks three times in ten.
  trail->fireAuraFlag = 1;
  for (int i = 0; i < kUpdates; ++i, Step(300)) trail->FrameMove(1);
  const Made flame{26, 32, 0xFFFF8A3C, 0.5f, 0.8f};
  ASSERT_EQ(kParticles, made(flame));
  for (int t = flame.firstTexture; t <= flame.lastTexture; ++t)
    for (KNEffectBillBoard* b : Boards(t)) {
      EXPECT_GE(b->size[0], 0.45f * 0.8f);
      EXPECT_LE(b->size[0], 0.45f * 1.2f);
    }
  const size_t sparks = made({2, 2, 0xFFFFC060, 0.9f, 1.4f});
  EXPECT_GT(sparks, size_t{80});
  EXPECT_LT(sparks, size_t{160});
  // Frost: sinking flakes five times in ten, falling motes four in ten.
  ClearPieces();
  trail->fireAuraFlag = 0;
  for (int i = 0; i < kUpdates; ++i, Step(300)) {
    trail->auraKind = 4;  // a frost kind lasts while it is given
    trail->FrameMove(1);
  }
  ASSERT_EQ(kParticles, BoardsOf(231, 0xFFC0ECFF));
  const size_t flakes = made({75, 78, 0xFF2C5068, -0.8f, -0.5f});
  EXPECT_GT(flakes, size_t{150});
  EXPECT_LT(flakes, size_t{250});
  const size_t motes = made({2, 2, 0xFFE0F4FF, -1.2f, -0.8f});
  EXPECT_GT(motes, size_t{110});
  EXPECT_LT(motes, size_t{210});
}

TEST_F(SwingTrail, RefineBoltsComeEveryHundredMsInTheDrawnKeysWithTheGradesColour) {
  struct Case {
    uint8_t refine;
    size_t bolts;
    uint32_t colour;
  };
  // 144 is grade 9, which has no base colour: black, read from no table.
  const Case cases[] = {{79, 0, 0},          {80, 8, 0},  {0x6A, 8, 0x006B6Bu}, {0x8F, 8, 0xE10E0Eu},
                        {144, 8, 0},         {145, 0, 0}};
  for (const Case& c : cases) {
    trail->refineByte = c.refine;
    trail->lastRefineBolt = 0;
    Swing();
    // Bolts need keys 4..23 (from 400 ms) and more than 100 ms between them: 400, 550 ...
    for (uint32_t ms = 0; ms <= 1500; ms += 50) At(ms);
    const std::vector<KNEffectSpark2*> bolts = Of<KNEffectSpark2>();
    EXPECT_EQ(c.bolts, bolts.size()) << int{c.refine};
    for (KNEffectSpark2* bolt : bolts) {
      EXPECT_EQ(c.colour, bolt->ribbonColour) << int{c.refine};
      EXPECT_EQ(&owner, bolt->Target);
      EXPECT_FLOAT_EQ(0.13f, bolt->jitter);
      EXPECT_FLOAT_EQ(0.0f, bolt->pointA[2]) << "reach a only in glow modes 2 and 4";
    }
    ClearPieces();
  }
}

TEST_F(SwingTrail, TheEndlessGlowLivesWithTheSmokeAndEndsWithTheTrail) {
  g_HideEffects = 1;  // made even then
  trail->smokeFlag = 1;
  Run(3);
  ASSERT_EQ(1u, Boards(56).size());
  KNEffectBillBoard* glow = trail->endlessGlow.get();
  ASSERT_NE(nullptr, glow);
  EXPECT_EQ(0, glow->life);
  EXPECT_EQ(0, glow->colourCurve);
  EXPECT_FLOAT_EQ(2.2f, glow->height);
  trail->smokeFlag = 0;
  trail->FrameMove(1);
  EXPECT_EQ(1, glow->Removed);
  EXPECT_FALSE(trail->endlessGlow);
  objects->PurgeRemovedNodes();
  // A glow deleted by others is made again; the trail deleted first ends its glow.
  trail->smokeFlag = 1;
  trail->FrameMove(1);
  MarkRemoved(trail->endlessGlow.get());
  objects->PurgeRemovedNodes();
  trail->FrameMove(1);
  ASSERT_TRUE(trail->endlessGlow);
  MarkRemoved(trail);
  objects->PurgeRemovedNodes();
  trail = nullptr;
  ASSERT_EQ(1u, Layer().size());
  EXPECT_EQ(1, Layer()[0]->Removed) << "the glow goes in the next purge";
  objects->PurgeRemovedNodes();
  EXPECT_TRUE(Layer().empty());
}

}  // namespace
