// The spawners and the sequence pieces on the recording device and a scripted server
// clock: projectiles (aim, scale, stretched steps, the bolt's sounds), the rocks, the
// ribbons growing, narrowing and fading, the sword with and without a sequence slot, the
// single billboard, hidden effects, and the switches and geometric helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "FxSequenceFixture.h"
#include "game/core/data/MoveWindow.h"
#include "game/effects/FxSwitches.h"
#include "game/effects/sequences/FxBeam.h"
#include "game/effects/sequences/FxEagle.h"
#include "game/effects/sequences/FxGeometry.h"
#include "game/effects/sequences/FxProjectileSpec.h"
#include "game/effects/sequences/FxSpawners.h"
#include "game/effects/sequences/FxStone.h"
#include "game/effects/sequences/FxSword.h"
#include "game/render/MeshManager.h"
#include "game/render/mesh/ListedTexture.h"
#include "game/windows/options/OptionGlobals.h"

namespace {

using effect_testing::FxSequenceFixture;
using effect_testing::kStartTime;

// Adds a mesh manager that a test can publish through g_MeshManager. The pointer is cleared in
// TearDown because the manager is a member and dies with the fixture, while the global lives on.
class Spawners : public FxSequenceFixture {
protected:
  void TearDown() override {
    meshes.ReleaseAll();
    g_MeshManager = nullptr;
    FxSequenceFixture::TearDown();
  }
  // Fills the live limit with sequences that idle for a long time.
  void FillSequenceSlots() {
    // The long delay keeps the sequences alive without playing, so they hold their slots and add
    // no pieces.
    for (int i = 0; i < kMaxLiveFxSequences; ++i) FxSpawnSequenceAt(5, 1000000, D3DXVECTOR3(0, 0, 0), 0, 1);
  }
  MeshManager meshes;
};

// With caster and target on one spot there is no direction to normalise, and the distance would
// give a scale of 0. The spawner falls back to +z and scale 1 instead.
TEST_F(Spawners, AProjectileOnItsOwnSpotFliesAlongZAtScaleOne) {
  FxSpawnProjectile(45, D3DXVECTOR3(10, 0, 10), D3DXVECTOR3(10, 0, 10));
  ASSERT_EQ(Live<FxSequence>().size(), 1u);
  const FxSequence& s = *Live<FxSequence>()[0];
  EXPECT_FLOAT_EQ(s.facingX, 0);
  EXPECT_FLOAT_EQ(s.facingZ, 1);
  EXPECT_FLOAT_EQ(s.sequenceScale, 1);
  EXPECT_EQ(s.warpReference, 0) << "no step time: the 125 ms of the definitions as they are";
  ASSERT_EQ(sounds.asked.size(), 1u);
  EXPECT_EQ(sounds.asked[0].first, 161) << "the bolt's cast";
  EXPECT_EQ(s.pendingSound, 154) << "and its impact, due at 125 ms";
  EXPECT_EQ(s.soundTime, 125);
}

// The sequence stands at the target and its steps lie behind it. Steps more than 0.3 behind have
// their distance multiplied by the scale, so the trail spans a flight of 20; steps nearer the
// impact keep their distance, so the impact keeps its shape.
TEST_F(Spawners, ALongFlightStretchesOnlyTheStepsWellBehindTheOrigin) {
  const D3DXVECTOR3 from(10, 0, 10), to(10, 0, 30);
  FxSpawnProjectile(54, from, to);
  const FxSequence& s = *Live<FxSequence>()[0];
  const float scale = 20 / kFxProjectileReach;
  EXPECT_FLOAT_EQ(s.sequenceScale, scale);
  RunFor(700);
  // Billboards in the order their steps made them, against their steps.
  std::vector<KNEffectBillBoard*> made = Live<KNEffectBillBoard>();
  // Live gives the newest first; reversed, the billboards follow the order of the steps and can be
  // matched one by one.
  std::reverse(made.begin(), made.end());
  const FxSequenceDef& d = g_FxSequenceDefs[54];
  size_t next = 0;
  int stretched = 0, kept = 0;
  for (int i = 0; i < d.count; ++i) {
    const FxStep& step = d.steps[i];
    // Other kinds of step make no KNEffectBillBoard, so they must not use up an entry of the list.
    if (step.kind != kStepBillboard) continue;
    ASSERT_LT(next, made.size());
    const bool behind = step.forward < -0.3f;
    (behind ? stretched : kept) += 1;
    EXPECT_NEAR(made[next++]->motionBase[2], 30 + step.forward * (behind ? scale : 1), 1e-3) << "step " << i;
  }
  // Together with the check inside the loop this proves one billboard for each billboard step,
  // none missing and none extra.
  EXPECT_EQ(next, made.size());
  // Both branches must have been taken, or the test would say nothing about the limit of 0.3.
  EXPECT_GT(stretched, 0);
  EXPECT_GT(kept, 0);
  // A step at -kFxProjectileReach lands at 30 - 20 = 10, the caster's own z.
  EXPECT_NEAR(made[0]->motionBase[2], 10, 1e-3) << "the farthest step reaches back to the caster";
}

// Seven rocks stand one unit apart over the 7 units of the flight. Their start times are i * 125 /
// 6 truncated, so rock 1 starts at 20 and rock 5 at 104, and the last starts at 125 ms.
TEST_F(Spawners, TheRocksBurstOneAfterTheOtherAlongTheWay) {
  FxSpawnProjectile(54, D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 0, 7));
  std::vector<FxStone*> stones = Live<FxStone>();
  std::reverse(stones.begin(), stones.end());
  ASSERT_EQ(stones.size(), 7u);
  const uint32_t starts[7] = {0, 20, 41, 62, 83, 104, 125};
  for (int i = 0; i < 7; ++i) {
    const FxStone& stone = *stones[static_cast<size_t>(i)];
    EXPECT_EQ(stone.startTime - kStartTime, starts[i]) << i;
    EXPECT_EQ(stone.meshIndex, 718 - i);
    EXPECT_FLOAT_EQ(stone.z, static_cast<float>(i + 1));
    // Rocks grow toward the target: the first has scale 0.34 * 1.4 = 0.476, the last 0.64 * 1.4 =
    // 0.896.
    EXPECT_FLOAT_EQ(stone.stoneScale, (0.34f + 0.05f * static_cast<float>(i)) * 1.4f);
    EXPECT_FLOAT_EQ(stone.turn, 1.1f * static_cast<float>(i));
    EXPECT_EQ(stone.life, 700);
  }
  // At 20 ms rock 1 is just due, while rock 2 waits until 41 ms and keeps the progress -1 of a
  // rock that has not started.
  Step(20);
  Frame();
  EXPECT_GE(stones[1]->progress, 0);
  EXPECT_FLOAT_EQ(stones[2]->progress, -1) << "not yet out of the ground";
  // The clock now reads 824 ms. The sixth rock ended at 104 + 700 = 804; the last one goes at 125
  // + 700 = 825, one millisecond on.
  Step(804);
  Frame();
  EXPECT_EQ(Live<FxStone>().size(), 1u) << "the last rose at 125 ms and stands 700 ms";
  Step(1);
  Frame();
  EXPECT_TRUE(Live<FxStone>().empty());
}

