// The shadow pass at shadows level 3 (and 2) over a field of the demo game folder's models: 16
// walking characters near the camera's focus (the most the pass draws besides the local
// player) and an object container filled to its 4096 slots (20 houses near the focus, the
// rest plain objects far away that the light-space cull skips), against drawing the same
// characters and houses into the back buffer. Reports the time of a frame both ways and
// their ratio (pass / back buffer).
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "DeviceVsPlainGl.h"
#include "SceneFileWriters.h"
#include "TempFolder.h"
#include "game/characters/KNHuman.h"
#include "game/core/Log.h"
#include "game/core/TimerManager.h"
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/render/MeshManager.h"
#include "game/render/RenderDevice.h"
#include "game/render/ScenePassNodes.h"
#include "game/render/mesh/KNMesh.h"
#include "game/render/shadow/ShadowMap.h"
#include "game/render/skin/KNSkinMesh.h"
#include "game/windows/options/OptionGlobals.h"
#include "game/world/KNCamera.h"
#include "game/world/objects/KNHouse.h"
#include "game/world/objects/KNObjectContainer.h"

namespace {

constexpr uint32_t kWidth = 800, kHeight = 600;
constexpr int kCharacters = 16, kNearHouses = 20;
constexpr int kHouseMesh = 2, kWalk = 1;

class ShadowScene {
public:
  bool Open(int shadowLevel) {
    if (!scenefiles::MakeGameFolder(folder_.Path().string(), "127.0.0.1:1")) return false;
    LogOpen();
    g_TimerManager = &timer_;
    window_ = bench_gl::OpenWindow("Shadows", kWidth, kHeight);
    if (window_ == nullptr) return false;
    device_ = std::make_unique<RenderDevice>(kWidth, kHeight, 32, 0);
    if (device_->Create(window_) != 1) return false;
    device_->meshManager = new MeshManager;  // owned by the device
    g_MeshManager = device_->meshManager;
    if (!g_MeshManager->ReadMeshList() || g_MeshManager->InitBoneAnimation() != 1) return false;
    g_ShadowLevel = shadowLevel;
    objects_ = std::make_unique<ObjectManager>();
    scene_ = new KNScene;
    scene_->Kind = kKindField;
    objects_->SetCurrentScene(scene_);
    objects_->Root->AddChild(scene_);
    focus_.SetPosition(0, 0, 0);
    objects_->GetCamera()->SetTarget(&focus_);
    const uint16_t look[16] = {};
    for (int n = 0; n < kCharacters; ++n) {
      auto* human = new KNHuman(scene_);
      human->skinMesh = new KNSkinMesh(look, nullptr, 0, 0, nullptr, 0, 0, 0, 0);
      human->skinMesh->owner = human;
      if (human->skinMesh->Build() != 0) return false;
      human->SetPosition(static_cast<float>(n % 4) * 3 - 5, 0, static_cast<float>(n / 4) * 3 - 5);
      human->skinMesh->SetMotion(kWalk);
      human->skinMesh->FrameMove();
      human->visible = 1;
      scene_->CharacterGroup->AddChild(human);
      humans_.push_back(human);
    }
    auto* container = new KNObjectContainer;
    for (int n = 0; n < kContainerObjects; ++n) {
      const bool near = n < kNearHouses;
      KNObject* object = near ? new KNHouse : new KNObject;
      object->type = kHouseMesh;
      object->SetPosition(near ? static_cast<float>(n % 5) * 8 - 16 : 1000.0f + static_cast<float>(n % 64) * 10,
                          0, near ? static_cast<float>(n / 5) * 8 - 12 : 1000.0f + static_cast<float>(n / 64) * 10);
      container->objects[n] = object;
      container->AddChild(object);
      if (near) houses_.push_back(object);
    }
    container->recordCount = kContainerObjects;
    scene_->FieldObjects[0] = container;
    scene_->ObjectGroup->AddChild(container);
    house_ = g_MeshManager->GetMesh(kHouseMesh, 0, 600000);
    return house_ != nullptr;
  }
  ~ShadowScene() {
    if (objects_) objects_->GetCamera()->SetTarget(nullptr);
    objects_.reset();
    g_MeshManager = nullptr;
    device_.reset();
    if (window_ != nullptr) window_->Destroy();
    g_TimerManager = nullptr;
    g_ShadowLevel = 1;
    LogClose();
  }

  // The scene's shadow pass node, as the render walk reaches it.
  void ShadowFrame() {
    BeginFrame();
    pass_.Render();
    EndFrame();
  }
  // The same characters and the houses the pass keeps, drawn into the back buffer.
  void BackBufferFrame() {
    BeginFrame();
    for (KNHuman* human : humans_) human->skinMesh->Render(0, 1, 0);
    for (KNObject* house : houses_) house_->RenderAt(house->x, 0, house->z, 0, 0, 0, 0, 0);
    EndFrame();
  }
  bool Drawn() const { return device_->shadowMap->Active == 1 && !device_->shadowMap->Casters.empty(); }

private:
  void BeginFrame() {
    device_->BeginFrame(true);
    device_->SetViewport(0, 0, kWidth, kHeight);
    const float eye[3] = {0, 20, -30}, at[3] = {0, 0, 0};
    device_->SetView(eye, at);
  }
  void EndFrame() {
    device_->device->EndScene();
    glFinish();
  }

  testsupport::TempFolder folder_;
  TimerManager timer_;
  platform::WindowHandle window_ = nullptr;
  std::unique_ptr<RenderDevice> device_;
  std::unique_ptr<ObjectManager> objects_;
  KNScene* scene_ = nullptr;
  KNObject focus_;
  ShadowPassNode pass_;
  std::vector<KNHuman*> humans_;
  std::vector<KNObject*> houses_;
  KNMesh* house_ = nullptr;
};

// Frames through one of the scene's two ways.
struct Way {
  ShadowScene& scene;
  void (ShadowScene::*frame)();
  void Frame() { (scene.*frame)(); }
};

void ShadowPassAgainstBackBuffer(benchmark::State& state) {
  ShadowScene scene;
  if (!scene.Open(static_cast<int>(state.range(0)))) {
    state.SkipWithError("no OpenGL 3.3 device");
    return;
  }
  Way pass{scene, &ShadowScene::ShadowFrame}, backBuffer{scene, &ShadowScene::BackBufferFrame};
  pass.Frame();
  if (!scene.Drawn()) {
    state.SkipWithError("the shadow pass drew nothing");
    return;
  }
  double passMs = 1e9, backBufferMs = 1e9;
  for (auto _ : state) {
    passMs = std::min(passMs, bench_gl::MillisecondsPerFrame(pass, 20));
    backBufferMs = std::min(backBufferMs, bench_gl::MillisecondsPerFrame(backBuffer, 20));
  }
  state.counters["shadow_pass_ms"] = passMs;
  state.counters["back_buffer_ms"] = backBufferMs;
  state.counters["ratio"] = backBufferMs > 0 ? passMs / backBufferMs : 0;
}
// Level 3 as described; level 2 (8 characters, no scenery, no blur) for comparison.
BENCHMARK(ShadowPassAgainstBackBuffer)->Arg(3)->Arg(2)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
