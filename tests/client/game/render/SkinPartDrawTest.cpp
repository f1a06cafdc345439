// Drawing skinned parts on the recording device: the weapons held in the hands, the glow
// textures by kind and level, parts that cannot be skinned, and the shaders' constants.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "CaseName.h"
#include "MeshFixture.h"
#include "game/characters/KNHuman.h"
#include "game/core/TimerManager.h"
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/render/ShadowCasterPass.h"
#include "game/render/MeshManager.h"
#include "game/render/skin/CMesh.h"
#include "game/render/skin/KNSkinMesh.h"
#include "game/world/KNObject.h"
#include "platform/d3d9/Resources.h"
#include "platform/testing/ScriptedClock.h"

namespace {

using mesh_testing::AsText;

// Links a part to a model and the model to an owner, then lets tests read back what Render sent,
// either from the recorded calls or from the state the device ended with. No mesh is loaded here,
// so a test that needs the part's own geometry must load one.
class SkinPartDraw : public mesh_testing::MeshFixture {
protected:
  void SetUp() override {
    MeshFixture::SetUp();
    lists.effect.clear();
    lists.model = {"mesh\\tex01"};
    // Direct3D draws are only valid inside a scene, so it is opened once here for the whole test.
    ASSERT_EQ(D3D_OK, device->device->BeginScene());
    model.owner = &owner;
    part.owner = &model;
    // Must stay last, so that the draws and states a test looks at come from the test and not from
    // the setup.
    system.ClearCalls();
  }
  bool UsedEffect(int index) {
    for (const auto& use : lists.uses)
      if (use.effectList && use.index == index) return true;
    return false;
  }
  const std::array<float, 4>& Register(uint32_t r) { return device->device->State().vertexConstants[r]; }
  // The value the call starting with `prefix` last gave between draw `after` (0: the start)
  // and the draw after it.
  std::optional<uint32_t> SetBeforeDraw(const std::string& prefix, int after) {
    // Calls are walked in order and the value is overwritten on each match, so the last one wins.
    // With `after` 1, everything up to the first draw is ignored, sets after it are collected, and
    // the second draw returns the latest.
    std::optional<uint32_t> value;
    int draws = 0;
    for (const std::string& call : system.Calls()) {
      if (call.rfind("DrawIndexedPrimitive(", 0) == 0 && ++draws == after + 1) return value;
      // The prefix must run right up to the value, including the comma and space, because stoul
      // starts reading at its end and stops at the first character that is not a digit.
      if (draws == after && call.rfind(prefix, 0) == 0) value = static_cast<uint32_t>(std::stoul(call.substr(prefix.size())));
    }
    // Reached when there were too few draws, even if a matching set was seen. Comparing the empty
    // result with an expected number then fails the test.
    return std::nullopt;
  }
  std::optional<uint32_t> StageStateAtFirstDraw(uint32_t stage, D3DTEXTURESTAGESTATETYPE type) {
    return SetBeforeDraw("SetTextureStageState(" + std::to_string(stage) + ", " + std::to_string(type) + ", ", 0);
  }
  void LoadOneBonePart() {
    folder.Write("mesh/part.msh", AsText(meshfiles::WritePartMesh(mesh_testing::Part(1, {1}))));
    ASSERT_EQ(1, part.LoadMesh("mesh\\part.msh"));
    // The part keeps only the address of the matrix, so the matrix has to outlive each Render; a
    // fixture member does.
    part.boneMatrixRefs[0] = &identityBone;
  }