// The ribbon runs from 0.4 in front of the caster to 0.15 short of the target, a length of 9.45.
// It grows for 125 ms and fades for 260 ms, so the beam ends at 385 ms.
TEST_F(Spawners, ARibbonShootsOutThenNarrowsAndOutlivesItsBeamBy200Ms) {
  FxSpawnProjectile(45, D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 0, 10));
  ASSERT_EQ(Live<FxBeam>().size(), 1u);
  FxBeam& beam = *Live<FxBeam>()[0];
  EXPECT_FLOAT_EQ(beam.start[1], 1.4f);
  EXPECT_FLOAT_EQ(beam.start[2], 0.4f);
  EXPECT_FLOAT_EQ(beam.end[1], 1.2f);
  EXPECT_FLOAT_EQ(beam.end[2], 9.85f);
  EXPECT_FLOAT_EQ(beam.halfWidth, 0.07f);
  Frame();
  // The beam makes its ribbon in its first frame, not when it is spawned. The pointer is kept
  // apart because the ribbon is still read after the beam has gone.
  KNEffectBillBoard3* ribbon = beam.ribbon;
  ASSERT_NE(ribbon, nullptr);
  EXPECT_EQ(ribbon->texture, 410);
  EXPECT_EQ(ribbon->additiveBlend, 1);
  EXPECT_EQ(ribbon->quadA[0].colour, 0xFF7040E0u);
  Step(50);
  Frame();
  // 50 of the 125 ms of growth put the far end at 0.4 + 3.78 = 4.18.
  EXPECT_NEAR(ribbon->quadA[1].z, 0.4f + 9.45f * 50 / 125, 1e-4) << "two fifths of the way";
  // This brings the clock to 255 ms, which is 130 of the 260 ms of fading, so the half width drops
  // from 0.07 to 0.035.
  Step(75 + 130);
  Frame();
  EXPECT_NEAR(ribbon->quadA[1].z, 9.85f, 1e-4);
  EXPECT_NEAR(ribbon->halfWidth, 0.035f, 1e-5) << "half faded: half as wide";
  Step(130);
  Frame();
  EXPECT_TRUE(Live<FxBeam>().empty());
  EXPECT_FLOAT_EQ(ribbon->halfWidth, 0);
  // A billboard's life counts from its own start, so the end at 385 + 200 ms is turned into a
  // duration by taking that start off.
  EXPECT_EQ(ribbon->life, kStartTime + 385 + 200 - ribbon->start) << "the ribbon goes 200 ms after the beam";
}

