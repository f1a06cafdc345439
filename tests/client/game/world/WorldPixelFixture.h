#pragma once
// The pixel tests of a field of the demo game folder: a scene (server selection's kind)
// current in an object manager over the llvmpipe mesh device, a field and a sky the test
// loads, and a frame drawn from the camera's eye along its view direction.
#include <memory>
#include <vector>

#include "../render/BackBuffer.h"
#include "../render/MeshDeviceFixture.h"
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/world/KNCamera.h"
#include "game/world/sky/KNSky.h"
#include "game/world/terrain/KNGround.h"

namespace world_testing {

template <uint32_t Width, uint32_t Height>
class WorldPixelFixture : public render_testing::MeshDeviceFixture<Width, Height> {
protected:
  using Base = render_testing::MeshDeviceFixture<Width, Height>;
  void SetUp() override {
    Base::SetUp();
    if (!this->created || this->HasFatalFailure()) return;
    scene = new KNScene;
    scene->Kind = kKindSelectServer;
    objects->SetCurrentScene(scene);
    objects->Root->AddChild(scene);
  }
  void TearDown() override {
    objects.reset();
    Base::TearDown();
  }

  // The field of that file as the scene's ground, under a sky in `skyState`.
  void LoadGround(const char* file, int skyState) {
    ground = new KNGround;
    ASSERT_EQ(ground->LoadField(file), 1);
    scene->Ground = scene->FieldGrounds[0] = ground;
    scene->ObjectGroup->AddChild(ground);
    sky = new KNSky;
    scene->Sky = sky;
    scene->AddChild(sky);
    sky->SetSkyState(skyState, 0, -1);
  }
  // The sky and the ground from the camera, then `more` (the rest of the frame), read back.
  template <class More>
  std::vector<uint32_t> DrawFrame(More more) {
    const KNCamera& camera = *objects->GetCamera();
    EXPECT_EQ(sky->FrameMove(0), 1);
    EXPECT_EQ(ground->FrameMove(0), 1);
    RenderDevice& renderDevice = *this->device;
    EXPECT_EQ(renderDevice.BeginFrame(true), 1);
    renderDevice.SetViewport(0, 0, Width, Height);
    const float at[3] = {camera.eye[0] + camera.viewDir[0], camera.eye[1] + camera.viewDir[1],
                         camera.eye[2] + camera.viewDir[2]};
    renderDevice.SetView(camera.eye, at);
    renderDevice.SetLighting(1);
    sky->Render();  // the dome, or in the lava zones only its lights
    ground->Render();
    more();
    const std::vector<uint32_t> pixels = render_testing::ReadBackBuffer(renderDevice, Width, Height);
    renderDevice.DrawFPS(0);
    return pixels;
  }
  // The frame and render walks: children only when the node answers non-zero.
  template <class Step>
  static void Walk(TreeNode* node, Step step) {
    for (TreeNode* child = node->FirstChild; child != nullptr; child = child->NextSibling)
      if (child->Removed == 0 && step(child) != 0) Walk(child, step);
  }
  // The effects under `root` stepped once, then drawn.
  static void StepAndDraw(TreeNode* root) {
    Walk(root, [](TreeNode* n) { return n->FrameMove(0); });
    Walk(root, [](TreeNode* n) { return n->Render(); });
  }

  std::unique_ptr<ObjectManager> objects = std::make_unique<ObjectManager>();
  KNScene* scene = nullptr;
  KNGround* ground = nullptr;
  KNSky* sky = nullptr;
};

}  // namespace world_testing
