// Skinned models on a scripted server clock: building the frame tree and its parts, the
// quarter steps, loops and cross-fades of the motions, the weapon trails' frames, the
// root's placement and the bone anchors. Key frames are the tools' test animation: bone
// b of frame f is the identity moved by (f, b, 0).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "MeshFixture.h"
#include "SceneFileWriters.h"
#include "game/characters/KNHuman.h"
#include "game/core/TimerManager.h"
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/effects/billboards/KNEffectBillBoard.h"
#include "game/effects/weapons/KNEffectSWSwing.h"
#include "game/render/MeshManager.h"
#include "game/render/ShadowCasterPass.h"
#include "game/render/skin/CMesh.h"
#include "game/render/skin/KNSkinMesh.h"
#include "game/world/KNObject.h"
#include "platform/Random.h"
#include "platform/testing/ScriptedClock.h"

namespace {

using mesh_testing::AsText;

struct SkinFiles {
  int32_t skinType;
  std::string name;                                // "ch01" of "mesh\ch01"
  std::vector<std::pair<int32_t, int32_t>> bones;  // (parent, id)
  std::vector<uint32_t> motionFrames;              // files 0101, 0102, ...
  uint32_t bonesPerFrame = 4;
  uint32_t partCount = 1;
};

class SkinnedModel : public mesh_testing::MeshFixture {
protected:
  void SetUp() override {
    MeshFixture::SetUp();
    device->measuredFrameRate = 60.0f;  // interpolating, as above 10 frames a second
  }
  void TearDown() override {
    models.clear();
    g_CurrentScene = nullptr;
    scene.reset();
    MeshFixture::TearDown();
  }

  void Install(const std::vector<SkinFiles>& skins) {
    std::vector<scenefiles::SkinSpec> list;
    for (const SkinFiles& s : skins) {
      list.push_back({s.skinType, static_cast<int32_t>(s.motionFrames.size()), static_cast<int32_t>(s.partCount),
                      "mesh\\" + s.name});
      folder.Write("Mesh/" + s.name + ".bon", AsText(scenefiles::WriteBoneFile(s.bones)));
      for (size_t m = 0; m < s.motionFrames.size(); ++m) {
        char file[32];
        std::snprintf(file, sizeof file, "Mesh/%s%04zu.ani", s.name.c_str(), 101 + m);
        folder.Write(file, AsText(scenefiles::WriteAnimation(s.motionFrames[m], s.bonesPerFrame)));
      }
    }
    folder.Write("Mesh/BoneAni4.txt", scenefiles::WriteSkinList(list));
    ASSERT_EQ(1, manager.InitBoneAnimation());
  }
  KNSkinMesh& Model(int32_t skinType, KNObject* owner = nullptr, const std::vector<uint16_t>& look = {}) {
    uint16_t pairs[16] = {};
    std::copy(look.begin(), look.end(), pairs);
    models.push_back(std::make_unique<KNSkinMesh>(pairs, nullptr, skinType, 0, nullptr, 0, 0, 0, 0));
    KNSkinMesh& model = *models.back();
    model.owner = owner;
    EXPECT_EQ(0, model.Build());
    return model;
  }
  // The server time `ms` after the model's motion started, then a frame step.
  void At(KNSkinMesh& model, uint32_t ms) {
    clock.ms = model.motionStartTime + ms;
    model.FrameMove();
  }