// The two rays swap sides on the way and so form a cross. The second has no ribbon until its own
// start time, 90 ms after the first, as the frames at 89 and 90 ms show.
TEST_F(Spawners, TheSecondRayOfFiftyStartsNinetyMsLaterAcrossTheFirst) {
  FxSpawnProjectile(50, D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 0, 10));
  std::vector<FxBeam*> beams = Live<FxBeam>();
  ASSERT_EQ(beams.size(), 2u);
  FxBeam& first = *beams[1];
  FxBeam& second = *beams[0];
  EXPECT_FLOAT_EQ(first.start[0], 0.45f) << "the side is to the right of +z: +x";
  EXPECT_FLOAT_EQ(first.end[0], -0.45f);
  EXPECT_FLOAT_EQ(second.start[0], -0.45f);
  EXPECT_FLOAT_EQ(second.end[0], 0.45f);
  EXPECT_EQ(second.startTime - first.startTime, 90u);
  Step(89);
  Frame();
  EXPECT_NE(first.ribbon, nullptr);
  EXPECT_EQ(second.ribbon, nullptr);
  Step(1);
  Frame();
  EXPECT_NE(second.ribbon, nullptr);
  const FxSequence& s = *Live<FxSequence>()[0];
  EXPECT_FLOAT_EQ(s.z, 10 - 1.2f) << "placed 1.2 short of the target";
  // The scale comes from the shortened distance 8.8, not from the full 10 between caster and
  // target.
  EXPECT_FLOAT_EQ(s.sequenceScale, (10 - 1.2f) / kFxProjectileReach);
}

// The beam is set up by hand to reach the colour fade. At 150 ms it is halfway through its fade,
// where the factor is cos(45 degrees) = 0.707. Alpha dims along with the colour: 255, 128, 64 and
// 32 become 180, 90, 45 and 22.
TEST_F(Spawners, AColourFadingRibbonDimsAlongAQuarterCosine) {
  auto* beam = CreateEffect<FxBeam>();
  beam->colour = 0x804020;
  beam->halfWidth = 0.5f;
  beam->growTime = 100, beam->fadeTime = 100;
  beam->colourFade = 1;
  beam->startTime = kStartTime;
  Frame();
  Step(150);
  Frame();
  ASSERT_NE(beam->ribbon, nullptr);
  const float c = std::cos(kEffectPi / 4);
  EXPECT_EQ(beam->ribbon->quadA[0].colour, PackArgb(static_cast<int>(255 * c), static_cast<int>(128 * c),
                                                     static_cast<int>(64 * c), static_cast<int>(32 * c)));
  EXPECT_FLOAT_EQ(beam->ribbon->halfWidth, 0.5f) << "its width stays";
}

// A projectile's rocks and rays depend on its sequence getting a slot, so a full table stops all
// of them. The sword is made even when its sequence is refused, and the count stays at 12.
TEST_F(Spawners, WithTwelveLiveSequencesAProjectileMakesNothingButTheSwordStillFalls) {
  FillSequenceSlots();
  FxSpawnProjectile(54, D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 0, 7));
  FxSpawnProjectile(50, D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 0, 7));
  EXPECT_TRUE(Live<FxStone>().empty());
  EXPECT_TRUE(Live<FxBeam>().empty());
  FxSpawnSword(D3DXVECTOR3(5, 0, 5), 0, 1);
  EXPECT_EQ(Live<FxSword>().size(), 1u);
  EXPECT_EQ(g_FxSequenceCount, 12);
}

