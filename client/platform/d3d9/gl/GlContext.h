#pragma once
// An OpenGL 3.3 core context on an SDL window (the game's window, or a hidden one of our
// own when the device has none, as in tests).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/d3d9/gl/GlStateCache.h"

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
  // Shows the frame; with an interval of 1 not before the display's next refresh.
  void Swap();
  void SetSwapInterval(int interval);
  // A full-screen swap chain covers the screen in its current mode (the display settings
  // change the mode itself); a windowed one gives the window back. A window of our own
  // (no game window) stays as it is.
  void SetFullscreen(bool fullscreen);
  // Size of the window's drawable in pixels.
  void DrawableSize(int& width, int& height) const;

  // What the context holds, for everything that changes it.
  GlStateCache& State() { return state_; }
  // Draws held back to be sent together must reach GL before an object they may use is
  // deleted: `flush` sends them (empty: nothing is held back).
  void SetPendingWork(std::function<void()> flush) { pendingWork_ = std::move(flush); }
  void FlushPending() {
    if (pendingWork_) pendingWork_();
  }

private:
  GlContext() = default;
  SDL_Window* window_ = nullptr;
  bool ownsWindow_ = false;
  SDL_GLContext context_ = nullptr;
  // Drivers without swap control (software rendering on a virtual display) show frames at
  // once; then the wait for the refresh is ours, counted from the last swap.
  bool paceSwaps_ = false;
  int64_t lastSwap_ = 0;  // high-resolution counter
  GlStateCache state_;
  std::function<void()> pendingWork_;
};

}  // namespace d3d9::gl
