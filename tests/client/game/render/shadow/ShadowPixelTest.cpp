// Real shadows on OpenGL (llvmpipe): the demo folder's house and a tree (drawn through a
// skinned model, as trees are) stand on light grey ground under a low sun; at shadows
// level 3 the pass draws their mask and the receiver darkens the ground beside them, the
// band's border softened by the blur. At level 1 the ground stays as it was. With
// RYN_SCREENSHOTS set, the frames are saved as "shadows-level<n>.png".
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../BackBuffer.h"
#include "../MeshDeviceFixture.h"
#include "SkipWithoutGl.h"
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/render/ScenePassNodes.h"
#include "game/render/mesh/KNMesh.h"
#include "game/render/shadow/ShadowMap.h"
#include "game/render/skin/KNSkinMesh.h"
#include "game/windows/options/OptionGlobals.h"
#include "game/world/KNCamera.h"
#include "game/world/objects/KNHouse.h"
#include "game/world/objects/KNObjectContainer.h"
#include "game/world/scenery/KNTree.h"
#include "game/world/terrain/KNGround.h"

namespace {

constexpr uint32_t kWidth = 320, kHeight = 240;
constexpr uint32_t kGround = 0xFFB0B0B0;
constexpr int kHouseMesh = 2;  // "mesh\house01.msh" in the demo mesh list

class ShadowPixelTest : public render_testing::MeshDeviceFixture<kWidth, kHeight> {
protected:
  void SetUp() override {
    MeshDeviceFixture::SetUp();
    if (!created || HasFatalFailure()) return;
    ASSERT_EQ(1, g_MeshManager->InitBoneAnimation());
    objects = std::make_unique<ObjectManager>();
    scene = new KNScene;
    scene->Kind = kKindField;
    scene->Ground = &ground;
    objects->SetCurrentScene(scene);
    objects->Root->AddChild(scene);

    auto* container = new KNObjectContainer;
    house = new KNHouse;
    house->type = kHouseMesh;
    house->SetPosition(-2, 0, 0);
    tree = new KNTree;
    tree->SetTreeType(331);
    const uint16_t look[16] = {};  // the demo folder's one skin stands in for a tree's
    tree->skinMesh = new KNSkinMesh(look, nullptr, 0, 0, nullptr, 0, 0, 0, 0);
    tree->skinMesh->owner = tree;
    ASSERT_EQ(0, tree->skinMesh->Build());
    tree->SetPosition(3, 0, 3);
    tree->skinMesh->x = 3, tree->skinMesh->z = 3;
    container->objects[0] = house;
    container->objects[1] = tree;
    container->recordCount = 2;
    container->AddChild(house);
    container->AddChild(tree);
    scene->FieldObjects[0] = container;
    scene->ObjectGroup->AddChild(container);

    focus.SetPosition(0, 0, 0);
    objects->GetCamera()->SetTarget(&focus);
    std::copy(g_SunDirection, g_SunDirection + 3, savedSun);
    // A low sun from the left and a little behind: shadows fall to the right.
    const float sun[3] = {0.92f, -0.36f, 0.15f};
    const float length = std::sqrt(sun[0] * sun[0] + sun[1] * sun[1] + sun[2] * sun[2]);
    for (int i = 0; i < 3; ++i) g_SunDirection[i] = sun[i] / length;
    g_ZoneType = 0;
    g_HideScenery = 0;
    device->fogEnabled = 0;
  }
  void TearDown() override {
    if (objects) objects->GetCamera()->SetTarget(nullptr);
    objects.reset();
    std::copy(savedSun, savedSun + 3, g_SunDirection);
    g_ShadowLevel = 1;
    MeshDeviceFixture::TearDown();
  }

  // One frame at that shadows level: the ground (the clear colour), the shadow pass, the
  // house and the tree lit, then the receiver, as the scene's walk orders them.
  std::vector<uint32_t> Frame(int level) {
    g_ShadowLevel = level;
    clock.ms = 1000;
    tree->skinMesh->FrameMove();
    device->clearColour = kGround;
    EXPECT_EQ(1, device->BeginFrame(true));
    device->SetViewport(0, 0, kWidth, kHeight);
    const float eye[3] = {1, 13, -13}, at[3] = {1, 0, 1};
    device->SetView(eye, at);
    ShadowPassNode pass;
    pass.Render();
    device->SetRenderState(D3DRS_FOGENABLE, 0);
    if (KNMesh* mesh = g_MeshManager->GetMesh(kHouseMesh, 0, 60000)) mesh->RenderLit(house->x, 0, house->z, 0, 0, 0, 0, 0);
    tree->skinMesh->Render(0, 1, 0);
    ShadowReceiver receiver;
    receiver.Render();
    std::vector<uint32_t> pixels = render_testing::ReadBackBuffer(*device, kWidth, kHeight);
    device->DrawFPS(0);
    render_testing::SaveScreenshot(pixels, kWidth, kHeight, ("shadows-level" + std::to_string(level) + ".png").c_str());
    return pixels;
  }

  std::unique_ptr<ObjectManager> objects;
  KNScene* scene = nullptr;
  KNGround ground;
  KNHouse* house = nullptr;
  KNTree* tree = nullptr;
  KNObject focus;
  float savedSun[3] = {};
};

int Grey(uint32_t pixel) { return static_cast<int>(pixel & 0xFF); }

TEST_F(ShadowPixelTest, ADarkerBandBesideTheHouseFadingAtItsBorder) {
  if (!created) SKIP_WITHOUT_GL() << "no OpenGL 3.3 device";
  std::vector<uint32_t> plain = Frame(1);
  std::vector<uint32_t> shaded = Frame(3);
  for (auto* picture : {&plain, &shaded})
    for (uint32_t& pixel : *picture) pixel |= 0xFF000000;  // the back buffer's alpha is not drawn
  ASSERT_EQ(device->shadowMap->Active, 1);

  int darkened = 0, darkest = 255, softened = 0;
  size_t darkestAt = 0;
  for (size_t i = 0; i < plain.size(); ++i) {
    if (plain[i] != kGround) continue;  // the house and the tree themselves
    const int g = Grey(shaded[i]);
    if (g < Grey(kGround) - 8) ++darkened;
    if (g < Grey(kGround) - 8 && g > Grey(0xFF646464) + 8) ++softened;
    if (g < darkest) darkest = g, darkestAt = i;
  }
  EXPECT_GT(darkened, 300) << "a band of ground in shadow";
  EXPECT_LT(darkest, 0x70) << "full shadow: the ground times the shadow grey 0x91";
  EXPECT_GT(softened, 40) << "a soft border between shadow and light";
  // The shadow lies on the side the sun shines towards: right of the house.
  const auto housePixels = [&] {
    size_t left = kWidth;
    for (size_t i = 0; i < plain.size(); ++i)
      if (plain[i] != kGround) left = std::min(left, i % kWidth);
    return left;
  }();
  EXPECT_GT(darkestAt % kWidth, housePixels);
  // Far corners of the picture lie outside the shadowed square: untouched.
  EXPECT_EQ(shaded[0], kGround);
  EXPECT_EQ(shaded[kWidth - 1], kGround);
}

}  // namespace
