// What Present puts in the window: the back buffer as the frame left it, through the gamma
// ramp, whether the frame was only cleared (the window is then cleared in its place) or
// was drawn into after its clear by any of the ways a surface is written.
#include <gtest/gtest.h>

#include <SDL.h>
#include <epoxy/gl.h>

#include <functional>
#include <string>

#include "SkipWithoutGl.h"
#include "GlTestDevice.h"

namespace d3d9::testing {
namespace {

constexpr uint32_t kSize = 64;  // the back buffer's width and height
constexpr D3DCOLOR kClear = 0xFF204060, kPaint = 0xFFE0C000;
constexpr RECT kLeftHalf{0, 0, 32, 64};

// The pixel of the window's left (or right) half, in the middle of that half, as last
// presented (the device's own window is smaller than its back buffer: the frame is scaled).
D3DCOLOR WindowPixel(bool right) {
  int width = 0, height = 0;
  SDL_GL_GetDrawableSize(SDL_GL_GetCurrentWindow(), &width, &height);
  GLint read = 0;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  uint8_t p[4] = {};
  glReadPixels(right ? width * 3 / 4 : width / 4, height / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(read));
  return D3DCOLOR_ARGB(0xFF, p[0], p[1], p[2]);
}

D3DGAMMARAMP Ramp(bool inverted) {
  D3DGAMMARAMP ramp;
  for (int i = 0; i < 256; ++i) {
    const auto value = static_cast<uint16_t>((inverted ? 255 - i : i) * 257);
    ramp.red[i] = ramp.green[i] = ramp.blue[i] = value;
  }
  return ramp;
}

D3DCOLOR Inverted(D3DCOLOR colour) { return 0xFF000000 | (~colour & 0xFFFFFF); }

// A render target of one colour, `width` wide and as high as the back buffer.
IDirect3DSurface9* PaintedSurface(GlTestDevice& device, uint32_t width) {
  IDirect3DSurface9* surface = nullptr;
  EXPECT_EQ(D3D_OK, device->CreateRenderTarget(width, kSize, D3DFMT_X8R8G8B8, D3DMULTISAMPLE_NONE, 0, 0, &surface,
                                               nullptr));
  EXPECT_EQ(D3D_OK, device->ColorFill(surface, nullptr, kPaint));
  return surface;
}

IDirect3DSurface9* BackBuffer(GlTestDevice& device) {
  IDirect3DSurface9* back = nullptr;
  device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
  return back;
}

struct Frame {
  const char* name;
  std::function<void(GlTestDevice&)> after;  // what follows the whole back buffer's clear
  D3DCOLOR left, right;                       // the window's halves as drawn, before the ramp
};

class GlPresentTest : public ::testing::TestWithParam<bool> {
protected:
  void SetUp() override {
    if (!device.Ready()) SKIP_WITHOUT_GL() << "no OpenGL 3.3 context here";
    device.DrawFlat();
    const D3DGAMMARAMP ramp = Ramp(GetParam());
    device->SetGammaRamp(0, 0, &ramp);
  }
  void TearDown() override {
    if (!device.Ready()) return;
    const D3DGAMMARAMP identity = Ramp(false);
    device->SetGammaRamp(0, 0, &identity);
  }
  GlTestDevice device;
};

TEST_P(GlPresentTest, TheWindowShowsTheFrameThroughTheRamp) {
  const Frame frames[] = {
      {"only cleared", [](GlTestDevice&) {}, kClear, kClear},
      {"a quad drawn after the clear", [](GlTestDevice& d) { d.DrawQuad(0, 0, 32, 64, kPaint); }, kPaint, kClear},
      {"a quad drawn, then cleared whole again",
       [](GlTestDevice& d) {
         d.DrawQuad(0, 0, 32, 64, kPaint);
         d->Clear(0, nullptr, D3DCLEAR_TARGET, kClear, 1.0f, 0);
       },
       kClear, kClear},
      {"the left half's viewport cleared",
       [](GlTestDevice& d) {
         D3DVIEWPORT9 half{0, 0, 32, 64, 0.0f, 1.0f};
         d->SetViewport(&half);
         d->Clear(0, nullptr, D3DCLEAR_TARGET, kPaint, 1.0f, 0);
         D3DVIEWPORT9 whole{0, 0, 64, 64, 0.0f, 1.0f};
         d->SetViewport(&whole);
       },
       kPaint, kClear},
      {"the left half cleared by a rectangle",
       [](GlTestDevice& d) {
         d->Clear(1, &kLeftHalf, D3DCLEAR_TARGET, kPaint, 1.0f, 0);
       },
       kPaint, kClear},
      {"the left half colour-filled",
       [](GlTestDevice& d) {
         IDirect3DSurface9* back = BackBuffer(d);
         EXPECT_EQ(D3D_OK, d->ColorFill(back, &kLeftHalf, kPaint));
         back->Release();
       },
       kPaint, kClear},
      {"a surface stretched into the left half",
       [](GlTestDevice& d) {
         IDirect3DSurface9* back = BackBuffer(d);
         IDirect3DSurface9* painted = PaintedSurface(d, 32);
         EXPECT_EQ(D3D_OK, d->StretchRect(painted, nullptr, back, &kLeftHalf, D3DTEXF_NONE));
         painted->Release();
         back->Release();
       },
       kPaint, kClear},
      {"another target cleared whole in another colour",
       [](GlTestDevice& d) {
         IDirect3DSurface9* back = BackBuffer(d);
         IDirect3DSurface9* other = PaintedSurface(d, kSize);
         d->SetRenderTarget(0, other);
         d->Clear(0, nullptr, D3DCLEAR_TARGET, kPaint, 1.0f, 0);
         d->SetRenderTarget(0, back);
         other->Release();
         back->Release();
       },
       kClear, kClear},
  };
  const bool inverted = GetParam();
  for (const Frame& frame : frames) {
    SCOPED_TRACE(frame.name);
    ASSERT_EQ(D3D_OK, device->BeginScene());
    device->Clear(0, nullptr, D3DCLEAR_TARGET, kClear, 1.0f, 0);
    frame.after(device);
    device->EndScene();
    ASSERT_EQ(D3D_OK, device->Present(nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(inverted ? Inverted(frame.left) : frame.left, WindowPixel(false));
    EXPECT_EQ(inverted ? Inverted(frame.right) : frame.right, WindowPixel(true));
  }
}

std::string RampName(const ::testing::TestParamInfo<bool>& ramp) { return ramp.param ? "Inverted" : "Identity"; }

INSTANTIATE_TEST_SUITE_P(Ramps, GlPresentTest, ::testing::Values(false, true), RampName);

}  // namespace
}  // namespace d3d9::testing