// The sequences still start while effects are hidden, but the rocks, rays, eagle and sword are not
// made. The layer size equal to the sequence count proves it. The single billboard returns null,
// which callers have to expect.
TEST_F(Spawners, WithEffectsHiddenProjectilesAndSwordsMakeOnlyTheirSequences) {
  g_HideEffects = 1;
  FxSpawnProjectile(54, D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 0, 7));
  FxSpawnProjectile(50, D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 0, 7));
  FxSpawnProjectile(69, D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 0, 7));
  FxSpawnSword(D3DXVECTOR3(5, 0, 5), 0, 1);
  EXPECT_EQ(Live<FxSequence>().size(), 4u);
  EXPECT_EQ(Layer().size(), 4u);
  EXPECT_EQ(FxSpawnBillBoard(2, 300, 1, 1, 0, 0, 0, 0, 0, 0, 0xFFFFFF, D3DXVECTOR3(0, 0, 0)), nullptr);
}

// The sword takes its height from the grid and ignores the 9 passed in. It fades in over 60 ms at
// 5.44 above the ground, drops 2.05 by 125 ms and stands until 385 ms.
TEST_F(Spawners, TheSwordFadesInHighFallsAndStands) {
  // With the window's origin at 0, the point (5.5, 5.5) falls into cell [5][5], whose value 20 is
  // in tenths of a unit.
  g_MoveOriginX = 0, g_MoveOriginZ = 0;
  scene->MoveWindow[5][5] = 20;  // 2 units
  FxSpawnSword(D3DXVECTOR3(5.5f, 9, 5.5f), 0, 1);
  ASSERT_EQ(Live<FxSword>().size(), 1u);
  FxSword& sword = *Live<FxSword>()[0];
  EXPECT_FLOAT_EQ(sword.groundHeight, 2);
  EXPECT_FLOAT_EQ(Live<FxSequence>()[0]->height, 2) << "the sequence stands on the ground too";
  struct Case {
    int at;
    float alpha, above;
  };
  // The fall goes with the square of the time: at 92 ms, 32 of its 65 ms have passed, so it has
  // dropped 2.05 * 0.242 = 0.497. It lands at 5.44 - 2.05 = 3.39.
  const Case cases[] = {{0, 0, 5.44f},   {30, 0.5f, 5.44f}, {60, 1, 5.44f},
                        {92, 1, 5.44f - 2.05f * (32.f / 65) * (32.f / 65)}, {125, 1, 3.39f}, {384, 1, 3.39f}};
  int now = 0;
  for (const Case& c : cases) {
    Step(c.at - now), now = c.at;
    // The sword is stepped directly with 0 as the argument. The results still follow Step, so it
    // takes its time from the timer.
    sword.FrameMove(0);
    EXPECT_FLOAT_EQ(sword.alpha, c.alpha) << c.at;
    EXPECT_NEAR(sword.height, 2 + c.above, 1e-5) << c.at;
  }
  Step(1);
  Frame();
  EXPECT_TRUE(Live<FxSword>().empty());
  // The window's origin is global and would carry over into the tests that run later.
  g_MoveOriginX = g_MoveOriginZ = 2048;
}

// The sequence stands 1.2 short of the target and the eagle's start is measured back from there,
// but the eagle flies on to the target itself. The flight lasts 280 ms at an even speed, so 140 ms
// finds it halfway.
TEST_F(Spawners, TheEagleFliesFromBehindTheCasterToTheTarget) {
  FxSpawnProjectile(69, D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 0, 10));
  ASSERT_EQ(Live<FxEagle>().size(), 1u);
  FxEagle& eagle = *Live<FxEagle>()[0];
  const float scale = (10 - 1.2f) / kFxProjectileReach;
  EXPECT_NEAR(eagle.start[2], 8.8f - 4.1228f * scale, 1e-4);
  EXPECT_FLOAT_EQ(eagle.end[2], 10);
  EXPECT_FLOAT_EQ(eagle.start[1], 1.3f);
  EXPECT_NEAR(eagle.yaw, -kEffectPi / 2, 1e-6);
  const FxSequence& s = *Live<FxSequence>()[0];
  EXPECT_EQ(s.warpReference, 125);
  EXPECT_EQ(s.warpTarget, 280);
  Step(140);
  Frame();
  EXPECT_NEAR(eagle.z, (eagle.start[2] + 10) / 2, 1e-4);
  Step(140);
  Frame();
  EXPECT_TRUE(Live<FxEagle>().empty());
}

