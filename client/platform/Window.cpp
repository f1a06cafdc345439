#include "platform/Window.h"

#include <SDL.h>

#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/Ime.h"
#include "platform/MessageLoop.h"
#include "platform/MessageQueue.h"

namespace platform {
namespace {

// The open windows. The window thread changes the list; any thread may ask whether a
// window is open (PostMessage does), so every access holds the lock.
std::mutex g_windowsLock;

std::vector<WindowHandle>& OpenWindows() {
  static std::vector<WindowHandle> windows;
  return windows;
}

bool Borderless(uint32_t style) { return (style & WS_POPUP) || !(style & WS_CAPTION); }

}  // namespace

namespace {

// SDL quietly falls back to its invisible off-screen driver when the desktop's display
// server refuses a connection, which a busy X server does now and then: the game would run
// unseen, its device finding no usable display mode. With a desktop display named and no
// driver asked for, the off-screen driver is never taken; the connection is tried again.
bool FellBackOffscreen() {
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  const bool desktop = SDL_getenv("DISPLAY") != nullptr || SDL_getenv("WAYLAND_DISPLAY") != nullptr;
  const char* driver = SDL_GetCurrentVideoDriver();
  return desktop && (asked == nullptr || *asked == '\0') && driver != nullptr &&
         SDL_strcmp(driver, "offscreen") == 0;
}

bool StartVideo() {
  constexpr int kAttempts = 6;
  for (int attempt = 1;; ++attempt) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
    if (!FellBackOffscreen()) return true;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (attempt == kAttempts) return false;
    SDL_Delay(static_cast<uint32_t>(50 * attempt));
  }
}

}  // namespace

bool DisplayAvailable() {
  static std::once_flag once;
  static bool available = false;
  std::call_once(once, [] {
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    available = StartVideo();
  });
  return available;
}

WindowHandle Window::Create(const WindowDesc& desc) {
  if (!DisplayAvailable()) return nullptr;
  uint32_t flags = SDL_WINDOW_ALLOW_HIGHDPI;
  if (desc.openGl) flags |= SDL_WINDOW_OPENGL;
  if (Borderless(desc.style)) flags |= SDL_WINDOW_BORDERLESS;
  if (!(desc.style & WS_VISIBLE)) flags |= SDL_WINDOW_HIDDEN;
  SDL_Window* sdl = SDL_CreateWindow(desc.title.c_str(), desc.x, desc.y, desc.width,
                                     desc.height, flags);
  if (!sdl) return nullptr;
  auto* window = new Window();
  window->sdl_ = sdl;
  window->proc_ = desc.proc;
  window->title_ = desc.title;
  window->style_ = desc.style;
  {
    std::lock_guard lock(g_windowsLock);
    OpenWindows().push_back(window);
  }
  SendMessage(window, WM_CREATE, 0, 0);
  return window;
}

void Window::Destroy() {
  SendMessage(this, WM_DESTROY, 0, 0);
  ForgetImeWindow(this);
  {
    std::lock_guard lock(g_windowsLock);
    auto& windows = OpenWindows();
    windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
  }
  ThreadQueue().RemoveFor(this);
  SDL_DestroyWindow(sdl_);
  delete this;
}

void Window::SetTitle(std::string_view title) {
  title_ = std::string(title);
  SDL_SetWindowTitle(sdl_, title_.c_str());
}

void Window::SetClientSize(int width, int height) { SDL_SetWindowSize(sdl_, width, height); }

void Window::SetStyle(uint32_t style) {
  style_ = style;
  SDL_SetWindowBordered(sdl_, Borderless(style) ? SDL_FALSE : SDL_TRUE);
  if (style & WS_VISIBLE)
    SDL_ShowWindow(sdl_);
  else
    SDL_HideWindow(sdl_);
}

void Window::SetPosition(int x, int y) { SDL_SetWindowPosition(sdl_, x, y); }

void Window::Show(int showCommand) {
  switch (showCommand) {
    case SW_HIDE: SDL_HideWindow(sdl_); break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE: SDL_MinimizeWindow(sdl_); break;
    case SW_SHOWMAXIMIZED: SDL_ShowWindow(sdl_); SDL_MaximizeWindow(sdl_); break;
    case SW_RESTORE: SDL_RestoreWindow(sdl_); break;
    default: SDL_ShowWindow(sdl_); break;
  }
}

void Window::SetMouseCapture(bool captured) { SDL_CaptureMouse(captured ? SDL_TRUE : SDL_FALSE); }

int Window::ClientWidth() const {
  int w = 0;
  SDL_GetWindowSize(sdl_, &w, nullptr);
  return w;
}

int Window::ClientHeight() const {
  int h = 0;
  SDL_GetWindowSize(sdl_, nullptr, &h);
  return h;
}

uint32_t Window::SdlId() const { return SDL_GetWindowID(sdl_); }

WindowHandle Window::FromSdlId(uint32_t id) {
  std::lock_guard lock(g_windowsLock);
  for (WindowHandle w : OpenWindows())
    if (w->SdlId() == id) return w;
  return nullptr;
}

WindowHandle Window::Main() {
  std::lock_guard lock(g_windowsLock);
  return OpenWindows().empty() ? nullptr : OpenWindows().front();
}

bool IsWindow(WindowHandle window) {
  std::lock_guard lock(g_windowsLock);
  const auto& windows = OpenWindows();
  return window && std::find(windows.begin(), windows.end(), window) != windows.end();
}

}  // namespace platform
