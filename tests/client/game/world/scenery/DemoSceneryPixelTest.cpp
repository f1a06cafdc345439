// The demo game folder's scenery drawn by llvmpipe from where the server selection's camera
// path starts (ahead of the demo knight's entry tile, looking north): the cottage, the tree,
// the grass tufts, the sea in the basin and the ship on it each add their own pixels, and
// the sea's waves move between two frames three seconds apart; once the camera follows
// someone (as in the field) the cottage's oven smokes. With RYN_SCREENSHOTS set the frames
// are saved as "demo-scenery-a.png", "demo-scenery-b.png" and "demo-scenery-smoke.png".
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <set>
#include <vector>

#include "../WorldPixelFixture.h"
#include "DemoScenery.h"
#include "SkipWithoutGl.h"
#include "game/render/MeshManager.h"
#include "game/world/objects/KNHouse.h"
#include "game/world/objects/KNObjectContainer.h"
#include "game/world/scenery/KNLeaf.h"
#include "game/world/scenery/KNSea.h"
#include "game/world/scenery/KNShip.h"
#include "game/world/scenery/KNTree.h"

namespace {

constexpr uint32_t kWidth = 320, kHeight = 240;
constexpr float kPitch = -0.45f, kDistance = 11;  // the camera path's pitch and distance

class DemoSceneryPixelTest : public world_testing::WorldPixelFixture<kWidth, kHeight> {
protected:
  void SetUp() override {
    WorldPixelFixture::SetUp();
    if (!created || HasFatalFailure()) return;
    ASSERT_EQ(1, g_MeshManager->InitBoneAnimation());  // the skins of the tree, grass and sail
    ASSERT_NO_FATAL_FAILURE(LoadGround("env\\Field1616.trn", 1));
    container = new KNObjectContainer(ground);
    scene->FieldObjects[0] = container;
    scene->ObjectGroup->AddChild(container);
    ASSERT_EQ(container->LoadObjects("env\\Field1616.dat"), 1);
    // The eye 11 units back from the path's first point, up the pitch.
    const float fx = scenefiles::kSceneryViewX, fz = scenefiles::kSceneryViewZ, yaw = scenefiles::kSceneryViewYaw;
    KNCamera& camera = *objects->GetCamera();
    camera.lockMode = 1;
    camera.yaw = yaw, camera.pitch = kPitch;
    camera.viewDir[0] = std::cos(yaw) * std::cos(kPitch), camera.viewDir[1] = std::sin(kPitch);
    camera.viewDir[2] = std::sin(yaw) * std::cos(kPitch);
    const float at[3] = {fx, ground->GetHeight(fx, fz), fz};
    for (int i = 0; i < 3; ++i) camera.eye[i] = at[i] - kDistance * camera.viewDir[i];
    // The scenery's areas are the camera's nearest four.
    std::set<int32_t> areas;
    for (TreeNode* root : Roots())
      for (TreeNode* n = root->FirstChild; n != nullptr; n = n->NextSibling) areas.insert(n->Tag);
    ASSERT_LE(areas.size(), 4u);
    std::fill(std::begin(g_ShownAreaIds), std::end(g_ShownAreaIds), -2);
    std::copy(areas.begin(), areas.end(), std::begin(g_ShownAreaIds));
  }
  std::vector<TreeNode*> Roots() const { return {container, container->effectHolder}; }
  // The nodes under `root` (the blocks of one area hang under its first node) that `is` takes.
  template <class Is>
  static int Count(TreeNode* root, Is is) {
    int n = 0;
    for (TreeNode* c = root->FirstChild; c != nullptr; c = c->NextSibling) n += (is(c) ? 1 : 0) + Count(c, is);
    return n;
  }

  // Sky, ground and the field's objects and effects, stepped and drawn, leaving out the
  // nodes `skip` answers true for.
  template <class Skip>
  std::vector<uint32_t> DrawScenery(Skip skip) {
    return DrawFrame([&] {
      for (TreeNode* root : Roots()) {
        Walk(root, [&](TreeNode* n) { return skip(n) ? 0 : n->FrameMove(0); });
        Walk(root, [&](TreeNode* n) { return skip(n) ? 0 : n->Render(); });
      }
    });
  }
  std::vector<uint32_t> DrawScenery() {
    return DrawScenery([](TreeNode*) { return false; });
  }
  static int Brightness(uint32_t c) { return static_cast<int>((c >> 16 & 0xFF) + (c >> 8 & 0xFF) + (c & 0xFF)); }
  static int Differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    int n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += std::abs(Brightness(a[i]) - Brightness(b[i])) > 24 ? 1 : 0;
    return n;
  }