  std::vector<std::unique_ptr<KNSkinMesh>> models;
  std::unique_ptr<KNScene> scene;  // outlives the models, whose trails it holds
};

const std::vector<std::pair<int32_t, int32_t>> kThreeBones = {{-1, 1}, {1, 2}, {2, 3}};

TEST_F(SkinnedModel, BuildsTheTreeFromTheBoneFile) {
  // Bone 90 lies past the bone table; bone 5's parent does not exist.
  Install({{2, "mo01", {{-1, 1}, {1, 2}, {1, 3}, {1, 4}, {-1, 90}, {77, 5}}, {1}, 6}});
  KNSkinMesh& model = Model(2);
  ASSERT_NE(nullptr, model.root);
  EXPECT_EQ(model.root, model.bones[0]);
  ASSERT_NE(nullptr, model.bones[1]);
  EXPECT_EQ(model.bones[1], model.root->firstChild);
  // Siblings after the first child run in reverse file order.
  SkinFrame* first = model.bones[1]->firstChild;
  ASSERT_EQ(model.bones[2], first);
  ASSERT_EQ(model.bones[4], first->nextSibling);
  EXPECT_EQ(model.bones[3], first->nextSibling->nextSibling);
  EXPECT_EQ(nullptr, model.FindNode(5));  // unlinked, still in the table
  ASSERT_NE(nullptr, model.bones[5]);
  EXPECT_EQ(77, model.bones[5]->parentId);
  EXPECT_NE(std::string::npos, Log().find("Bone 90 of mesh\\mo01 outside the bone table, skipped"));
}

TEST(SkinFrameSearch, FirstMatchIsTheNodeThenChildrenThenSiblings) {
  SkinFrame root, a, b, c;
  root.Init(0);
  a.Init(7);
  b.Init(7);
  c.Init(9);
  root.firstChild = &c;
  c.nextSibling = &a;
  c.firstChild = &b;
  EXPECT_EQ(&b, root.FindById(7));
  EXPECT_EQ(&c, root.FindById(9));
  EXPECT_EQ(nullptr, root.FindById(8));
}

// A part that notes when it is drawn.
struct NotedPart final : CMesh {
  NotedPart(std::vector<int32_t>& drawn_, int32_t id_) : drawn(drawn_), id(id_) {}
  int Render(int) override {
    drawn.push_back(id);
    return 1;
  }
  std::vector<int32_t>& drawn;
  int32_t id;
};

TEST_F(SkinnedModel, TheTreeDrawsANodeItsSiblingsThenTheirChildrenFromTheLast) {
  const uint16_t look[16] = {};
  KNSkinMesh model{look, nullptr, 30, 0, nullptr, 0, 0, 0, 0};  // no hands
  std::vector<int32_t> drawn;
  SkinFrame nodes[5];
  for (int32_t i = 0; i < 5; ++i) {
    nodes[i].Init(i);
    nodes[i].owner = &model;
    nodes[i].mesh = new NotedPart(drawn, i);
  }
  nodes[0].firstChild = &nodes[1];  // 0 -> (1, 2); 1 -> 3; 2 -> 4
  nodes[1].nextSibling = &nodes[2];
  nodes[1].firstChild = &nodes[3];
  nodes[2].firstChild = &nodes[4];
  nodes[0].Render();
  EXPECT_EQ((std::vector<int32_t>{0, 1, 2, 4, 3}), drawn);
  for (SkinFrame& node : nodes) delete node.mesh;

  // A row of siblings as long as a damaged bone file could make costs no stack.
  std::vector<SkinFrame> row(300000);
  for (size_t i = 0; i + 1 < row.size(); ++i) row[i].nextSibling = &row[i + 1];
  row[0].Render();
}

TEST_F(SkinnedModel, OneFrameMotionShowsItsFrame) {
  Install({{2, "mo01", kThreeBones, {1, 4}}});
  KNSkinMesh& model = Model(2);
  EXPECT_EQ(0, model.animated);
  for (uint32_t ms : {0u, 45u, 1000u, 123457u}) {
    At(model, ms);
    EXPECT_EQ(1, model.animated);
    EXPECT_EQ(0u, model.currentKeyFrame);
    EXPECT_FLOAT_EQ(0.0f, model.bones[2]->local._41) << ms;
    EXPECT_FLOAT_EQ(2.0f, model.bones[2]->local._42) << ms;
  }
}

TEST_F(SkinnedModel, QuarterStepsLoopTowardsTheFirstFrame) {
  Install({{2, "mo01", kThreeBones, {1, 4}}});
  KNSkinMesh& model = Model(2);
  ASSERT_EQ(1, model.SetMotion(1));
  model.frameTime = 0;  // read as 30
  struct Step {
    uint32_t step;
    uint32_t keyFrame;
    float x;
  };
  for (const Step& s : {Step{0, 0, 0.0f}, Step{5, 1, 1.25f}, Step{6, 1, 1.5f}, Step{12, 3, 3.0f},
                        Step{13, 3, 2.25f}, Step{15, 3, 0.75f}, Step{16, 0, 0.0f}, Step{16 * 1000 + 7, 1, 1.75f}}) {
    At(model, s.step * 30 + 29);
    EXPECT_EQ(s.keyFrame, model.currentKeyFrame) << s.step;
    EXPECT_FLOAT_EQ(s.x, model.bones[1]->local._41) << s.step;
  }
  EXPECT_EQ(30, model.frameTime);
}

// Skin 0 blends rotations by quaternion, the others element-wise; from skin 60 on a model's
// motions run ahead of the clock by its time offset (a cape's 1000..3000 ms). The offset of
// the rows below is a whole number of every motion's loops, so the steps read the same.
struct FadingSkin {
  int32_t skin;
  uint32_t timeOffset;
};

class CrossFade : public SkinnedModel, public ::testing::WithParamInterface<FadingSkin> {
protected:
  KNSkinMesh& FadingModel() {
    KNSkinMesh& model = Model(GetParam().skin);
    model.timeOffset = GetParam().timeOffset;
    return model;
  }
};

TEST_P(CrossFade, BlendsFromThePreviousPoseOverTenSteps) {
  const int32_t skin = GetParam().skin;
  Install({{skin, "mo01", kThreeBones, {1, 8, 4}, 4, 0}});
  KNSkinMesh& model = FadingModel();
  ASSERT_EQ(1, model.SetMotion(1));
  At(model, 4 * 6 * 30);  // frame 6 of motion 1
  ASSERT_EQ(6u, model.currentKeyFrame);
  ASSERT_EQ(1, model.SetMotion(2));
  // Step 4 of motion 2 shows its frame 1 at 4/10 against motion 1's frame 6.
  At(model, 4 * 30);
  EXPECT_FLOAT_EQ(0.4f * 1 + 0.6f * 6, model.bones[3]->local._41);
  EXPECT_FLOAT_EQ(3.0f, model.bones[3]->local._42);
  EXPECT_FLOAT_EQ(1.0f, model.bones[3]->local._11);
  EXPECT_EQ(1, model.previousMotion);
  // From step 10 on the motion plays alone.
  At(model, 10 * 30);
  EXPECT_EQ(0, model.previousMotion);
  EXPECT_FLOAT_EQ(2.5f, model.bones[3]->local._41);
  // A switch from motion 0 does not fade.
  KNSkinMesh& fresh = FadingModel();
  ASSERT_EQ(1, fresh.SetMotion(2));
  At(fresh, 5 * 30);
  EXPECT_FLOAT_EQ(1.25f, fresh.bones[3]->local._41);
}

// A two-frame motion loops every 8 steps, before the fade's 10 are over: the fade still
// ends 10 steps after the switch and does not start again with the next loop.
TEST_P(CrossFade, ATwoFrameMotionFadesOnceNotOnEveryLoop) {
  const int32_t skin = GetParam().skin;
  Install({{skin, "mo01", kThreeBones, {1, 8, 2}, 4, 0}});
  KNSkinMesh& model = FadingModel();
  ASSERT_EQ(1, model.SetMotion(1));
  At(model, 4 * 6 * 30);  // frame 6 of motion 1
  ASSERT_EQ(1, model.SetMotion(2));
  At(model, 0);
  EXPECT_FLOAT_EQ(6.0f, model.bones[3]->local._41) << "the previous pose at the switch";
  At(model, 8 * 30);  // the second loop's first step, still inside the fade
  EXPECT_FLOAT_EQ(0.2f * 6, model.bones[3]->local._41);
  struct Step {
    uint32_t step;
    float x;  // frame 0 stands at x 0, frame 1 at x 1
  };
  for (const Step& s : {Step{10, 0.5f}, Step{12, 1.0f}, Step{16, 0.0f}, Step{8 * 7 + 2, 0.5f}}) {
    At(model, s.step * 30);
    EXPECT_EQ(0, model.previousMotion) << s.step;
    EXPECT_FLOAT_EQ(s.x, model.bones[3]->local._41) << s.step;
  }
}

INSTANTIATE_TEST_SUITE_P(Skins, CrossFade,
                         ::testing::Values(FadingSkin{0, 0}, FadingSkin{2, 0}, FadingSkin{85, 64 * 30}),
                         [](const ::testing::TestParamInfo<FadingSkin>& row) { return "Skin" + std::to_string(row.param.skin); });

// A cape's offset of 1000 ms puts a four-frame motion's loop at step 1 when it starts (33
// steps of 30 ms, 16 a loop): the fade starts there, nine tenths the previous pose, and ends at
// the loop's step 10. A two-frame motion started at its loop's step 1 settles the same way,
// though its loop comes round within the fade.
TEST_F(SkinnedModel, AnOffsetModelFadesFromTheStepItsLoopStandsAt) {
  Install({{85, "cp01", kThreeBones, {1, 8, 4, 2}, 4, 0}});
  for (int32_t motion : {2, 3}) {
    SCOPED_TRACE(motion);
    KNSkinMesh& cape = Model(85);
    cape.timeOffset = 1000;
    ASSERT_EQ(1, cape.SetMotion(1));
    At(cape, (4 * 6 - 1) * 30);  // frame 6 of motion 1, its loop 1 step ahead
    ASSERT_EQ(1, cape.SetMotion(motion));
    At(cape, 0);  // step 1: frame 0 at 1/10 against frame 6
    EXPECT_FLOAT_EQ(0.9f * 6, cape.bones[3]->local._41);
    At(cape, 8 * 30);  // step 9: frame 2 of four, or frame 0 of two, at 9/10
    EXPECT_FLOAT_EQ(0.9f * (motion == 2 ? 2 : 0) + 0.1f * 6, cape.bones[3]->local._41);
    At(cape, 9 * 30);
    EXPECT_EQ(0, cape.previousMotion);
  }
}

TEST_F(SkinnedModel, MotionsStartOnlyWhenNewAndInRange) {
  Install({{2, "mo01", kThreeBones, {1, 4}}});
  KNSkinMesh& model = Model(2);
  clock.ms = 500;
  ASSERT_EQ(1, model.SetMotion(1));
  EXPECT_EQ(1, model.motionFrameOffset);
  clock.ms = 900;
  EXPECT_EQ(0, model.SetMotion(1));  // playing already: not restarted
  EXPECT_EQ(500u, model.motionStartTime);
  EXPECT_EQ(0, model.SetMotion(2));
  EXPECT_EQ(0, model.SetMotion(-1));
  EXPECT_EQ(1, model.currentMotion);
}

TEST_F(SkinnedModel, Skin49PlaysTwoFramesLess) {
  Install({{49, "ms01", kThreeBones, {5, 2}}});
  KNSkinMesh& model = Model(49);
  At(model, 4 * 3 * 30);  // frame 3 of the 5 wraps to frame 0 of the 3 played
  EXPECT_EQ(0u, model.currentKeyFrame);
  At(model, 4 * 2 * 30);
  EXPECT_EQ(2u, model.currentKeyFrame);
  const D3DXMATRIX kept = model.bones[1]->local;
  // Two frames less than two is none: the pose stays.
  ASSERT_EQ(1, model.SetMotion(1));
  At(model, 4 * 30);
  EXPECT_EQ(kept, model.bones[1]->local);
}

TEST_F(SkinnedModel, MirrorNeedsAnOwner) {
  Install({{2, "mo01", kThreeBones, {1}}});
  KNObject owner;
  for (KNObject* who : {static_cast<KNObject*>(nullptr), &owner}) {
    KNSkinMesh& model = Model(2, who);
    model.mirrorFlag = 1;
    model.PlaceRoot(0, 1, 0);
    // Yaw and pitch of -90 degrees turn the model's x into the world's z, which the mirror
    // turns round.
    EXPECT_NEAR(who != nullptr ? -1.0f : 1.0f, model.root->local._13, 1e-6f) << (who != nullptr ? "owned" : "alone");
  }
}

TEST_F(SkinnedModel, KindsFromSkin60StartAtStaggeredTimes) {
  Install({{2, "mo01", kThreeBones, {1}}, {64, "fi01", kThreeBones, {1}}});
  platform::srand(7);
  std::vector<uint32_t> offsets;
  for (int i = 0; i < 6; ++i) offsets.push_back(Model(64).timeOffset);
  for (uint32_t offset : offsets) {
    EXPECT_EQ(0u, offset % 500);
    EXPECT_GE(offset, 2u * 500);  // (rand() % 5 + 32 % 5) steps
    EXPECT_LE(offset, 6u * 500);
  }
  EXPECT_NE(std::count(offsets.begin(), offsets.end(), offsets[0]), 6);
  EXPECT_EQ(0u, Model(2).timeOffset);
}

// A character skin: the right hand 19 under 18, the left hand 25 under the root.
const std::vector<std::pair<int32_t, int32_t>> kHands = {{-1, 18}, {18, 19}, {-1, 25}, {-1, 8}};

TEST_F(SkinnedModel, WeaponTrailsTakeTheFirst48FramesOfTheHandChain) {
  Install({{0, "ch01", kHands, {1, 60}, 26, 8}});
  scene = std::make_unique<KNScene>();
  g_CurrentScene = scene.get();
  KNObject owner;
  KNSkinMesh& model = Model(0, &owner);
  ASSERT_NE(nullptr, model.rightTrail);
  ASSERT_NE(nullptr, model.leftTrail);
  EXPECT_EQ(scene.get(), model.rightTrail->Parent->Parent);
  ASSERT_EQ(2, model.rightTrail->frameChainCount);
  EXPECT_EQ(18, model.rightTrail->frameChain[0]);
  EXPECT_EQ(0, model.rightTrail->frameChain[1]);  // the -1 of a bone under the root ends the chain
  ASSERT_EQ(1, model.leftTrail->frameChainCount);
  ASSERT_EQ(1, model.SetMotion(1));
  EXPECT_EQ(48, model.rightTrail->keyCount);
  EXPECT_FLOAT_EQ(2 * 47.0f, model.rightTrail->chainKeys[47][12]);
  EXPECT_FLOAT_EQ(19.0f + 18.0f, model.rightTrail->chainKeys[47][13]);
  EXPECT_FLOAT_EQ(47.0f, model.leftTrail->chainKeys[47][12]);
  EXPECT_FLOAT_EQ(25.0f, model.leftTrail->chainKeys[47][13]);
  // The weapon slots hang on the hands.
  ASSERT_NE(nullptr, model.bones[19]->mesh);
  EXPECT_EQ(19, model.bones[19]->mesh->boneId);
  // A model that goes marks its trails for the scene to free.
  KNEffectSWSwing* trail = model.rightTrail;
  models.clear();
  EXPECT_EQ(1, trail->Removed);
}

// A character with the weapon-glow flag: each hand's weapon is drawn twice in the glow
// mode, the second time grown by the character's scale + 0.05, in flat grey with colour
// blending, which is put back after; the trail gets the hand, the grip and the value.
TEST_F(SkinnedModel, GlowingHandsDrawTheirWeaponTwiceAndFeedTheTrail) {
  Install({{0, "ch01", kHands, {1}, 26, 8}});
  scene = std::make_unique<KNScene>();
  g_CurrentScene = scene.get();
  WeaponMesh(500);
  KNHuman human;
  human.scale = 2.0f;
  human.RightWeaponValue = 41;
  KNSkinMesh& model = Model(0, &human, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 500, 0});
  model.FrameMove();
  ASSERT_EQ(D3D_OK, device->device->BeginScene());
  for (const auto& [glow, draws] : {std::pair{0, 2u}, std::pair{1, 4u}}) {
    human.WeaponGlow = static_cast<uint8_t>(glow);
    system.ClearCalls();
    ASSERT_EQ(1, model.Render(0, 1, 0));
    EXPECT_EQ(draws, Draws()) << "glow " << glow;  // the weapon's two subsets per pass
  }
  const auto& state = device->device->State();
  EXPECT_FLOAT_EQ(0.5f, state.material.Diffuse.r);
  EXPECT_FLOAT_EQ(0.5f, state.material.Emissive.g);
  EXPECT_EQ(static_cast<uint32_t>(D3DBLEND_ONE), state.renderStates[D3DRS_SRCBLEND]);
  EXPECT_EQ(static_cast<uint32_t>(D3DBLEND_INVSRCALPHA), state.renderStates[D3DRS_DESTBLEND]);
  // The last world is the hand's, grown by 2.05.
  const D3DXMATRIX hand = model.rightTrail->world;
  EXPECT_FLOAT_EQ(2.05f * hand(0, 0), state.world[0](0, 0));
  EXPECT_FLOAT_EQ(hand(3, 1), state.world[0](3, 1));
  EXPECT_EQ(41, model.rightTrail->ownerKindCode);
  // The grip: no reversal and no short hold, so the offset back and 0.01 up, turned by pi.
  EXPECT_FLOAT_EQ(0.1f, model.rightTrail->weaponMatrix[12]);
  EXPECT_FLOAT_EQ(0.01f, model.rightTrail->weaponMatrix[13]);
}

