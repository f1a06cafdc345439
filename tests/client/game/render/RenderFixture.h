#pragma once
// A render device over the recording system in a temporary game folder holding the shader
// files and the texture files, with message boxes and the client log captured.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TempFolder.h"
#include "TextureFileWriters.h"
#include "game/core/Log.h"
#include "game/render/RenderDevice.h"
#include "platform/d3d9/recording/RecordingSystem.h"
#include "platform/testing/MessageBoxRecorder.h"

namespace render_testing {

inline std::string Tokens(uint32_t version) {
  std::string bytes;
  for (uint32_t token : {version, 0x0000FFFFu})
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>(token >> (8 * i)));
  return bytes;
}

// The shader and texture files the device reads when it is created.
inline void WriteDeviceFiles(testsupport::TempFolder& folder) {
  for (int n = 1; n <= 8; ++n) folder.Write("Shader/skinmesh" + std::to_string(n) + ".bin", Tokens(0xFFFE0101));
  for (int n = 1; n <= 4; ++n) folder.Write("Shader/vseffect" + std::to_string(n) + ".bin", Tokens(0xFFFE0101));
  for (int n = 1; n <= 6; ++n) folder.Write("Shader/pseffect" + std::to_string(n) + ".bin", Tokens(0xFFFF0101));
  texturefiles::SaveTextureFiles(folder.Path());
}

class RenderFixture : public ::testing::Test {
protected:
  void SetUp() override {
    WriteDeviceFiles(folder);
    system.Install();
    system.recordDraws = true;  // the draw tests read what each draw sent
    LogOpen();
    g_DeviceMsaa = 0;
    g_DeviceVsync = 1;
    g_GammaBrightness = 50;
    g_ViewDistanceScale = 1.0f;
    g_BaseViewRange = 540.0f;
    g_ZoneType = 0;
    g_Anisotropy = 0;
  }
  void TearDown() override {
    device.reset();
    LogClose();
  }

  // Creates the device; true on success.
  bool Create(uint32_t width = 800, uint32_t height = 600) {
    device = std::make_unique<RenderDevice>(width, height, 32, 0);
    return device->Create(nullptr) == 1;
  }
  std::string Log() { return folder.Read(kLogFileName); }

  testsupport::TempFolder folder;
  platform::testing::MessageBoxRecorder boxes;
  d3d9::RecordingSystem system;
  std::unique_ptr<RenderDevice> device;
};

}  // namespace render_testing
