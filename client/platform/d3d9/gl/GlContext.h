#pragma once
// An OpenGL 3.3 core context on an SDL window (the game's window, or a hidden one of our
// own when the device has none, as in tests).
#include <memory>
#include <string>

struct SDL_Window;
typedef void* SDL_GLContext;

namespace d3d9::gl {

class GlContext {
public:
  // Null with `error` set when no context can be made.
  static std::shared_ptr<GlContext> Create(SDL_Window* window, std::string& error);
  ~GlContext();
  GlContext(const GlContext&) = delete;
  GlContext& operator=(const GlContext&) = delete;

  void MakeCurrent();
  void Swap();
  void SetSwapInterval(int interval);
  // A full-screen swap chain covers the screen in its current mode (the display settings
  // change the mode itself); a windowed one gives the window back. A window of our own
  // (no game window) stays as it is.
  void SetFullscreen(bool fullscreen);
  // Size of the window's drawable in pixels.
  void DrawableSize(int& width, int& height) const;

private:
  GlContext() = default;
  SDL_Window* window_ = nullptr;
  bool ownsWindow_ = false;
  SDL_GLContext context_ = nullptr;
};

}  // namespace d3d9::gl