// The mesh is shared, so a stone may change its texture index only when its own texture is found
// in the model list.
TEST_F(Spawners, AStoneLeavesTheSharedMeshsTextureWhenItsOwnIsNotListed) {
  g_MeshManager = &meshes;
  auto* mesh = new KNMesh;
  mesh->subsetCount = 1;
  mesh->textureIndices[0] = 9;
  // The extent is the largest coordinate by magnitude: 3 from minY beats 2 from maxX, and 3 * 0.5
  // gives the 1.5 below.
  mesh->maxX = 2, mesh->minY = -3;
  meshes.meshes[718].mesh = mesh;
  auto* stone = CreateEffect<FxStone>();
  stone->meshIndex = 718;
  stone->stoneScale = 0.5f;
  stone->startTime = kStartTime;
  Step(35);
  Frame();
  EXPECT_FLOAT_EQ(stone->scale, 1.5f) << "the mesh's extent 3 x 0.5";
  EXPECT_EQ(stone->Render(), 1);
  EXPECT_EQ(mesh->textureIndices[0], 9) << "no \"mesh\\stone01.rns\" in the model list";
  EXPECT_FLOAT_EQ(mesh->scaleXZ, 1) << "the mesh's scales are put back";
  EXPECT_FLOAT_EQ(mesh->scaleY, 1);
  // Once slot 4 carries the name, the next draw finds it and writes index 4 into the mesh. Unlike
  // the scales, that index stays there after the draw.
  std::strcpy(textures->modelList[4].fileName, "mesh\\stone01.rns");
  EXPECT_EQ(stone->Render(), 1);
  EXPECT_EQ(mesh->textureIndices[0], 4);
}

// Records which list texture each draw of a mesh binds, with the texture factor then set.
class RecordedLists final : public MeshTextureLists {
public:
  int FindEffect(const std::string&) override { return -1; }
  int FindModel(const std::string&) override { return -1; }
  IDirect3DTexture9* Use(bool effectList, int index, uint32_t) override {
    // The factor is read from the device at the moment of the bind, because a later pass may
    // overwrite it before the test can look.
    uint32_t factor = 0;
    g_RenderDevice->device->GetRenderState(D3DRS_TEXTUREFACTOR, &factor);
    uses.push_back({effectList, index, factor});
    return nullptr;
  }
  char ModelFormatFlag(int) override { return 'A'; }
  struct UseRecord {
    bool effectList;
    int index;
    uint32_t factor;
    bool operator==(const UseRecord&) const = default;
  };
  std::vector<UseRecord> uses;
};

