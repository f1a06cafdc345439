// The application's input: the translator with its mouse device and input context at
// start-up, and the indicator texts when the keyboard layout changes.
#include <cstring>

#include "game/core/Log.h"
#include "game/core/app/NewApp.h"
#include "game/core/input/EventTranslator.h"
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SText.h"
#include "platform/Ime.h"
#include "platform/MessageLoop.h"

using namespace platform;

namespace {

// WM_IME_SETCONTEXT's show flags as the game sends them at start-up.
constexpr LPARAM kStartupImeShowFlags = static_cast<LPARAM>(0x8000000Eu);
constexpr uint32_t kDescriptionBytes = 256;

// Both the container and its focused control may be null, and either one counts as no text focus.
bool FocusIsEditableText(const KNScene& scene) {
  const SControlContainer* container = scene.ControlContainer;
  return container != nullptr && container->focused != nullptr &&
         container->focused->controlType == kControlEditableText;
}

}  // namespace

// Returns 0 as soon as the mouse device fails, before the input context is attached or any IME
// message is sent. Input and g_EventTranslator stay set in that case.
int NewApp::InitializeInput() {
  Input = new EventTranslator(Window);
  g_EventTranslator = Input;
  if (Input->CreateMouse() == 0) {
    LogPrintf("Initialize Interface Failed\r\n");
    return 0;
  }
  Input->AttachImeContext();
  SendMessage(Window, WM_IME_SETCONTEXT, 0, kStartupImeShowFlags);
  GetDefaultImeWindowText(Window, Input->ImeBuffer, sizeof Input->ImeBuffer);
  return 1;
}

// Needs both indicator texts, so it does nothing in a scene that lacks either one.
void NewApp::OnInputLanguageChange(WindowHandle window) {
  KNScene* scene = g_CurrentScene;
  if (scene == nullptr || scene->ImeModeText == nullptr || scene->ImeDescriptionText == nullptr)
    return;
  // A layout name is eight hexadecimal digits plus the terminator. "00000409" starts with four
  // zeros, so it shows EN and hides the description.
  char layoutName[9] = {};
  GetKeyboardLayoutNameA(layoutName);
  // Layouts whose name starts with "0000" have no input method.
  if (std::strncmp(layoutName, "0000", 4) == 0) {
    scene->ImeModeText->SetText("EN");
    scene->ImeDescriptionText->SetVisible(0);
    return;
  }
  if (Input != nullptr && FocusIsEditableText(*scene)) Input->SetImeNative();

  HIMC context = ImmGetContext(window);
  // Starting from 0 means that a status query which writes nothing ends in the EN branch below.
  uint32_t conversion = 0, sentence = 0;
  ImmGetConversionStatus(context, &conversion, &sentence);
  ImmReleaseContext(window, context);
  if (conversion & IME_CMODE_NATIVE) {
    char description[kDescriptionBytes] = {};
    const uint32_t length = ImmGetDescriptionA(GetKeyboardLayout(0), description, sizeof description);
    scene->ImeModeText->SetText("Ch");
    scene->ImeDescriptionText->SetText(description);
    // The width allows 8 units per byte of the description, so 10 bytes give a control 80 wide and
    // 16 high.
    scene->ImeDescriptionText->SetSize(static_cast<float>(length * 8), 16.0f);
    scene->ImeDescriptionText->SetVisible(1);
  } else {
    scene->ImeModeText->SetText("EN");
    scene->ImeDescriptionText->SetVisible(0);
  }
  const bool unknown = std::strcmp(scene->ImeDescriptionText->GetText(), "?") == 0;
  // MsgProc only compares this value with -1: -1 goes on to DefWindowProc as wParam 1, and the
  // other value as 0.
  SendMessage(window, WM_IME_SETCONTEXT, 0, unknown ? ISC_SHOWUIALL : -1);
}
