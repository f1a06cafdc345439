// Drawing skinned parts on the recording device: the weapons held in the hands, the glow
// textures by kind and level, parts that cannot be skinned, and the shaders' constants.
#include <gtest/gtest.h>

#include <cstring>

#include "CaseName.h"
#include "MeshFixture.h"
#include "game/core/TimerManager.h"
#include "game/render/MeshManager.h"
#include "game/render/skin/CMesh.h"
#include "game/render/skin/KNSkinMesh.h"
#include "game/world/KNObject.h"
#include "platform/d3d9/Resources.h"
#include "platform/testing/ScriptedClock.h"

namespace {

using mesh_testing::AsText;

class SkinPartDraw : public mesh_testing::MeshFixture {
protected:
  void SetUp() override {
    MeshFixture::SetUp();
    lists.effect.clear();
    lists.model = {"mesh\\tex01"};
    ASSERT_EQ(D3D_OK, device->device->BeginScene());
    model.owner = &owner;
    part.owner = &model;
    system.ClearCalls();
  }
  // Names static mesh `index` and writes it as two triangles of the two-set format.
  KNMesh* WeaponMesh(uint32_t index) {
    const std::string name = "mesh\\w" + std::to_string(index) + ".msh";
    folder.Write("mesh/w" + std::to_string(index) + ".msh", AsText(meshfiles::WriteStaticMesh(mesh_testing::Triangles(2))));
    std::strcpy(manager.meshes[index].name, name.c_str());
    return manager.GetMesh(index, 0, 1000);
  }
  bool UsedEffect(int index) {
    for (const auto& use : lists.uses)
      if (use.effectList && use.index == index) return true;
    return false;
  }
  const std::array<float, 4>& Register(uint32_t r) { return device->device->State().vertexConstants[r]; }

  KNObject owner;
  const uint16_t look[16] = {};
  KNSkinMesh model{look, nullptr, 0, 0, nullptr, 0, 0, 0, 0};
  CMesh part;
};

TEST_F(SkinPartDraw, GlowingWeaponScrollsOverItsOwnMesh) {
  KNMesh* weapon = WeaponMesh(2895);
  model.look[6][0] = 2895;
  part.boneId = RightHandBone(0);
  part.glowLevel = 3;
  clock.ms = 20000 + 2500;  // a quarter of the ten-second phase
  EXPECT_EQ(1, part.Render(0));
  EXPECT_EQ(1u, Draws());  // subset 0 of the weapon only
  EXPECT_TRUE(UsedEffect(153 + 3));
  float u1, u2;
  std::memcpy(&u1, weapon->vertexBuffer->Bytes().data() + 40 + 24, 4);
  std::memcpy(&u2, weapon->vertexBuffer->Bytes().data() + 40 + 32, 4);
  EXPECT_FLOAT_EQ(u1 + 0.25f, u2);
}

TEST_F(SkinPartDraw, PlainWeaponIsDrawnInPlaceOfTheHand) {
  WeaponMesh(500);
  model.look[7][0] = 500;
  part.boneId = LeftHandBone(0);
  EXPECT_EQ(1, part.Render(0));
  EXPECT_EQ(2u, Draws());  // both subsets of the weapon mesh
  // Without an owner object the hand draws its own part (here none).
  system.ClearCalls();
  model.owner = nullptr;
  part.Render(0);
  EXPECT_EQ(0u, Draws());
}

TEST_F(SkinPartDraw, OnlyOneToFourInfluencesAreSkinned) {
  folder.Write("mesh/part.msh", AsText(meshfiles::WritePartMesh(mesh_testing::Part(1, {1}))));
  ASSERT_EQ(1, part.LoadMesh("mesh\\part.msh"));
  const D3DXMATRIX bone = D3DMATRIX::Identity();
  part.boneMatrixRefs[0] = &bone;
  part.Render(0);
  EXPECT_EQ(1u, Draws());
  system.ClearCalls();
  part.influenceCount = 5;
  part.Render(0);
  EXPECT_EQ(0u, Draws());
}

struct GlowCase {
  const char* what;
  int16_t kind, level;
  uint8_t partFlag;
  int texture;
  int16_t stored;
};
void PrintTo(const GlowCase& c, std::ostream* os) { *os << c.what; }

const GlowCase kGlows[] = {
    {"kind 116 level 1", 116, 1, 0, 275, 1},     {"kind 125 level 2", 125, 2, 0, 393, 2},
    {"kind 5 level 15 drawn as 12", 5, 15, 0, 165, 12}, {"kind 4 level 0", 4, 0, 0, 179, 0},
    {"kind 12 level 3", 12, 3, 0, 443, 3},       {"plain level 3", 0, 3, 0, 236, 3},
    {"plain level 3 with the part flag", 0, 3, 1, 443, 3},
};

class PartGlow : public SkinPartDraw, public ::testing::WithParamInterface<GlowCase> {};

TEST_P(PartGlow, TakesItsEffectTexture) {
  const GlowCase& c = GetParam();
  part.glowKind = c.kind;
  part.glowLevel = c.level;
  part.partFlag = c.partFlag;
  part.Render(0);
  EXPECT_TRUE(UsedEffect(c.texture));
  EXPECT_EQ(c.stored, part.glowLevel);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PartGlow, ::testing::ValuesIn(kGlows), testsupport::CaseName());

TEST_F(SkinPartDraw, ShaderConstantsComeFromTheModelAndTheBones) {
  model.material.Ambient = {0.4f, 0.4f, 0.4f, 0.5f};
  clock.ms = 12345;
  folder.Write("mesh/part.msh", AsText(meshfiles::WritePartMesh(mesh_testing::Part(1, {1, 2}))));
  ASSERT_EQ(1, part.LoadMesh("mesh\\part.msh"));
  D3DXMATRIX first = D3DMATRIX::Identity(), second;
  D3DXMatrixTranslation(&second, 1, 2, 3);
  part.boneMatrixRefs[0] = &first;
  part.boneMatrixRefs[1] = &second;
  part.Render(0);
  EXPECT_FLOAT_EQ(1.0f, Register(8)[0]);                // diffuse
  EXPECT_FLOAT_EQ(0.3f + 0.1f, Register(7)[0]);         // emissive + ambient / 4
  EXPECT_FLOAT_EQ(0.5f, Register(7)[3]);
  EXPECT_FLOAT_EQ(0.2345f, Register(0)[2]);             // the ten-second phase
  EXPECT_FLOAT_EQ(765.01f, Register(0)[3]);
  EXPECT_FLOAT_EQ(1.0f / (156.0f - 60.0f), Register(6)[2]);
  // Bone 1 in c12..c14 (transposed: the translation in the fourth column); view is identity.
  EXPECT_FLOAT_EQ(1.0f, Register(12)[3]);
  EXPECT_FLOAT_EQ(2.0f, Register(13)[3]);
  EXPECT_FLOAT_EQ(3.0f, Register(14)[3]);
  EXPECT_FLOAT_EQ(1.0f, Register(92)[0]);               // the inverse view
}

}  // namespace