TEST_F(SkinnedModel, PartsHangOnTheirBonesOrAreDropped) {
  Install({{2, "mo01", kThreeBones, {1}, 4, 3}});
  lists.model = {"mesh\\mo010101"};
  // Part 1 on bone 2, part 2 on a bone the tree lacks, part 3 deformed by a bone it lacks.
  folder.Write("Mesh/mo010101.msh", AsText(meshfiles::WritePartMesh(mesh_testing::Part(2, {1, 2}))));
  folder.Write("Mesh/mo010201.msh", AsText(meshfiles::WritePartMesh(mesh_testing::Part(40, {1}))));
  folder.Write("Mesh/mo010301.msh", AsText(meshfiles::WritePartMesh(mesh_testing::Part(3, {3, 41}))));
  KNSkinMesh& model = Model(2);
  CMesh* part = model.bones[2]->mesh;
  ASSERT_NE(nullptr, part);
  EXPECT_EQ(0, part->textureIndex);
  EXPECT_EQ(&model.bones[1]->combined, part->boneMatrixRefs[0]);
  EXPECT_EQ(&model.bones[2]->combined, part->boneMatrixRefs[1]);
  EXPECT_EQ(nullptr, model.bones[3]->mesh);
  const std::string log = Log();
  EXPECT_NE(std::string::npos, log.find("Can't Find Parent Node in ID : 40, MshName : mesh\\mo010201.msh"));
  EXPECT_NE(std::string::npos, log.find("Part without its bones dropped: skin 2 bone 3"));
  // Building again replaces the tree and finds the parts in the cache.
  ASSERT_EQ(0, model.Build());
  EXPECT_NE(nullptr, model.bones[2]->mesh);
}

