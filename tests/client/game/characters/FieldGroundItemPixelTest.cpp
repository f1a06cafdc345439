// A ground item the server drops in the field, drawn on OpenGL (llvmpipe): the demo knight
// on the demo field 16/16 and, a cell and a half to its right, the demo sword that a ground record
// (0x26E) put into the field scene's item group. The sword's pixels differ from the bare
// ground of the same frame without it. With RYN_SCREENSHOTS set the frame is saved as
// "field-ground-item.png".
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "../render/BackBuffer.h"
#include "DemoKnightFixture.h"
#include "SkipWithoutGl.h"
#include "game/core/data/ItemData.h"
#include "game/core/data/LittleEndian.h"
#include "game/field/KNFieldScene.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/SCursor.h"
#include "game/world/KNCamera.h"
#include "game/world/KNGround.h"
#include "game/world/KNItem.h"
#include "game/world/KNObjectContainer.h"

namespace {

constexpr uint32_t kWidth = 480, kHeight = 360;
constexpr int16_t kDemoSwordItem = 1;

// Draw renders one whole frame and returns its pixels, so a test can draw, change the scene and
// draw again to compare. Knight has to come before Draw, which takes the character to aim at.
class FieldGroundItemPixelTest : public character_testing::DemoKnightFixture<kWidth, kHeight> {
protected:
  void SetUp() override {
    DemoKnightFixture::SetUp();
    // The base SetUp can return early or fail without stopping this one, so its outcome is checked
    // before `objects` is used.
    if (!created || HasFatalFailure()) return;
    scene = new KNFieldScene;
    objects->SetCurrentScene(scene);
    objects->Root->AddChild(scene);
    // Draw renders the interface too, and the cursor would add pixels of its own.
    scene->ControlContainer->cursor->SetVisible(0);
    ground = new KNGround;
    ASSERT_EQ(ground->LoadField("env\\Field1616.trn"), 1);
    scene->SetCurrentField(ground, new KNObjectContainer(ground), scene->ObjectGroup);
    // Draw walks this group without a null check, so it has to exist even for the frame without an
    // item.
    scene->ThirdGroup = new TreeNode(0);
    scene->AddChild(scene->ThirdGroup);
  }

  KNHuman* Knight(float px, float pz) {
    auto* knight = new KNHuman(scene);
    knight->Id = 77;
    scene->CharacterGroup->AddChild(knight);
    scene->Player = knight;
    const EquipLook look = KnightLook();
    knight->ApplyEquipment(&look);
    knight->SetFaceItem(knight->FaceItem);
    knight->InitObject();
    knight->SetAngleAlias(0, 0.6f, 0);
    knight->SetPositionAlias(px, ground->GetHeight(px, pz), pz);
    return knight;
  }

  std::vector<uint32_t> Draw(KNHuman& knight, const char* name) {
    KNCamera& camera = *objects->GetCamera();
    camera.lockMode = 1;
    camera.distance = 0;
    // The eye is 7 behind the knight in z and 3 above its feet; the device view below aims 1 above
    // the feet.
    camera.eye[0] = knight.x, camera.eye[1] = knight.height + 3.0f, camera.eye[2] = knight.z - 7.0f;
    camera.viewDir[0] = 0, camera.viewDir[1] = -0.2f, camera.viewDir[2] = 0.98f;
    // Each call moves the clock on by 100 ms, so two frames compared with each other are not of
    // the same instant.
    clock.ms += 100;
    timer.SmoothedTime = timer.GetServerTime();
    knight.visible = 1;
    knight.FrameMove(0);
    EXPECT_EQ(device->BeginFrame(true), 1);
    device->SetViewport(0, 0, kWidth, kHeight);
    const float at[3] = {knight.x, knight.height + 1.0f, knight.z};
    device->SetView(camera.eye, at);
    device->SetLighting(1);
    ground->Render();
    knight.Render();
    for (TreeNode* item = scene->ThirdGroup->FirstChild; item != nullptr; item = item->NextSibling) {
      item->FrameMove(0);
      item->Render();
    }
    device->SetLighting(3);
    scene->ControlContainer->BuildDrawLayers();
    objects->RenderUI();
    // The pixels are read before DrawFPS, so nothing that call does can reach the returned
    // picture.
    std::vector<uint32_t> pixels = render_testing::ReadBackBuffer(*device, kWidth, kHeight);
    device->DrawFPS(0);
    if (name != nullptr) render_testing::SaveScreenshot(pixels, kWidth, kHeight, name);
    return pixels;
  }

  KNFieldScene* scene = nullptr;
  KNGround* ground = nullptr;
};

TEST_F(FieldGroundItemPixelTest, TheDroppedSwordLiesBesideTheKnight) {
  // SetUp only returns early when there is no device, and gtest then still runs this body with
  // `scene` and `ground` null.
  if (!created) SKIP_WITHOUT_GL() << "no OpenGL 3.3 device here";
  // Forty cells in from the field's origin on both axes, so the camera, 7 behind the knight, is
  // past the origin edge too.
  const int cellX = static_cast<int>(ground->originX) + 40, cellZ = static_cast<int>(ground->originZ) + 40;
  KNHuman* knight = Knight(cellX + 0.5f, cellZ + 0.5f);
  const std::vector<uint32_t> bare = Draw(*knight, nullptr);

  // The record is built by hand: its size at byte 0, type at 4, cell x and z at 12 and 14, the
  // object id at 16 and the encoded item from 18. The cell is one further in x and one less in z
  // than the knight's, which puts the sword on the camera's side.
  std::vector<uint8_t> drop(30);
  WriteU16(drop.data(), 30);
  WriteU16(drop.data() + 4, 0x26E);
  WriteU16(drop.data() + 12, static_cast<uint16_t>(cellX + 1));
  WriteU16(drop.data() + 14, static_cast<uint16_t>(cellZ - 1));
  WriteU16(drop.data() + 16, 3001);
  ItemData sword;
  sword.ItemIndex = kDemoSwordItem;
  EncodeItemData(sword, drop.data() + 18);
  drop[26] = 1;
  ASSERT_EQ(scene->OnPacketEvent(0x26E, drop.data()), 1);
  // The result is null both when no node has id 3001 and when the node is not a KNItem, so the
  // assertion covers both.
  auto* item = dynamic_cast<KNItem*>(objects->FindNodeInGroup3(3001));
  ASSERT_NE(item, nullptr);
  // The ground of the demo field lies at the movement window's height there.
  item->SetPositionAlias(item->x, ground->GetHeight(item->x, item->z) + 0.1f, item->z);
  const std::vector<uint32_t> withSword = Draw(*knight, "field-ground-item.png");

  int changed = 0;
  for (size_t i = 0; i < bare.size(); ++i) {
    // The absolute differences of the three colour channels are summed. Channels that differ by
    // 10, 15 and 10 give 35 and count; three times 10 gives 30 and does not.
    const int d = std::abs(static_cast<int>(bare[i] & 0xFF) - static_cast<int>(withSword[i] & 0xFF)) +
                  std::abs(static_cast<int>(bare[i] >> 8 & 0xFF) - static_cast<int>(withSword[i] >> 8 & 0xFF)) +
                  std::abs(static_cast<int>(bare[i] >> 16 & 0xFF) - static_cast<int>(withSword[i] >> 16 & 0xFF));
    if (d > 30) ++changed;
  }
  // The frame has 172,800 pixels, so the sword needs to change only a small part of it.
  EXPECT_GT(changed, 150) << "the sword's model and glow on the ground";
}

}  // namespace
