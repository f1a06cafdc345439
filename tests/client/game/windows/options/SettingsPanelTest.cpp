// The options window on the running application over the recording system (1920 x 1080
// desktop, 1920 x 1040 work area): value texts, clicks, "Padrão" and "Cancelar", the paths
// of "Aplicar", the prompts and the revert countdown, destruction under a prompt, its
// drawing layers and its modal mouse.
#include <cstring>
#include <filesystem>
#include <string>

#include "../../core/app/DisplayFixture.h"
#include "game/core/app/NewApp.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SMessagePanel.h"
#include "game/ui/controls/SText.h"
#include "game/ui/controls/SettingsSlider.h"
#include "game/windows/options/AddSettingsPanel.h"
#include "game/windows/options/ChatChannels.h"
#include "game/windows/options/ChatCheck.h"
#include "game/windows/options/OptionGlobals.h"
#include "game/windows/options/SettingsSkin.h"
#include "game/windows/options/SliceButton.h"
#include "platform/Clock.h"

namespace {

using Opt = SettingsPanel;

// Opens the options window in a scene of the running application and drives it by control events,
// draws and a few mouse events. A test changes the window's edited options, directly or by clicks,
// and then looks for the result in the controls, in the globals and the display request that
// applying writes, and in the option files. Value buttons send 67100 plus the option and sliders
// 67250 plus the option; 67195 to 67197 apply, cancel and load defaults, and 67198 and 67199
// answer a prompt. Drawing is part of the control flow, as it takes over waiting prompts and runs
// the countdown.
class SettingsWindow : public DisplayFixture {
protected:
  SettingsWindow() {
    // The skin, the chat switch and the restart request are globals that an earlier test may have
    // changed, so they are put back before the window is built.
    ForgetSettingsSkin();
    g_ChatSyncEnabled = 0;
    g_RestartRequested = 0;
    // In this scene a display change can be made in place. The apply test moves to scene 6 to get
    // the restart question instead. The number is set before the scene and window are made.
    scenes->SceneNumber = kSceneSelectServer;
    scene = InstallScene();
    window = AddSettingsPanel(scene->ControlContainer);
    HighEndAdapter();
  }
  ~SettingsWindow() override { ForgetSettingsSkin(); }

  // A discrete adapter of the high class that can do everything.
  void HighEndAdapter() {
    // Writes the caps straight into the render object, so they take effect without a new device.
    // Tests that take an ability away call this again to get it back.
    GpuAdapterInfo& a = app->Render->adapterInfo;
    a.pixelShaderMajor = a.vertexShaderMajor = 3;
    a.vendorId = 0x10DE;
    a.description = "NVIDIA GeForce GTX 1060";
    a.textureMemory = 4ull << 30;
    a.maxAnisotropy = 16;
    a.msaa2x = a.msaa4x = a.msaa8x = true;
    a.immediatePresentation = a.shadowSupport = a.postProcessingSupport = true;
  }
  // Goes straight to the window's handler with code 0, past the mouse and the button's own state.
  // The result 1 means that the number was recognised; a grey row also answers 1 and simply
  // changes nothing.
  void Click(uint32_t id) { EXPECT_EQ(window->OnControlEvent(id, 0), 1) << id; }
  // A value button's caption; a slider row's value text.
  std::string Caption(int option) {
    // Slider rows have no caption control, so their text comes from the window's own formatter.
    const SText* caption = window->rows[option].caption;
    return caption != nullptr ? caption->GetText() : window->FormatOptionValue(option);
  }
  // The options as the files hold them now.
  ClientSettings Stored() {
    // Clears the options first, so that what is returned was read from the files and not left in
    // memory. As a side effect g_Settings now holds the stored options, which the next Open starts
    // from.
    g_Settings = ClientSettings{};
    LoadClientSettings();
    return g_Settings;
  }
  std::string Notice() {
    // A hidden notice counts as no notice, even if its label still holds text from an earlier one.
    return scene->NoticePanel->visible != 0 ? scene->NoticePanel->label->GetText() : "";
  }
  // Builds the draw lists without showing anything. The window does its timed work while it is
  // drawn, so a test that advances the clock needs a frame before it sees an effect.
  void Frame() { scene->ControlContainer->BuildDrawLayers(); }
  // The layer a record was appended to in the last frame, or -1.
  int LayerOfSprite(const UISpriteRecord& record) const {
    // Records are matched by address, so two sprites with the same contents are not confused. A
    // control that was hidden in the last frame is in no list and gives -1.
    for (int n = 0; n < kDrawLayerCount; ++n)
      for (const UISpriteRecord* r = scene->ControlContainer->layers[n].head; r != nullptr; r = r->next)
        if (r == &record) return n;
    return -1;
  }

