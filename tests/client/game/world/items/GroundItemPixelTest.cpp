// Ground items drawn by llvmpipe over the demo game folder: three items of grades 1, 4 and
// 10 (the sword and shield meshes) with their glows, the labels Ctrl shows, a gate of shield
// leaves half open and a cannon's muzzle flash. The glows keep their grades' hues (dark
// blue, brown-orange, green), the labels stand over the items and the flash is bright. With
// RYN_SCREENSHOTS set the frame is saved as "ground-items.png".
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <type_traits>
#include <memory>
#include <vector>

#include "../../render/BackBuffer.h"
#include "../../render/MeshDeviceFixture.h"
#include "SkipWithoutGl.h"
#include "game/core/data/GameDataFiles.h"
#include "game/core/data/GameTables.h"
#include "game/core/input/EventTranslator.h"
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SCursor.h"
#include "game/ui/controls/SText.h"
#include "game/ui/layout/UIScale.h"
#include "game/world/KNCamera.h"
#include "game/world/objects/KNCannon.h"
#include "game/world/objects/KNGate.h"
#include "platform/d3dx/D3DXMath.h"

namespace {

constexpr uint32_t kWidth = 320, kHeight = 240;
constexpr float kPi = 3.14159265358979323846f;
constexpr int16_t kSwordMesh = 20, kShieldMesh = 21;

struct PixelAt {
  int32_t x, y;
};

class GroundItemPixelTest : public render_testing::MeshDeviceFixture<kWidth, kHeight> {
protected:
  void SetUp() override {
    MeshDeviceFixture::SetUp();
    if (!created || HasFatalFailure()) return;
    savedItems = g_ItemList;
    g_UIScaleX = g_UIScaleY = g_UIScale = 1.0f;
    scene = new KNScene;
    scene->Kind = kKindField;
    objects->SetCurrentScene(scene);
    objects->Root->AddChild(scene);
    scene->ThirdGroup = new TreeNode(0);
    scene->AddChild(scene->ThirdGroup);
    g_EventTranslator = &translator;
    translator.Ctrl = 1;
    // The game cursor would stand at the desktop's pointer, over the middle of the picture.
    scene->GetControlContainer()->cursor->SetVisible(0);
  }
  void TearDown() override {
    g_EventTranslator = nullptr;
    objects.reset();
    if (created) g_ItemList = savedItems;
    MeshDeviceFixture::TearDown();
  }
  static void Entry(int index, int16_t mesh, int16_t grade, const char* name) {
    ItemListEntry& e = g_ItemList[static_cast<size_t>(index)];
    e = {};
    std::snprintf(e.Name, sizeof e.Name, "%s", name);
    e.MeshIndex = mesh;
    e.Effects[0] = {38, grade};
  }
  template <class T>
  T* Place(int16_t number, float x, float z, bool gate = false) {
    auto* item = new T;
    ItemData data;
    data.ItemIndex = number;
    item->SetItem(data);
    if constexpr (std::is_same_v<T, KNGate>) item->SetGateItem(data);
    item->InitObject();
    item->SetAngleAlias(0, gate ? 0 : kPi / 2, 0);
    item->SetPositionAlias(x, 0, z);
    scene->ThirdGroup->AddChild(item);
    return item;
  }
  // The camera 6 units south of the row and 3 up, looking down at it.
  void Aim() {
    KNCamera& camera = *objects->GetCamera();
    camera.lockMode = 1;
    camera.eye[0] = 0, camera.eye[1] = 3, camera.eye[2] = -6;
    const float length = std::sqrt(9.0f + 36.0f);
    camera.viewDir[0] = 0, camera.viewDir[1] = -3 / length, camera.viewDir[2] = 6 / length;
  }
  // Frame and render walks of the tree below the scene, as the object manager runs them.
  template <class Step>
  static void Walk(TreeNode* node, Step step) {
    for (TreeNode* child = node->FirstChild; child != nullptr; child = child->NextSibling)
      if (step(child) != 0) Walk(child, step);
  }
  std::vector<uint32_t> Frame() {
    const KNCamera& camera = *objects->GetCamera();
    const float at[3] = {0, 0, 0.5f};
    EXPECT_EQ(device->BeginFrame(true), 1);
    device->SetViewport(0, 0, kWidth, kHeight);
    device->SetView(camera.eye, at);
    device->SetLighting(1);
    // The frame step, then the drawing, as the main loop runs them.
    Walk(scene, [](TreeNode* n) { return n->FrameMove(0); });
    scene->GetControlContainer()->FrameMove(0);
    Walk(scene, [](TreeNode* n) { return n->Render(); });
    objects->RenderUI();
    std::vector<uint32_t> pixels = render_testing::ReadBackBuffer(*device, kWidth, kHeight);
    device->DrawFPS(0);
    return pixels;
  }
  // The pixel a world point falls on.
  PixelAt Pixel(float x, float y, float z) const {
    const D3DXMATRIX view(device->view), projection(device->projection);
    const D3DXVECTOR3 point(x, y, z);
    D3DXVECTOR3 p;
    D3DXVec3Project(&p, &point, &device->viewport, &projection, &view, nullptr);
    return {static_cast<int32_t>(p.x), static_cast<int32_t>(p.y)};
  }
  // The summed red, green and blue of a square of pixels around a point.
  static std::array<int, 3> Sum(const std::vector<uint32_t>& pixels, PixelAt at, int half) {
    std::array<int, 3> sum{};
    for (int y = at.y - half; y <= at.y + half; ++y)
      for (int x = at.x - half; x <= at.x + half; ++x) {
        if (x < 0 || y < 0 || x >= static_cast<int>(kWidth) || y >= static_cast<int>(kHeight)) continue;
        const uint32_t c = pixels[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)];
        sum[0] += static_cast<int>(c >> 16 & 0xFF), sum[1] += static_cast<int>(c >> 8 & 0xFF), sum[2] += static_cast<int>(c & 0xFF);
      }
    return sum;
  }

