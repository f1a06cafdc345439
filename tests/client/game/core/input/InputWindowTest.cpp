// Input with a real window (Xvfb or the offscreen driver): the start-up of the translator,
// keyboard-layout changes, the accelerator and a mouse click in the real loop.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

#include "SceneFileWriters.h"
#include "TempFolder.h"
#include "game/core/Log.h"
#include "game/core/TimerManager.h"
#include "game/core/app/NewApp.h"
#include "game/core/input/EventTranslator.h"
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/render/RenderDevice.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SCursor.h"
#include "game/ui/controls/SEditableText.h"
#include "game/ui/controls/SText.h"
#include "platform/Ime.h"
#include "platform/MessageLoop.h"
#include "platform/Window.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/ScriptedIme.h"
#include "platform/testing/ScriptedMouse.h"

namespace {

using namespace platform;

// Writes mouse presses and commands and ends the loop at the first one. On a shared X
// display another program's window may take the focus (and with it the mouse and the held
// keys) between the injected events, so the injection is repeated every few hundred frames
// until something arrives, and the loop gives up after many frames.
class LoopScene : public KNScene {
public:
  explicit LoopScene(std::vector<std::string>* trace) : trace_(trace) {}
  // Pushes the test's events again. The test makes the first call itself before Run, and FrameMove
  // repeats it at frames 300, 600 and so on.
  std::function<void()> inject;
  int OnMouseEvent(uint32_t message, uintptr_t, int x, int y) override {
    // Moves and releases are left alone, so that only a left press can end the loop.
    if (message != WM_LBUTTONDOWN) return 0;
    return Note("press " + std::to_string(x) + "," + std::to_string(y));
  }
  int OnCommand(int command) override { return Note("command " + std::to_string(command)); }
  int FrameMove(uint32_t) override {
    // Exit code 1 tells giving up apart from the 0 that Note posts, which is what the loop tests
    // expect from Run.
    if (++frames == 20000) PostQuitMessage(1);
    if (frames % 300 == 0 && inject) inject();
    return 0;
  }

  int frames = 0;

private:
  // Records what arrived, then asks the loop to end. The 1 it returns reports the event as handled
  // to the caller of OnMouseEvent or OnCommand.
  int Note(const std::string& what) {
    trace_->push_back(what);
    PostQuitMessage(0);
    return 1;
  }
  // Not owned. It points at the fixture's trace, which outlives the scene because members are
  // destroyed after the fixture's destructor body has run.
  std::vector<std::string>* trace_;
};

// Builds the application by hand around a real 320 x 240 window, without OpenGL and without input.
// Each test calls InitializeInput itself, so it can look at the window before start-up or make
// start-up fail.
class InputWindow : public ::testing::Test {
protected:
  InputWindow() {
    app = new NewApp;
    // The log is opened by a relative name, so the folder must change first. Closing and reopening
    // then puts the file into the temporary folder, where LogText reads it.
    std::filesystem::current_path(folder.Path());
    LogClose();
    LogOpen();
    WindowDesc desc;
    desc.width = 320;
    desc.height = 240;
    desc.proc = WndProc;
    desc.openGl = false;
    app->Window = Window::Create(desc);
    g_hWnd = app->Window;
    app->Clock = new TimerManager;
    g_TimerManager = app->Clock;
    new ObjectManager;  // registers itself with the application
  }
  ~InputWindow() override {
    // Cleanup comes before the window is destroyed because it hands the window back its earlier
    // input context. Some tests have already called it, so it must bear a second call.
    app->Cleanup();
    if (IsWindow(app->Window)) app->Window->Destroy();
    g_hWnd = nullptr;
    delete app;
  }
  // A fatal assertion cannot stand in a constructor, as it returns from the function. Failing here
  // keeps the test body from running with a null window, while the destructor still runs.
  void SetUp() override { ASSERT_NE(app->Window, nullptr) << "no display"; }