  KNObject owner;
  // Declared before the model because members are built in declaration order and the model's
  // initialiser is given this array.
  const uint16_t look[16] = {};
  KNSkinMesh model{look, nullptr, 0, 0, nullptr, 0, 0, 0, 0};
  CMesh part;
  const D3DXMATRIX identityBone = D3DMATRIX::Identity();
};

TEST_F(SkinPartDraw, GlowingWeaponScrollsOverItsOwnMesh) {
  KNMesh* weapon = WeaponMesh(2895);
  // Slot 6 of the look holds the right hand's weapon; slot 7, used in the next test, holds the
  // left hand's.
  model.look[6][0] = 2895;
  part.boneId = RightHandBone(0);
  part.glowLevel = 3;
  // 22500 ms is 2500 ms into the phase, and 2500 / 10000 = 0.25 is the scroll expected in u below.
  clock.ms = 20000 + 2500;  // a quarter of the ten-second phase
  EXPECT_EQ(1, part.Render(0));
  EXPECT_EQ(1u, Draws());  // subset 0 of the weapon only
  EXPECT_TRUE(UsedEffect(153 + 3));
  float u1, u2;
  // Skips the first 40-byte vertex and reads the second. Its two sets of texture coordinates start
  // at bytes 24 and 32; the glow scrolls the second set and leaves the first as the reference.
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
  // The part has no mesh of its own here, so once the weapon is out of the picture nothing is left
  // to draw.
  model.owner = nullptr;
  part.Render(0);
  EXPECT_EQ(0u, Draws());
}

TEST_F(SkinPartDraw, OnlyOneToFourInfluencesAreSkinned) {
  folder.Write("mesh/part.msh", AsText(meshfiles::WritePartMesh(mesh_testing::Part(1, {1}))));
  ASSERT_EQ(1, part.LoadMesh("mesh\\part.msh"));
  const D3DXMATRIX bone = D3DMATRIX::Identity();
  part.boneMatrixRefs[0] = &bone;
  // Drawing once with the loaded influence count shows that mesh and bone are in order, so the
  // missing draw further down can only come from the count of 5.
  part.Render(0);
  EXPECT_EQ(1u, Draws());
  system.ClearCalls();
  part.influenceCount = 5;
  part.Render(0);
  EXPECT_EQ(0u, Draws());
}

TEST_F(SkinPartDraw, ARefusedSkinningDrawPutsTheShaderAndStatesBack) {
  folder.Write("mesh/part.msh", AsText(meshfiles::WritePartMesh(mesh_testing::Part(1, {1}))));
  ASSERT_EQ(1, part.LoadMesh("mesh\\part.msh"));
  // Without a shader to set, the check that none is left bound would prove nothing.
  ASSERT_NE(nullptr, device->skinningShaders[0]);
  const D3DXMATRIX bone = D3DMATRIX::Identity();
  part.boneMatrixRefs[0] = &bone;
  device->softwareSkinning = 1;
  // The draw fails after the shader, the states and software vertex processing have been set up,
  // so this covers the way out of Render that must still undo them all.
  part.triangleCount = 0;  // the device refuses a draw of no triangle
  part.Render(0);
  const d3d9::DeviceState& state = device->device->State();
  EXPECT_EQ(nullptr, state.vertexShader);
  EXPECT_EQ(uint32_t{D3DCULL_CCW}, state.renderStates[D3DRS_CULLMODE]);
  EXPECT_EQ(uint32_t{D3DTOP_MODULATE}, state.stageStates[0][D3DTSS_COLOROP]);
  EXPECT_EQ(0, device->device->GetSoftwareVertexProcessing());
}

TEST_F(SkinPartDraw, GlowKind4TakesItsAlphaFromTheTextureWhateverTheLastDrawLeft) {
  LoadOneBonePart();
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);  // as a quad draw leaves it
  device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
  // With the leftovers cleared from the record, the checks see only what Render sets itself. If it
  // relied on the state already being right, the lookup would come back empty and fail.
  system.ClearCalls();
  part.glowKind = 4;
  part.glowLevel = 3;
  part.Render(0);
  ASSERT_EQ(1u, Draws());
  EXPECT_EQ(uint32_t{D3DTOP_SELECTARG1}, StageStateAtFirstDraw(0, D3DTSS_ALPHAOP));
  EXPECT_EQ(uint32_t{D3DTA_TEXTURE}, StageStateAtFirstDraw(0, D3DTSS_ALPHAARG1));
}

TEST_F(SkinPartDraw, APartWithALevelPutsTheStagesBackEvenWithoutAGlow) {
  model.levelOverlay = 0;  // no glow stage for a plain level
  part.glowLevel = 3;
  // Each of these four states starts at a value other than the one expected at the end, so a state
  // that Render does not put back shows up. No mesh is loaded, so the restoring must not depend on
  // a draw.
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
  device->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
  device->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 0);
  device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_ADD);
  lists.formatCIndex = part.textureIndex = 0;  // a 'C' texture draws without alpha testing
  part.Render(0);
  const d3d9::DeviceState& state = device->device->State();
  EXPECT_EQ(uint32_t{D3DBLEND_INVSRCALPHA}, state.renderStates[D3DRS_DESTBLEND]);
  EXPECT_EQ(1u, state.renderStates[D3DRS_ALPHATESTENABLE]);
  EXPECT_EQ(1u, state.stageStates[1][D3DTSS_TEXCOORDINDEX]);
  EXPECT_EQ(uint32_t{D3DTOP_DISABLE}, state.stageStates[1][D3DTSS_COLOROP]);
}