  KNObjectContainer* container = nullptr;
};

TEST_F(DemoSceneryPixelTest, EachPieceOfTheSceneryShowsFromTheServerSelectionsFirstView) {
  if (!created) SKIP_WITHOUT_GL() << "no OpenGL 3.3 device here";
  clock.ms = 1000;
  const std::vector<uint32_t> all = DrawScenery();
  struct Piece {
    const char* name;
    bool (*is)(TreeNode*);
    int atLeast;  // pixels that change when it is left out
  };
  const Piece pieces[] = {
      {"cottage", [](TreeNode* n) { auto* h = dynamic_cast<KNHouse*>(n); return h != nullptr && h->type == 274; }, 300},
      {"tree", [](TreeNode* n) { return dynamic_cast<KNTree*>(n) != nullptr; }, 300},
      {"grass", [](TreeNode* n) { return dynamic_cast<KNLeaf*>(n) != nullptr; }, 100},
      {"sea", [](TreeNode* n) { return dynamic_cast<KNSea*>(n) != nullptr; }, 2000},
      {"ship", [](TreeNode* n) { return dynamic_cast<KNShip*>(n) != nullptr; }, 300},
  };
  for (const Piece& piece : pieces) {
    int count = 0;
    for (TreeNode* root : Roots()) count += Count(root, piece.is);
    EXPECT_GT(count, 0) << piece.name << " is in the field's object file";
    EXPECT_GT(Differing(all, DrawScenery(piece.is)), piece.atLeast) << piece.name << " shows";
  }
}

TEST_F(DemoSceneryPixelTest, TheSeasWavesMoveBetweenTwoFrames) {
  if (!created) SKIP_WITHOUT_GL() << "no OpenGL 3.3 device here";
  const auto isSea = [](TreeNode* n) { return dynamic_cast<KNSea*>(n) != nullptr; };
  clock.ms = 1000;
  const std::vector<uint32_t> first = DrawScenery(), dry = DrawScenery(isSea);
  clock.ms += 3000;
  const std::vector<uint32_t> later = DrawScenery();
  render_testing::SaveScreenshot(first, kWidth, kHeight, "demo-scenery-a.png");
  render_testing::SaveScreenshot(later, kWidth, kHeight, "demo-scenery-b.png");
  // Where the sea lies (its pixels differ from the dry field), its wave crests have moved on.
  int water = 0, moved = 0;
  for (size_t i = 0; i < first.size(); ++i) {
    if (std::abs(Brightness(first[i]) - Brightness(dry[i])) <= 24) continue;
    ++water;
    moved += std::abs(Brightness(first[i]) - Brightness(later[i])) > 24 ? 1 : 0;
  }
  EXPECT_GT(water, 2000);
  EXPECT_GT(moved * 5, water) << "of " << water << " sea pixels " << moved << " changed";
}

TEST_F(DemoSceneryPixelTest, TheCottagesOvenSmokesWhileTheCameraFollowsSomeone) {
  if (!created) SKIP_WITHOUT_GL() << "no OpenGL 3.3 device here";
  clock.ms = 1000;
  DrawScenery();
  // Without anyone followed (server selection) no house smokes.
  EXPECT_EQ(scene->EffectGroup->FirstChild, nullptr);
  KNObject followed;
  objects->GetCamera()->SetTarget(&followed);
  const auto withSmoke = [&](bool smoke) {
    return DrawFrame([&] {
      for (TreeNode* root : {static_cast<TreeNode*>(container), container->effectHolder, scene->EffectGroup}) {
        if (root == scene->EffectGroup && !smoke) continue;
        Walk(root, [](TreeNode* n) { return n->FrameMove(0); });
        Walk(root, [](TreeNode* n) { return n->Render(); });
      }
    });
  };
  std::vector<uint32_t> frame;
  for (int i = 0; i < 10; ++i) {
    clock.ms += 250;
    frame = withSmoke(true);
  }
  const std::vector<uint32_t> still = withSmoke(false);
  objects->GetCamera()->SetTarget(nullptr);
  render_testing::SaveScreenshot(frame, kWidth, kHeight, "demo-scenery-smoke.png");
  int puffs = 0;
  for (TreeNode* n = scene->EffectGroup->FirstChild; n != nullptr; n = n->NextSibling) ++puffs;
  EXPECT_GT(puffs, 4) << "a puff every 200 ms";
  // The puffs are pale grey over the green slope and the cottage's walls.
  int paler = 0;
  for (size_t i = 0; i < frame.size(); ++i) paler += Brightness(frame[i]) > Brightness(still[i]) + 60 ? 1 : 0;
  EXPECT_GT(paler, 40) << "smoke shows";
}

}  // namespace
