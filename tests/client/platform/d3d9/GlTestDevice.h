#pragma once
// A device over OpenGL in a hidden window, with the readback and drawing helpers the pixel
// tests share. Pixels are checked with a tolerance, in the middle of large areas.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/d3d9/Device.h"
#include "platform/d3d9/Direct3D.h"
#include "platform/d3d9/Formats.h"
#include "platform/d3d9/gl/GlSystem.h"

namespace d3d9::testing {

struct RhwVertex {
  float x, y, z, rhw;
  D3DCOLOR diffuse;
  float u, v;
};
inline constexpr uint32_t kRhwFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// One device serves every test of a process, reset to the parameters each test asks for:
// the graphics driver leaks a little each time a context is destroyed, and the device is
// kept for the life of the process on purpose.
class GlTestDevice {
public:
  explicit GlTestDevice(uint32_t width = 64, uint32_t height = 64,
                        D3DMULTISAMPLE_TYPE samples = D3DMULTISAMPLE_NONE)
      : width_(width), height_(height) {
    D3DPRESENT_PARAMETERS params;
    params.BackBufferWidth = width;
    params.BackBufferHeight = height;
    params.BackBufferFormat = D3DFMT_X8R8G8B8;
    params.MultiSampleType = samples;
    params.EnableAutoDepthStencil = 1;
    params.AutoDepthStencilFormat = D3DFMT_D24S8;
    params.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    device_ = Shared(params);
  }
  GlTestDevice(const GlTestDevice&) = delete;
  GlTestDevice& operator=(const GlTestDevice&) = delete;

  static IDirect3DDevice9* Shared(D3DPRESENT_PARAMETERS& params) {
    static IDirect3D9* direct3d = nullptr;
    static IDirect3DDevice9* device = nullptr;
    if (!direct3d) {
      setenv("SDL_VIDEODRIVER", "offscreen", 0);
      direct3d = gl::CreateDirect3D();
      if (!direct3d) return nullptr;
      if (FAILED(direct3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr,
                                        D3DCREATE_SOFTWARE_VERTEXPROCESSING, &params, &device)))
        device = nullptr;
      return device;
    }
    if (device && FAILED(device->Reset(&params))) return nullptr;
    return device;
  }

  bool Ready() const { return device_ != nullptr; }
  IDirect3DDevice9* operator->() { return device_; }
  IDirect3DDevice9* Get() { return device_; }

  // The current render target (resolved when multisampled) as 0xAARRGGBB pixels.
  std::vector<D3DCOLOR> ReadTarget() {
    IDirect3DSurface9* target = nullptr;
    device_->GetRenderTarget(0, &target);
    const D3DSURFACE_DESC desc = target->Desc();
    IDirect3DSurface9* readable = target;
    IDirect3DSurface9* resolved = nullptr;
    if (desc.MultiSampleType != D3DMULTISAMPLE_NONE) {
      EXPECT_EQ(D3D_OK, device_->CreateRenderTarget(desc.Width, desc.Height, desc.Format,
                                                    D3DMULTISAMPLE_NONE, 0, 0, &resolved, nullptr));
      EXPECT_EQ(D3D_OK, device_->StretchRect(target, nullptr, resolved, nullptr, D3DTEXF_NONE));
      readable = resolved;
    }
    // Readback keeps the target's format; the tests use 32-bit targets.
    std::vector<D3DCOLOR> pixels(desc.Width * desc.Height);
    IDirect3DSurface9* copy = nullptr;
    device_->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format, D3DPOOL_SYSTEMMEM,
                                         &copy, nullptr);
    EXPECT_EQ(D3D_OK, device_->GetRenderTargetData(readable, copy));
    D3DLOCKED_RECT locked;
    copy->LockRect(&locked, nullptr, D3DLOCK_READONLY);
    for (uint32_t y = 0; y < desc.Height; ++y)
      for (uint32_t x = 0; x < desc.Width; ++x) {
        const uint8_t* p = static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch + x * 4;
        pixels[y * desc.Width + x] = D3DCOLOR_ARGB(p[3], p[2], p[1], p[0]);
      }
    copy->UnlockRect();
    copy->Release();
    if (resolved) resolved->Release();
    target->Release();
    return pixels;
  }

  D3DCOLOR Pixel(uint32_t x, uint32_t y) { return ReadTarget()[y * width_ + x]; }
  D3DCOLOR Centre() { return Pixel(width_ / 2, height_ / 2); }

  // Draws unlit, with no depth test and no culling, stage 0 passing `colour` (the vertex
  // colour, or the texture) as it is.
  void DrawFlat(uint32_t colour = D3DTA_DIFFUSE) {
    device_->SetRenderState(D3DRS_LIGHTING, 0);
    device_->SetRenderState(D3DRS_ZENABLE, 0);
    device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device_->SetTextureStageState(0, D3DTSS_COLORARG1, colour);
  }

  // A screen-space quad over pixels [left, right) x [top, bottom), texture 0..1 across it.
  void DrawQuad(float left, float top, float right, float bottom, D3DCOLOR colour, float z = 0.5f) {
    const RhwVertex quad[4] = {{left - 0.5f, top - 0.5f, z, 1, colour, 0, 0},
                               {right - 0.5f, top - 0.5f, z, 1, colour, 1, 0},
                               {left - 0.5f, bottom - 0.5f, z, 1, colour, 0, 1},
                               {right - 0.5f, bottom - 0.5f, z, 1, colour, 1, 1}};
    device_->SetFVF(kRhwFvf);
    EXPECT_EQ(D3D_OK, device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(RhwVertex)));
  }
  void DrawFullQuad(D3DCOLOR colour) {
    DrawQuad(0, 0, static_cast<float>(width_), static_cast<float>(height_), colour);
  }

  // A texture of one colour.
  IDirect3DTexture9* SolidTexture(D3DCOLOR colour, D3DFORMAT format = D3DFMT_A8R8G8B8) {
    IDirect3DTexture9* texture = nullptr;
    EXPECT_EQ(D3D_OK, device_->CreateTexture(4, 4, 1, 0, format, D3DPOOL_MANAGED, &texture, nullptr));
    D3DLOCKED_RECT locked;
    texture->LockRect(0, &locked, nullptr, 0);
    for (uint32_t y = 0; y < 4; ++y)
      for (uint32_t x = 0; x < 4; ++x)
        WritePixel(format, static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch +
                               x * DescribeFormat(format).bytesPerBlock,
                   colour);
    texture->UnlockRect(0);
    return texture;
  }

private:
  uint32_t width_, height_;
  IDirect3DDevice9* device_ = nullptr;
};

inline ::testing::AssertionResult ColourNear(D3DCOLOR actual, D3DCOLOR expected, int tolerance = 4,
                                             bool compareAlpha = false) {
  for (int shift = 0; shift < (compareAlpha ? 32 : 24); shift += 8) {
    const int a = static_cast<int>((actual >> shift) & 0xFF);
    const int e = static_cast<int>((expected >> shift) & 0xFF);
    if (std::abs(a - e) > tolerance) {
      char text[96];
      std::snprintf(text, sizeof text, "got 0x%08X, expected 0x%08X", actual, expected);
      return ::testing::AssertionFailure() << text;
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace d3d9::testing
