/*
 * Builds the Direct3D object from what SDL reports. CreateDirect3D describes each display as one
 * adapter, in SDL's order, so an adapter's position in the list is its SDL display index. It also
 * hands over a callback that makes the OpenGL backend for a device's window.
 */
#include "platform/d3d9/gl/GlSystem.h"

#include <SDL.h>

#include <algorithm>

#include "platform/Window.h"
#include "platform/d3d9/Direct3D.h"
#include "platform/d3d9/gl/GlBackend.h"

namespace d3d9::gl {

namespace {

D3DFORMAT FormatOfSdl(uint32_t sdlFormat) {
  return SDL_BITSPERPIXEL(sdlFormat) == 16 ? D3DFMT_R5G6B5 : D3DFMT_X8R8G8B8;
}

AdapterDescription DescribeDisplay(int display) {
  AdapterDescription adapter;
  adapter.identifier.Driver = "OpenGL";
  adapter.identifier.Description = "OpenGL 3.3 Display Adapter";
  adapter.identifier.DeviceName = SDL_GetDisplayName(display) ? SDL_GetDisplayName(display) : "";
  SDL_DisplayMode desktop{};
  if (SDL_GetDesktopDisplayMode(display, &desktop) == 0)
    adapter.desktopMode = {static_cast<uint32_t>(desktop.w), static_cast<uint32_t>(desktop.h),
                           static_cast<uint32_t>(desktop.refresh_rate), D3DFMT_X8R8G8B8};
  const int count = SDL_GetNumDisplayModes(display);
  // SDL's error value is negative, so a failed query runs the loop zero times.
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode mode{};
    // SDL's offscreen display lists one mode without a size; its desktop mode stands in.
    if (SDL_GetDisplayMode(display, i, &mode) != 0 || mode.w <= 0 || mode.h <= 0) continue;
    const D3DDISPLAYMODE m{static_cast<uint32_t>(mode.w), static_cast<uint32_t>(mode.h),
                           static_cast<uint32_t>(mode.refresh_rate), FormatOfSdl(mode.format)};
    // The GL device renders every colour depth, so each mode is offered in both depths.
    for (D3DFORMAT format : {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5}) {
      D3DDISPLAYMODE copy = m;
      copy.Format = format;
      // SDL can list one size and rate in several pixel formats. As the format is replaced here,
      // 1920x1080 at 60 Hz listed twice would give four entries; this check keeps two, one per
      // depth.
      const bool known = std::any_of(adapter.modes.begin(), adapter.modes.end(), [&](auto& x) {
        return x.Width == copy.Width && x.Height == copy.Height &&
               x.RefreshRate == copy.RefreshRate && x.Format == copy.Format;
      });
      if (!known) adapter.modes.push_back(copy);
    }
  }
  // Offers the desktop mode when SDL listed no usable one; if that has no width either, the list
  // stays empty.
  if (adapter.modes.empty() && adapter.desktopMode.Width) adapter.modes.push_back(adapter.desktopMode);
  adapter.devices = {StandardCaps(D3DDEVTYPE_HAL, static_cast<uint32_t>(display))};
  adapter.backBufferFormats = StandardBackBufferFormats();
  adapter.textureFormats = StandardTextureFormats(true);
  adapter.depthFormats = StandardDepthFormats();
  adapter.multisampleCounts = {2, 4, 8};
  return adapter;
}

}  // namespace

IDirect3D9* CreateDirect3D() {
  if (!platform::DisplayAvailable()) return nullptr;
  SystemDescription system;
  // SDL reports an error as a negative count, which becomes no adapters.
  const int displays = std::max(SDL_GetNumVideoDisplays(), 0);
  for (int display = 0; display < displays; ++display)
    system.adapters.push_back(DescribeDisplay(display));
  return new IDirect3D9(std::move(system), [](const D3DPRESENT_PARAMETERS& params, HRESULT& result) {
    // hDeviceWindow carries a platform::Window pointer here, not a system window handle. A null
    // one is passed on as a null SDL window, the case in which GlContext::Create makes a hidden
    // one.
    auto* window = static_cast<platform::Window*>(params.hDeviceWindow);
    return GlBackend::Create(window ? window->Native() : nullptr, result);
  });
}

}  // namespace d3d9::gl