  std::unique_ptr<ObjectManager> objects = std::make_unique<ObjectManager>();
  KNScene* scene = nullptr;
  EventTranslator translator{nullptr};
  std::array<ItemListEntry, kItemCount> savedItems;
};

TEST_F(GroundItemPixelTest, GlowsByGradeLabelsAGateAndACannonFlash) {
  if (!created) SKIP_WITHOUT_GL() << "no OpenGL 3.3 device here";
  Entry(500, kSwordMesh, 1, "Blue Sword");
  Entry(501, kShieldMesh, 4, "Old Shield");
  Entry(502, kSwordMesh, 10, "Green Blade");
  Entry(510, kShieldMesh, 0, "Gate");
  g_ItemList[510].Effects[1] = {34, 1};
  Entry(511, 1607, 0, "Cannon");
  Aim();
  KNItem* items[3] = {Place<KNItem>(500, -2.2f, 0), Place<KNItem>(501, 0, 0), Place<KNItem>(502, 2.2f, 0)};
  KNGate* gate = Place<KNGate>(510, -1.2f, 3.5f, true);
  auto* cannon = Place<KNCannon>(511, 3.0f, 3.0f);
  // The glows pulse on their own phases: each pixel's brightest of four frames a quarter
  // of a second apart.
  std::vector<uint32_t> brightest(kWidth * kHeight, 0), frame;
  for (int i = 0; i < 4; ++i) {
    frame = Frame();
    for (size_t p = 0; p < frame.size(); ++p) {
      uint32_t& b = brightest[p];
      for (int shift = 0; shift < 24; shift += 8)
        b = std::max(b & (0xFFu << shift), frame[p] & (0xFFu << shift)) | (b & ~(0xFFu << shift));
    }
    clock.ms += 250;
  }
  // The gate opens; 470 ms later the cannon fires, and the last frame is 30 ms into the
  // shot's 100 ms flash with the gate half open.
  gate->SetGateState(KNGate::kOpening);
  clock.ms += 470;
  cannon->fireOnce = 1;
  Frame();
  clock.ms += 30;
  frame = Frame();
  render_testing::SaveScreenshot(frame, kWidth, kHeight, "ground-items.png");
  render_testing::SaveScreenshot(brightest, kWidth, kHeight, "ground-items-glows.png");

  // The glows, in front of each item (toward the camera) where the model does not cover.
  const std::array<int, 3> blue = Sum(brightest, Pixel(-2.2f, 0.1f, -0.3f), 2);
  const std::array<int, 3> orange = Sum(brightest, Pixel(0, 0.1f, -0.3f), 2);
  const std::array<int, 3> green = Sum(brightest, Pixel(2.2f, 0.1f, -0.3f), 2);
  EXPECT_GT(blue[2], blue[0] + 50) << "grade 1: dark blue";
  EXPECT_GT(orange[0], orange[2] + 50) << "grade 4: brown-orange";
  EXPECT_GT(orange[0], orange[1]);
  EXPECT_GT(green[1], green[0] + 50) << "grade 10: green";
  EXPECT_GT(green[1], green[2] + 50);

  // Ctrl shows every label over its item.
  for (KNItem* item : items) {
    EXPECT_EQ(item->nameLabel->visible, 1);
    const PixelAt at{static_cast<int32_t>(item->nameLabel->x + 64), static_cast<int32_t>(item->nameLabel->y + 8)};
    const std::array<int, 3> text = Sum(frame, at, 6);
    EXPECT_GT(text[0] + text[1] + text[2], 169 * 3 * 20) << "text pixels at the label";
  }
  EXPECT_NEAR(gate->openAmount, kPi / 4, 0.01f);
  const PixelAt muzzle = Pixel(cannon->x + 1.2f * cannon->aimCos, 1.0f, cannon->z - 1.2f * cannon->aimSin);
  const std::array<int, 3> flash = Sum(frame, muzzle, 3), before = Sum(brightest, muzzle, 3);
  EXPECT_GT(flash[0] + flash[1], 49 * 2 * 60) << "the muzzle flash";
  EXPECT_GT(flash[0] + flash[1], 4 * (before[0] + before[1])) << "no flash before the shot";
}

// The folder's own potion, as its item list and mesh list give it, lies on the ground as
// its red flask; an item without a ground mesh would leave only its green glow.
TEST_F(GroundItemPixelTest, TheFoldersPotionLiesOnTheGroundAsItsFlask) {
  if (!created) SKIP_WITHOUT_GL() << "no OpenGL 3.3 device here";
  ASSERT_EQ(1, LoadItemList());
  Aim();
  Place<KNItem>(400, 0, 0.5f);  // the folder's life potion
  // The first frame loads the flask's mesh and texture; the second draws it.
  Frame();
  clock.ms += 250;
  const std::vector<uint32_t> frame = Frame();
  render_testing::SaveScreenshot(frame, kWidth, kHeight, "ground-potion.png");
  const auto flask = std::count_if(frame.begin(), frame.end(), [](uint32_t c) {
    const int r = static_cast<int>(c >> 16 & 0xFF), g = static_cast<int>(c >> 8 & 0xFF), b = static_cast<int>(c & 0xFF);
    return r > g + 30 && r > b + 30;
  });
  EXPECT_GT(flask, 50) << "red pixels of the flask";
}

}  // namespace
