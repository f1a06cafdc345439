#include "platform/MessageLoop.h"

#include <SDL.h>

#include <deque>

#include "platform/Clock.h"
#include "platform/DesktopInput.h"
#include "platform/Ime.h"
#include "platform/KeyStates.h"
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

// The keyboard and mouse buttons as of the messages the thread has taken, which is what
// GetKeyState answers: the events of a whole frame are pumped at once, so a chord typed
// within it (Ctrl down, R down, R up, Ctrl up) must still show Ctrl held while the R
// message is handled.
KeyStates& TakenKeys() {
  static KeyStates keys;
  return keys;
}

void NoteTaken(const Msg& msg) {
  KeyStates& keys = TakenKeys();
  switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP: {
      const bool down = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
      keys.Set(static_cast<int>(msg.wParam), down);
      if (int sided = SdlEventTranslator::SidedKey(msg.wParam, msg.lParam)) keys.Set(sided, down);
      break;
    }
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK: keys.Set(VK_LBUTTON, true); break;
    case WM_LBUTTONUP: keys.Set(VK_LBUTTON, false); break;
    case WM_RBUTTONDOWN: case WM_RBUTTONDBLCLK: keys.Set(VK_RBUTTON, true); break;
    case WM_RBUTTONUP: keys.Set(VK_RBUTTON, false); break;
    case WM_MBUTTONDOWN: case WM_MBUTTONDBLCLK: keys.Set(VK_MBUTTON, true); break;
    case WM_MBUTTONUP: keys.Set(VK_MBUTTON, false); break;
    case WM_KILLFOCUS: keys.Clear(); break;
    default: break;
  }
}

// Desktop events whose messages wait behind a button release: the game learns of presses
// from its once-a-frame read of the mouse device but of releases from window messages, so
// a click shorter than a frame would reach it released before pressed (a right click then
// counts as held since the click before and walks a single step, not to the point). A
// release the device has not shown the press of yet, and every event after it, become
// messages once the device has been read; the device itself hears of them at once.
struct WaitingEvents {
  std::deque<SDL_Event> events;
  uint32_t since = 0;
};

WaitingEvents& Waiting() {
  static WaitingEvents waiting;
  return waiting;
}

// A release waits no longer than this for a read that may not come (a loop that does not
// read the device); then it goes on as it would have.
constexpr uint32_t kLongestWait = 500;

void Post(const SDL_Event& event) {
  for (const Msg& msg : Translator().Translate(event)) ThreadQueue().Post(msg);
}

// Moves the desktop's pending events into the queue as window messages.
void PumpDesktopEvents() {
  if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
  WaitingEvents& waiting = Waiting();
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    const bool early = ReleaseBeforeItsPressIsRead(event);
    FeedDesktopInput(event);
    if (!early && waiting.events.empty()) {
      Post(event);
      continue;
    }
    if (waiting.events.empty()) waiting.since = timeGetTime();
    waiting.events.push_back(event);
  }
  const bool late = timeGetTime() - waiting.since >= kLongestWait;
  while (!waiting.events.empty() && (late || !ReleaseBeforeItsPressIsRead(waiting.events.front()))) {
    Post(waiting.events.front());
    waiting.events.pop_front();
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
  if (remove) NoteTaken(msg);
  return true;
}

bool GetMessage(Msg& msg) {
  for (;;) {
    PumpDesktopEvents();
    // Short waits keep desktop input flowing while nothing is posted.
    if (auto next = ThreadQueue().WaitTake(std::chrono::milliseconds(5))) {
      msg = *next;
      NoteTaken(msg);
      return msg.message != WM_QUIT;
    }
  }
}

bool TranslateMessage(const Msg& msg) {
  if (msg.message != WM_KEYDOWN) return false;
  const int character = SdlEventTranslator::ControlCharacter(static_cast<int>(msg.wParam), TakenKeys());
  if (character == 0) return false;
  ThreadQueue().PostFirst(Msg{msg.window, WM_CHAR, static_cast<WPARAM>(character), msg.lParam,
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

int16_t GetKeyState(int virtualKey) { return TakenKeys().State(virtualKey); }

}  // namespace platform
