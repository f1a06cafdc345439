#pragma once
// The application with a render device over the recording system (1920 x 1080 desktop,
// a 40-pixel task bar, full-screen modes 640 x 480 .. 1920 x 1080) at 800 x 600 windowed,
// in a scene that allows display changes, with scene changes recorded.
#include <utility>
#include <vector>

#include "../../render/RenderFixture.h"
#include "AppFixture.h"
#include "game/core/app/GameCursor.h"
#include "game/render/DisplayModes.h"
#include "game/render/KNFont2.h"
#include "game/render/RenderDevice.h"
#include "game/ui/SControl.h"
#include "game/windows/options/SettingsPanel.h"

// Scene changes as (scene number, RebuildingScene during the change).
class SceneChangeLog : public ObjectManager {
public:
  void ChangeScene(int32_t number) override {
    changes.emplace_back(number, g_App->RebuildingScene);
    SceneNumber = number;
  }
  std::vector<std::pair<int32_t, int>> changes;
};

class DisplayFixture : public AppFixture {
protected:
  DisplayFixture() {
    for (int n = 1; n <= 8; ++n)
      folder.Write("Shader/skinmesh" + std::to_string(n) + ".bin",
                   render_testing::Tokens(0xFFFE0101));
    for (int n = 1; n <= 4; ++n)
      folder.Write("Shader/vseffect" + std::to_string(n) + ".bin",
                   render_testing::Tokens(0xFFFE0101));
    for (int n = 1; n <= 6; ++n)
      folder.Write("Shader/pseffect" + std::to_string(n) + ".bin",
                   render_testing::Tokens(0xFFFF0101));
    texturefiles::SaveTextureFiles(folder.Path());
    system.Install();
    g_DeviceMsaa = 0;
    g_DeviceVsync = 1;
    g_Settings = ClientSettings{};
    g_Settings.hardware_cursor = 0;
    g_SettingsLoaded = 1;
    g_UIOffsetX = g_UIOffsetY = 0;
    g_DisplayPromptCode = 0;
    SetGameCursor(0);
    delete app->Objects;
    scenes = new SceneChangeLog;  // registers itself with the application
    scenes->SceneNumber = kSceneSelectServer;
    app->Render = new RenderDevice(800, 600, 32, 0);
    EXPECT_EQ(app->Render->Create(nullptr), 1);
    app->ApplyClientSize(800, 600);
  }
  ~DisplayFixture() override {
    app->Cleanup();  // the device goes before the recording system
    g_SettingsPanel = nullptr;
  }

  std::string Log() { return folder.Read(kLogFileName); }

  d3d9::RecordingSystem system;
  SceneChangeLog* scenes;
};
