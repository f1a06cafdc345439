// Resolution and mode changes on the running client: results, prompts and notices, the
// Ctrl+Shift+R walk, the UI scale and text metrics after a change, the game's cursor and
// device resets asked for by the options.
#include "DisplayFixture.h"
#include "game/render/MeshManager.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SPanel.h"
#include "game/ui/controls/SCursor.h"
#include "game/ui/controls/SMessageBox.h"
#include "game/ui/controls/SMessagePanel.h"
#include "game/windows/options/ApplySettings.h"
#include "platform/Cursor.h"

namespace {

using namespace platform;
using DisplayRoad = DisplayFixture;

TEST_F(DisplayRoad, ChangeResultsAndWhatEachLeaves) {
  struct Case {
    int index, mode;
    int32_t sceneNumber;
    int result;
    int width, height;  // the client and back-buffer size afterwards
    int fullscreen;
    bool rebuilt;  // the current scene was built again
  };
  const Case cases[] = {
      {3, kDisplayWindowed, kSceneSelectServer, 0, 1024, 768, 0, true},
      {20, kDisplayWindowed, kSceneSelectServer, 1, 1024, 768, 0, false},  // no such size
      {4, kDisplayWindowed, 6, 1, 1024, 768, 0, false},                    // scene forbids it
      {8, kDisplayFullScreen, kSceneSelectChar, 2, 1024, 768, 0, false},   // no such mode
      {4, kDisplayFullScreen, kSceneField, 0, 1280, 720, 1, true},
      {0, kDisplayBorderless, kSceneSelectChar, 0, 1920, 1080, 0, true},  // the desktop
      {2, kDisplayWindowed, kSceneSelectServer, 0, 800, 600, 0, true},
  };
  for (const Case& c : cases) {
    scenes->changes.clear();
    scenes->SceneNumber = c.sceneNumber;
    EXPECT_EQ(app->ChangeResolution(c.index, c.mode), c.result) << c.index << " " << c.mode;
    EXPECT_EQ(app->Width, c.width);
    EXPECT_EQ(app->Height, c.height);
    EXPECT_EQ(app->Render->viewport.Height, static_cast<uint32_t>(c.height));
    EXPECT_EQ(app->Fullscreen, c.fullscreen);
    EXPECT_EQ(app->Render->presentParams.BackBufferWidth, static_cast<uint32_t>(c.width));
    using Changes = std::vector<std::pair<int32_t, int>>;
    const Changes expected = c.rebuilt ? Changes{{c.sceneNumber, 1}} : Changes{};
    EXPECT_EQ(scenes->changes, expected);
    EXPECT_EQ(app->RebuildingScene, 0);
  }
  EXPECT_EQ(1u, system.CountWithArguments("ChangeDisplaySettings", "1280, 720, 32, 60"));

  delete app->Render;
  app->Render = nullptr;
  EXPECT_EQ(app->ChangeResolution(3, kDisplayWindowed), 1);
}

TEST_F(DisplayRoad, AFailedChangeGoesBackOrReportsBothFailed) {
  system.FailCall("Reset", D3DERR_INVALIDCALL, 1);
  EXPECT_EQ(app->ChangeResolution(3, kDisplayWindowed), 2);
  EXPECT_EQ(app->Width, 800);
  EXPECT_EQ(app->Render->presentParams.BackBufferWidth, 800u);
  EXPECT_FLOAT_EQ(g_UIScale, 800.0f / 965.0f);
  EXPECT_EQ(scenes->changes.size(), 1u);  // the scene is built again all the same

  system.FailCall("Reset", D3DERR_INVALIDCALL, 2);
  EXPECT_EQ(app->ChangeResolution(4, kDisplayFullScreen), 3);
  EXPECT_EQ(app->Fullscreen, 0);  // the old mode counts from here on
  EXPECT_EQ(app->Width, 800);
}

TEST_F(DisplayRoad, ANewScaleRemakesTheTextOrRelaysOutTheField) {
  // 800 x 600 is scale 0.83 (font 12); 1024 x 768 is scale 1 (font 14). A text set again
  // is measured again, so a width marked as stale shows whether it was.
  KNFont2 probe;
  probe.SetText("Probe text", 0xFFFFFFFF, 0);
  const int16_t narrow = probe.lineWidths[0];
  EXPECT_EQ(g_TextFontHeight, 12);
  EXPECT_EQ(app->ChangeResolution(3, kDisplayWindowed), 0);
  EXPECT_FLOAT_EQ(g_UIScale, 1.0f);
  EXPECT_EQ(g_TextFontHeight, 14);
  ASSERT_NE(app->Render->textFont, nullptr);
  EXPECT_EQ(app->Render->textFont->Height(), 14);
  EXPECT_GT(probe.lineWidths[0], narrow);

  // The same scale again: the text stays.
  probe.lineWidths[0] = -1;
  EXPECT_EQ(app->ChangeResolution(4, kDisplayWindowed), 0);
  EXPECT_EQ(probe.lineWidths[0], -1);

  // The field keeps its scene and moves its controls instead.
  TraceScene* field = InstallScene(kKindField);
  auto* window = new SPanel(-1, 0, 0, 100, 100, 0, 4);
  field->ControlContainer->AddControl(window);
  const float oldScale = g_UIScale, oldWidth = window->width;
  scenes->SceneNumber = kSceneField;
  scenes->changes.clear();
  EXPECT_EQ(app->ChangeResolution(2, kDisplayWindowed), 0);
  EXPECT_TRUE(scenes->changes.empty());
  EXPECT_FLOAT_EQ(window->width, oldWidth * g_UIScale / oldScale) << "rescaled once";
  EXPECT_EQ(probe.lineWidths[0], narrow);
  EXPECT_EQ(app->Render->textFont->Height(), 12);
}

TEST_F(DisplayRoad, PromptsNoticesAndSavedOptionsAfterARequest) {
  SettingsPanel panel;  // becomes g_SettingsPanel
  struct Case {
    const char* what;
    int index, mode;
    uint8_t prompt, revert;
    int resetFailures;
    int32_t sceneNumber;
    int32_t promptCode;  // handed to the options window (0 none)
    const char* notice;  // shown in the notice bar (empty none)
    int32_t savedIndex, savedMode;
  };
  const char* applyFailed = "Não foi possível aplicar a resolução.";
  const char* revertFailed = "Não foi possível voltar à resolução anterior.";
  // Options at the start of each case: index 7, windowed; the previous ones: index 2, windowed.
  const Case cases[] = {
      {"applied, asks keep or revert", 3, 1, 1, 0, 0, kSceneSelectServer, 1, "", 7, 1},
      {"not done, failure prompt", 3, 1, 1, 0, 0, 6, 3, "", 7, 1},
      {"both failed, failure prompt", 3, 1, 1, 0, 2, kSceneSelectServer, 3, "", 7, 1},
      {"not allowed, options go back", 8, 0, 1, 0, 0, kSceneSelectServer, 0, applyFailed, 2, 1},
      {"failed, restored, options go back", 3, 0, 1, 0, 1, kSceneSelectServer, 0, applyFailed, 2,
       1},
      {"revert applied", 2, 1, 1, 1, 0, kSceneSelectServer, 0, "", 7, 1},
      {"revert failed", 3, 1, 1, 1, 1, kSceneSelectServer, 0, revertFailed, 7, 1},
      {"shortcut applied, saved", 3, 1, 0, 0, 0, kSceneSelectServer, 0, "", 3, 1},
      {"shortcut not done, saved", 3, 1, 0, 0, 0, 6, 0, "", 3, 1},
      {"shortcut not allowed, not saved", 8, 0, 0, 0, 0, kSceneSelectServer, 0, "", 7, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TraceScene* scene = InstallScene();
    scene->NoticePanel->visible = 0;  // not the notice of the case before
    g_Settings = ClientSettings{};
    g_Settings.hardware_cursor = 0;
    panel.saved = panel.edited = ClientSettings{};
    panel.promptKind = 0;
    panel.visible = 1;
    g_DisplayPromptCode = 0;
    scenes->SceneNumber = c.sceneNumber;
    app->ApplyClientSize(800, 600);
    app->Render->SetDisplayMode(800, 600, kDisplayWindowed);
    if (c.resetFailures > 0) system.FailCall("Reset", D3DERR_INVALIDCALL, c.resetFailures);

    app->DisplayRequest.Pending = 1;
    app->DisplayRequest.ResolutionIndex = c.index;
    app->DisplayRequest.RequestedMode = c.mode;
    app->DisplayRequest.Prompt = c.prompt;
    app->DisplayRequest.IsRevert = c.revert;
    app->DisplayRequest.Previous = ClientSettings{};
    app->DisplayRequest.Previous.res_index = 2;
    clock.Advance(1000);
    app->ApplyPendingResolution();
    app->ApplyPendingResolution();  // done once only

    EXPECT_EQ(app->DisplayRequest.Pending, 0);
    EXPECT_EQ(panel.promptKind, c.promptCode);
    if (c.promptCode != 0) {
      EXPECT_EQ(g_DisplayPromptTime, timeGetTime());
      EXPECT_EQ(g_DisplayPromptSettings.res_index, 2);
    }
    EXPECT_EQ(g_Settings.res_index, c.savedIndex);
    EXPECT_EQ(g_Settings.display_mode, c.savedMode);
    const bool optionsWentBack = c.notice == applyFailed;
    EXPECT_EQ(panel.visible, optionsWentBack ? 0 : 1);
    if (optionsWentBack) {
      EXPECT_EQ(panel.edited.res_index, 2);
    }
    EXPECT_EQ(scene->NoticePanel->visible, *c.notice != 0);
    if (*c.notice != 0) {
      EXPECT_EQ(scene->NoticePanel->label->GetText(), std::string(c.notice));
      EXPECT_EQ(scene->NoticePanel->duration, 4000);
    }
  }
}

TEST_F(DisplayRoad, APromptOpensTheOptionsOnlyWithin5Seconds) {
  app->DisplayRequest = {1, 3, kDisplayWindowed, 1, 0, ClientSettings{}};
  app->ApplyPendingResolution();
  ASSERT_EQ(g_DisplayPromptCode, 1);  // no options window yet: the code waits for it
  SettingsPanel late;
  clock.Advance(5001);  // 5000 ms is still in time
  late.Open();
  EXPECT_EQ(late.promptKind, 0);
}

TEST_F(DisplayRoad, ARequestWithANewUiScaleOptionRescalesTheUi) {
  TraceScene* scene = InstallScene();
  EXPECT_EQ(app->ChangeResolution(4, kDisplayWindowed), 0);  // 1280 x 720: scale 1
  auto* window = new SPanel(-1, 0, 0, 100, 100, 0, 4);
  scene->ControlContainer->AddControl(window);
  const float oldWidth = window->width;
  KNFont2 probe;
  probe.SetText("Probe", 0xFFFFFFFF, 0);
  probe.lineWidths[0] = -1;  // set again with the new metrics, it is measured again
  g_Settings.ui_scale = 77;  // counts as 75
  scenes->SceneNumber = 6;   // the change itself is not done here
  app->DisplayRequest = {1, 4, kDisplayWindowed, 0, 0, ClientSettings{}};
  app->ApplyPendingResolution();
  EXPECT_FLOAT_EQ(g_UIScale, 0.75f);
  EXPECT_FLOAT_EQ(g_UIScaleX, 0.75f);
  EXPECT_EQ(g_TextFontHeight, 11);  // 10.5 rounds away from zero
  EXPECT_GT(probe.lineWidths[0], 0);
  EXPECT_FLOAT_EQ(window->width, oldWidth * 0.75f) << "rescaled once";
  EXPECT_EQ(g_Settings.res_index, 4);  // not done, so kept for the next start
}

TEST_F(DisplayRoad, CtrlShiftRWalksTheSizesOfTheMode) {
  InstallScene();
  keys->held = {VK_CONTROL, VK_SHIFT};
  // Full-screen sizes here: 1, 2, 3, 4, 7, 14.
  struct Case {
    int mode, current;
    int32_t sceneNumber;
    int requested;  // the index of the pending request, 0 none
    int saved;      // the options' index afterwards
  };
  for (const Case c : {Case{0, 4, kSceneSelectServer, 7, 4}, Case{0, 14, kSceneField, 1, 14},
                       Case{0, 5, kSceneSelectChar, 1, 5}, Case{1, 4, kSceneSelectServer, 5, 4},
                       Case{0, 4, 6, 0, 7}, Case{2, 4, kSceneSelectServer, 0, 4}}) {
    trace.clear();
    app->DisplayRequest.Pending = 0;
    g_Settings.display_mode = c.mode;
    g_Settings.res_index = c.current;
    scenes->SceneNumber = c.sceneNumber;
    Send(WM_KEYDOWN, 'R');
    EXPECT_TRUE(trace.empty());  // never a key for the scene
    EXPECT_EQ(app->DisplayRequest.Pending, c.requested != 0) << c.mode << " " << c.current;
    if (c.requested != 0) {
      EXPECT_EQ(app->DisplayRequest.ResolutionIndex, c.requested);
      EXPECT_EQ(app->DisplayRequest.RequestedMode, c.mode);
      EXPECT_EQ(app->DisplayRequest.Prompt, 0);
    }
    EXPECT_EQ(g_Settings.res_index, c.saved);
  }

  // The next frame performs the request and keeps the size in the options.
  g_Settings.display_mode = 1;
  g_Settings.res_index = 2;
  scenes->SceneNumber = kSceneSelectServer;
  Send(WM_KEYDOWN, 'R');
  app->ApplyPendingResolution();
  EXPECT_EQ(app->Width, 1024);
  EXPECT_EQ(g_Settings.res_index, 3);
}

TEST_F(DisplayRoad, TheGameCursorFollowsTheModeTheScaleAndTheCarriedItem) {
  struct Case {
    float scale;
    int size;
  };
  for (const Case c : {Case{0.8f, 32}, Case{1.0f, 32}, Case{1.24f, 32}, Case{1.25f, 48},
                       Case{1.5f, 48}, Case{1.75f, 64}, Case{2.0f, 64}}) {
    g_UIScale = c.scale;
    SetGameCursor(1);
    EXPECT_EQ(g_CursorMode, 2);
    EXPECT_EQ(CursorResource(GetCursor()), kCursorNormal);
    EXPECT_EQ(CursorSize(GetCursor()), c.size) << c.scale;
  }

  // A client size large enough for scale 2 under option 200 brings the 64-pixel cursor.
  g_Settings.ui_scale = 200;
  app->ApplyClientSize(800, 600);
  EXPECT_EQ(CursorSize(GetCursor()), 32);
  app->ApplyClientSize(3840, 2160);
  EXPECT_EQ(CursorSize(GetCursor()), 64);

  // Mouse moves show the cursor of the UI cursor's state; mode 0 hides the system cursor.
  SCursor cursor;
  g_SCursor = &cursor;
  cursor.SetState(2);
  Send(WM_MOUSEMOVE, 0, MakeLParam(5, 5));
  EXPECT_EQ(CursorResource(GetCursor()), kCursorSecond);
  EXPECT_EQ(CursorSize(GetCursor()), 64);
  cursor.SetState(0);
  Send(WM_RBUTTONUP, 0, MakeLParam(5, 5));
  EXPECT_EQ(CursorResource(GetCursor()), kCursorNormal);
  // Over a character that can be attacked the pointer turns red, unless an item is carried.
  cursor.SetAttackShape(true);
  Send(WM_MOUSEMOVE, 0, MakeLParam(6, 5));
  EXPECT_EQ(CursorResource(GetCursor()), kCursorAttack);
  cursor.SetState(2);
  Send(WM_MOUSEMOVE, 0, MakeLParam(7, 5));
  EXPECT_EQ(CursorResource(GetCursor()), kCursorSecond);
  cursor.SetState(0), cursor.SetAttackShape(false);
  Send(WM_MOUSEMOVE, 0, MakeLParam(8, 5));
  EXPECT_EQ(CursorResource(GetCursor()), kCursorNormal);
  SetGameCursor(0);
  EXPECT_EQ(GetCursor(), nullptr);
  app->ApplyClientSize(800, 600);  // mode 0 keeps the system cursor hidden
  Send(WM_MOUSEMOVE, 0, MakeLParam(5, 5));
  EXPECT_EQ(GetCursor(), nullptr);
  g_SCursor = nullptr;
}

TEST_F(DisplayRoad, WithoutAWindowMousePositionsStayAsTheyCame) {
  InstallScene();
  Send(WM_MOUSEMOVE, 0, MakeLParam(700, 500));
  EXPECT_EQ(trace, (std::vector<std::string>{"mouse 512 700,500"}));
}

TEST_F(DisplayRoad, TheOptionsResetTheDeviceOnlyForNewMsaaOrVsync) {
  app->Render->meshManager = new MeshManager;  // past the first frame
  struct Case {
    int msaa, vsync;
    int failures;
    size_t resets;
    bool logged;
  };
  for (const Case c : {Case{0, 1, 0, 0, false}, Case{0, 0, 0, 1, false}, Case{0, 1, 1, 1, true}}) {
    system.ClearCalls();
    g_DeviceMsaa = c.msaa;
    g_DeviceVsync = c.vsync;
    if (c.failures > 0) {
      // Fails at once (a lost device), so no fallback runs.
      system.FailCall("Reset", D3DERR_DEVICELOST, c.failures);
    }
    app->DeviceResetRequested = 1;
    app->RunFrame();
    EXPECT_EQ(app->DeviceResetRequested, 0);
    EXPECT_EQ(system.Count("Reset"), c.resets) << c.vsync;
    EXPECT_EQ(Log().find("ResetForGraphics FAILED\r\n") != std::string::npos, c.logged);
  }
}

TEST_F(DisplayRoad, BootResetsTheDeviceWhenTheOptionsWantOtherGraphics) {
  ApplyBootGraphicsSettings();  // vsync on, no MSAA: as the device was made
  EXPECT_EQ(system.Count("Reset"), 0u);

  g_Settings.gfx_preset = kPresetCustom;
  g_Settings.custom.vsync = 0;
  system.FailCall("Reset", D3DERR_DEVICELOST, 1);
  ApplyBootGraphicsSettings();
  EXPECT_EQ(g_DeviceVsync, 0);
  EXPECT_EQ(system.Count("Reset"), 1u);
  EXPECT_NE(Log().find("ResetForGraphics (boot) FAILED\r\n"), std::string::npos);
}

}  // namespace
