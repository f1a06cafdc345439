/*
 * Pairs an SDL window with an OpenGL context: Create borrows the given window or makes a hidden
 * one, and the destructor deletes the context and, if it was made here, the window.
 * SetSwapInterval decides whether Swap must pace frames itself, and lastSwap_ carries the schedule
 * from one Swap to the next.
 */
#include "platform/d3d9/gl/GlContext.h"

#include <SDL.h>

#include <algorithm>

#include "platform/Clock.h"
#include "platform/Window.h"

namespace d3d9::gl {

std::shared_ptr<GlContext> GlContext::Create(SDL_Window* window, std::string& error) {
  if (!platform::DisplayAvailable()) {
    error = SDL_GetError();
    return nullptr;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  std::shared_ptr<GlContext> context(new GlContext);
  if (!window) {
    window = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window) {
      error = SDL_GetError();
      return nullptr;
    }
    // Set before the context is made, so that if that fails the destructor still destroys the
    // window.
    context->ownsWindow_ = true;
  }
  context->window_ = window;
  context->context_ = SDL_GL_CreateContext(window);
  if (!context->context_) {
    error = SDL_GetError();
    return nullptr;
  }
  return context;
}

GlContext::~GlContext() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (ownsWindow_ && window_) SDL_DestroyWindow(window_);
}

void GlContext::MakeCurrent() {
  if (SDL_GL_GetCurrentContext() != context_) SDL_GL_MakeCurrent(window_, context_);
}

void GlContext::Swap() {
  SDL_GL_SwapWindow(window_);
  if (!paceSwaps_) return;
  SDL_DisplayMode mode;
  const int refresh = SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0
                          ? mode.refresh_rate
                          : 60;
  const int64_t frequency = std::max<int64_t>(platform::QueryPerformanceFrequency(), 1);
  const int64_t due = lastSwap_ + frequency / refresh;
  int64_t now = platform::QueryPerformanceCounter();
  // At 60 Hz and 1,000,000 counts a second, frames are 16,666 counts apart; 10,000 counts after
  // the last swap 6,666 remain, a sleep of 6 ms. Taking the later of the clock and `due` keeps
  // that rounding from shifting the schedule.
  if (lastSwap_ != 0 && now < due) {
    platform::Sleep(static_cast<uint32_t>((due - now) * 1000 / frequency));
    now = std::max(platform::QueryPerformanceCounter(), due);
  }
  lastSwap_ = now;
}

void GlContext::SetSwapInterval(int interval) {
  // SDL returns nonzero when the interval could not be set. Zeroing lastSwap_ lets the next Swap
  // pass without a wait.
  paceSwaps_ = SDL_GL_SetSwapInterval(interval) != 0 && interval > 0;
  lastSwap_ = 0;
}

void GlContext::SetFullscreen(bool fullscreen) {
  if (ownsWindow_) return;
  const Uint32 wanted = fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
  // The desktop full-screen flag includes the plain full-screen bit, so a window in exclusive mode
  // matches neither value and is switched.
  if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != wanted)
    SDL_SetWindowFullscreen(window_, wanted);
}

void GlContext::DrawableSize(int& width, int& height) const {
  SDL_GL_GetDrawableSize(window_, &width, &height);
}

}  // namespace d3d9::gl
