#pragma once
// A scene tree in a fresh game folder on a scripted clock, with terrain fields written by
// the tools, and (for the tests that need one) a render device over the recording system.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "../render/RenderFixture.h"
#include "TempFolder.h"
#include "TerrainWriters.h"
#include "game/core/Log.h"
#include "game/core/TimerManager.h"
#include "game/core/net/testing/RecordingConnection.h"
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/render/RenderDevice.h"
#include "game/world/KNCamera.h"
#include "game/world/terrain/KNGround.h"
#include "platform/d3d9/recording/RecordingSystem.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/ScriptedClock.h"

// A flat, white field of the given coordinates; heights in tenths.
inline terrain::FieldSpec FlatField(uint8_t x, uint8_t y, int8_t height = 0) {
  terrain::FieldSpec field;
  field.name = "Test";
  field.fieldX = x, field.fieldY = y;
  for (terrain::TileSpec& tile : field.tiles) tile.height = height;
  return field;
}

inline std::string FieldFileName(int x, int y) {
  char name[32];
  std::snprintf(name, sizeof name, "Env\\Field%02d%02d.trn", x, y);
  return name;
}

class WorldFixture : public ::testing::Test {
protected:
  WorldFixture() {
    g_TimerManager = &timer;
    g_PacketSocket = &socket;
    g_CDataPending = 0;
    g_FieldEdgesTried = 0;
    LogOpen();
  }
  ~WorldFixture() override {
    device.reset();
    objects.reset();
    LogClose();
    g_PacketSocket = nullptr;
    g_TimerManager = nullptr;
  }

  std::string Bytes(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }
  void WriteField(const terrain::FieldSpec& field) {
    std::string name = FieldFileName(field.fieldX, field.fieldY);
    name[3] = '/';  // "EnvX..." becomes "Env/..."
    folder.Write(name, Bytes(terrain::WriteField(field)));
  }
  // A field written by the tools and loaded; owned by the test.
  std::unique_ptr<KNGround> Load(const terrain::FieldSpec& field) {
    WriteField(field);
    auto ground = std::make_unique<KNGround>();
    EXPECT_EQ(ground->LoadField(FieldFileName(field.fieldX, field.fieldY).c_str()), 1);
    return ground;
  }
  KNScene* Install(int32_t kind) {
    auto* scene = new KNScene;
    scene->Kind = kind;
    objects->SetCurrentScene(scene);
    objects->Root->AddChild(scene);
    return scene;
  }
  // A render device over the recording system (viewport 800 x 600), with the shaders and
  // texture files it loads.
  void CreateDevice() {
    render_testing::WriteDeviceFiles(folder);
    g_DeviceMsaa = 0;
    g_DeviceVsync = 1;
    system.Install();
    device = std::make_unique<RenderDevice>(800, 600, 32, 0);
    ASSERT_EQ(device->Create(nullptr), 1);
  }
  std::string Log() { return folder.Read(kLogFileName); }
  KNCamera& Camera() { return *objects->GetCamera(); }

  testsupport::TempFolder folder;
  platform::testing::ScriptedClock clock;
  platform::testing::MessageBoxRecorder boxes;
  TimerManager timer;
  RecordingConnection socket;
  d3d9::RecordingSystem system;
  std::unique_ptr<RenderDevice> device;
  std::unique_ptr<ObjectManager> objects = std::make_unique<ObjectManager>();
};