  TraceScene* scene;
  SettingsPanel* window;
};

TEST_F(SettingsWindow, ValueTextsAndGreyRows) {
  window->Open();
  struct Case {
    const char* what;
    // The lambdas in the table capture nothing, so they convert to this plain pointer. Each gets
    // both the options and the adapter, because some texts depend on what the adapter can do.
    void (*set)(ClientSettings&, GpuAdapterInfo&);
    int option;
    const char* text;
    bool grey;
  };
  const Case cases[] = {
      {"windowed size", [](ClientSettings& s, GpuAdapterInfo&) { s.res_index = 4; }, Opt::kResolution, "1280x720", false},
      {"index outside the table", [](ClientSettings& s, GpuAdapterInfo&) { s.res_index = 20; }, Opt::kResolution, "?", false},
      {"borderless shows the desktop", [](ClientSettings& s, GpuAdapterInfo&) { s.display_mode = 2; }, Opt::kResolution,
       "Área de trabalho 1920x1080", true},
      {"mode", [](ClientSettings& s, GpuAdapterInfo&) { s.display_mode = 2; }, Opt::kDisplayMode, "Sem bordas", false},
      {"ui scale", [](ClientSettings& s, GpuAdapterInfo&) { s.ui_scale = 85; }, Opt::kUiScale, "85%", false},
      {"view distance", [](ClientSettings& s, GpuAdapterInfo&) { s.view_distance = 3; }, Opt::kViewDistance, "Muito longa", false},
      {"auto preset names the class", [](ClientSettings& s, GpuAdapterInfo&) { s.gfx_preset = 0; }, Opt::kPreset,
       "Automático (Alto)", false},
      {"custom preset", [](ClientSettings& s, GpuAdapterInfo&) { s.gfx_preset = 5; }, Opt::kPreset, "Personalizado", false},
      {"anisotropy resolved", [](ClientSettings& s, GpuAdapterInfo&) { s.gfx_preset = 4; }, Opt::kAnisotropy, "16x", false},
      {"no anisotropic filter", [](ClientSettings&, GpuAdapterInfo& a) { a.maxAnisotropy = 1; }, Opt::kAnisotropy,
       "Não suportado", true},
      {"msaa off", [](ClientSettings& s, GpuAdapterInfo&) { s.gfx_preset = 1; }, Opt::kMsaa, "Desligado", false},
      {"no msaa", [](ClientSettings&, GpuAdapterInfo& a) { a.msaa2x = a.msaa4x = a.msaa8x = false; }, Opt::kMsaa,
       "Não suportado", true},
      {"cap under vsync",
       [](ClientSettings& s, GpuAdapterInfo&) {
         // The preset has to be Custom for the custom values to count; under any other preset the
         // row would show the preset's own vsync and cap.
         s.gfx_preset = 5;
         s.custom.vsync = 1;
       },
       Opt::kFpsCap, "Inativo (VSync)", true},
      {"no cap",
       [](ClientSettings& s, GpuAdapterInfo&) {
         s.gfx_preset = 5;
         s.custom.vsync = 0, s.custom.fps_cap = 0;
       },
       Opt::kFpsCap, "Sem limite", false},
      {"cap", [](ClientSettings& s, GpuAdapterInfo&) { s.gfx_preset = 5, s.custom.vsync = 0, s.custom.fps_cap = 144; },
       Opt::kFpsCap, "144 FPS", false},
      {"shadows off", [](ClientSettings& s, GpuAdapterInfo&) { s.gfx_preset = 5, s.custom.shadows = 0; }, Opt::kShadows,
       "Desligado", false},
      {"no post-processing", [](ClientSettings&, GpuAdapterInfo& a) { a.postProcessingSupport = false; }, Opt::kFxaa,
       "Não suportado", true},
      {"sharpen above 2 is the strongest", [](ClientSettings& s, GpuAdapterInfo&) { s.gfx_preset = 5, s.custom.sharpen = 7; },
       Opt::kSharpen, "Média", false},
      {"cursor", [](ClientSettings& s, GpuAdapterInfo&) { s.hardware_cursor = 0; }, Opt::kCursor, "Desenhado pelo jogo", false},
      {"keys", [](ClientSettings& s, GpuAdapterInfo&) { s.key_type = 1; }, Opt::kKeys, "Alternativas", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Adapter and options start anew for each case. Otherwise the case with maxAnisotropy 1 would
    // turn the later ones grey as well.
    HighEndAdapter();
    window->edited = ClientSettings{};
    c.set(window->edited, app->Render->adapterInfo);
    // Writing to edited does not touch the controls, so they have to be refreshed before the
    // captions are read.
    window->RefreshControls();
    EXPECT_EQ(Caption(c.option), c.text);
    EXPECT_EQ(window->IsOptionDisabled(c.option), c.grey);
    // Slider rows have no caption to check. For buttons the text colour must agree with the grey
    // flag, so that a row that takes no click also looks that way.
    if (const SText* caption = window->rows[c.option].caption) {
      EXPECT_EQ(caption->TextColor(), c.grey ? 0xFFA09888u : 0xFFE8DCC0u);
    }
  }
}

TEST_F(SettingsWindow, GraphicsClicksSwitchToCustomFromWhatThePlayerSaw) {
  window->Open();
  window->edited.gfx_preset = kPresetHigh;
  // Taken before the click: the custom values must start from what High resolves to on this
  // adapter, not from the custom values stored earlier.
  const GraphicsValues high = ResolveEffectiveGraphics(window->edited);
  Click(67100 + Opt::kAnisotropy);
  GraphicsValues expected = high;
  // High resolves to 16 here, the top step, so the click is expected to wrap round to 0. The other
  // fields must stay as High had them.
  expected.anisotropy = high.anisotropy == 16 ? 0 : high.anisotropy * 2;
  EXPECT_EQ(window->edited.gfx_preset, kPresetCustom);
  EXPECT_EQ(window->edited.custom, expected);
  EXPECT_EQ(Caption(Opt::kPreset), "Personalizado");
  EXPECT_EQ(g_Anisotropy, expected.anisotropy) << "previewed at once";

  // Under vsync the frame cap takes no click and nothing is applied again.
  window->edited.custom.vsync = 1;
  const ClientSettings before = window->edited;
  // No option resolves to -7, so finding it unchanged after the click proves that nothing was
  // applied again.
  g_Anisotropy = -7;
  Click(67100 + Opt::kFpsCap);
  EXPECT_EQ(window->edited.custom, before.custom);
  EXPECT_EQ(g_Anisotropy, -7);

  // Without shadow support the shadow row goes 0, 1, 0.
  app->Render->adapterInfo.shadowSupport = false;
  window->edited.custom.shadows = 0;
  // Starting from 0 with levels 2 and 3 out of reach, each click just switches between on and off.
  for (int expectedLevel : {1, 0, 1}) {
    Click(67100 + Opt::kShadows);
    EXPECT_EQ(window->edited.custom.shadows, expectedLevel);
  }
  // The preset steps Auto .. Ultra and back; Custom goes to Auto.
  for (int expectedPreset : {0, 1, 2, 3, 4, 0}) {
    Click(67100 + Opt::kPreset);
    EXPECT_EQ(window->edited.gfx_preset, expectedPreset);
  }
  // Without post-processing the FXAA row changes nothing.
  app->Render->adapterInfo.postProcessingSupport = false;
  // The preset is the telling sign: a click that had been accepted would have switched it from
  // Auto to Custom.
  Click(67100 + Opt::kFxaa);
  EXPECT_EQ(window->edited.gfx_preset, kPresetAuto);
}

TEST_F(SettingsWindow, ResolutionAndModeStepping) {
  window->Open();
  const std::vector<int> windowed = ValidResolutions(kDisplayWindowed);
  // With a single valid size the first and the last would be the same, and wrapping could not be
  // told from standing still.
  ASSERT_GE(windowed.size(), 2u);
  ClientSettings& s = window->edited;
  s.display_mode = kDisplayWindowed;
  s.res_index = windowed.back();
  Click(67290);  // ">" wraps to the first
  EXPECT_EQ(s.res_index, windowed.front());
  Click(67140);  // "<" wraps back to the last
  EXPECT_EQ(s.res_index, windowed.back());
  // An index that is not in the list has no neighbours, so a step forward lands on the first valid
  // size and a step back on the last.
  s.res_index = 19;  // not valid in a window
  Click(67100);
  EXPECT_EQ(s.res_index, windowed.front());
  s.res_index = 19;
  Click(67140);
  EXPECT_EQ(s.res_index, windowed.back());

  // Window -> borderless: no arrows, the desktop size, the row grey and deaf.
  s.res_index = 15;
  Click(67100 + Opt::kDisplayMode);
  EXPECT_EQ(s.display_mode, kDisplayBorderless);
  EXPECT_EQ(window->arrows->visible, 0);
  EXPECT_EQ(Caption(Opt::kResolution), "Área de trabalho 1920x1080");
  // Without the arrows the button takes the whole width of the row. Once they return it starts
  // further right, at 288, to make room for "<".
  EXPECT_FLOAT_EQ(window->rows[Opt::kResolution].button->width, 204 * g_UIScaleX);
  // The click is recognised but must not step the index, since the size shown is the desktop's.
  Click(67100);
  EXPECT_EQ(s.res_index, 15);
  // Borderless -> full screen: 1920 x 1200 is no full-screen mode here, so a valid one.
  Click(67100 + Opt::kDisplayMode);
  EXPECT_EQ(s.display_mode, kDisplayFullScreen);
  EXPECT_EQ(s.res_index, 14);
  EXPECT_EQ(window->arrows->visible, 1);
  EXPECT_FLOAT_EQ(window->rows[Opt::kResolution].button->x, 288 * g_UIScaleX);
  // "<" on the mode goes back.
  window->OnOptionClicked(Opt::kDisplayMode, -1);
  EXPECT_EQ(s.display_mode, kDisplayBorderless);
}

TEST_F(SettingsWindow, DefaultsKeepTheDisplayAndCancelGoesBackToTheSavedOptions) {
  // Set before opening, because Open takes its copy of the saved options from g_Settings.
  g_Settings.res_index = 3;
  g_Settings.display_mode = kDisplayFullScreen;
  g_Settings.hide_scenery = 1;
  g_Settings.chat_guilda = 0;
  g_Settings.gfx_preset = kPresetLow;
  window->Open();
  Click(67197);  // "Padrão"
  ClientSettings expected;
  expected.res_index = 3, expected.display_mode = kDisplayFullScreen;
  // Comparing the bytes covers all the options at once, so one that the defaults forget to reset
  // fails here too, such as the chat_guilda set to 0 above.
  EXPECT_EQ(std::memcmp(&window->edited, &expected, sizeof expected), 0);
  EXPECT_EQ(g_HideScenery, 0) << "previewed";
  EXPECT_EQ(Caption(Opt::kPreset), "Automático (Alto)");
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / kConfigBinFile)) << "nothing saved";
  EXPECT_EQ(window->visible, 1);

