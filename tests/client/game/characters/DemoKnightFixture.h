#pragma once
// The pixel tests of the demo knight: the mesh device over the tools' demo game folder with
// the bone animations, item list and animation sounds read, an object manager, and the
// knight's look words (face, helmet, armour, and optional hands and mount).
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../render/BackBuffer.h"
#include "../render/MeshDeviceFixture.h"
#include "game/characters/KNHuman.h"
#include "game/core/data/GameDataFiles.h"
#include "game/core/data/GameTables.h"
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/world/KNCamera.h"
#include "game/world/terrain/KNGround.h"
#include "game/ui/SControlContainer.h"

namespace character_testing {

template <uint32_t Width, uint32_t Height>
class DemoKnightFixture : public render_testing::MeshDeviceFixture<Width, Height> {
protected:
  using Base = render_testing::MeshDeviceFixture<Width, Height>;
  void SetUp() override {
    Base::SetUp();
    if (!this->created || this->HasFatalFailure()) return;
    savedItems = g_ItemList;
    ASSERT_EQ(1, g_MeshManager->InitBoneAnimation());
    ASSERT_EQ(1, LoadItemList());
    objects = std::make_unique<ObjectManager>();
    objects->LoadAniSound();
  }
  void TearDown() override {
    objects.reset();
    if (this->created) g_ItemList = savedItems;
    Base::TearDown();
  }

  // Face, helmet and armour of the demo items, the hands and the mount item (0: none).
  static EquipLook KnightLook(int16_t left = 0, int16_t right = 0, int mountItem = 0) {
    EquipLook look;
    look.Words[0] = scenefiles::kDemoFaceItem;
    look.Words[1] = scenefiles::kDemoHelmItem;
    look.Words[2] = scenefiles::kDemoArmourItem;
    look.Words[6] = static_cast<uint16_t>(left);
    look.Words[7] = static_cast<uint16_t>(right);
    look.Words[14] = static_cast<uint16_t>(mountItem);
    return look;
  }

  // A knight of `scene` in its demo look, walking at two cells a second, standing on the
  // ground at (px, pz).
  static KNHuman* PlaceKnight(KNScene* scene, const KNGround& ground, float px, float pz, int32_t id) {
    auto* knight = new KNHuman(scene);
    knight->Id = id;
    scene->CharacterGroup->AddChild(knight);
    const EquipLook look = KnightLook();
    knight->ApplyEquipment(&look);
    knight->SetFaceItem(knight->FaceItem);
    knight->InitObject();
    knight->Status.Hp = 10;
    knight->Status.SpeedByte = 2;
    knight->UpdateMoveSpeed();
    knight->SetPositionAlias(px, ground.GetHeight(px, pz), pz);
    return knight;
  }

  // The scene camera fixed at `eye`, looking at `at`: the view the device draws and the
  // characters' view-range tests and the picking read.
  void LookFrom(KNCamera& camera, const float eye[3], const float at[3]) {
    camera.lockMode = 1;
    std::copy_n(eye, 3, camera.eye);
    this->device->SetViewport(0, 0, Width, Height);
    const float dx = at[0] - eye[0], dy = at[1] - eye[1], dz = at[2] - eye[2];
    const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
    camera.viewDir[0] = dx / length, camera.viewDir[1] = dy / length, camera.viewDir[2] = dz / length;
    this->device->SetView(camera.eye, at);
  }

  // One frame of the scene's ground, the objects lying on it (the item group, when the scene
  // has one), effects and characters with the view already set, read back and saved as
  // `name`.png (see SaveScreenshot).
  std::vector<uint32_t> DrawWorld(KNScene& scene, KNGround& ground, const std::string& name) {
    RenderDevice& target = *this->device;
    target.SetLighting(1);
    ground.Render();
    if (scene.ThirdGroup != nullptr)
      for (TreeNode* n = scene.ThirdGroup->FirstChild; n != nullptr; n = n->NextSibling)
        if (n->FrameMove(0) != 0) n->Render();
    for (TreeNode* n = scene.EffectGroup->FirstChild; n != nullptr; n = n->NextSibling)
      if (n->FrameMove(0) != 0) n->Render();
    for (TreeNode* n = scene.CharacterGroup->FirstChild; n != nullptr; n = n->NextSibling) n->Render();
    std::vector<uint32_t> pixels = render_testing::ReadBackBuffer(target, Width, Height);
    target.DrawFPS(0);
    render_testing::SaveScreenshot(pixels, Width, Height, (name + ".png").c_str());
    return pixels;
  }

  // One frame of the scene's field seen from behind the point (x, z), its characters and
  // then the interface over them, read back and saved as `name`.png.
  std::vector<uint32_t> DrawFieldAndInterface(KNScene& scene, float x, float z, const std::string& name) {
    RenderDevice& target = *this->device;
    EXPECT_EQ(target.BeginFrame(true), 1);
    KNGround& ground = *scene.Ground;
    const float h = ground.GetHeight(x, z);
    const float eye[3] = {x, h + 6.0f, z - 8.0f}, at[3] = {x, h + 0.5f, z + 1.0f};
    LookFrom(*objects->GetCamera(), eye, at);
    target.SetLighting(1);
    ground.Render();
    for (TreeNode* n = scene.CharacterGroup->FirstChild; n != nullptr; n = n->NextSibling) n->FrameMove(0), n->Render();
    scene.ControlContainer->BuildDrawLayers();
    objects->RenderUI();
    std::vector<uint32_t> pixels = render_testing::ReadBackBuffer(target, Width, Height);
    target.DrawFPS(0);
    render_testing::SaveScreenshot(pixels, Width, Height, (name + ".png").c_str());
    return pixels;
  }

  std::array<ItemListEntry, kItemCount> savedItems;
  std::unique_ptr<ObjectManager> objects;
};

}  // namespace character_testing
