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
#include "game/ui/layout/UIScale.h"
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

// The interface's scale and text metrics as they were: ApplyClientSize sets them for the
// whole process, and the binary's later tests expect them back.
class SavedUiMetrics {
public:
  ~SavedUiMetrics() {
    g_UIScale = scale_, g_UIScaleX = scaleX_, g_UIScaleY = scaleY_;
    g_TextFontHeight = fontHeight_, g_TextAtlasWidth = atlasWidth_, g_TextAtlasHeight = atlasHeight_;
  }

private:
  float scale_ = g_UIScale, scaleX_ = g_UIScaleX, scaleY_ = g_UIScaleY;
  int32_t fontHeight_ = g_TextFontHeight, atlasWidth_ = g_TextAtlasWidth, atlasHeight_ = g_TextAtlasHeight;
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

  SavedUiMetrics savedMetrics;  // first, so that it restores after the rest is gone
  d3d9::RecordingSystem system;
  SceneChangeLog* scenes;
};
