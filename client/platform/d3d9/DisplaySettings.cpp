/*
 * Reads and changes the mode of SDL's display 0 behind the DisplaySettings interface. Display()
 * hands out the installed replacement if there is one and the SDL implementation otherwise.
 * Queries that fail return a ScreenMode of zero size, which callers must treat as no answer.
 */
#include "platform/d3d9/DisplaySettings.h"

#include <SDL.h>

#include "platform/Window.h"

namespace d3d9 {

namespace {

class SdlDisplaySettings final : public DisplaySettings {
public:
  ScreenMode Desktop() override {
    SDL_DisplayMode mode{};
    if (!Ready() || SDL_GetDesktopDisplayMode(0, &mode) != 0) return {};
    return Convert(mode);
  }
  ScreenMode Current() override {
    SDL_DisplayMode mode{};
    // Without a video system nothing has changed the screen: no answer rather than
    // starting one here.
    if (!SDL_WasInit(SDL_INIT_VIDEO) || SDL_GetCurrentDisplayMode(0, &mode) != 0) return {};
    return Convert(mode);
  }
  std::vector<ScreenMode> Modes() override {
    std::vector<ScreenMode> modes;
    if (!Ready()) return modes;
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
      SDL_DisplayMode mode{};
      if (SDL_GetDisplayMode(0, i, &mode) == 0) modes.push_back(Convert(mode));
    }
    return modes;
  }
  // Falls back to the full desktop size when the usable bounds cannot be read; both outputs are
  // zero if that fails as well.
  void WorkArea(uint32_t& width, uint32_t& height) override {
    SDL_Rect area{};
    if (Ready() && SDL_GetDisplayUsableBounds(0, &area) == 0) {
      width = static_cast<uint32_t>(area.w);
      height = static_cast<uint32_t>(area.h);
      return;
    }
    const ScreenMode desktop = Desktop();
    width = desktop.width;
    height = desktop.height;
  }
  bool Change(platform::WindowHandle window, const ScreenMode& mode) override {
    if (!window || !window->Native()) return false;
    SDL_DisplayMode wanted{};
    wanted.w = static_cast<int>(mode.width);
    wanted.h = static_cast<int>(mode.height);
    wanted.refresh_rate = static_cast<int>(mode.refreshRate);
    SDL_DisplayMode closest{};
    // SDL may offer a larger mode as the closest one, so the size must match exactly. The refresh
    // rate may differ from the request.
    if (!SDL_GetClosestDisplayMode(0, &wanted, &closest) || closest.w != wanted.w ||
        closest.h != wanted.h)
      return false;
    return SDL_SetWindowDisplayMode(window->Native(), &closest) == 0;
  }

private:
  static bool Ready() { return platform::DisplayAvailable(); }
  // Depth is reduced to 16 or 32: a format SDL counts as 24 bits is reported as 32.
  static ScreenMode Convert(const SDL_DisplayMode& m) {
    return {static_cast<uint32_t>(m.w), static_cast<uint32_t>(m.h),
            SDL_BITSPERPIXEL(m.format) == 16 ? 16u : 32u, static_cast<uint32_t>(m.refresh_rate)};
  }
};

// Not owned: an installed object must outlive its use, until another one or null is set.
DisplaySettings* g_installed = nullptr;

}  // namespace

DisplaySettings& Display() {
  static SdlDisplaySettings real;
  return g_installed ? *g_installed : real;
}

void SetDisplaySettings(DisplaySettings* settings) { g_installed = settings; }

}  // namespace d3d9
