// 200 characters walking their routes over a loaded field (WalkingCrowd.h): each
// character's frame step and draw (labels, auras and effect passes being stand-ins; the
// models have bones and no parts, so the draw is their pose) against the frame step and draw
// of the same models alone: the body, the cape where one is worn and the mount where one is
// ridden (frame / models). The character layer's cost over its models is ratio - 1.
//
// The same crowd concealed: in view, stepped, not drawn (the hidden path of the draw)
// against the frame step of its models alone.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "../render/DeviceVsPlainGl.h"
#include "CharacterLooks.h"
#include "SkinnedBenchFolder.h"
#include "WalkingCrowd.h"
#include "game/characters/KNHuman.h"
#include "game/core/TimerManager.h"
#include "game/render/MeshManager.h"
#include "game/render/RenderDevice.h"

namespace {

constexpr int kBones = 40;

// A folder of skeletons without parts, a GL device and the mesh manager that reads them,
// then the crowd of the plain looks over them.
class BoneOnlyCrowd {
public:
  BoneOnlyCrowd() : folder_("ryn-walking-bench", {0, 1, 2, 29, 85}, kBones) {}
  ~BoneOnlyCrowd() {
    crowd_.reset();
    if (render_) render_->device = nullptr;  // the bench's GL device is released below
    render_.reset();
    if (device_ != nullptr) device_->Release();
    if (direct3d_ != nullptr) direct3d_->Release();
    g_MeshManager = nullptr;
    g_TimerManager = nullptr;
  }
  BoneOnlyCrowd(const BoneOnlyCrowd&) = delete;
  BoneOnlyCrowd& operator=(const BoneOnlyCrowd&) = delete;

  // False with the reason when the device, the field or the skins cannot be had.
  bool Open(std::string& error) {
    g_MeshManager = &manager_;
    g_TimerManager = &timer_;
    if (manager_.InitBoneAnimation() != 1) return error = "skin table not loaded", false;
    if (!bench_gl::OpenDevice(benchsupport::kCrowdWidth, direct3d_, device_)) return error = "no GL device", false;
    render_ = std::make_unique<RenderDevice>(benchsupport::kCrowdWidth, benchsupport::kCrowdHeight, 32, 0);
    render_->device = device_;
    // The back buffer's size, as the game's device reads it after creation: the labels
    // are placed within it.
    IDirect3DSurface9* backBuffer = nullptr;
    if (SUCCEEDED(device_->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer)) && backBuffer != nullptr) {
      backBuffer->GetDesc(&render_->backBufferDesc);
      backBuffer->Release();
    }
    crowd_ = std::make_unique<benchsupport::WalkingCrowd>(*render_, timer_, manager_);
    return crowd_->Open(folder_.Path(), AddPlainLooks, error);
  }
  benchsupport::WalkingCrowd& Crowd() { return *crowd_; }

private:
  static bool AddPlainLooks(KNFieldScene& scene, std::vector<KNHuman*>& humans) {
    humans = benchsupport::AddCrowd(scene, benchsupport::kPlainLooks);
    for (KNHuman* h : humans) h->InitObject();
    return true;
  }

  benchsupport::SkinnedBenchFolder folder_;  // first made, last gone: current while the crowd lives
  TimerManager timer_;
  MeshManager manager_;
  IDirect3D9* direct3d_ = nullptr;
  IDirect3DDevice9* device_ = nullptr;
  std::unique_ptr<RenderDevice> render_;
  std::unique_ptr<benchsupport::WalkingCrowd> crowd_;
};

// The goal's number: 200 characters in view, stepped and drawn.
void BM_WalkingCharacterFrame(benchmark::State& state) { benchsupport::MeasureCrowd<BoneOnlyCrowd>(state, false); }
BENCHMARK(BM_WalkingCharacterFrame)->Unit(benchmark::kMillisecond);

// The hidden path: concealed characters are stepped and not drawn.
void BM_ConcealedCharacterFrame(benchmark::State& state) { benchsupport::MeasureCrowd<BoneOnlyCrowd>(state, true); }
BENCHMARK(BM_ConcealedCharacterFrame)->Unit(benchmark::kMillisecond);

}  // namespace
