#include "platform/MessageLoop.h"

#include <SDL.h>

#include "platform/Clock.h"
#include "platform/DesktopInput.h"
#include "platform/Ime.h"
#include "platform/MessageQueue.h"
#include "platform/SdlEventTranslator.h"
#include "platform/Window.h"

namespace platform {
namespace {

SdlEventTranslator& Translator() {
  static SdlEventTranslator translator([](uint32_t id) {
    return id == 0 ? Window::Main() : Window::FromSdlId(id);
  });
  return translator;
}

// Moves the desktop's pending events into the queue as window messages.
void PumpDesktopEvents() {
  if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    FeedDesktopInput(event);
    for (const Msg& msg : Translator().Translate(event)) ThreadQueue().Post(msg);
  }
}

}  // namespace

bool PostMessage(WindowHandle window, uint32_t message, WPARAM wParam, LPARAM lParam) {
  if (window && !IsWindow(window)) return false;
  ThreadQueue().Post(Msg{window, message, wParam, lParam, timeGetTime()});
  return true;
}

void PostQuitMessage(int exitCode) {
  ThreadQueue().Post(Msg{nullptr, WM_QUIT, static_cast<WPARAM>(exitCode), 0, timeGetTime()});
}

LRESULT SendMessage(WindowHandle window, uint32_t message, WPARAM wParam, LPARAM lParam) {
  if (!IsWindow(window)) return 0;
  if (WindowProc proc = window->Proc()) return proc(window, message, wParam, lParam);
  return DefWindowProc(window, message, wParam, lParam);
}

bool PeekMessage(Msg& msg, bool remove) {
  PumpDesktopEvents();
  auto next = remove ? ThreadQueue().Take() : ThreadQueue().Peek();
  if (!next) return false;
  msg = *next;
  return true;
}

bool GetMessage(Msg& msg) {
  for (;;) {
    PumpDesktopEvents();
    // Short waits keep desktop input flowing while nothing is posted.
    if (auto next = ThreadQueue().WaitTake(std::chrono::milliseconds(5))) {
      msg = *next;
      return msg.message != WM_QUIT;
    }
  }
}

bool TranslateMessage(const Msg& msg) {
  if (msg.message != WM_KEYDOWN) return false;
  const int character = Translator().ControlCharacter(static_cast<int>(msg.wParam));
  if (character == 0) return false;
  ThreadQueue().Post(Msg{msg.window, WM_CHAR, static_cast<WPARAM>(character), msg.lParam,
                         msg.time});
  return true;
}

LRESULT DispatchMessage(const Msg& msg) {
  if (!msg.window) return 0;
  return SendMessage(msg.window, msg.message, msg.wParam, msg.lParam);
}

LRESULT DefWindowProc(WindowHandle window, uint32_t message, WPARAM wParam, LPARAM lParam) {
  if (!IsWindow(window)) return 0;
  switch (message) {
    case WM_IME_SETCONTEXT:
      ImeDefaultSetContext(window, wParam, lParam);
      return 0;
    case WM_CLOSE:
      window->Destroy();
      return 0;
    case WM_SYSCOMMAND:
      switch (wParam & 0xFFF0) {
        case SC_CLOSE: PostMessage(window, WM_CLOSE, 0, 0); break;
        case SC_MINIMIZE: window->Show(SW_MINIMIZE); break;
        case SC_MAXIMIZE: window->Show(SW_SHOWMAXIMIZED); break;
        case SC_RESTORE: window->Show(SW_RESTORE); break;
        default: break;
      }
      return 0;
    default:
      return 0;
  }
}

int16_t GetKeyState(int virtualKey) { return Translator().KeyState(virtualKey); }

}  // namespace platform
