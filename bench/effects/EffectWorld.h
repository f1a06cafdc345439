#pragma once
// A field scene with a camera and an effect layer drawn through the GL device, for the
// effect benchmarks: the effect textures they name are placed (16 x 16, white), and a frame
// steps every effect of the layer at the server clock, draws them and purges the ended.
// The server clock runs on a scripted clock the benchmark moves.
#include <epoxy/gl.h>

#include <cstring>
#include <functional>
#include <vector>
#include <memory>

#include "../render/DeviceVsPlainGl.h"
#include "game/core/TimerManager.h"
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/render/RenderDevice.h"
#include "game/render/texture/TextureManager.h"
#include "game/world/KNCamera.h"
#include "platform/d3d9/Device.h"
#include "platform/d3d9/Direct3D.h"
#include "platform/testing/ScriptedClock.h"

namespace bench_effects {

class EffectWorld {
public:
  EffectWorld() = default;
  EffectWorld(const EffectWorld&) = delete;
  EffectWorld& operator=(const EffectWorld&) = delete;
  ~EffectWorld() {
    textures_.reset();
    if (render_) render_->device = nullptr;
    objects_.reset();
    g_TimerManager = nullptr;
    if (device_) device_->Release();
    if (direct3d_) direct3d_->Release();
  }

  // False without an OpenGL 3.3 device. The view and projection are the caller's.
  bool Open(uint32_t size, const std::vector<int>& effectTextures) {
    if (!bench_gl::OpenDevice(size, direct3d_, device_)) return false;
    g_TimerManager = &timer_;
    timer_.SetServerTime(100000);
    objects_ = std::make_unique<ObjectManager>();
    scene_ = new KNScene;
    scene_->Kind = kKindField;
    objects_->Root->AddChild(scene_);
    objects_->SetCurrentScene(scene_);
    KNCamera& camera = *objects_->GetCamera();
    camera.yaw = 3.14159265f / 2, camera.pitch = -0.25f;
    render_ = std::make_unique<RenderDevice>(size, size, 32, 0);
    render_->device = device_;
    render_->fogEnabled = 0;
    render_->measuredFrameRate = 60;
    textures_ = std::make_unique<TextureManager>();
    for (int index : effectTextures) {
      std::strcpy(textures_->effectList[static_cast<size_t>(index)].fileName, "fx");
      device_->CreateTexture(16, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                             &textures_->effectHandles[static_cast<size_t>(index)], nullptr);
    }
    return true;
  }
  // `draw` draws what the caller adds after the effects, inside the scene.
  void Frame(const std::function<void()>& draw = {}) {
    device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF304050, 1.0f, 0);
    device_->BeginScene();
    const uint32_t now = timer_.GetServerTime();
    for (TreeNode* n = scene_->EffectGroup->FirstChild; n != nullptr; n = n->NextSibling)
      if (n->Removed == 0) n->FrameMove(now);
    for (TreeNode* n = scene_->EffectGroup->FirstChild; n != nullptr; n = n->NextSibling)
      if (n->Removed == 0) n->Render();
    if (draw) draw();
    device_->EndScene();
    glFinish();
    objects_->PurgeRemovedNodes();
  }
  // The whole view and projection in the view transform, the projection identity.
  void SetViewProjection(const D3DXMATRIX& viewProjection) {
    const D3DMATRIX identity = D3DMATRIX::Identity();
    device_->SetTransform(D3DTS_VIEW, &viewProjection);
    device_->SetTransform(D3DTS_PROJECTION, &identity);
  }
  IDirect3DDevice9* Device() const { return device_; }
  KNScene* Scene() const { return scene_; }
  // Moves the server clock on.
  void Advance(uint32_t ms) { clock_.Advance(ms); }
  uint32_t Now() { return timer_.GetServerTime(); }

private:
  platform::testing::ScriptedClock clock_;
  TimerManager timer_;
  IDirect3D9* direct3d_ = nullptr;
  IDirect3DDevice9* device_ = nullptr;
  std::unique_ptr<ObjectManager> objects_;
  KNScene* scene_ = nullptr;
  std::unique_ptr<RenderDevice> render_;
  std::unique_ptr<TextureManager> textures_;
};

}  // namespace bench_effects
