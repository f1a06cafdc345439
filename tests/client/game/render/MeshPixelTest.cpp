// The demo game folder's house and walking character drawn through the render device on
// OpenGL (llvmpipe): the house on the left, the character on the right. Between two server
// times the limbs move and the house stays; after a device reset the same picture comes
// back. With RYN_SCREENSHOTS set, the frames are saved as "meshes-<n>.png".
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BackBuffer.h"
#include "MeshDeviceFixture.h"
#include "SkipWithoutGl.h"
#include "game/render/skin/KNSkinMesh.h"
#include "game/world/KNObject.h"

namespace {

constexpr uint32_t kWidth = 320, kHeight = 240;
constexpr uint32_t kBackground = 0xFF000000;
constexpr int kHouseMesh = 2;  // "mesh\house01.msh" in the demo mesh list
constexpr int kWalk = 1;       // the character's second motion ("mesh\ch010102.ani")

class MeshPixelTest : public render_testing::MeshDeviceFixture<kWidth, kHeight> {
protected:
  void SetUp() override {
    MeshDeviceFixture::SetUp();
    if (!created || HasFatalFailure()) return;
    ASSERT_EQ(1, g_MeshManager->InitBoneAnimation());
    const uint16_t look[16] = {};  // the first body and head ("mesh\\ch010101.msh", "mesh\\ch010201.msh")
    character = std::make_unique<KNSkinMesh>(look, nullptr, 0, 0, nullptr, 0, 0, 0, 0);
    character->owner = &owner;
    ASSERT_EQ(0, character->Build());
    character->x = 2.0f;
    ASSERT_EQ(1, character->SetMotion(kWalk));
  }
  void TearDown() override {
    character.reset();
    MeshDeviceFixture::TearDown();
  }

  // One frame at that server time: the house at the left, the character at the right,
  // seen from in front and a little above.
  std::vector<uint32_t> Frame(uint32_t serverTime, const std::string& name) {
    clock.ms = serverTime;
    character->FrameMove();
    EXPECT_EQ(1, device->BeginFrame(true));
    device->SetViewport(0, 0, kWidth, kHeight);  // the projection, also the skinning shaders'
    const float eye[3] = {0, 2.5f, -9}, at[3] = {0, 1.5f, 0};
    device->SetView(eye, at);
    device->SetRenderState(D3DRS_FOGENABLE, 0);
    KNMesh* house = g_MeshManager->GetMesh(kHouseMesh, 0, 60000);
    EXPECT_NE(nullptr, house);
    if (house != nullptr) house->RenderLit(-3.0f, 0, 0, 0.5f, 0, 0, 0, 0);
    EXPECT_EQ(1, character->Render(0, 1, 0));
    std::vector<uint32_t> pixels = render_testing::ReadBackBuffer(*device, kWidth, kHeight);
    device->DrawFPS(0);
    render_testing::SaveScreenshot(pixels, kWidth, kHeight, ("meshes-" + name + ".png").c_str());
    return pixels;
  }

  KNObject owner;
  std::unique_ptr<KNSkinMesh> character;
};

struct Region {
  int drawn = 0;    // pixels not of the background
  int changed = 0;  // pixels that differ from the other picture
};
// The left (house) or right (character) half of two pictures.
Region Compare(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, bool right) {
  Region region;
  for (uint32_t y = 0; y < kHeight; ++y)
    for (uint32_t x = right ? kWidth / 2 : 0; x < (right ? kWidth : kWidth / 2); ++x) {
      const size_t i = size_t{y} * kWidth + x;
      region.drawn += (a[i] | 0xFF000000) != kBackground;
      region.changed += a[i] != b[i];
    }
  return region;
}

TEST_F(MeshPixelTest, LimbsMoveTheHouseStaysAndAResetDrawsTheSame) {
  if (!created) SKIP_WITHOUT_GL() << "no OpenGL 3.3 device here";
  // The walk's first key frame (one cycle in), then its third: a key frame lasts four
  // frame times.
  const uint32_t first = character->motionStartTime + 16 * character->frameTime;
  const uint32_t second = first + 8 * character->frameTime;
  const std::vector<uint32_t> before = Frame(first, "1");
  const std::vector<uint32_t> after = Frame(second, "2");
  const Region house = Compare(before, after, false), body = Compare(before, after, true);
  EXPECT_GT(house.drawn, 500);
  EXPECT_EQ(0, house.changed);
  EXPECT_GT(body.drawn, 200);
  EXPECT_GT(body.changed, 20);

  // A reset loses every device object: the parts are released before and built after.
  character->ReleaseMeshes();
  ASSERT_EQ(S_OK, device->ResetDevice());
  ASSERT_EQ(0, character->Build());
  const std::vector<uint32_t> reset = Frame(second, "3");
  const Region houseAgain = Compare(after, reset, false), bodyAgain = Compare(after, reset, true);
  EXPECT_EQ(0, houseAgain.changed);
  EXPECT_EQ(0, bodyAgain.changed);
}

}  // namespace
