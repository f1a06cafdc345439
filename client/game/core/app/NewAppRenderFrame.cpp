// One frame drawn through the render device: what the device needs to know of the scene,
// the world and its overlay, the UI, presentation, and the ageing of unused textures and meshes.
#include <cstring>

#include "game/core/TimerManager.h"
#include "game/core/data/ScreenProjection.h"
#include "game/core/app/NewApp.h"
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/core/scene/SceneWalk.h"
#include "game/field/KNFieldScene.h"
#include "game/render/MeshManager.h"
#include "game/render/RenderDevice.h"
#include "game/render/texture/TextureManager.h"
#include "game/world/KNCamera.h"
#include "game/world/KNLight.h"
#include "game/world/sky/KNSky.h"
#include "platform/Clock.h"

namespace {

// The current scene, its sky, the camera and the game clock, as the device reads them to
// choose the clear colour, place the sun and range the fog.
RenderFrameContext DescribeFrame(ObjectManager* objects, TimerManager* clock) {
  RenderFrameContext frame;
  if (KNScene* scene = g_CurrentScene) {
    frame.hasScene = true;
    frame.fieldScene = scene->Kind == kKindField;
    if (auto* field = dynamic_cast<KNFieldScene*>(scene)) frame.sunOffRequest = &field->sunOffRequest;
    if (scene->Sky != nullptr) {
      frame.hasSky = true;
      frame.skyState = scene->Sky->skyState;
    }
  }
  if (objects != nullptr && objects->GetCamera() != nullptr) {
    const KNCamera& camera = *objects->GetCamera();
    frame.hasCamera = true;
    frame.cameraDistance = camera.distance;
    for (int i = 0; i < 3; ++i) frame.viewDirection[i] = camera.viewDir[i];
  }
  if (clock != nullptr) {
    frame.hasClock = true;
    frame.serverTime = clock->GetServerTime();
  }
  return frame;
}

// The view the movement helpers project through (ProjectWorldToScreen, IsBoxOnScreen).
void PublishScreenView(const RenderDevice& device, const KNCamera& camera) {
  static ScreenView view;
  std::memcpy(view.View, &device.view, sizeof view.View);
  std::memcpy(view.Projection, &device.projection, sizeof view.Projection);
  view.Width = static_cast<int>(device.backBufferDesc.Width) - device.viewInsetWidth;
  view.Height = static_cast<int>(device.backBufferDesc.Height) - device.viewInsetHeight;
  view.CameraPitch = camera.pitch;
  g_ScreenView = &view;
}

}  // namespace

int NewApp::RenderFrame() {
  if (Render == nullptr) return 1;
  // A lost device draws nothing until it can be reset (the device's frame bracket resets it).
  if (Render->device && Render->device->TestCooperativeLevel() == D3DERR_DEVICELOST) return 1;
  Render->frame = DescribeFrame(Objects, Clock);
  Render->SetViewport(0, 0, static_cast<uint32_t>(Width), static_cast<uint32_t>(Height));
  const int begun = Render->BeginFrame(true);
  // With an effect on, the scene is drawn into the post-processor's scene target. A frame
  // with no scene (the first, shown before server selection is built) is the clear colour
  // alone, black there, which the chain would give back as it is: its targets and its first
  // draws (llvmpipe compiling each pass) wait for the first frame that has a picture.
  const bool redirected =
      begun == 1 && Render->frame.hasScene && Render->postProcessor.BeginFrame(*Render);
  if (Objects != nullptr) {
    KNCamera& camera = *Objects->GetCamera();
    float at[3];
    camera.GetEyeAboveGround(at);
    Render->SetView(camera.eye, at);
    PublishScreenView(*Render, camera);
  }
  Render->SetLighting(1);
  SelectNearestLights();
  if (Objects != nullptr) Objects->RenderScene();
  if (redirected) Render->postProcessor.EndFrame(*Render);
  if (redirected && g_CurrentScene != nullptr) {
    // The overlay group comes after post-processing, straight into the back buffer.
    WalkTree(g_CurrentScene->OverlayGroup, [](TreeNode* node) {
      if (node->Removed) return WalkStep::Skip;
      return node->Render() != 0 ? WalkStep::Enter : WalkStep::Skip;
    });
  }
  Render->SetLighting(3);
  if (Objects != nullptr) Objects->RenderUI();
  Render->DrawFPS(1);
  if (g_TextureManager != nullptr) {
    g_TextureManager->CreatePostedDynamicTextures();
    g_TextureManager->ReleaseUnused();
  }
  if (Render->meshManager != nullptr) Render->meshManager->AgeMeshes(platform::timeGetTime());
  return 1;
}
