// The animated scenery: tree looks, the side swap and sparks; foliage rows, fade and the far
// test; fish paths; floats on the wave; the ship's quarter turn; and the order that lets a
// float own boards of the effect layer.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "../../effects/EffectFixture.h"
#include "game/effects/billboards/KNEffectBillBoard.h"
#include "game/effects/billboards/KNEffectBillBoard2.h"
#include "game/field/KNFieldScene.h"
#include "game/render/skin/KNSkinMesh.h"
#include "game/windows/options/OptionGlobals.h"
#include "game/world/scenery/KNFish.h"
#include "game/world/scenery/KNFloat.h"
#include "game/world/scenery/KNLeaf.h"
#include "game/world/scenery/KNSea.h"
#include "game/world/scenery/KNShip.h"
#include "game/world/scenery/KNTree.h"
#include "game/world/terrain/KNGround.h"

namespace {

using effect_testing::EffectFixture;
using effect_testing::kStartTime;

// Checks animated scenery by placing one object, setting its type, path or animation frame by
// hand, and calling FrameMove or Render. Results are read from the object, its skin mesh, or the
// boards it adds to the effect layer. The tests share the scene, the render device and globals
// such as g_GrassLevel, so values changed by one test have to be put back. The last float tests
// cover ownership: a float and the layer can each delete the float's boards.
class Scenery : public EffectFixture {
protected:
  void TearDown() override {
    g_GrassLevel = 1;
    // The float test points the scene at a KNGround on its own stack, which is already destroyed
    // when TearDown runs, so the pointer is dropped before the base class tears the scene down.
    scene->Ground = nullptr;
    EffectFixture::TearDown();
  }
  std::vector<KNEffectBillBoard*> Sparks() {
    std::vector<KNEffectBillBoard*> found;
    for (TreeNode* n : Layer())
      if (auto* b = dynamic_cast<KNEffectBillBoard*>(n)) found.push_back(b);
    return found;
  }
};

TEST_F(Scenery, TreeTypesChooseSkinAndLook) {
  struct Case {
    int32_t type, skin, mesh, texture;
  };
  // Types 377 and 378 share skin 84 and differ only in texture, so the skin alone does not
  // identify a type.
  for (const Case c : {Case{331, 63, 0, 0}, Case{342, 68, 1, 0}, Case{362, 76, 1, 0}, Case{377, 84, 0, 1},
                       Case{378, 84, 0, 0}, Case{354, 72, 0, 1}}) {
    KNTree tree;
    tree.SetTreeType(c.type);
    EXPECT_EQ(tree.skinType, c.skin) << c.type;
    EXPECT_EQ(tree.look.parts[0][0], c.mesh) << c.type;
    EXPECT_EQ(tree.look.parts[0][1], c.texture) << c.type;
  }
}

TEST_F(Scenery, SideTreesFollowTheFieldSideMarkWhenDrawnInTheField) {
  auto* field = new KNFieldScene;
  objects->SetCurrentScene(field);
  objects->Root->AddChild(field);
  field->Kind = kKindField;
  struct Case {
    uint8_t mark;
    int32_t from, to, skin;
  };
  // Mark 7 selects type 378, mark 8 selects 377, and the other marks tried, 0 and 255, lead back
  // to 354. The last case already has the right type and must keep its model.
  for (const Case c : {Case{7, 354, 378, 84}, Case{8, 354, 377, 84}, Case{0, 377, 354, 72}, Case{255, 378, 354, 72},
                       Case{7, 378, 378, 84}}) {
    SCOPED_TRACE(testing::Message() << "mark " << int{c.mark} << " type " << c.from);
    field->FieldSideMark = c.mark;
    KNTree tree;
    tree.SetTreeType(c.from);
    tree.InitObject();
    tree.visible = 1;
    const KNSkinMesh* before = tree.skinMesh;
    // The swap happens inside Render, not FrameMove, so the type and model are only checked after
    // this call.
    EXPECT_EQ(tree.Render(), 1);
    EXPECT_EQ(tree.type, c.to);
    EXPECT_EQ(tree.skinType, c.skin);
    ASSERT_NE(tree.skinMesh, nullptr);
    if (c.from != c.to) {
      EXPECT_EQ(tree.skinMesh->skinType, c.skin) << "a new model";
    } else {
      EXPECT_EQ(tree.skinMesh, before);
    }
  }
}

TEST_F(Scenery, ShakingTreesThrowOneSparkASecondAtFramesSevenToEleven) {
  PlaceMesh(365, 50);
  KNTree tree;
  tree.SetTreeType(365);
  tree.InitObject();
  tree.SetPosition(0, 2, 0);
  struct Frame {
    int ms;
    uint32_t frame;
    size_t sparks;
  };
  // Both conditions must hold. Frame 6 is too early; frame 8 throws the first spark; 500 ms later
  // frame 9 is still within the second; another 501 ms makes 1001, so frame 11 throws again; at
  // frame 12 the time is up but the window has closed.
  for (const Frame s : {Frame{0, 6, 0}, Frame{0, 8, 1}, Frame{500, 9, 1}, Frame{501, 11, 2}, Frame{1001, 12, 2}}) {
    Step(s.ms);
    // Setting the frame by hand tests the window without playing the animation up to it.
    tree.skinMesh->currentKeyFrame = s.frame;
    EXPECT_EQ(tree.FrameMove(0), 1);
    EXPECT_EQ(Sparks().size(), s.sparks) << "frame " << s.frame;
  }
  const std::vector<KNEffectBillBoard*> sparks = Sparks();
  ASSERT_FALSE(sparks.empty());
  const KNEffectBillBoard* spark = sparks.back();
  // The spark starts 1.4 above the tree's height of 2.
  EXPECT_FLOAT_EQ(spark->height, 3.4f);
  EXPECT_EQ(spark->channels[1], 0x88);
  EXPECT_EQ(spark->channels[2], 0x44);
  EXPECT_EQ(spark->motionMode, 1);
  EXPECT_EQ(spark->additiveBlend, 1);
}

TEST_F(Scenery, GrassRowsFadeAndDropLeavesByDistance) {
  // FadeAlpha takes the squared distance, so 24 units are passed as 576.
  EXPECT_NEAR(KNLeaf::FadeAlpha(GrassRowOf(1), 24 * 24), 0.5417f, 1e-4f);
  EXPECT_FLOAT_EQ(KNLeaf::FadeAlpha(GrassRowOf(1), 20 * 20), 1.0f);
  EXPECT_EQ(GrassRowOf(7).farthest, 58);
  g_GrassLevel = 1;
  struct Case {
    float distance;
    bool drawn;
    float alpha;
  };
  // At 20 units the leaf is opaque, at 24 partly faded and at 30.5 hidden. Render answers 1 in all
  // three cases, so its result does not tell whether anything was drawn.
  for (const Case c : {Case{24, true, 0.5417f}, Case{20, true, 1.0f}, Case{30.5f, false, 0}}) {
    SCOPED_TRACE(c.distance);
    KNLeaf leaf(311, 61, 0, 0);
    leaf.InitObject();
    leaf.SetPosition(c.distance, 0, 0);
    leaf.FrameMove(0);
    EXPECT_EQ(leaf.visible, c.drawn ? 1 : 0);
    EXPECT_EQ(leaf.Render(), 1);
    if (c.drawn) {
      EXPECT_NEAR(leaf.skinMesh->material.Diffuse.a, c.alpha, 1e-4f);
    }
  }
}

TEST_F(Scenery, ADeviceThatCannotBlendDrawsNoLeaves) {
  g_GrassLevel = 1;
  g_RenderDevice->noAlphaBlending = 1;
  KNLeaf leaf(311, 61, 0, 0);
  leaf.InitObject();
  leaf.SetPosition(20, 0, 0);
  EXPECT_EQ(leaf.FrameMove(0), 1) << "near: kept";
  EXPECT_EQ(leaf.visible, 0) << "but never posed";
  // Drops earlier draws so that the empty check below covers this Render alone.
  system.ClearDraws();
  EXPECT_EQ(leaf.Render(), 1);
  EXPECT_TRUE(system.Draws().empty()) << "nor drawn";
  // The TearDown of this class does not reset this flag, so the test does.
  g_RenderDevice->noAlphaBlending = 0;
}

TEST_F(Scenery, LeavesOutsideTheNearAreaAnswerByTheFarTest) {
  // Every shown area becomes 5, so a leaf tagged 9 is outside them and falls to the distance test.
  std::fill(std::begin(g_ShownAreaIds), std::end(g_ShownAreaIds), 5);
  g_RenderDevice->lastViewRange = 100;
  for (const int level : {0, 2}) {
    g_GrassLevel = level;
    KNLeaf leaf(311, 61, 0, 0);
    leaf.Tag = 9;  // not a shown area
    // Exactly on the limit, 100 + 46, still counts as within; 146.5 is outside. Both grass levels
    // must give the same answers.
    leaf.SetPosition(146, 0, 0);
    EXPECT_EQ(leaf.FrameMove(0), 1) << "within the view range + 46";
    leaf.SetPosition(146.5f, 0, 0);
    EXPECT_EQ(leaf.Render(), 0);
    scene->Kind = kKindSelectChar;
    leaf.SetPosition(10, 0, 0);
    EXPECT_EQ(leaf.FrameMove(0), 0) << "other scenes answer 0";
    scene->Kind = kKindField;
    // Tag -1 counts as near although it is not among the shown areas.
    leaf.Tag = -1;
    EXPECT_EQ(leaf.FrameMove(0), 1) << "near";
  }
}

TEST_F(Scenery, FishStayOnTheirPathsAroundTheAnchor) {
  for (const int variant : {0, 1, 2}) {
    KNFish fish(344, 0);
    fish.pathVariant = variant, fish.swingRadius = 4, fish.waveRate = 1.3f;
    fish.InitObject();
    fish.SetPositionAlias(100, 1, 200);
    for (int t = 0; t < 40000; t += 997) {
      // A step of 997 ms does not divide round periods evenly, so the samples land on varied
      // phases of the path.
      Step(997);
      fish.FrameMove(0);
      const float dx = std::fabs(fish.x - 100), dz = std::fabs(fish.z - 200);
      if (variant == 2) {
        // Path 2 keeps within 0.4 of the anchor even with a swing radius of 4, while the other
        // paths scale with it: 1.6 on x and 1.2 on z.
        EXPECT_LE(std::hypot(dx, dz), 0.4f + 1e-4f);
      } else {
        EXPECT_LE(dx, 0.4f * 4 + 1e-4f);
        EXPECT_LE(dz, 0.3f * 4 + 1e-4f);
      }
      EXPECT_FLOAT_EQ(fish.height, 1);
    }
  }
  KNFish a(12, 3), b(12, 3);
  EXPECT_NE(a.serial, b.serial) << "numbered, not addressed";
}

TEST_F(Scenery, FloatsRideTheWaveAndKeepTheirHeightAwayFromWater) {
  KNGround ground;
  KNSea sea;
  sea.height = 8;
  // The water covers 0 to 64 on both axes, so (10, 10) lies on it and (100, 100) does not.
  sea.waterRect[0] = 0, sea.waterRect[1] = 0, sea.waterRect[2] = 64, sea.waterRect[3] = 64;
  ground.seas[0] = &sea;
  ground.seaCount = 1;
  scene->Ground = &ground;
  PlaceMesh(5, 50);
  auto* board = new KNFloat(5, 62);
  objects->Root->AddChild(board);  // freed with the scene's tree
  board->InitObject();
  ASSERT_TRUE(board->floatBoard && board->rippleBoard);
  EXPECT_EQ(board->floatBoard->texture, 90);
  EXPECT_EQ(board->rippleBoard->additiveBlend, 1);
  board->SetPositionAlias(10, 0, 10);
  board->FrameMove(0);
  float wave = 0;
  scene->GetWaveHeight(&wave, 10, 10);
  EXPECT_FLOAT_EQ(board->height, wave + 0.36f);
  EXPECT_FLOAT_EQ(board->floatBoard->height, board->height);
  EXPECT_FLOAT_EQ(board->rippleBoard->height, board->height - 0.1f);
  const float kept = board->height;
  board->SetPositionAlias(100, 3, 100);  // no water there
  board->FrameMove(0);
  EXPECT_FLOAT_EQ(board->height, 3);
  // Away from water FrameMove leaves whatever height is set, here one written directly to the
  // field, and still moves the ripple board to 0.1 below it.
  board->height = kept;
  board->FrameMove(0);
  EXPECT_FLOAT_EQ(board->height, kept);
  EXPECT_FLOAT_EQ(board->rippleBoard->height, kept - 0.1f);
}

TEST_F(Scenery, AFloatAndItsBoardsEndInEitherOrder) {
  {
    KNFloat first(5, 62);
    first.InitObject();
    // The layer deletes the board while the float still refers to it. The float's handle must then
    // read as empty, and FrameMove must cope with the missing board.
    EndEffect(first.floatBoard.get());
    objects->PurgeRemovedNodes();
    EXPECT_FALSE(first.floatBoard) << "the layer deleted it first";
    first.FrameMove(0);
  }
  KNFloat second(5, 62);
  second.InitObject();
  // Taken while the second float is alive, so its two boards are included and must survive the
  // third float's end.
  const size_t before = Layer().size();
  {
    KNFloat third(5, 62);
    third.InitObject();
    EXPECT_EQ(Layer().size(), before + 2);
  }
  EXPECT_EQ(Layer().size(), before) << "the float deletes its boards";
}

TEST_F(Scenery, TheSceneDeletesItsObjectsBeforeItsEffects) {
  // Floats hold boards of the effect layer: the object layer must go first.
  TreeNode* node = scene->FirstChild;
  // Starting at -1 makes the test fail if either group is missing from the scene.
  int objectsAt = -1, effectsAt = -1;
  for (int i = 0; node != nullptr; node = node->NextSibling, ++i) {
    if (node == scene->ObjectGroup) objectsAt = i;
    if (node == scene->EffectGroup) effectsAt = i;
  }
  ASSERT_GE(objectsAt, 0);
  EXPECT_LT(objectsAt, effectsAt);
}

TEST_F(Scenery, AShipsModelTurnsAQuarterBeyondItsHeading) {
  KNShip ship(488, 60, 1);
  ship.InitObject();
  ship.SetAngleAlias(0, 1.0f, 0);
  ship.SetPositionAlias(5, 6, 7);
  EXPECT_FLOAT_EQ(ship.angle, 1.0f);
  // Only the model gets the extra quarter turn: a heading of 1.0 gives it about 2.571, while the
  // ship's own angle stays 1.0.
  EXPECT_FLOAT_EQ(ship.skinMesh->angles[1], 1.0f + std::numbers::pi_v<float> / 2);
  EXPECT_FLOAT_EQ(ship.skinMesh->y, 6);
}

}  // namespace