  Click(67196);  // "Cancelar"
  EXPECT_EQ(window->visible, 0);
  // Cancelling has to undo the preview in both places, the edited copy and the global that the
  // game reads.
  EXPECT_EQ(window->edited.hide_scenery, 1);
  EXPECT_EQ(g_HideScenery, 1) << "the saved options applied again";

  // Opening again shows tab 0 and the stored options, whatever was previewed.
  window->Open();
  Click(67192);
  window->edited.hide_scenery = 0;
  // Opened again without being closed. The edited copy is still replaced and the tab goes back
  // from 2 to 0.
  window->Open();
  EXPECT_EQ(window->selectedTab, 0);
  EXPECT_EQ(window->pages[0]->visible, 1);
  EXPECT_EQ(window->pages[2]->visible, 0);
  EXPECT_EQ(window->edited.hide_scenery, 1);
}

TEST_F(SettingsWindow, ApplySavesAppliesAndAsksForWhatItCannotDoItself) {
  window->Open();
  // A plain change: saved, applied, the window closes.
  window->edited.hide_effects = 1;
  Click(67195);
  EXPECT_EQ(window->visible, 0);
  // From here on g_Settings holds what the files say, because Stored() reloads it.
  EXPECT_EQ(Stored().hide_effects, 1);
  EXPECT_EQ(g_HideEffects, 1);
  // An option that the device does not depend on must not cost a device reset.
  EXPECT_EQ(app->DeviceResetRequested, 0);

  // MSAA and the texture form: a device reset and textures in the new form.
  window->Open();
  window->edited.gfx_preset = kPresetCustom;
  // Starts from the values already in effect, so that the sample count is the one graphics value
  // that differs and is what causes the reset.
  window->edited.custom = ResolveEffectiveGraphics(window->saved);
  // Picks whichever of 2 and 4 is not in use, so there is a change whatever the adapter resolves
  // to.
  const int32_t msaa = window->edited.custom.msaa == 4 ? 2 : 4;
  window->edited.custom.msaa = msaa;
  window->edited.dxt_textures = 0;
  Click(67195);
  EXPECT_EQ(g_DeviceMsaa, msaa);
  EXPECT_EQ(app->DeviceResetRequested, 1);
  EXPECT_EQ(g_UseDxtTextures, 0);

  // A display change in a scene that allows it: NewApp is asked, the window stays open.
  window->Open();
  // A copy, not a reference, since applying replaces the window's saved options before the request
  // is checked.
  const ClientSettings before = window->saved;
  window->edited.res_index = 3;
  Click(67195);
  // The window waits for the switch, as the question whether to keep it will be asked here. For
  // that the request has Prompt set and carries the display options to go back to.
  EXPECT_EQ(window->visible, 1);
  EXPECT_EQ(app->DisplayRequest.Pending, 1);
  EXPECT_EQ(app->DisplayRequest.ResolutionIndex, 3);
  EXPECT_EQ(app->DisplayRequest.Prompt, 1);
  EXPECT_EQ(app->DisplayRequest.IsRevert, 0);
  EXPECT_EQ(app->DisplayRequest.Previous.res_index, before.res_index);
  // The new index is written before the switch has been made, so a refused or reverted switch has
  // to write the files again.
  EXPECT_EQ(Stored().res_index, 3);

  // Elsewhere it cannot switch in place: the restart question.
  app->DisplayRequest.Pending = 0;
  scenes->SceneNumber = 6;
  window->Open();
  window->edited.res_index = 2;
  Click(67195);
  EXPECT_EQ(app->DisplayRequest.Pending, 0);
  EXPECT_EQ(window->promptKind, Opt::kRestartNeeded);
  EXPECT_EQ(window->promptBox->visible, 1);
  // The prompt takes the place of the tabs, which come back when it is answered.
  EXPECT_EQ(window->tabBar->visible, 0);
  EXPECT_STREQ(window->promptTitle->GetText(), "Reiniciar");
  EXPECT_STREQ(window->promptLines[0]->GetText(), "Algumas opções exigem reiniciar o jogo.");
  EXPECT_STREQ(window->promptCaptions[0]->GetText(), "Agora");
  Click(67199);  // "Depois": the saved options wait for the next start
  EXPECT_EQ(window->visible, 0);
  EXPECT_EQ(window->promptKind, 0);
  EXPECT_EQ(window->tabBar->visible, 1);
  EXPECT_EQ(Stored().res_index, 2);
}