TEST_F(SkinnedModel, DrawsItsPartsOncePosed) {
  Install({{2, "mo01", kThreeBones, {1}, 4, 1}});
  folder.Write("Mesh/mo010101.msh", AsText(meshfiles::WritePartMesh(mesh_testing::Part(2, {1, 2}))));
  KNSkinMesh& model = Model(2);
  ASSERT_EQ(D3D_OK, device->device->BeginScene());
  system.ClearCalls();
  EXPECT_EQ(0, model.Render(0, 1, 0));
  EXPECT_EQ(0u, Draws());
  At(model, 0);
  EXPECT_EQ(1, model.Render(0, 1, 0));
  EXPECT_EQ(1u, Draws());
}

TEST_F(SkinnedModel, AWeaponSlotWithoutItsHandIsDropped) {
  Install({{0, "ch01", {{-1, 18}, {18, 19}}, {1}, 26, 8}});
  KNObject owner;
  KNSkinMesh& model = Model(0, &owner);
  EXPECT_NE(nullptr, model.bones[19]->mesh);
  EXPECT_NE(std::string::npos, Log().find("Weapon slot without its hand bone 25: mesh\\ch01"));
}

TEST_F(SkinnedModel, AnchorsAndCapturesFollowTheSkinType) {
  Install({{20, "ho01", {{-1, 3}, {-1, 4}, {-1, 7}, {-1, 8}}, {1}, 9},
           {38, "sh01", {{-1, 3}, {-1, 33}}, {1}, 34}});
  KNObject owner;
  owner.type = 5;
  for (const uint16_t look : {uint16_t{7}, uint16_t{8}}) {
    KNSkinMesh& horse = Model(20, &owner, {look, 0});
    At(horse, 0);
    horse.PlaceRoot(0, 1, 0);
    horse.UpdatePose();
    // Bone b stands at (0, b, 0) of the placed root.
    const int captured = look == 7 ? 3 : 4;
    EXPECT_EQ(horse.bones[captured]->combined, horse.capturedBone) << look;
  }
  // The hand points of bone 7 lie 0.2 apart.
  const WorldPoint& a = owner.BodyPoints[kHandPointA];
  const WorldPoint& b = owner.BodyPoints[kHandPointA + 1];
  EXPECT_NEAR(0.2f, std::hypot(a.x - b.x, a.y - b.y, a.z - b.z), 1e-5f);
  owner.BodyPoints[0] = {};
  KNSkinMesh& ship = Model(38, &owner);
  At(ship, 0);
  ship.PlaceRoot(0, 1, 0);
  ship.UpdatePose();
  EXPECT_EQ(ship.bones[3]->combined, ship.capturedBone);
  EXPECT_EQ(0.0f, owner.BodyPoints[0].y);  // an owner of another type gets no anchors
  owner.type = 38;
  ship.UpdatePose();
  EXPECT_EQ(ship.bones[33]->combined._42, owner.BodyPoints[0].y);
}

}  // namespace