  // Makes a scene current and hangs it under the root. A test may call this more than once; the
  // newest scene is then the current one.
  LoopScene* InstallScene() {
    auto* scene = new LoopScene(&trace);
    app->Objects->SetCurrentScene(scene);
    app->Objects->Root->AddChild(scene);
    return scene;
  }
  // Takes a copy so that it can stamp the window's id on key events. For other event types the
  // caller fills in the id. A failed assertion only leaves Push, and the test goes on.
  void Push(SDL_Event e) {
    if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) e.key.windowID = app->Window->SdlId();
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  static std::string LogText() {
    // Closing first gets buffered text into the file before it is read. The log stays closed
    // afterwards.
    LogClose();
    std::ifstream in("clientlogs.log", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  testsupport::TempFolder folder;
  platform::testing::MessageBoxRecorder boxes;
  NewApp* app = nullptr;
  std::vector<std::string> trace;
};

TEST_F(InputWindow, StartUpGivesTheWindowTheTranslatorsContextUntilCleanup) {
  // Read before start-up, because InitializeInput puts the translator's own context in its place.
  const HIMC previous = ImmGetContext(app->Window);
  ASSERT_EQ(app->InitializeInput(), 1);
  ASSERT_NE(app->Input, nullptr);
  EXPECT_EQ(g_EventTranslator, app->Input);
  EXPECT_NE(app->Input->Mouse, nullptr);
  EXPECT_EQ(app->Input->Acquired, 1);
  EXPECT_EQ(app->Input->PreviousImeContext, previous);
  EXPECT_EQ(ImmGetContext(app->Window), app->Input->ImeContext);
  // WM_IME_SETCONTEXT (0, 0x8000000E) went through the window procedure to the system.
  EXPECT_FALSE(ImeDisplayOf(app->Window).active);
  EXPECT_EQ(ImeDisplayOf(app->Window).showFlags, 0x8000000Eu);
  EXPECT_STREQ(app->Input->ImeBuffer, "Default IME");
  // Kept in a local, since the translator should not be reached through app once Cleanup has run.
  const HIMC own = app->Input->ImeContext;
  app->Cleanup();
  EXPECT_EQ(ImmGetContext(app->Window), previous);
  EXPECT_FALSE(ImmSetOpenStatus(own, true));  // destroyed
}

TEST_F(InputWindow, StartUpFailsWhenTheMouseCannotBeMade) {
  platform::testing::ScriptedMouse mouse;
  mouse.failLevel = di::DIERR_INVALIDPARAM;
  EXPECT_EQ(app->InitializeInput(), 0);
  EXPECT_NE(LogText().find("Initialize Interface Failed"), std::string::npos);
  app->Cleanup();  // releases the device while the scripted mouse still exists
  // The counts show that a start-up which failed halfway still gives up the device and the input
  // interface, once each.
  EXPECT_EQ(mouse.deviceReleases, 1);
  EXPECT_EQ(mouse.inputReleases, 1);
}

TEST_F(InputWindow, ImeModeOperationsWorkOnTheWindowsContext) {
  ASSERT_EQ(app->InitializeInput(), 1);
  EventTranslator& input = *app->Input;
  const HIMC context = input.ImeContext;
  // Full shape without the native bit does not count as native. SetImeNative then replaces the
  // whole conversion mode, so full shape is gone afterwards, while the sentence mode is kept.
  ImmSetConversionStatus(context, IME_CMODE_FULLSHAPE, IME_SMODE_PHRASEPREDICT);
  EXPECT_EQ(input.IsImeNative(), 0);
  input.SetImeNative();
  uint32_t conversion = 0, sentence = 0;
  ImmGetConversionStatus(context, &conversion, &sentence);
  EXPECT_EQ(conversion, IME_CMODE_NATIVE);
  EXPECT_EQ(sentence, IME_SMODE_PHRASEPREDICT);
  EXPECT_EQ(input.IsImeNative(), 1);

  struct Case {
    bool open;
    uint32_t mode, after;
  };
  // In an open context the native and katakana bits are cleared and full shape survives. A closed
  // context keeps its mode, even a native one.
  for (const Case c : {Case{true, IME_CMODE_NATIVE, 0}, Case{true, IME_CMODE_KATAKANA, 0},
                       Case{true, IME_CMODE_FULLSHAPE, IME_CMODE_FULLSHAPE},
                       Case{false, IME_CMODE_NATIVE, IME_CMODE_NATIVE}}) {
    ImmSetOpenStatus(context, c.open);
    ImmSetConversionStatus(context, c.mode, IME_SMODE_PHRASEPREDICT);
    input.ForceImeAlphanumeric();
    ImmGetConversionStatus(context, &conversion, &sentence);
    EXPECT_EQ(conversion, c.after) << c.open << " " << c.mode;
    EXPECT_EQ(sentence, IME_SMODE_PHRASEPREDICT);
  }

  // A focused control that wants no input method switches it off through the scene tree.
  struct PlainField : SControl {
    PlainField() : SControl(0, 0, 10, 10) {}
    int WantsImeOff() override { return 1; }
  };
  KNScene* scene = InstallScene();
  auto* field = new PlainField;
  scene->ControlContainer->AddControl(field);
  // The last case left the context closed, and a closed context keeps its mode, so it is opened
  // again before the focus is tried.
  ImmSetOpenStatus(context, true);
  ImmSetConversionStatus(context, IME_CMODE_NATIVE, 0);
  app->Objects->UpdateImeForFocus();
  EXPECT_EQ(input.IsImeNative(), 1);  // nothing focused
  scene->ControlContainer->SetFocus(field);
  app->Objects->UpdateImeForFocus();
  EXPECT_EQ(input.IsImeNative(), 0);
}

TEST_F(InputWindow, LayoutChangeUpdatesTheIndicatorsAndTheContext) {
  ASSERT_EQ(app->InitializeInput(), 1);
  platform::testing::ScriptedIme ime;
  KNScene* scene = InstallScene();
  auto* edit = new SEditableText(-2, "", 16, 0, 0, 0, 0, 100, 16, 0, 0, 0, 0);
  edit->controlType = kControlEditableText;
  scene->ControlContainer->AddControl(edit);

  struct Case {
    const char* layout;
    const char* description;
    bool editFocused;
    uint32_t mode;  // conversion mode before the change
    const char* indicator;
    bool descriptionShown;
    bool contextActive;  // what the WM_IME_SETCONTEXT it sends leaves
  };
  // Layout 00000409 gives EN even with the edit focused and a native mode. For E0010404 either the
  // focused edit or the native mode is enough for Ch; with neither, the indicator is EN and the
  // description stays hidden. The context becomes active for E0010404 in all three rows, but not
  // for E0010411.
  const Case cases[] = {
      {"00000409", "", true, IME_CMODE_NATIVE, "EN", false, false},
      {"E0010404", "Phonetic", true, 0, "Ch", true, true},
      {"E0010404", "Phonetic", false, 0, "EN", false, true},
      {"E0010404", "Phonetic", false, IME_CMODE_NATIVE, "Ch", true, true},
      {"E0010411", "?", false, IME_CMODE_NATIVE, "Ch", true, false},
  };
  for (const Case& c : cases) {
    ime.name = c.layout;
    ime.description = c.description;
    scene->ControlContainer->SetFocus(c.editFocused ? edit : nullptr);
    ImmSetConversionStatus(app->Input->ImeContext, c.mode, 0);
    // Placeholder texts and a hidden description make sure that what is checked below was written
    // by this change and not left by the previous row.
    scene->ImeModeText->SetText("--");
    scene->ImeDescriptionText->SetText("IME Desc");
    scene->ImeDescriptionText->SetVisible(0);
    // Puts the display back to inactive with no flags, so an active context afterwards must come
    // from the message this row causes.
    ImeDefaultSetContext(app->Window, 0, 0);
    // SendMessage returns only after the window procedure has handled the message, so the results
    // can be read at once.
    SendMessage(app->Window, WM_INPUTLANGCHANGE, 0, 0);
    EXPECT_STREQ(scene->ImeModeText->GetText(), c.indicator) << c.layout << c.description;
    EXPECT_EQ(scene->ImeDescriptionText->visible != 0, c.descriptionShown) << c.layout;
    if (c.descriptionShown) {
      EXPECT_STREQ(scene->ImeDescriptionText->GetText(), c.description);
      // The width is 8 per character: 64 for Phonetic and 8 for the single question mark.
      EXPECT_FLOAT_EQ(scene->ImeDescriptionText->width, 8.0f * std::strlen(c.description));
      EXPECT_FLOAT_EQ(scene->ImeDescriptionText->height, 16.0f);
    }
    // The window procedure passes WM_IME_SETCONTEXT on with the context active exactly
    // when it was sent with -1.
    EXPECT_EQ(ImeDisplayOf(app->Window).active, c.contextActive) << c.layout << c.description;
    if (std::strcmp(c.layout, "00000409") != 0) {
      EXPECT_EQ(ImeDisplayOf(app->Window).showFlags, 0x8000000Eu);
    }
  }
}

TEST_F(InputWindow, NewScenesShowTheConversionMode) {
  ASSERT_EQ(app->InitializeInput(), 1);
  platform::testing::ScriptedIme ime;
  ime.description = "Pinyin";
  KNScene* plain = InstallScene();
  // A new scene starts with En, whereas a layout change writes EN; the comparison is
  // case-sensitive.
  EXPECT_STREQ(plain->ImeModeText->GetText(), "En");
  ImmSetConversionStatus(app->Input->ImeContext, IME_CMODE_NATIVE, 0);
  // The scale matters only while the scene is set up. It goes back to 1 at once, because the
  // global would carry over into later tests.
  g_UIScale = 2.0f;
  KNScene* native = InstallScene();
  g_UIScale = 1.0f;
  EXPECT_STREQ(native->ImeModeText->GetText(), "Ch");
  EXPECT_STREQ(native->ImeDescriptionText->GetText(), "Pinyin");
  // Pinyin has 6 letters, so (48 + 16) * 2 = 128. The extra 16 is not part of the width that a
  // layout change sets.
  EXPECT_FLOAT_EQ(native->ImeDescriptionText->width, (6 * 8 + 16) * 2.0f);
  EXPECT_FLOAT_EQ(native->ImeDescriptionText->height, 32.0f);
}

TEST_F(InputWindow, AltSlashIsCommand104InTheLoop) {
  ASSERT_EQ(app->InitializeInput(), 1);
  LoopScene* scene = InstallScene();
  app->Active = 1;
  scene->inject = [&] {
    // Alt must go down before the slash. The key events carry no modifier bits, so the slash alone
    // does not tell that Alt is held.
    for (const auto& [scan, sym] : {std::pair{SDL_SCANCODE_LALT, SDLK_LALT}, std::pair{SDL_SCANCODE_SLASH, SDLK_SLASH}}) {
      SDL_Event e{};
      e.type = SDL_KEYDOWN;
      e.key.state = SDL_PRESSED;
      e.key.keysym = {scan, sym, 0, 0};
      Push(e);
    }
  };
  scene->inject();
  EXPECT_EQ(app->Run(), 0);
  EXPECT_EQ(trace, (std::vector<std::string>{"command 104"}));
}

TEST_F(InputWindow, ClickReachesTheSceneThroughTheMousePoll) {
  ASSERT_EQ(app->InitializeInput(), 1);
  RenderDevice device(320, 240, 32, 0);  // the back buffer the cursor is placed in
  LoopScene* scene = InstallScene();
  app->Active = 1;
  scene->inject = [&] {
    // Focus is reported before the press, since another window may have taken it. Both events need
    // the window id here, as Push adds it to key events only.
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = app->Window->SdlId();
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    Push(e);
    // SDL_Event is a union, so it is cleared to keep the window event's fields from showing
    // through in the button event.
    e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = app->Window->SdlId();
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.clicks = 1;
    e.button.x = 40, e.button.y = 50;
    Push(e);
  };
  scene->inject();
  EXPECT_EQ(app->Run(), 0);
  EXPECT_EQ(trace, (std::vector<std::string>{"press 40,50"}));
  EXPECT_EQ(g_LastClickX, 40);  // the window procedure only noted where
}

TEST_F(InputWindow, ANewSceneDrawsItsCursorAtThePointer) {
  ASSERT_EQ(app->InitializeInput(), 1);
  RenderDevice device(320, 240, 32, 0);
  InstallScene();
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = app->Window->SdlId();
  e.motion.x = 40, e.motion.y = 50;
  Push(e);
  // Handles the queued motion without entering Run, so the pointer position is known before the
  // scene changes.
  for (Msg msg; PeekMessage(msg, true);) DispatchMessage(msg);
  // The new scene needs these files, and the temporary folder is the current directory. No motion
  // follows the change, so the new cursor must take its place from the earlier one.
  ASSERT_TRUE(scenefiles::SaveCharacterSet(folder.Path().string()));
  app->Objects->ChangeScene(kSceneSelectChar);
  ASSERT_NE(g_SCursor, nullptr);
  EXPECT_EQ(g_SCursor->x, 40);
  EXPECT_EQ(g_SCursor->y, 50);
}

}  // namespace