TEST_F(SettingsWindow, ASaveThatFailsIsReportedAndTheOptionsStillTakeEffect) {
  // A directory under the file's name makes opening the file fail without any change of
  // permissions.
  std::filesystem::create_directory(folder.Path() / kConfigBinFile);  // there, but unreadable
  window->Open();
  window->edited.hide_scenery = 1;
  Click(67195);
  EXPECT_EQ(Notice(), "Não foi possível salvar as opções (Config.bin).");
  EXPECT_EQ(scene->NoticePanel->duration, 4000);
  // The window counts the new options as saved although the file was not written, so cancelling
  // later does not go back behind them.
  EXPECT_EQ(window->saved.hide_scenery, 1);
  EXPECT_EQ(g_HideScenery, 1);
}

TEST_F(SettingsWindow, TheKeepOrRevertCountdownRevertsAtZero) {
  // A switch from index 2 to 3 that NewApp made: the window opens with the question.
  g_Settings.res_index = 3;
  g_DisplayPromptSettings = ClientSettings{};
  g_DisplayPromptSettings.res_index = 2;
  g_DisplayPromptCode = 1;
  g_DisplayPromptTime = platform::timeGetTime();
  // The 5 seconds spent here are not taken off the countdown: it still begins at 15 when the
  // window opens.
  clock.Advance(5000);  // still in time
  window->Open();
  ASSERT_EQ(window->promptKind, Opt::kKeepOrRevert);
  // The code is cleared when it is taken, so the same prompt is not shown a second time.
  EXPECT_EQ(g_DisplayPromptCode, 0);
  EXPECT_STREQ(window->promptLines[0]->GetText(), "Manter esta resolução?");
  // Each round draws and then lets one second pass, so after 15 rounds exactly 15000 ms have gone
  // by and the next frame meets the deadline itself.
  for (int seconds = 15; seconds >= 1; --seconds) {
    Frame();
    EXPECT_EQ(window->promptLines[1]->GetText(), "Revertendo em " + std::to_string(seconds) + " s");
    clock.Advance(1000);
  }
  Frame();  // the deadline now
  EXPECT_EQ(window->promptKind, 0);
  EXPECT_EQ(window->visible, 0);
  EXPECT_EQ(Stored().res_index, 2);
  EXPECT_EQ(app->DisplayRequest.Pending, 1);
  EXPECT_EQ(app->DisplayRequest.ResolutionIndex, 2);
  // The way back is marked as a revert and asks for no prompt; with one, it would lead to another
  // countdown.
  EXPECT_EQ(app->DisplayRequest.IsRevert, 1);
  EXPECT_EQ(app->DisplayRequest.Prompt, 0);
}