// Sword and eagle swap textures, scales and device states for their own draw. Meshes are shared
// and device states last until they are set again, so anything left changed would show up in
// whatever is drawn next.
TEST_F(Spawners, TheSwordAndTheEagleDrawTheirSharedMeshesTheirOwnWayAndPutThemBack) {
  g_MeshManager = &meshes;
  RecordedLists lists;
  g_MeshTextureLists = &lists;
  struct PutBack {
    // A destructor does the restoring because a failed ASSERT returns from the test early, and the
    // global would then point at a local that no longer exists.
    ~PutBack() { g_MeshTextureLists = &TextureManagerLists(); }
  } putBack;
  for (int index : {36, 8}) {
    auto* mesh = new KNMesh;
    mesh->subsetCount = 2;
    mesh->textureIndices[0] = 5, mesh->textureIndices[1] = 6;
    // Values other than 1 tell scales that were really put back from scales merely reset to a
    // default.
    mesh->scaleXZ = 0.7f, mesh->scaleY = 0.9f;
    meshes.meshes[static_cast<size_t>(index)].mesh = mesh;
  }
  FxSpawnSword(D3DXVECTOR3(5, 0, 5), 0, 1);
  FxSword& sword = *Live<FxSword>()[0];
  Step(30);
  Frame();
  EXPECT_EQ(sword.Render(), 1);
  ASSERT_FALSE(lists.uses.empty());
  // At 30 of the 60 ms of fade-in the alpha is 0.5, and 255 * 0.5 is truncated to 127.
  EXPECT_EQ(lists.uses[0], (RecordedLists::UseRecord{true, 19, PackArgb(127, 60, 96, 124)}))
      << "effect texture 19 at half its fade-in";
  const KNMesh& blade = *meshes.meshes[36].mesh;
  EXPECT_EQ(blade.textureIndices[0], 5);
  EXPECT_EQ(blade.textureIndices[1], 6);
  EXPECT_EQ(blade.textureList, 0) << "its model textures again";
  EXPECT_FLOAT_EQ(blade.scaleXZ, 0.7f);
  EXPECT_FLOAT_EQ(blade.scaleY, 0.9f);
  EXPECT_EQ(RenderState(D3DRS_DESTBLEND), static_cast<uint32_t>(D3DBLEND_INVSRCALPHA));
  EXPECT_EQ(RenderState(D3DRS_ZWRITEENABLE), 1u);
  EXPECT_EQ(StageState(0, D3DTSS_COLOROP), static_cast<uint32_t>(D3DTOP_MODULATE));
  EXPECT_EQ(StageState(0, D3DTSS_COLORARG2), static_cast<uint32_t>(D3DTA_CURRENT));

  // The sword's records are cleared so that front and back below are the eagle's first and last
  // bind: the body pass, then the glow pass.
  lists.uses.clear();
  FxSpawnProjectile(69, D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 0, 10));
  FxEagle& eagle = *Live<FxEagle>()[0];
  Frame();
  EXPECT_EQ(eagle.Render(), 1);
  ASSERT_FALSE(lists.uses.empty());
  EXPECT_EQ(lists.uses.front(), (RecordedLists::UseRecord{true, -1, 0xFF611F0Au})) << "the dark body, untextured";
  EXPECT_EQ(lists.uses.back(), (RecordedLists::UseRecord{true, 453, 0xFFFFC860u})) << "then its glow";
  EXPECT_EQ(meshes.meshes[8].mesh->textureIndices[1], 6);
  EXPECT_FLOAT_EQ(meshes.meshes[8].mesh->scaleXZ, 0.7f);

  g_HideEffects = 1;
  lists.uses.clear();
  // Render reports 1 even when it draws nothing, so its result does not tell whether anything was
  // drawn.
  EXPECT_EQ(sword.Render(), 1);
  EXPECT_EQ(eagle.Render(), 1);
  EXPECT_TRUE(lists.uses.empty()) << "nothing drawn while effects are hidden";
  g_HideEffects = 0;
}

// Most arguments differ from each other, so a mixed-up pair would show. The colour comes without
// alpha, and the billboard adds a full 0xFF.
TEST_F(Spawners, TheSingleBillboardIsAdditiveAndMovesFromItsPlace) {
  KNEffectBillBoard* b = FxSpawnBillBoard(2, 300, 0.5f, 0.8f, 0.01f, 0.02f, 1, 2, 3, 4, 0x102030, D3DXVECTOR3(1, 2, 3));
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(Layer()[0], b);
  EXPECT_FLOAT_EQ(b->size[0], 0.5f);
  EXPECT_FLOAT_EQ(b->size[1], 0.8f);
  EXPECT_FLOAT_EQ(b->size[2], 0.5f);
  EXPECT_FLOAT_EQ(b->growth[0], 0.01f);
  EXPECT_FLOAT_EQ(b->growth[1], 0.02f);
  EXPECT_EQ(b->frameCount, 1);
  EXPECT_EQ(b->frameDuration, 80);
  EXPECT_EQ(b->motionMode, 1);
  EXPECT_FLOAT_EQ(b->motionHeight, 2);
  EXPECT_FLOAT_EQ(b->motionRadius, 3);
  EXPECT_FLOAT_EQ(b->motionFrequency, 4);
  EXPECT_EQ(b->additiveBlend, 1);
  EXPECT_EQ(b->colourCurve, 1);
  EXPECT_EQ(b->drawWhenFaint, 1);
  EXPECT_FLOAT_EQ(b->motionBase[1], 2);
  EXPECT_FLOAT_EQ(b->z, 3);
  EXPECT_EQ(b->vertices[0].colour, 0xFF102030u);
}