// One glow lookup: what the part carries before Render, the index expected in the effect texture
// list, and the level left in the part afterwards.
struct GlowCase {
  const char* what;
  int16_t kind, level;
  uint8_t partFlag;
  int texture;
  // Render writes the level back to the part. It differs from the input only in the row with level
  // 15, which is stored as 12.
  int16_t stored;
};
// GoogleTest finds this through the argument's namespace and prints the row's description instead
// of its raw bytes, so it has to stay in the same namespace as the struct.
void PrintTo(const GlowCase& c, std::ostream* os) { *os << c.what; }

// A plain part at level 3 uses texture 236, but with the part flag set it uses 443, the same
// texture as kind 12 at level 3.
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
  // The two matrices differ, so swapped bones would be noticed. Each bone takes three registers
  // from c9 on, which puts this one at 9 + 3 x 1 = 12.
  part.boneMatrixRefs[1] = &second;
  part.Render(0);
  EXPECT_FLOAT_EQ(1.0f, Register(8)[0]);                // diffuse
  EXPECT_FLOAT_EQ(0.3f + 0.1f, Register(7)[0]);         // emissive + ambient / 4
  EXPECT_FLOAT_EQ(0.5f, Register(7)[3]);
  // 12345 ms leaves 2345 ms of the current phase, and 2345 / 10000 = 0.2345.
  EXPECT_FLOAT_EQ(0.2345f, Register(0)[2]);             // the ten-second phase
  EXPECT_FLOAT_EQ(765.01f, Register(0)[3]);
  EXPECT_FLOAT_EQ(1.0f / (156.0f - 60.0f), Register(6)[2]);
  // Bone 1 in c12..c14 (transposed: the translation in the fourth column); view is identity.
  EXPECT_FLOAT_EQ(1.0f, Register(12)[3]);
  EXPECT_FLOAT_EQ(2.0f, Register(13)[3]);
  EXPECT_FLOAT_EQ(3.0f, Register(14)[3]);
  EXPECT_FLOAT_EQ(1.0f, Register(92)[0]);               // the inverse view
}

TEST_F(SkinPartDraw, SkinType61DrawsWithTheSecondShaderSet) {
  folder.Write("mesh/part.msh", AsText(meshfiles::WritePartMesh(mesh_testing::Part(1, {1}, 2))));
  ASSERT_EQ(1, part.LoadMesh("mesh\\part.msh"));
  const D3DXMATRIX bone = D3DMATRIX::Identity();
  part.boneMatrixRefs[0] = &bone;
  // The eight skinning shaders form two sets of four. Skin 0 uses index 1 of the first set, and
  // skin 61 the same place in the second, 1 + 4 = 5. The declaration is compared because it is
  // still bound after Render.
  for (const auto& [skin, shader] : {std::pair{0, 1}, std::pair{61, 5}}) {
    model.skinType = skin;
    system.ClearCalls();
    part.Render(0);
    EXPECT_EQ(1u, Draws()) << "skin " << skin;
    EXPECT_EQ(device->skinningDeclarations[static_cast<size_t>(shader)],
              device->device->State().declaration) << "skin " << skin;
  }
}

// The outline around the scene's targets: which characters get one, and what it draws.
class TargetOutline : public SkinPartDraw {
protected:
  // The base setup makes a plain KNObject the model's owner, so it has to run before the human
  // takes that place.
  void SetUp() override {
    SkinPartDraw::SetUp();
    objects = std::make_unique<ObjectManager>();  // the camera at the origin
    g_CurrentScene = &scene;
    scene.Kind = kKindField;
    human.BodyColor = 0x80FF2010;
    model.owner = &human;
    folder.Write("mesh/part.msh", AsText(meshfiles::WritePartMesh(mesh_testing::Part(1, {1}))));
    ASSERT_EQ(1, part.LoadMesh("mesh\\part.msh"));
    D3DXMatrixTranslation(&bone, 0, 0, 10000);  // 10000 from the eye at the origin
    part.boneMatrixRefs[0] = &bone;
    system.ClearCalls();
    system.ClearDraws();
  }
  // The scene is a member of this fixture, so the global pointer to it must be cleared before the
  // next test. The shadow pass flag is cleared too, as one of the outline rows sets it.
  void TearDown() override {
    objects.reset();
    g_CurrentScene = nullptr;
    g_ShadowCasterPass = 0;
    SkinPartDraw::TearDown();
  }
  // The value the render state was last given between the first draw and the second.
  std::optional<uint32_t> SetBeforeSecondDraw(D3DRENDERSTATETYPE state) {
    return SetBeforeDraw("SetRenderState(" + std::to_string(state) + ", ", 1);
  }

