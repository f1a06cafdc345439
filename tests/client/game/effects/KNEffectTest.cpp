// The life cycle every effect shares: made into the effect layer newest first, ageing on
// the server clock, ending (also when the clock jumps back), the purge after the frame,
// followers let go, the visibility rule, the shown areas, and a billboard's ground shade
// surviving the deletion of its scene in either order.
#include <gtest/gtest.h>

#include "EffectFixture.h"
#include "game/characters/KNHuman.h"
#include "game/effects/billboards/KNEffectBillBoard.h"
#include "game/effects/decals/KNShade.h"
#include "game/render/texture/TextureManager.h"

namespace {

using effect_testing::EffectFixture;
using effect_testing::kStartTime;

// Holds no members of its own; it gives these tests their suite name and takes the scripted clock,
// the scene and its layer from the fixture.
class EffectLife : public EffectFixture {};

TEST_F(EffectLife, NewEffectsAreTheLayersFirstChildAndNeedALayer) {
  // The second argument is the billboard's life in milliseconds, and 0 means it does not end by
  // age.
  auto* older = CreateEffect<KNEffectBillBoard>(1, 0, 1.f, 1.f, 1.f, 0.f, 1, 0);
  auto* newer = CreateEffect<KNShade>(2, 7, 1.f);
  ASSERT_NE(older, nullptr);
  ASSERT_NE(newer, nullptr);
  EXPECT_EQ(Layer(), (std::vector<TreeNode*>{newer, older}));
  EXPECT_EQ(older->PrevSibling, newer);
  EXPECT_EQ(older->Tag, -1);
  EXPECT_EQ(older->Target, nullptr);

  // The layer pointer is taken away only for the one call and then put back, so the two effects
  // made above stay reachable from the scene.
  TreeNode* layer = scene->EffectGroup;
  scene->EffectGroup = nullptr;
  EXPECT_EQ(CreateEffect<KNShade>(2, 7, 1.f), nullptr) << "nothing would own it";
  scene->EffectGroup = layer;
}

// The first update comes 500 ms after creation and sets the start. At an age of 999 the effect
// still lives; at exactly 1000 it ends, so the life is an exclusive bound.
TEST_F(EffectLife, AgesFromItsFirstUpdateAndEndsWhenItsLifeIsOver) {
  auto* b = CreateEffect<KNEffectBillBoard>(1, 1000, 1.f, 1.f, 1.f, 0.f, 1, 0);
  Step(500);
  b->FrameMove(1);
  EXPECT_EQ(b->start, kStartTime + 500) << "the clock starts at the first update";
  Step(999);
  b->FrameMove(1);
  EXPECT_EQ(b->Removed, 0);
  EXPECT_EQ(b->visible, 1);
  Step(1);
  b->FrameMove(1);
  EXPECT_EQ(b->Removed, 1);
  EXPECT_EQ(b->visible, 0);
  EXPECT_EQ(objects->PendingPurge, 1);
  EXPECT_EQ(Layer().size(), 1u) << "still linked until the end of the frame";
  // Ending only marks the node and raises PendingPurge; this call unlinks and frees it, so b must
  // not be read from here on.
  objects->PurgeRemovedNodes();
  EXPECT_TRUE(Layer().empty());
  EXPECT_EQ(objects->PendingPurge, 0);
}

TEST_F(EffectLife, AClockBehindTheStartEndsALimitedEffectButNotAnEndlessOne) {
  // A life of 60000 is far longer than the 5000 ms jump, so the limited effect ends because the
  // clock is behind its start and not through ordinary ageing.
  auto* limited = CreateEffect<KNEffectBillBoard>(1, 60000, 1.f, 1.f, 1.f, 0.f, 1, 0);
  auto* endless = CreateEffect<KNEffectBillBoard>(1, 0, 1.f, 1.f, 1.f, 0.f, 1, 0);
  limited->FrameMove(1);
  endless->FrameMove(1);
  timer.SetServerTime(kStartTime - 5000);
  limited->FrameMove(1);
  endless->FrameMove(1);
  EXPECT_EQ(limited->Removed, 1);
  EXPECT_EQ(endless->Removed, 0);
  Step(10'000'000);
  endless->FrameMove(1);
  EXPECT_EQ(endless->Removed, 0) << "a life of 0 never ends";
}

TEST_F(EffectLife, TheWalkingUpdateSkipsABillboardItsOwnerDrives) {
  auto* b = CreateEffect<KNEffectBillBoard>(1, 1000, 1.f, 1.f, 1.f, 0.f, 1, 0);
  b->walkUpdate = 0;
  // With walkUpdate at 0, a nonzero argument marks the call as coming from the walk and is
  // ignored, while 0 is the owner's own call. The argument is not a time: the start set below is
  // read from the server clock.
  b->FrameMove(kStartTime);
  EXPECT_EQ(b->start, 0u) << "not started by the walk";
  b->FrameMove(0);
  EXPECT_EQ(b->start, kStartTime);
}

TEST_F(EffectLife, ThePurgeDeletesEveryRemovedEffectAndKeepsTheOthersInOrder) {
  std::vector<KNShade*> shades;
  for (int i = 0; i < 9; ++i) shades.push_back(CreateEffect<KNShade>(2, 7, 1.f));
  // The layer runs from shade 8 down to shade 0, so these picks cover its head (8), two neighbours
  // (4 and 3) and its tail (0), the places where unlinking during a walk most easily goes wrong.
  for (int i : {0, 3, 4, 8}) MarkRemoved(shades[static_cast<size_t>(i)]);
  objects->PurgeRemovedNodes();
  EXPECT_EQ(Layer(), (std::vector<TreeNode*>{shades[7], shades[6], shades[5], shades[2], shades[1]}));
}

TEST_F(EffectLife, EndingAnEffectLetsGoOfTheSceneChildrenThatFollowIt) {
  auto* followed = CreateEffect<KNShade>(2, 7, 1.f);
  auto* follower = new TreeNode;
  scene->AddChild(follower);
  // Target is a plain pointer to the followed effect. It has to be cleared when the effect ends,
  // before any purge, or it would point at freed memory afterwards.
  follower->Target = followed;
  EndEffect(followed);
  EXPECT_EQ(follower->Target, nullptr);
  EXPECT_EQ(followed->visible, 0);
}

TEST_F(EffectLife, WithoutAnObjectManagerAnEndedEffectIsOnlyHidden) {
  auto* b = CreateEffect<KNShade>(2, 7, 1.f);
  ObjectManager* manager = g_ObjectManager;
  // Removed stays 0 in this case because there is no manager to purge the node. The manager is put
  // back before the checks, as the fixture still needs it.
  g_ObjectManager = nullptr;
  EndEffect(b);
  g_ObjectManager = manager;
  EXPECT_EQ(b->visible, 0);
  EXPECT_EQ(b->Removed, 0);
}

TEST_F(EffectLife, VisibilityDependsOnTheFieldSceneTheEnabledFlagAndTheCamera) {
  struct Case {
    int32_t kind;
    int32_t enabled;
    bool camera;
    int visible;
  };
  // A field scene needs both the enabled flag and a camera. The character selection row shows an
  // effect with neither, so those two conditions belong to the field alone.
  const Case cases[] = {
      {kKindField, 1, true, 1},       {kKindField, 0, true, 0},       {kKindField, 1, false, 0},
      {kKindSelectChar, 0, false, 1}, {kKindSelectServer, 1, true, 1},
  };
  auto* effect = CreateEffect<KNEffectBillBoard>(1, 0, 1.f, 1.f, 1.f, 0.f, 1, 0);
  KNCamera* saved = objects->Camera;
  for (const Case& c : cases) {
    scene->Kind = c.kind;
    effect->enabled = c.enabled;
    objects->Camera = c.camera ? saved : nullptr;
    // IsVisible also stores its answer in the visible field, which is why both are checked.
    EXPECT_EQ(effect->IsVisible(), c.visible) << "kind " << c.kind << " enabled " << c.enabled;
    EXPECT_EQ(effect->visible, c.visible);
  }
  objects->Camera = saved;
  KNScene* current = g_CurrentScene;
  g_CurrentScene = nullptr;
  EXPECT_EQ(effect->IsVisible(), 0) << "no scene";
  g_CurrentScene = current;
}

TEST_F(EffectLife, AnEffectWithoutACameraStillAgesAndEndsButIsNeverDrawn) {
  // The texture is placed so that an empty draw list can only come from the absent camera, not
  // from an effect with nothing to draw.
  PlaceEffectTexture(1);
  auto* b = CreateEffect<KNEffectBillBoard>(1, 1000, 1.f, 1.f, 1.f, 0.f, 1, 0);
  KNCamera* saved = objects->Camera;
  objects->Camera = nullptr;
  // The first pass starts the clock, so the ages seen are 0, 300, 600, 900 and 1200; the fifth
  // pass is the one that ends a life of 1000. No purge runs, so b can still be read after the
  // loop.
  for (int i = 0; i < 5; ++i) {
    Step(300);
    b->FrameMove(1);
    b->Render();
  }
  objects->Camera = saved;
  EXPECT_EQ(b->Removed, 1);
  EXPECT_TRUE(system.Draws().empty());
}

TEST_F(EffectLife, AreasAreShownWhenTheyAreAmongTheFirstEntries) {
  const int32_t areas[kShownAreas] = {10, 11, 12, 13, 14, 15, 16, 17, 18};
  std::copy(std::begin(areas), std::end(areas), g_ShownAreaIds);
  struct Case {
    int32_t area;
    int count;
    bool shown;
  };
  // The count limits how many leading entries are searched. Area 13 is at index 3 and lies within
  // the first 4, while 14 at index 4 does not. Area -1 is shown even with a count of 0.
  const Case cases[] = {{-1, 0, true},  {-1, 4, true},  {13, 4, true},  {14, 4, false},
                        {18, 9, true},  {18, 20, true}, {10, 0, false}, {99, 9, false}};
  for (const Case& c : cases) EXPECT_EQ(IsAreaShown(c.area, c.count), c.shown) << c.area << " of " << c.count;
}

// A billboard with a ground shade, freed with its scene: whichever of the two the layer
// deletes first, the other never touches freed memory (ASan checks it).
TEST_F(EffectLife, ABillboardAndItsShadeGoWithTheirSceneInEitherOrder) {
  for (bool shadeFirst : {true, false}) {
    SCOPED_TRACE(shadeFirst ? "shade linked after the billboard" : "shade linked before the billboard");
    auto* fresh = new KNScene;
    fresh->Kind = kKindField;
    objects->Root->AddChild(fresh);
    objects->SetCurrentScene(fresh);
    // Made with new rather than CreateEffect, which would link it at once; the test has to choose
    // when LinkEffect runs. AttachShade links the shade itself, and the later of the two becomes
    // the layer's first child.
    auto* b = new KNEffectBillBoard(1, 0, 1.f, 1.f, 1.f, 0.f, 1, 0);
    if (shadeFirst) LinkEffect(b);
    b->AttachShade(0xFF00FF00, 3);
    if (!shadeFirst) LinkEffect(b);
    ASSERT_NE(b->attachedShade, nullptr);
    EXPECT_EQ(b->attachedShade->Parent, fresh->EffectGroup);
    delete fresh;
  }
  scene = nullptr;
}

TEST_F(EffectLife, ThePurgeTakesTheBillboardFirstAndItsShadeWithTheNextPurge) {
  auto* b = CreateEffect<KNEffectBillBoard>(1, 0, 1.f, 1.f, 1.f, 0.f, 1, 0);
  b->AttachShade(0xFFFFFFFF, 2);
  // Kept in a local because the billboard holding the pointer is freed by the purge below.
  KNShade* shade = b->attachedShade;
  MarkRemoved(b);
  objects->PurgeRemovedNodes();
  // The shade is marked only while the purge is deleting its billboard, so it outlives that purge
  // and needs a second one. Its owner is cleared at the same time, leaving no pointer to the freed
  // billboard.
  ASSERT_EQ(Layer(), std::vector<TreeNode*>{shade});
  EXPECT_EQ(shade->Removed, 1) << "the billboard ended its shade";
  EXPECT_EQ(shade->owner, nullptr);
  objects->PurgeRemovedNodes();
  EXPECT_TRUE(Layer().empty());
}

TEST_F(EffectLife, AShadeThatGoesFirstLeavesItsBillboardWithoutIt) {
  auto* b = CreateEffect<KNEffectBillBoard>(1, 0, 1.f, 1.f, 1.f, 0.f, 1, 0);
  b->AttachShade(0xFFFFFFFF, 2);
  MarkRemoved(b->attachedShade);
  objects->PurgeRemovedNodes();
  // The link works in both directions: a shade being deleted clears its billboard's pointer, so a
  // new one can be attached.
  EXPECT_EQ(b->attachedShade, nullptr);
  b->AttachShade(0xFFFFFFFF, 2);
  KNShade* second = b->attachedShade;
  // Replacing a linked shade marks the old one instead of deleting it, since the layer still owns
  // it. That is why second can be read on the next line.
  b->AttachShade(0xFFFFFFFF, 4);
  EXPECT_EQ(second->Removed, 1) << "a replaced shade ends";
  EXPECT_EQ(b->attachedShade->gridCells, 4);
}

TEST_F(EffectLife, AShadeThatCannotBeLinkedIsFreedByItsBillboard) {
  TreeNode* layer = scene->EffectGroup;
  scene->EffectGroup = nullptr;
  auto* b = new KNEffectBillBoard(1, 0, 1.f, 1.f, 1.f, 0.f, 1, 0);
  // With no layer to own it, the shade has no parent and the billboard must free it, both on
  // replacement and in its destructor. The layer is restored only after the delete, so all of this
  // happens unlinked.
  b->AttachShade(0xFFFFFFFF, 2);
  ASSERT_NE(b->attachedShade, nullptr);
  EXPECT_EQ(b->attachedShade->Parent, nullptr);
  b->AttachShade(0xFFFFFFFF, 3);  // the first one is freed here, the second below (LSan checks)
  delete b;
  scene->EffectGroup = layer;
}

}  // namespace

namespace {

// Built on the render fixture rather than the effect one, so the textures come from the game
// folder's list and are not placed by hand.
class EffectTextures : public render_testing::RenderFixture {};

TEST_F(EffectTextures, TheMadeGameFolderHoldsTheShadeAndGlowTextures) {
  ASSERT_TRUE(Create());
  for (int index : {1, 7, 33}) {
    EXPECT_NE(UseEffectTexture(index, kDecalTextureLife), nullptr) << index;
    EXPECT_FALSE(IsEffectTextureEmpty(index)) << index;
    // Using a texture also sets its entry's time to live to the value passed in.
    EXPECT_EQ(g_TextureManager->Entry(TextureList::Effect, index)->timeToLive, kDecalTextureLife);
  }
  EXPECT_TRUE(IsEffectTextureEmpty(3)) << "an entry the list leaves empty";
  // An index past the list gives a null texture yet does not count as empty, so a null result here
  // must not be read as an empty entry.
  EXPECT_EQ(UseEffectTexture(512, kDecalTextureLife), nullptr);
  EXPECT_FALSE(IsEffectTextureEmpty(512)) << "outside the list: drawn untextured, not skipped";
}

}  // namespace