TEST_F(Spawners, NothingStartsWithoutAnEffectLayer) {
  TreeNode* layer = scene->EffectGroup;
  scene->EffectGroup = nullptr;
  FxSpawnSequence(2, -1, D3DXVECTOR3(0, 0, 0), 0, 1);
  FxSpawnProjectile(45, D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 0, 5));
  FxSpawnSequenceAt(2, 0, D3DXVECTOR3(0, 0, 0), 0, 1);
  FxSpawnSword(D3DXVECTOR3(0, 0, 0), 0, 1);
  EXPECT_EQ(FxSpawnBillBoard(2, 300, 1, 1, 0, 0, 0, 0, 0, 0, 0, D3DXVECTOR3(0, 0, 0)), nullptr);
  // The layer has to be back before Layer reads it and before the fixture tears the scene down.
  scene->EffectGroup = layer;
  EXPECT_TRUE(Layer().empty());
  EXPECT_TRUE(sounds.asked.empty()) << "cast sounds play only once the scene check passed";
  EXPECT_EQ(g_FxSequenceCount, 0);
}

// Ids below zero and far past the others read as on too. The offsets are scaled by 125 / 300 and
// truncated, so 1000 gives 416, and intervals are cut to 125 at most.
TEST(FxSwitches, EverySwitchReadsOnAndTheTimingHelpersTakeTheFastValues) {
  for (int id : {-3, 0, 1, 13, 65, 66, 1000}) EXPECT_EQ(FxIsEffectEnabled(id), 1) << id;
  EXPECT_EQ(g_FxSwitchesSetUp, 1);
  EXPECT_EQ(FxScaleTimeOffset(300), 125u);
  EXPECT_EQ(FxScaleTimeOffset(1000), 416u);
  // The product is kept to 32 bits: 2^32 - 125 divided by 300 gives 14316557. A wider type would
  // change the result.
  EXPECT_EQ(FxScaleTimeOffset(0xFFFFFFFFu), (0xFFFFFFFFu * 125u) / 300u) << "the product wraps";
  EXPECT_EQ(FxClampInterval(100), 100u);
  EXPECT_EQ(FxClampInterval(500), 125u);
  // Read as signed, this value would be -1 and slip under the limit uncut.
  EXPECT_EQ(FxClampInterval(0xFFFFFFFFu), 125u) << "compared unsigned";
}

// The first index is z and the second x: (103.7, 205.2) less the origin (100, 200) gives cell
// [5][3]. Cells hold signed tenths, so 17 reads as 1.7 and -4 as -0.4.
TEST_F(Spawners, TheGridHeightReadsTheClampedWindowCellOrTheFallback) {
  g_MoveOriginX = 100, g_MoveOriginZ = 200;
  scene->MoveWindow[5][3] = 17;
  scene->MoveWindow[0][0] = -4;
  scene->MoveWindow[255][255] = 127;
  EXPECT_FLOAT_EQ(GetSceneGridHeight(103.7f, 205.2f, 9), 1.7f);
  EXPECT_FLOAT_EQ(GetSceneGridHeight(50, 50, 9), -0.4f) << "before the window: its first cell";
  EXPECT_FLOAT_EQ(GetSceneGridHeight(1000, 1000, 9), 12.7f) << "past it: its last";
  KNScene* current = g_CurrentScene;
  g_CurrentScene = nullptr;
  // The third argument is returned when there is no scene to read from.
  EXPECT_FLOAT_EQ(GetSceneGridHeight(103.7f, 205.2f, 9), 9);
  g_CurrentScene = current;
  g_MoveOriginX = g_MoveOriginZ = 2048;
}

// Screen y grows downward, so the helper has to flip it for a point higher on the screen to give a
// positive quarter turn.
TEST_F(Spawners, TheScreenAngleRunsCounterClockwiseWithTheScreensYDown) {
  // Identity view and projection over an 800 x 600 viewport: x right, y up on the screen.
  EXPECT_NEAR(GetScreenAngleBetween({0, 0, 0.5f}, {0.5f, 0, 0.5f}), 0, 1e-5);
  EXPECT_NEAR(GetScreenAngleBetween({0, 0, 0.5f}, {0, 0.5f, 0.5f}), kEffectPi / 2, 1e-5);
  EXPECT_NEAR(GetScreenAngleBetween({0, 0, 0.5f}, {-0.5f, 0, 0.5f}), kEffectPi, 1e-5);
  RenderDevice* render = g_RenderDevice;
  g_RenderDevice = nullptr;
  // Without a render device there is no view to project through, and the angle is 0 instead of the
  // quarter turn found above.
  EXPECT_FLOAT_EQ(GetScreenAngleBetween({0, 0, 0.5f}, {0, 0.5f, 0.5f}), 0);
  g_RenderDevice = render;
}

}  // namespace