TEST_F(SettingsWindow, AnOpenWindowTakesAHandedOverPromptWhenItDraws) {
  window->Open();
  // The window is already open, so here it is the frame and not Open that has to pick up the code.
  // 3 is the failed switch.
  g_DisplayPromptCode = 3;
  g_DisplayPromptTime = platform::timeGetTime();
  g_DisplayPromptSettings.res_index = 2;
  Frame();
  EXPECT_EQ(g_DisplayPromptCode, 0);
  EXPECT_EQ(window->promptKind, Opt::kSwitchFailed);
  EXPECT_EQ(window->previousDisplay.res_index, 2);
  EXPECT_STREQ(window->promptLines[0]->GetText(), "Não foi possível aplicar a resolução.");
  EXPECT_STREQ(window->promptCaptions[0]->GetText(), "Reiniciar");
  // The page behind the prompt is hidden, so its controls are neither drawn nor hit.
  EXPECT_EQ(window->pages[0]->visible, 0);
  // The UI's rescale reaches the controls outside the scene's tree.
  const float titleWidth = window->promptTitle->width;
  window->Rescale(1.5f);
  EXPECT_FLOAT_EQ(window->promptTitle->width, titleWidth * 1.5f);
}

TEST_F(SettingsWindow, AFrameSteppingPastTheDeadlineStillReverts) {
  window->Open();
  // Skips the handover through the globals and puts the question up directly, with the old index
  // placed where the answer looks for it.
  window->previousDisplay.res_index = 2;
  window->ShowPrompt(Opt::kKeepOrRevert);
  // 15000 - 14000 leaves 1000 ms, shown as 1 s.
  clock.Advance(14000);
  Frame();
  EXPECT_EQ(window->promptLines[1]->GetText(), std::string("Revertendo em 1 s"));
  // The clock is now at 15040 ms. The time left would be -40, which in unsigned arithmetic becomes
  // a huge number, so the deadline has to be recognised when it is passed and not just when it is
  // hit.
  clock.Advance(1040);  // one slow frame, 40 ms past
  Frame();
  EXPECT_EQ(window->promptKind, 0);
  EXPECT_EQ(Stored().res_index, 2);
}

