// The demo knight of the tools' game folder drawn on OpenGL (llvmpipe) through its body and
// mount models at a fixed camera: built from the demo items (face, helmet, armour, sword,
// shield) standing, then on its mount. The standing body covers the middle of the picture;
// the mounted silhouette is larger and differs from it; the sword and shield show in both,
// and not when the knight is unarmed. With RYN_SCREENSHOTS set, the pictures are saved as
// "knight-standing.png", "knight-mounted.png" and "knight-unarmed-*.png".
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "../render/BackBuffer.h"
#include "DemoKnightFixture.h"
#include "SkipWithoutGl.h"
#include "game/characters/KNHuman.h"
#include "game/core/data/GameDataFiles.h"
#include "game/core/data/GameTables.h"
#include "game/core/scene/ObjectManager.h"
#include "game/render/skin/KNSkinMesh.h"

namespace {

constexpr uint32_t kWidth = 320, kHeight = 240;
constexpr uint32_t kBlack = 0xFF000000;
constexpr int16_t kSword = scenefiles::kDemoSwordItem, kShield = scenefiles::kDemoShieldItem;
// Each weapon covers more pixels than this at the test's camera, on foot and mounted.
constexpr int kWeaponPixels = 40;

class HumanPixelTest : public character_testing::DemoKnightFixture<kWidth, kHeight> {
protected:
  void TearDown() override {
    human.reset();
    DemoKnightFixture::TearDown();
  }

  // The knight's look words: face, helmet, armour, the sword in slot 6 and the shield in
  // slot 7 (unless unarmed), and the mount item in slot 14 (0: on foot).
  void Dress(int mountItem, bool armed = true) {
    const int16_t sword = armed ? kSword : 0, shield = armed ? kShield : 0;
    const EquipLook look = KnightLook(sword, shield, mountItem);
    human->ApplyEquipment(&look);
    human->SetFaceItem(human->FaceItem);
    human->InitObject();
    human->SetWeapons(sword, shield);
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
    // The world's lights and fog, as a field frame sets them: the weapons in the hands are
    // static meshes drawn by the fixed-function pipeline, which reads them.
    EXPECT_EQ(1, device->SetLighting(1));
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
    for (uint32_t p : pixels) n += (p | 0xFF000000) != kBlack;
    return n;
  }

  // The pixels of the two weapons by their colours: the shield is the only red of the
  // knight and its mount, the sword the only grey tinted blue (red and green alike, blue a
  // fifth above them; the helmet's grey is plainer, the armour and body are greener).
  struct WeaponPixels {
    int sword = 0, shield = 0;
  };
  static WeaponPixels CountWeapons(const std::vector<uint32_t>& pixels) {
    WeaponPixels n;
    for (uint32_t p : pixels) {
      const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
      n.shield += r >= 0x50 && r > 2 * g && r > 2 * b;
      n.sword += r >= 0x40 && std::abs(r - g) * 10 <= r && b * 5 >= r * 6;
    }
    return n;
  }

  std::unique_ptr<KNHuman> human = std::make_unique<KNHuman>();
};

TEST_F(HumanPixelTest, TheKnightStandsAndThenRidesItsMount) {
  if (!created) SKIP_WITHOUT_GL() << "no OpenGL 3.3 device here";
  human->Status.Hp = 10;
  Dress(0);
  ASSERT_NE(human->skinMesh, nullptr);
  EXPECT_EQ(human->LookParts[7].Mesh, scenefiles::kDemoSwordMesh) << "the sword, in the left hand";
  EXPECT_EQ(human->LookParts[6].Mesh, scenefiles::kDemoShieldMesh) << "the shield, in the right hand";
  EXPECT_EQ(human->WeaponMotionType, 1) << "a one-handed weapon with a shield";
  EXPECT_EQ(human->Motion, 1);
  const std::vector<uint32_t> standing = Frame("standing");
  const int standingDrawn = Drawn(standing);
  EXPECT_GT(standingDrawn, 1000);
  // The body stands in the middle of the picture.
  int middle = 0;
  for (uint32_t y = kHeight / 4; y < kHeight * 3 / 4; ++y)
    for (uint32_t x = kWidth * 2 / 5; x < kWidth * 3 / 5; ++x)
      middle += (standing[size_t{y} * kWidth + x] | 0xFF000000) != kBlack;
  EXPECT_GT(middle, standingDrawn / 2);
  const WeaponPixels standingWeapons = CountWeapons(standing);
  EXPECT_GT(standingWeapons.sword, kWeaponPixels) << "the sword's blade in the left hand";
  EXPECT_GT(standingWeapons.shield, kWeaponPixels) << "the shield in the right hand";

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
  const WeaponPixels mountedWeapons = CountWeapons(mounted);
  EXPECT_GT(mountedWeapons.sword, kWeaponPixels) << "the rider's sword";
  EXPECT_GT(mountedWeapons.shield, kWeaponPixels) << "the rider's shield";
}

// The weapon colours come from the weapons alone: unarmed, on foot and mounted, the knight
// shows none of them.
TEST_F(HumanPixelTest, WithoutWeaponsNoSwordOrShieldIsDrawn) {
  if (!created) SKIP_WITHOUT_GL() << "no OpenGL 3.3 device here";
  human->Status.Hp = 10;
  for (const auto& [mountItem, name] :
       {std::pair{0, "unarmed-standing"}, {scenefiles::kDemoMountItem, "unarmed-mounted"}}) {
    Dress(mountItem, false);
    EXPECT_EQ(human->LookParts[6].Mesh, 0);
    EXPECT_EQ(human->LookParts[7].Mesh, 0);
    const std::vector<uint32_t> pixels = Frame(name);
    EXPECT_GT(Drawn(pixels), 1000) << name;
    const WeaponPixels weapons = CountWeapons(pixels);
    EXPECT_EQ(weapons.sword, 0) << name;
    EXPECT_EQ(weapons.shield, 0) << name;
  }
}

}  // namespace
