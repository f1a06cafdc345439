// 200 characters walking their routes over a loaded field, seen by the camera of a GL
// device with the cursor over the crowd, as a field frame has them: each character's frame
// step and draw (labels, auras and effect passes being stand-ins; the models have bones and
// no parts, so the draw is their pose) against the frame step and draw of the same models
// alone: the body, the cape where one is worn and the mount where one is ridden (frame /
// models). The character layer's cost over its models is ratio - 1.
//
// The same crowd concealed: in view, stepped, not drawn (the hidden path of the draw)
// against the frame step of its models alone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../render/DeviceVsPlainGl.h"
#include "CharacterLooks.h"
#include "SkinnedBenchFolder.h"
#include "TerrainWriters.h"
#include "game/characters/KNHuman.h"
#include "game/core/TimerManager.h"
#include "game/core/scene/ObjectManager.h"
#include "game/field/KNFieldScene.h"
#include "game/render/MeshManager.h"
#include "game/render/RenderDevice.h"
#include "game/render/skin/KNSkinMesh.h"
#include "game/ui/SCursor.h"
#include "game/world/KNCamera.h"
#include "game/world/KNGround.h"
#include "platform/Clock.h"
#include "platform/d3dx/D3DXMath.h"

namespace {

constexpr int kBones = 40;
constexpr uint32_t kWidth = 800, kHeight = 600;
constexpr float kFrameMs = 17;
// The crowd stands in 20 columns and 10 rows from here and walks 40 cells north, all of
// it on field 0 and on screen.
constexpr float kFirstX = 20.5f, kFirstZ = 20.5f;
constexpr float kEye[3] = {30.5f, 45.0f, -5.0f}, kLookAt[3] = {30.5f, 0.0f, 45.0f};

// Field 0 of rolling tiles, written into the current folder and loaded.
std::unique_ptr<KNGround> LoadRollingField(const std::filesystem::path& folder) {
  terrain::FieldSpec field;
  for (int r = 0; r < terrain::kTiles; ++r)
    for (int c = 0; c < terrain::kTiles; ++c)
      field.At(c, r).height = static_cast<int8_t>(std::lround(20 * std::sin(c * 0.2) * std::cos(r * 0.15)));
  const std::vector<uint8_t> bytes = terrain::WriteField(field);
  benchsupport::SaveFile(folder / "Env" / "Field0000.trn", bytes);
  g_CDataPending = 0;
  g_FieldEdgesTried = 1;
  auto ground = std::make_unique<KNGround>();
  if (ground->LoadField("Env\\Field0000.trn") != 1) return nullptr;
  return ground;
}

class WalkingCrowd {
public:
  WalkingCrowd() : folder_("ryn-walking-bench", {0, 1, 2, 29, 85}, kBones) {}
  ~WalkingCrowd() {
    objects_.reset();
    ground_.reset();
    if (render_) render_->device = nullptr;  // the bench's GL device is released below
    render_.reset();
    if (device_ != nullptr) device_->Release();
    if (direct3d_ != nullptr) direct3d_->Release();
    g_SCursor = nullptr;
    g_MeshManager = nullptr;
    g_TimerManager = nullptr;
  }
  WalkingCrowd(const WalkingCrowd&) = delete;
  WalkingCrowd& operator=(const WalkingCrowd&) = delete;

  // False with the reason when the device, the field or the skins cannot be had.
  bool Open(std::string& error) {
    g_MeshManager = &manager_;
    g_TimerManager = &timer_;
    timer_.SetServerTime(100000);
    timer_.SmoothedTime = 100000;
    if (manager_.InitBoneAnimation() != 1) return error = "skin table not loaded", false;
    if (!bench_gl::OpenDevice(kWidth, direct3d_, device_)) return error = "no GL device", false;
    render_ = std::make_unique<RenderDevice>(kWidth, kHeight, 32, 0);
    render_->device = device_;
    // The back buffer's size, as the game's device reads it after creation: the labels
    // are placed within it.
    IDirect3DSurface9* backBuffer = nullptr;
    if (SUCCEEDED(device_->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer)) && backBuffer != nullptr) {
      backBuffer->GetDesc(&render_->backBufferDesc);
      backBuffer->Release();
    }
    render_->SetView(kEye, kLookAt);
    D3DXMatrixPerspectiveFovLH(reinterpret_cast<D3DXMATRIX*>(&render_->projection), 0.8f,
                               static_cast<float>(kWidth) / kHeight, 1, 500);
    ground_ = LoadRollingField(folder_.Path());
    if (!ground_) return error = "field not loaded", false;
    objects_ = std::make_unique<ObjectManager>();
    scene_ = new KNFieldScene;
    objects_->Root->AddChild(scene_);
    objects_->SetCurrentScene(scene_);
    scene_->Ground = ground_.get();
    PlaceCamera();
    cursor_.x = kWidth / 2.0f, cursor_.y = kHeight / 2.0f;  // over the middle of the crowd
    g_SCursor = &cursor_;
    humans_ = benchsupport::AddCrowd(*scene_, benchsupport::kPlainLooks);
    for (KNHuman* h : humans_) h->InitObject();
    StartWalks();
    return true;
  }

  void Conceal() {
    for (KNHuman* h : humans_) h->Concealed = 1;
  }