TEST_F(SettingsWindow, PromptAnswers) {
  struct Case {
    const char* what;
    int kind;
    uint32_t button;
    int32_t sceneKind;
    int restarts;           // g_RestartRequested afterwards
    const char* notice;     // empty for none
    int32_t storedIndex;    // the files' resolution afterwards (previous 2, new 3)
  };
  // Kinds 1, 2 and 3 are the keep question, the restart question and the failed switch. The
  // previous index 2 is written back by the second button of kinds 1 and 3; the other answers
  // leave 3 in the files.
  const Case cases[] = {
      {"keep", 1, 67198, 0, 0, "", 3},
      {"revert", 1, 67199, 0, 0, "", 2},
      {"restart now", 2, 67198, 0, 1, "", 3},
      {"restart refused in the field", 2, 67198, kKindField, 0, "Aguarde alguns segundos e tente novamente.", 3},
      {"failed switch, later", 3, 67199, 0, 0, "", 2},
      {"failed switch, restart", 3, 67198, 0, 1, "", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The request and the notice would otherwise carry over from the case before and pass for a
    // result of this one.
    g_RestartRequested = 0;
    scene->Kind = c.sceneKind;
    scene->NoticePanel->visible = 0;
    g_Settings.res_index = 3;
    // Puts the new index into the files first, so that a 2 found afterwards can only come from the
    // answer.
    g_Settings.Save();
    window->Open();
    window->previousDisplay.res_index = 2;
    window->ShowPrompt(c.kind);
    Click(c.button);
    // The window closes after each answer, also when the restart is refused in the field and just
    // a notice is left.
    EXPECT_EQ(window->visible, 0);
    EXPECT_EQ(window->promptKind, 0);
    EXPECT_EQ(g_RestartRequested, c.restarts);
    EXPECT_EQ(Notice(), c.notice);
    EXPECT_EQ(Stored().res_index, c.storedIndex);
  }
  // Esc answers a prompt as its second button does.
  window->Open();
  window->previousDisplay.res_index = 2;
  window->ShowPrompt(Opt::kKeepOrRevert);
  // The question has not been confirmed, so closing the window counts as a no and brings the old
  // display back into the files.
  window->Close();
  EXPECT_EQ(window->visible, 0);
  EXPECT_EQ(Stored().res_index, 2);
}

TEST_F(SettingsWindow, DestroyingTheSceneUnderTheQuestionRestoresThePreviousDisplay) {
  g_Settings.res_index = 3;
  g_Settings.display_mode = kDisplayFullScreen;
  // The files hold the new display while the question is open. If the window vanished without an
  // answer, the next start would use a display that nobody confirmed.
  g_Settings.Save();
  window->Open();
  window->previousDisplay.res_index = 2;
  window->previousDisplay.display_mode = kDisplayWindowed;
  window->ShowPrompt(Opt::kKeepOrRevert);
  // Destroyed directly, with no Close before it, so the destructor alone has to write the previous
  // options back and clear the global pointer.
  delete window;
  EXPECT_EQ(g_SettingsPanel, nullptr);
  const ClientSettings stored = Stored();
  EXPECT_EQ(stored.res_index, 2);
  EXPECT_EQ(stored.display_mode, kDisplayWindowed);
}

TEST_F(SettingsWindow, ChatBoxesAreGreyAndDeafInTheFieldWithoutChatSync) {
  // Set before opening, as the boxes take their enabled state from the kind of scene and the chat
  // switch together.
  scene->Kind = kKindField;
  window->Open();
  ChatCheck* reino = window->chatBoxes[0];
  EXPECT_FALSE(reino->checkEnabled);
  EXPECT_TRUE(window->IsOptionDisabled(Opt::kChatReino));
  // The event is answered with 1, but the option keeps its value.
  Click(67240);
  EXPECT_EQ(window->edited.chat_reino, 1);
  g_ChatSyncEnabled = 1;
  // The switch is a plain global that the window does not watch, so the box becomes usable at the
  // next refresh.
  window->RefreshControls();
  EXPECT_TRUE(reino->checkEnabled);
  Click(67240);
  EXPECT_EQ(window->edited.chat_reino, 0);
  EXPECT_FALSE(reino->checked);
}

TEST_F(SettingsWindow, SlidersWriteTheirWordAndTheUiScaleStopsWhereTheLayoutFits) {
  window->Open();  // 800 x 600: the layout fits at 82 %, so 80 is the most
  SettingsSlider* scale = window->rows[Opt::kUiScale].slider;
  EXPECT_EQ(scale->minimum, 75);
  // Steps of 5 from 75 give 80 and then 85, and 85 is more than the 82 % that fit.
  EXPECT_EQ(scale->maximum, 80);
  EXPECT_EQ(scale->step, 5);
  EXPECT_STREQ(scale->valueText->GetText(), "80%");
  SettingsSlider* music = window->rows[Opt::kMusicVolume].slider;
  music->SetValue(20);
  // Setting the value tells nobody, so the event that a drag would have sent is sent by hand. The
  // window then reads the number from the slider, as the event carries none.
  Click(67250 + Opt::kMusicVolume);
  EXPECT_EQ(window->edited.music_volume, 20);
  EXPECT_EQ(app->MusicVolume, 20);
  EXPECT_EQ(window->OnControlEvent(67250 + Opt::kShowFps, 0), 0) << "no slider there";
  EXPECT_EQ(window->OnControlEvent(67195, 1), 0) << "only code 0";
}

TEST_F(SettingsWindow, TheWindowDrawsAboveTheSceneAndTakesEveryMouseEvent) {
  window->Open();
  Frame();
  // Each level of nesting adds one layer: the window is on 20, its content on 21, the page on 22,
  // a row's label on 23, and the text inside a slider on 24.
  EXPECT_EQ(LayerOfSprite(window->sprite), 20);
  EXPECT_EQ(LayerOfSprite(window->rows[Opt::kResolution].label->textLayers[0]), 23) << "content 21, page 22";
  EXPECT_EQ(LayerOfSprite(window->rows[Opt::kBrightness].slider->valueText->textLayers[0]), 24)
      << "a slider's text one deeper";
  EXPECT_EQ(LayerOfSprite(window->promptLines[0]->textLayers[0]), -1) << "the hidden prompt";
  EXPECT_EQ(scene->ControlContainer->GetTopControl(), window);

  // A press on the "Gráficos" tab reaches it through the window; nothing behind hears it.
  SliceButton* tab = window->tabButtons[1];
  // Each position is relative to the parent, so the point on the screen is the sum of the whole
  // chain, plus 3 to land inside the tab.
  const int px = static_cast<int>(window->x + window->content->x + window->tabBar->x + tab->x + 3);
  const int py = static_cast<int>(window->y + window->content->y + window->tabBar->y + tab->y + 3);
  // Buttons refuse a click that comes within 100 ms of the last one, so time has to pass before
  // the press.
  clock.Advance(1000);
  g_LeftPressStarted = 1;
  // Sent to the container and not to the window, which also tests that the container hands the
  // press to its top control.
  EXPECT_EQ(scene->ControlContainer->OnMouseEvent(513, 1, px, py), 1);
  g_LeftPressStarted = 0;
  EXPECT_EQ(window->selectedTab, 1);
  EXPECT_EQ(window->pages[1]->visible, 1);
  window->Close();
  // The same point that just hit the tab: once hidden, the window must let mouse events through to
  // the scene.
  EXPECT_EQ(window->OnMouseEvent(513, 1, px, py), 0) << "hidden";
}

}  // namespace
