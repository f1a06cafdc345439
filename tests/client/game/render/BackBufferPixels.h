#pragma once
// The pixels of a render device's back buffer for the pixel tests, and the picture saved
// as "<RYN_SCREENSHOTS>/<name>.png" when that variable is set, to look at.
#include <gtest/gtest.h>

#include <stb_image_write.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/render/RenderDevice.h"
#include "platform/d3d9/Device.h"
#include "platform/d3d9/Resources.h"

namespace render_testing {

// The back buffer as 0xAARRGGBB, row by row.
inline std::vector<uint32_t> ReadBackBuffer(RenderDevice& device, uint32_t width, uint32_t height) {
  IDirect3DDevice9* d = device.device;
  IDirect3DSurface9 *target = nullptr, *copy = nullptr;
  d->GetRenderTarget(0, &target);
  d->CreateOffscreenPlainSurface(width, height, target->Desc().Format, D3DPOOL_SYSTEMMEM, &copy, nullptr);
  EXPECT_EQ(D3D_OK, d->GetRenderTargetData(target, copy));
  std::vector<uint32_t> pixels(width * height);
  D3DLOCKED_RECT locked;
  copy->LockRect(&locked, nullptr, D3DLOCK_READONLY);
  for (uint32_t y = 0; y < height; ++y)
    std::memcpy(&pixels[y * width], static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch, width * 4);
  copy->UnlockRect();
  copy->Release();
  target->Release();
  return pixels;
}

inline void SaveScreenshot(const std::vector<uint32_t>& pixels, uint32_t width, uint32_t height, const std::string& name) {
  const char* where = std::getenv("RYN_SCREENSHOTS");
  if (where == nullptr) return;
  std::vector<uint8_t> rgba;
  for (uint32_t p : pixels) rgba.insert(rgba.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), 255});
  stbi_write_png((std::string(where) + "/" + name + ".png").c_str(), static_cast<int>(width), static_cast<int>(height), 4,
                 rgba.data(), static_cast<int>(width * 4));
}

}  // namespace render_testing
