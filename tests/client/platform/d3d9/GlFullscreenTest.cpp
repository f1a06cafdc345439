// A device drawing into a game window: a full-screen swap chain covers the screen in its
// current mode, and a windowed one gives the window back.
#include <gtest/gtest.h>

#include <SDL.h>

#include "SkipWithoutGl.h"
#include "platform/MessageLoop.h"
#include "platform/Window.h"
#include "platform/d3d9/Device.h"
#include "platform/d3d9/Direct3D.h"
#include "platform/d3d9/gl/GlSystem.h"

namespace d3d9 {
namespace {

// Takes one device from windowed to full screen and back through Reset, and after each step asks
// SDL for the window's state instead of relying on the device's own parameters. One params object
// serves all three steps, so the format and the device window carry over while Windowed and the
// back buffer size change.
bool CoversTheScreen(platform::WindowHandle window) {
  // SDL's desktop full-screen flag contains this bit too, so either kind of full screen counts.
  return (SDL_GetWindowFlags(window->Native()) & SDL_WINDOW_FULLSCREEN) != 0;
}

TEST(GlFullscreen, FullScreenSwapChainCoversTheScreenAndWindowedGivesItBack) {
  // The final 0 keeps a driver already set in the environment; SDL reads the variable when its
  // video starts, so this precedes the window.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  platform::WindowDesc desc;
  desc.title = "full-screen test";
  desc.width = 320;
  desc.height = 240;
  desc.proc = platform::DefWindowProc;
  platform::WindowHandle window = platform::Window::Create(desc);
  if (!window) SKIP_WITHOUT_GL() << "no window here";
  IDirect3D9* direct3d = gl::CreateDirect3D();
  if (!direct3d) SKIP_WITHOUT_GL() << "no OpenGL 3.3 context here";
  D3DDISPLAYMODE screen{};
  ASSERT_EQ(D3D_OK, direct3d->GetAdapterDisplayMode(0, &screen));

  D3DPRESENT_PARAMETERS params;
  params.BackBufferWidth = 320;
  params.BackBufferHeight = 240;
  params.BackBufferFormat = D3DFMT_X8R8G8B8;
  params.Windowed = 1;
  params.hDeviceWindow = window;
  IDirect3DDevice9* device = nullptr;
  ASSERT_EQ(D3D_OK, direct3d->CreateDevice(0, D3DDEVTYPE_HAL, window,
                                           D3DCREATE_SOFTWARE_VERTEXPROCESSING, &params, &device));
  EXPECT_FALSE(CoversTheScreen(window));

  params.Windowed = 0;
  // The size read from the adapter while still windowed, so the swap chain matches the current
  // mode.
  params.BackBufferWidth = screen.Width;
  params.BackBufferHeight = screen.Height;
  ASSERT_EQ(D3D_OK, device->Reset(&params));
  EXPECT_TRUE(CoversTheScreen(window));

  params.Windowed = 1;
  params.BackBufferWidth = 320;
  params.BackBufferHeight = 240;
  ASSERT_EQ(D3D_OK, device->Reset(&params));
  EXPECT_FALSE(CoversTheScreen(window));

  device->Release();
  direct3d->Release();
  window->Destroy();
}

}  // namespace
}  // namespace d3d9
