#pragma once
// The window shell: one top-level window of the desktop, shaped after what the game asks
// of its window (title, client size, captioned or borderless style, position, show
// commands) and whose input arrives as window messages through MessageLoop.h.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Messages.h"

struct SDL_Window;

namespace platform {

struct WindowDesc {
  std::string title;
  int x = 0, y = 0;
  int width = 800, height = 600;  // client area = back buffer
  uint32_t style = WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  WindowProc proc = nullptr;
  bool openGl = true;  // the renderer draws into it with OpenGL
};

class Window {
public:
  // Opens the window and sends it WM_CREATE; null when no window can be opened (no display).
  static WindowHandle Create(const WindowDesc& desc);
  // Sends WM_DESTROY, closes the window and frees the handle.
  void Destroy();

  void SetTitle(std::string_view title);
  void SetClientSize(int width, int height);
  void SetStyle(uint32_t style);
  void SetPosition(int x, int y);
  void Show(int showCommand);
  void SetMouseCapture(bool captured);

  const std::string& Title() const { return title_; }
  uint32_t Style() const { return style_; }
  int ClientWidth() const;
  int ClientHeight() const;
  WindowProc Proc() const { return proc_; }
  uint32_t SdlId() const;
  SDL_Window* Native() const { return sdl_; }  // for the renderer of this layer

  // The window an SDL window id belongs to, or null.
  static WindowHandle FromSdlId(uint32_t id);
  // The first window still open, or null.
  static WindowHandle Main();

private:
  Window() = default;
  ~Window() = default;

  SDL_Window* sdl_ = nullptr;
  WindowProc proc_ = nullptr;
  std::string title_;
  uint32_t style_ = 0;
};

// Whether the handle names a window that is still open.
bool IsWindow(WindowHandle window);
// Whether windows can be opened at all here (a display, or an offscreen video driver).
bool DisplayAvailable();

}  // namespace platform
