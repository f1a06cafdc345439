#pragma once
// A render device on OpenGL (llvmpipe) over the tools' demo game folder, with the log open,
// a scripted clock under the timer and the folder's mesh list read into a mesh manager the
// device owns: where the pixel tests of meshes and world objects start. `created` is false
// when this machine has no OpenGL 3.3 device (the tests skip).
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "SceneFileWriters.h"
#include "TempFolder.h"
#include "game/core/Log.h"
#include "game/core/TimerManager.h"
#include "game/render/MeshManager.h"
#include "game/render/RenderDevice.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/ScriptedClock.h"

namespace render_testing {

template <uint32_t Width, uint32_t Height>
class MeshDeviceFixture : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(scenefiles::MakeGameFolder(folder.Path().string(), "127.0.0.1:1", nullptr, FolderKind()));
    LogOpen();
    g_TimerManager = &timer;
    clock.ms = 0;
    timer.SetServerTime(0);
    device = std::make_unique<RenderDevice>(Width, Height, 32, 0);
    created = device->Create(nullptr) == 1;
    if (!created) return;
    device->meshManager = new MeshManager;  // owned by the device
    g_MeshManager = device->meshManager;
    ASSERT_TRUE(g_MeshManager->ReadMeshList());
  }
  // The fixture folder; a test of what the player sees takes the demo's painted one.
  virtual scenefiles::FolderUse FolderKind() const { return scenefiles::FolderUse::kFixture; }
  void TearDown() override {
    g_MeshManager = nullptr;
    device.reset();
    g_TimerManager = nullptr;
    LogClose();
  }

  testsupport::TempFolder folder;
  platform::testing::MessageBoxRecorder boxes;
  platform::testing::ScriptedClock clock;
  TimerManager timer;
  std::unique_ptr<RenderDevice> device;
  bool created = false;
};

}  // namespace render_testing
