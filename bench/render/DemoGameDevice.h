#pragma once
// Where the benches that draw the tools' demo game folder start: the folder made and current
// (as the client runs inside its game folder), the log open, a timer, a render device created
// on an offscreen window with the mesh manager it owns, and the folder's mesh list and bone
// animations read.
#include <cstdint>
#include <filesystem>
#include <memory>

#include "DeviceVsPlainGl.h"
#include "SceneFileWriters.h"
#include "TempFolder.h"
#include "game/core/Log.h"
#include "game/core/TimerManager.h"
#include "game/render/MeshManager.h"
#include "game/render/RenderDevice.h"

namespace bench_gl {

class DemoGameDevice {
public:
  DemoGameDevice() = default;
  ~DemoGameDevice() {
    g_MeshManager = nullptr;
    device_.reset();
    if (window_ != nullptr) window_->Destroy();
    g_TimerManager = nullptr;
    LogClose();
  }
  DemoGameDevice(const DemoGameDevice&) = delete;
  DemoGameDevice& operator=(const DemoGameDevice&) = delete;

  // False when the folder, the window, the device, the mesh list or the bone animations
  // cannot be had.
  bool Open(const char* title, uint32_t width, uint32_t height) {
    if (!scenefiles::MakeGameFolder(folder_.Path().string(), "127.0.0.1:1")) return false;
    LogOpen();
    g_TimerManager = &timer_;
    window_ = OpenWindow(title, width, height);
    if (window_ == nullptr) return false;
    device_ = std::make_unique<RenderDevice>(width, height, 32, 0);
    if (device_->Create(window_) != 1) return false;
    device_->meshManager = new MeshManager;  // owned by the device
    g_MeshManager = device_->meshManager;
    return g_MeshManager->ReadMeshList() && g_MeshManager->InitBoneAnimation() == 1;
  }

  const std::filesystem::path& Folder() const { return folder_.Path(); }
  TimerManager& Timer() { return timer_; }
  RenderDevice& Device() const { return *device_; }
  MeshManager& Meshes() const { return *device_->meshManager; }

private:
  testsupport::TempFolder folder_;
  TimerManager timer_;
  platform::WindowHandle window_ = nullptr;
  std::unique_ptr<RenderDevice> device_;
};

}  // namespace bench_gl
