// The demo knight of the tools' game folder drawn on OpenGL (llvmpipe) through its body and
// mount models at a fixed camera: built from the demo items (face, helmet, armour, sword,
// shield) standing, then on its mount. The standing body covers the middle of the picture;
// the mounted silhouette is larger and differs from it. With RYN_SCREENSHOTS set, the
// pictures are saved as "knight-standing.png" and "knight-mounted.png".
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../render/BackBuffer.h"
#include "../render/MeshDeviceFixture.h"
#include "SkipWithoutGl.h"
#include "game/characters/KNHuman.h"
#include "game/core/data/GameDataFiles.h"
#include "game/core/data/GameTables.h"
#include "game/core/scene/ObjectManager.h"
#include "game/render/skin/KNSkinMesh.h"

namespace {

constexpr uint32_t kWidth = 320, kHeight = 240;
constexpr uint32_t kBackground = 0xFF000000;

class HumanPixelTest : public render_testing::MeshDeviceFixture<kWidth, kHeight> {
protected:
  void SetUp() override {
    MeshDeviceFixture::SetUp();
    if (!created || HasFatalFailure()) return;
    savedItems = g_ItemList;
    ASSERT_EQ(1, g_MeshManager->InitBoneAnimation());
    ASSERT_EQ(1, LoadItemList());
    objects = std::make_unique<ObjectManager>();
    objects->LoadAniSound();
  }
  void TearDown() override {
    human.reset();
    objects.reset();
    if (created) g_ItemList = savedItems;
    MeshDeviceFixture::TearDown();
  }

  // The knight's look words: face, helmet, armour, the sword in slot 6, the shield in slot 7
  // and the mount item in slot 14 (0: on foot).
  void Dress(int mountItem) {
    EquipLook look;
    look.Words[0] = scenefiles::kDemoFaceItem;
    look.Words[1] = scenefiles::kDemoHelmItem;
    look.Words[2] = scenefiles::kDemoArmourItem;
    look.Words[6] = 1;
    look.Words[7] = 7;
    look.Words[14] = static_cast<uint16_t>(mountItem);
    human->ApplyEquipment(&look);
    human->SetFaceItem(human->FaceItem);
    human->InitObject();
    human->SetWeapons(1, 7);
    human->SetAngleAlias(0, 0.6f, 0);
    human->SetPositionAlias(0, 0, 0);
  }

  // One frame: the mount (when riding) and then the body seated on its saddle bone.
  std::vector<uint32_t> Frame(const std::string& name) {
    clock.ms += 500;
    EXPECT_EQ(1, device->BeginFrame(true));
    device->SetViewport(0, 0, kWidth, kHeight);
    const float eye[3] = {0, 2.0f, -6}, at[3] = {0, 1.2f, 0};
    device->SetView(eye, at);
    device->SetRenderState(D3DRS_FOGENABLE, 0);
    KNSkinMesh* body = human->skinMesh;
    if (KNSkinMesh* mount = human->MountMesh; mount != nullptr) {
      mount->FrameMove();
      EXPECT_EQ(1, mount->Render(0, 1, 0));
      body->poseMatrix = mount->capturedBone;
    }
    body->FrameMove();
    EXPECT_EQ(1, body->Render(0, 1, 0));
    std::vector<uint32_t> pixels = render_testing::ReadBackBuffer(*device, kWidth, kHeight);
    device->DrawFPS(0);
    render_testing::SaveScreenshot(pixels, kWidth, kHeight, ("knight-" + name + ".png").c_str());
    return pixels;
  }

  static int Drawn(const std::vector<uint32_t>& pixels) {
    int n = 0;
    for (uint32_t p : pixels) n += (p | 0xFF000000) != kBackground;
    return n;
  }

  std::array<ItemListEntry, kItemCount> savedItems;
  std::unique_ptr<ObjectManager> objects;
  std::unique_ptr<KNHuman> human = std::make_unique<KNHuman>();
};

TEST_F(HumanPixelTest, TheKnightStandsAndThenRidesItsMount) {
  if (!created) SKIP_WITHOUT_GL() << "no OpenGL 3.3 device here";
  human->Status.Hp = 10;
  Dress(0);
  ASSERT_NE(human->skinMesh, nullptr);
  EXPECT_EQ(human->LookParts[7].Mesh, 1) << "the sword";
  EXPECT_EQ(human->LookParts[6].Mesh, 1) << "the shield";
  EXPECT_EQ(human->WeaponMotionType, 1) << "a one-handed weapon with a shield";
  EXPECT_EQ(human->Motion, 1);
  const std::vector<uint32_t> standing = Frame("standing");
  const int standingDrawn = Drawn(standing);
  EXPECT_GT(standingDrawn, 1000);
  // The body stands in the middle of the picture.
  int middle = 0;
  for (uint32_t y = kHeight / 4; y < kHeight * 3 / 4; ++y)
    for (uint32_t x = kWidth * 2 / 5; x < kWidth * 3 / 5; ++x)
      middle += (standing[size_t{y} * kWidth + x] | 0xFF000000) != kBackground;
  EXPECT_GT(middle, standingDrawn / 2);

  Dress(scenefiles::kDemoMountItem);
  ASSERT_EQ(human->Mounted, 1);
  ASSERT_NE(human->MountMesh, nullptr);
  EXPECT_EQ(human->MountType, 29);
  EXPECT_EQ(human->skinMesh->poseType, 2);
  const std::vector<uint32_t> mounted = Frame("mounted");
  EXPECT_GT(Drawn(mounted), standingDrawn + 1000) << "the mount adds its body and legs";
  int changed = 0;
  for (size_t i = 0; i < mounted.size(); ++i) changed += mounted[i] != standing[i];
  EXPECT_GT(changed, 1000);
}

}  // namespace
