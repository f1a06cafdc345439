#pragma once
// The crowd of the walking benches: 200 characters walking their routes over a loaded field,
// seen by the camera of the render device with the cursor over the crowd, as a field frame
// has them, and the timing of its frames against the frames of its models alone.
//
// Each character is stepped and drawn in turn, where the game's frame steps every character
// and then draws every one; the models alone are taken the same way.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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
#include "game/ui/controls/SCursor.h"
#include "game/world/KNCamera.h"
#include "game/world/terrain/KNGround.h"
#include "platform/Clock.h"
#include "platform/d3dx/D3DXMath.h"

namespace benchsupport {

inline constexpr uint32_t kCrowdWidth = 800, kCrowdHeight = 600;

class WalkingCrowd {
public:
  // Puts the scene's characters in, built as the game builds them; false when it cannot.
  using Populate = std::function<bool(KNFieldScene&, std::vector<KNHuman*>&)>;

  // Over `render` (its view and projection are set here), the timer and the mesh manager,
  // which the game's globals hold while the crowd lives.
  WalkingCrowd(RenderDevice& render, TimerManager& timer, MeshManager& meshes)
      : render_(render), timer_(timer), meshes_(meshes) {}
  ~WalkingCrowd() {
    objects_.reset();
    ground_.reset();
    g_SCursor = nullptr;
  }
  WalkingCrowd(const WalkingCrowd&) = delete;
  WalkingCrowd& operator=(const WalkingCrowd&) = delete;

  // The field written into `folder` (the current folder) and loaded, the scene, camera and
  // cursor, the characters `populate` puts in, on their walks. False with the reason when
  // the field or the characters cannot be had.
  bool Open(const std::filesystem::path& folder, const Populate& populate, std::string& error) {
    timer_.SetServerTime(100000);
    timer_.SmoothedTime = 100000;
    render_.SetView(kEye, kLookAt);
    D3DXMatrixPerspectiveFovLH(reinterpret_cast<D3DXMATRIX*>(&render_.projection), 0.8f,
                               static_cast<float>(kCrowdWidth) / kCrowdHeight, 1, 500);
    ground_ = LoadRollingField(folder);
    if (!ground_) return error = "field not loaded", false;
    objects_ = std::make_unique<ObjectManager>();
    scene_ = new KNFieldScene;
    objects_->Root->AddChild(scene_);
    objects_->SetCurrentScene(scene_);
    scene_->Ground = ground_.get();
    PlaceCamera();
    cursor_.x = kCrowdWidth / 2.0f, cursor_.y = kCrowdHeight / 2.0f;  // over the middle of the crowd
    g_SCursor = &cursor_;
    if (!populate(*scene_, humans_) || humans_.size() != static_cast<size_t>(kCrowd))
      return error = "characters not built", false;
    StartWalks();
    return true;
  }

  void Conceal() {
    for (KNHuman* h : humans_) h->Concealed = 1;
  }
  // Each frame then ends on the device as the game's does: the scene ended and shown, the
  // next one begun and cleared. For a device that draws: with parts, the frame's draws pile
  // up otherwise.
  void PresentEachFrame() {
    presents_ = true;
    render_.BeginFrame(true);
  }

  // One frame of every character: its frame step and its draw.
  void StepCharacters() {
    timer_.SmoothedTime += kFrameMs;
    for (KNHuman* h : humans_) {
      h->FrameMove(0);
      h->Render();
    }
  }
  // The same frame of the models alone, as the character steps and draws them: the mount
  // while riding, the body (with the weapons in its hands), the cape while the character
  // has a side; each stepped, and drawn when `draw` is set.
  void StepModels(bool draw) {
    for (KNHuman* h : humans_) {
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
  void EndFrame() {
    meshes_.AgeMeshes(platform::timeGetTime());
    if (!presents_) return;
    render_.device->EndScene();
    render_.device->Present(nullptr, nullptr, nullptr, nullptr);
    render_.BeginFrame(true);
  }

  const std::vector<KNHuman*>& Humans() const { return humans_; }

private:
  static constexpr float kFrameMs = 17;
  // The crowd stands in 20 columns and 10 rows from here and walks 40 cells north, all of
  // it on field 0 and on screen.
  static constexpr float kFirstX = 20.5f, kFirstZ = 20.5f;
  static constexpr float kEye[3] = {30.5f, 45.0f, -5.0f}, kLookAt[3] = {30.5f, 0.0f, 45.0f};

  // Field 0 of rolling tiles, written into `folder` and loaded.
  static std::unique_ptr<KNGround> LoadRollingField(const std::filesystem::path& folder) {
    terrain::FieldSpec field;
    for (int r = 0; r < terrain::kTiles; ++r)
      for (int c = 0; c < terrain::kTiles; ++c)
        field.At(c, r).height = static_cast<int8_t>(std::lround(20 * std::sin(c * 0.2) * std::cos(r * 0.15)));
    const std::vector<uint8_t> bytes = terrain::WriteField(field);
    SaveFile(folder / "Env" / "Field0000.trn", bytes);
    g_CDataPending = 0;
    g_FieldEdgesTried = 1;
    auto ground = std::make_unique<KNGround>();
    if (ground->LoadField("Env\\Field0000.trn") != 1) return nullptr;
    return ground;
  }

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

  RenderDevice& render_;
  TimerManager& timer_;
  MeshManager& meshes_;
  bool presents_ = false;
  std::unique_ptr<KNGround> ground_;
  std::unique_ptr<ObjectManager> objects_;
  KNFieldScene* scene_ = nullptr;
  SCursor cursor_;
  std::vector<KNHuman*> humans_;
};

// Frames of the crowd and of its models in turn (whichever runs first pays for the cold
// caches), timed in processor time; counters per frame and their ratio.
inline void MeasureFrames(benchmark::State& state, WalkingCrowd& crowd, bool drawModels) {
  double frame = 0, models = 0;
  bool charactersFirst = true;
  int shown = kCrowd;
  for (auto _ : state) {
    if (charactersFirst) frame += CpuSeconds([&] { crowd.StepCharacters(); });
    models += CpuSeconds([&] { crowd.StepModels(drawModels); });
    if (!charactersFirst) frame += CpuSeconds([&] { crowd.StepCharacters(); });
    charactersFirst = !charactersFirst;
    shown = std::min(shown, crowd.Shown());
    crowd.KeepWalking();
    crowd.EndFrame();
  }
  if (shown != kCrowd) state.SkipWithError("a character left the view or was removed");
  const auto n = static_cast<double>(state.iterations());
  state.counters["frame_ms"] = frame / n * 1000;
  state.counters["models_ms"] = models / n * 1000;
  state.counters["ratio"] = frame / models;
}

// The frames of a crowd `Holder` opens (Open(error), Crowd()): walking in view, stepped and
// drawn, or concealed, stepped and not drawn (the hidden path of the draw).
template <class Holder>
void MeasureCrowd(benchmark::State& state, bool concealed) {
  Holder holder;
  std::string error;
  if (!holder.Open(error)) return state.SkipWithError(error.c_str());
  if (concealed) holder.Crowd().Conceal();
  MeasureFrames(state, holder.Crowd(), !concealed);
}

}  // namespace benchsupport