  // One frame of every character: its frame step and its draw.
  void StepCharacters() {
    timer_.SmoothedTime += kFrameMs;
    for (KNHuman* h : humans_) {
      h->FrameMove(0);
      h->Render();
    }
  }
  // The same frame of the models alone: each stepped, and drawn when `draw` is set.
  void StepModels(bool draw) {
    for (KNHuman* h : humans_) {
      // The mount while riding, the body, the cape while the character has a side.
      KNSkinMesh* const models[] = {h->Mounted != 0 ? h->MountMesh : nullptr, h->skinMesh,
                                    h->Side > 0 ? h->CapeMesh : nullptr};
      for (KNSkinMesh* model : models) {
        if (model == nullptr) continue;
        model->FrameMove();
        if (draw) model->Render(0, 1.0f, 0);
      }
    }
  }
  // Characters the last frame drew (in view, not removed).
  int Shown() const {
    int shown = 0;
    for (const KNHuman* h : humans_) shown += h->visible == 1 && h->Removed == 0 && h->RemovedTime == 0;
    return shown;
  }
  // Every walk starts again from its first cell once the routes have ended.
  void KeepWalking() {
    if (humans_.front()->RouteActive == 0) StartWalks();
  }
  // The end of the game's frame: the mesh ageing stamps the next frame's mesh lookups
  // (the view test's among them) with the frame's clock, which they then need not read.
  void EndFrame() { manager_.AgeMeshes(platform::timeGetTime()); }

private:
  void PlaceCamera() {
    KNCamera& camera = *objects_->GetCamera();
    camera.lockMode = 1;
    D3DXVECTOR3 dir(kLookAt[0] - kEye[0], kLookAt[1] - kEye[1], kLookAt[2] - kEye[2]);
    D3DXVec3Normalize(&dir, &dir);
    for (int i = 0; i < 3; ++i) camera.eye[i] = kEye[i];
    camera.viewDir[0] = dir.x, camera.viewDir[1] = dir.y, camera.viewDir[2] = dir.z;
  }
  // Every character on a route 40 cells north from its first cell, started now.
  void StartWalks() {
    for (KNHuman* h : humans_) {
      const int n = h->Id - 1;
      const float startX = kFirstX + static_cast<float>(n % 20), startZ = kFirstZ + static_cast<float>(n / 20);
      h->SetPositionAlias(startX, 0, startZ);
      int count = 0;
      h->BuildRoute("8888888888888888888888888888888888888888", h->RoutePoints, &count, startX, startZ, startX,
                    startZ + 40);
      h->RouteCount = count;
      h->MoveSpeed = 2;
      h->RouteStartTime = timer_.SmoothedTime;
      h->visible = 1;
    }
  }

  benchsupport::SkinnedBenchFolder folder_;  // first made, last gone: current while the crowd lives
  TimerManager timer_;
  MeshManager manager_;
  IDirect3D9* direct3d_ = nullptr;
  IDirect3DDevice9* device_ = nullptr;
  std::unique_ptr<RenderDevice> render_;
  std::unique_ptr<KNGround> ground_;
  std::unique_ptr<ObjectManager> objects_;
  KNFieldScene* scene_ = nullptr;
  SCursor cursor_;
  std::vector<KNHuman*> humans_;
};

// Frames of the crowd and of its models in turn (whichever runs first pays for the cold
// caches), timed in processor time; counters per frame and their ratio.
void MeasureFrames(benchmark::State& state, WalkingCrowd& crowd, bool drawModels) {
  double frame = 0, models = 0;
  bool charactersFirst = true;
  int shown = benchsupport::kCrowd;
  for (auto _ : state) {
    if (charactersFirst) frame += benchsupport::CpuSeconds([&] { crowd.StepCharacters(); });
    models += benchsupport::CpuSeconds([&] { crowd.StepModels(drawModels); });
    if (!charactersFirst) frame += benchsupport::CpuSeconds([&] { crowd.StepCharacters(); });
    charactersFirst = !charactersFirst;
    shown = std::min(shown, crowd.Shown());
    crowd.KeepWalking();
    crowd.EndFrame();
  }
  if (shown != benchsupport::kCrowd) state.SkipWithError("a character left the view or was removed");
  const auto n = static_cast<double>(state.iterations());
  state.counters["frame_ms"] = frame / n * 1000;
  state.counters["models_ms"] = models / n * 1000;
  state.counters["ratio"] = frame / models;
}

// The goal's number: 200 characters in view, stepped and drawn.
void BM_WalkingCharacterFrame(benchmark::State& state) {
  WalkingCrowd crowd;
  std::string error;
  if (!crowd.Open(error)) return state.SkipWithError(error.c_str());
  MeasureFrames(state, crowd, true);
}
BENCHMARK(BM_WalkingCharacterFrame)->Unit(benchmark::kMillisecond);

// The hidden path: concealed characters are stepped and not drawn.
void BM_ConcealedCharacterFrame(benchmark::State& state) {
  WalkingCrowd crowd;
  std::string error;
  if (!crowd.Open(error)) return state.SkipWithError(error.c_str());
  crowd.Conceal();
  MeasureFrames(state, crowd, false);
}
BENCHMARK(BM_ConcealedCharacterFrame)->Unit(benchmark::kMillisecond);

}  // namespace