  std::unique_ptr<ObjectManager> objects;
  KNScene scene;
  KNHuman human;
  D3DXMATRIX bone;
};

// The body is drawn first and the outline second, so the states set between the two draws are the
// outline's. The registers read afterwards also hold the outline's values, being the last ones
// sent.
TEST_F(TargetOutline, DrawsTheGrownPartFlatInTheOutlineColourBehindTheBody) {
  scene.Targets[0] = &human;
  part.Render(0);
  ASSERT_EQ(2u, Draws());
  EXPECT_EQ(0x80FF2010u, SetBeforeSecondDraw(D3DRS_TEXTUREFACTOR));
  EXPECT_EQ(static_cast<uint32_t>(D3DSHADE_FLAT), SetBeforeSecondDraw(D3DRS_SHADEMODE));
  EXPECT_EQ(0u, SetBeforeSecondDraw(D3DRS_FOGENABLE));
  EXPECT_EQ(static_cast<uint32_t>(D3DBLEND_SRCALPHA), SetBeforeSecondDraw(D3DRS_SRCBLEND));
  // Grown by 1 + 0.00002 x 10000 and pushed 0.1 further from the eye (view is identity).
  EXPECT_FLOAT_EQ(1.2f, Register(9)[0]);
  EXPECT_FLOAT_EQ(1.2f, Register(11)[2]);
  EXPECT_FLOAT_EQ(10000.1f, Register(11)[3]);
  // Put back for the next part.
  const auto& state = device->device->State();
  EXPECT_EQ(static_cast<uint32_t>(D3DSHADE_GOURAUD), state.renderStates[D3DRS_SHADEMODE]);
  EXPECT_EQ(1u, state.renderStates[D3DRS_FOGENABLE]);
  EXPECT_EQ(static_cast<uint32_t>(D3DTOP_MODULATE), state.stageStates[0][D3DTSS_COLOROP]);
}

// One row of the outline rule. Two draws mean body and outline, one means the body alone.
struct OutlineCase {
  const char* what;
  int slot;  // -1: not targeted
  int32_t sceneKind;
  int32_t hidden, suppressed, shadowPass;
  size_t draws;
  float diffuse;  // the model's diffuse red afterwards
};
void PrintTo(const OutlineCase& c, std::ostream* os) { *os << c.what; }

// The last three rows repeat the first and switch on one condition each, so a missing outline can
// be put down to that condition. They also show that the greying, diffuse 1.0 to 0.5, goes away
// together with the outline.
const OutlineCase kOutlines[] = {
    {"first target greys the model", 0, kKindField, 0, 0, 0, 2, 0.5f},
    {"second target keeps the material", 1, kKindField, 0, 0, 0, 2, 1.0f},
    {"first target in character selection keeps it", 0, kKindSelectChar, 0, 0, 0, 2, 1.0f},
    {"not targeted", -1, kKindField, 0, 0, 0, 1, 1.0f},
    {"hidden", 0, kKindField, 1, 0, 0, 1, 1.0f},
    {"outlines suppressed", 0, kKindField, 0, 1, 0, 1, 1.0f},
    {"shadow caster pass", 0, kKindField, 0, 0, 1, 1, 1.0f},
};

class OutlineRule : public TargetOutline, public ::testing::WithParamInterface<OutlineCase> {};

TEST_P(OutlineRule, DecidesWhoIsOutlined) {
  const OutlineCase& c = GetParam();
  objects->OutlineSuppressed = c.suppressed;
  scene.Kind = c.sceneKind;
  // A slot of -1 would index before the array, so the row without a target leaves the scene's
  // slots alone.
  if (c.slot >= 0) scene.Targets[c.slot] = &human;
  human.hidden = c.hidden;
  g_ShadowCasterPass = c.shadowPass;
  part.Render(0);
  EXPECT_EQ(c.draws, Draws());
  EXPECT_FLOAT_EQ(c.diffuse, model.material.Diffuse.r);
}

INSTANTIATE_TEST_SUITE_P(Targets, OutlineRule, ::testing::ValuesIn(kOutlines), testsupport::CaseName());

TEST_F(TargetOutline, ADeletedCharacterLeavesNoTarget) {
  auto gone = std::make_unique<KNHuman>();
  // The human finds the slot to clear through its own scene pointer. Without that clearing the
  // scene would keep a pointer to freed memory.
  gone->scene = &scene;
  scene.Targets[1] = gone.get();
  gone.reset();
  EXPECT_EQ(nullptr, scene.Targets[1]);
}

}  // namespace
