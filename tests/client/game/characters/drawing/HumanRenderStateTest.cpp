// The blend and alpha-test state a character is drawn with, by kind, on the recording
// device: run one after another on one device, each case also proves that the state the
// one before left does not carry over.
#include <gtest/gtest.h>

#include "../CharacterFixture.h"
#include "game/windows/options/OptionGlobals.h"

namespace {

using character_testing::CharacterFixture;

class BodyBlend : public CharacterFixture {
protected:
  void SetUp() override {
    CharacterFixture::SetUp();
    savedHide = g_HideSkillEffects;
    const float eye[3] = {100.5f, 2.0f, 90.0f}, at[3] = {100.5f, 1.0f, 110.0f};
    device->SetView(eye, at);
    scene->Player = StandingHuman(1, 120.5f, 100);
    scene->Player->SeeInvisible = 1;
  }
  void TearDown() override {
    g_HideSkillEffects = savedHide;
    CharacterFixture::TearDown();
  }
  int32_t savedHide = 0;
};

TEST_F(BodyBlend, EachKindDrawsWithItsBlendAndAlphaTest) {
  enum Kind { kPlain, kAdditive, kBlendedHead, kGhost, kInvisiblePlayer, kOrange };
  struct Case {
    const char* name;
    Kind kind;
    uint32_t depth;
    uint32_t alphaRef, blending, alphaTest, alphaFunc, destBlend;
    uint8_t standardBlend;
  };
  // The ghost and the orange body end with blending off and the usual destination blend.
  const Case cases[] = {
      {"plain", kPlain, 32, 170, 0, 1, D3DCMP_GREATEREQUAL, D3DBLEND_INVSRCALPHA, 1},
      {"additive (class 59)", kAdditive, 32, 170, 1, 0, D3DCMP_GREATEREQUAL, D3DBLEND_ONE, 1},
      {"plain after additive", kPlain, 32, 170, 0, 1, D3DCMP_GREATEREQUAL, D3DBLEND_INVSRCALPHA, 1},
      {"plain in 16-bit colour", kPlain, 16, 255, 0, 1, D3DCMP_GREATEREQUAL, D3DBLEND_INVSRCALPHA, 1},
      {"class 32 with head texture 2", kBlendedHead, 32, 170, 1, 1, D3DCMP_ALWAYS, D3DBLEND_INVSRCALPHA, 1},
      {"ghost", kGhost, 32, 170, 0, 0, D3DCMP_ALWAYS, D3DBLEND_INVSRCALPHA, 0},
      {"invisible local player", kInvisiblePlayer, 32, 170, 1, 0, D3DCMP_ALWAYS, D3DBLEND_ONE, 1},
      {"orange body", kOrange, 32, 170, 0, 1, D3DCMP_GREATEREQUAL, D3DBLEND_INVSRCALPHA, 1},
  };
  float px = 95.5f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    device->bitsPerPixel = c.depth;
    g_HideSkillEffects = c.kind == kOrange ? 1 : 0;
    KNHuman* human = c.kind == kInvisiblePlayer ? scene->Player : StandingHuman(2000, px += 1.0f, 100);
    human->ClassCode = c.kind == kAdditive ? 59 : c.kind == kBlendedHead ? 32 : 1;
    human->LookParts[0].Texture = c.kind == kBlendedHead ? 2 : 0;
    human->Invisible = c.kind == kGhost || c.kind == kInvisiblePlayer ? 1 : 0;
    human->AffectFlag31 = c.kind == kOrange ? 1 : 0;
    system.ClearCalls();
    ASSERT_EQ(human->Render(), 1);
    ASSERT_EQ(human->visible, 1) << "in view through mesh 3";
    EXPECT_EQ(RenderState(D3DRS_ALPHAREF), c.alphaRef);
    EXPECT_EQ(RenderState(D3DRS_ALPHABLENDENABLE), c.blending);
    EXPECT_EQ(RenderState(D3DRS_ALPHATESTENABLE), c.alphaTest);
    EXPECT_EQ(RenderState(D3DRS_ALPHAFUNC), c.alphaFunc);
    EXPECT_EQ(RenderState(D3DRS_DESTBLEND), c.destBlend);
    EXPECT_EQ(human->skinMesh->blendFlag, c.standardBlend);
    if (c.kind == kAdditive || c.kind == kInvisiblePlayer) {
      EXPECT_EQ(StageState(0, D3DTSS_ALPHAOP), static_cast<uint32_t>(D3DTOP_SELECTARG1));
      EXPECT_EQ(StageState(1, D3DTSS_COLOROP), static_cast<uint32_t>(D3DTOP_MODULATE));
    }
    // The ghost first blends by the colour behind it; its additive pass then adds.
    EXPECT_EQ(system.CountWithArguments("SetRenderState", "20, 9"), c.kind == kGhost ? 1u : 0u);
    if (c.kind == kOrange) {
      EXPECT_FLOAT_EQ(human->skinMesh->material.Diffuse.g, 0.69f);
      EXPECT_FLOAT_EQ(human->skinMesh->material.Emissive.r, 1.0f);
    }
  }
}

}  // namespace