namespace {

std::vector<KNEffectBillBoard*> Billboards(const KNScene& scene) {
  std::vector<KNEffectBillBoard*> found;
  for (TreeNode* node = scene.EffectGroup->FirstChild; node != nullptr; node = node->NextSibling)
    if (auto* board = dynamic_cast<KNEffectBillBoard*>(node)) found.push_back(board);
  return found;
}

// Skin type 31 with its sparkle flag throws four sparks a drawn frame, one at each of the
// owner's first four anchors, red when the life drawn is the longest; the shadow pass, the
// flag off and other skins throw none.
TEST_F(SkinnedModel, Skin31SparklesAtItsFirstFourAnchors) {
  Install({{31, "mo31", kThreeBones, {1}, 4, 1}, {30, "mo30", kThreeBones, {1}, 4, 1}});
  folder.Write("Mesh/mo310101.msh", AsText(meshfiles::WritePartMesh(mesh_testing::Part(2, {1, 2}))));
  scene = std::make_unique<KNScene>();
  g_CurrentScene = scene.get();
  KNObject owner;
  for (int k = 0; k < kBodyPoints; ++k) owner.BodyPoints[k] = {10.0f * static_cast<float>(k), 2, -3};
  KNSkinMesh& model = Model(31, &owner);
  At(model, 0);
  ASSERT_EQ(D3D_OK, device->device->BeginScene());
  system.ClearCalls();
  ASSERT_EQ(1, model.Render(0, 1, 0));
  EXPECT_TRUE(Billboards(*scene).empty()) << "the flag is off";

  model.sparkleFlag = 1;
  g_ShadowCasterPass = 1;
  ASSERT_EQ(1, model.Render(0, 1, 0));
  g_ShadowCasterPass = 0;
  EXPECT_TRUE(Billboards(*scene).empty()) << "not while the shadow pass draws casters";

  platform::srand(31);
  const size_t drawsBefore = Draws();
  int red = 0;
  for (int frame = 0; frame < 12; ++frame) {
    const size_t before = Billboards(*scene).size();
    ASSERT_EQ(1, model.Render(0, 1, 0));
    const std::vector<KNEffectBillBoard*> sparks = Billboards(*scene);
    ASSERT_EQ(before + 4, sparks.size());
    // The newest spark is the first child: anchors 3, 2, 1, 0.
    for (int k = 0; k < 4; ++k) {
      const KNEffectBillBoard& spark = *sparks[static_cast<size_t>(3 - k)];
      const WorldPoint& anchor = owner.BodyPoints[k];
      EXPECT_NEAR(anchor.x, spark.x, 0.1f + 1e-5f);
      EXPECT_EQ(anchor.y, spark.height);
      EXPECT_NEAR(anchor.z, spark.z, 0.1f + 1e-5f);
      EXPECT_EQ(spark.x, spark.motionBase[0]);
      EXPECT_EQ(spark.z, spark.motionBase[2]);
      ASSERT_GE(spark.life, 500);
      ASSERT_LE(spark.life, 504);
      const bool isRed = spark.life == 504;
      red += isRed;
      EXPECT_EQ(isRed ? 0xFFFF1111u : 0xFFFFFFFFu, spark.vertices[0].colour);
      EXPECT_EQ(0, spark.texture);
      EXPECT_EQ(0.0f, spark.size[0]);
      EXPECT_EQ(0.001f, spark.growth[1]);
      EXPECT_EQ(1, spark.additiveBlend);
      EXPECT_EQ(1, spark.motionMode);
      EXPECT_EQ(0.05f, spark.motionHeight);
    }
  }
  EXPECT_GT(red, 0);
  EXPECT_LT(red, 48);
  EXPECT_EQ(drawsBefore + 12, Draws()) << "the body is drawn every frame as before";

  KNSkinMesh& other = Model(30, &owner);
  other.sparkleFlag = 1;
  At(other, 0);
  const size_t before = Billboards(*scene).size();
  other.Render(0, 1, 0);
  EXPECT_EQ(before, Billboards(*scene).size()) << "only skin type 31 sparkles";
}

}  // namespace
