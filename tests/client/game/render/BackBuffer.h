#pragma once
// The pixel tests' view of a frame: the render device's back buffer read back as
// 0xAARRGGBB rows, saved as a PNG under RYN_SCREENSHOTS to look at, and colours compared
// with a tolerance.
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/core/scene/ObjectManager.h"
#include "game/render/RenderDevice.h"

namespace render_testing {

inline std::vector<uint32_t> ReadBackBuffer(RenderDevice& device, uint32_t width, uint32_t height) {
  IDirect3DDevice9* d = device.device;
  IDirect3DSurface9 *target = nullptr, *copy = nullptr;
  d->GetRenderTarget(0, &target);
  d->CreateOffscreenPlainSurface(width, height, target->Desc().Format, D3DPOOL_SYSTEMMEM, &copy,
                                 nullptr);
  EXPECT_EQ(D3D_OK, d->GetRenderTargetData(target, copy));
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  D3DLOCKED_RECT locked;
  copy->LockRect(&locked, nullptr, D3DLOCK_READONLY);
  for (uint32_t y = 0; y < height; ++y)
    std::memcpy(&pixels[static_cast<size_t>(y) * width],
                static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch, width * 4);
  copy->UnlockRect();
  copy->Release();
  target->Release();
  return pixels;
}

// Saves the frame as RYN_SCREENSHOTS/<name> when that variable is set.
inline void SaveScreenshot(const std::vector<uint32_t>& pixels, uint32_t width, uint32_t height,
                           const char* name) {
  const char* where = std::getenv("RYN_SCREENSHOTS");
  if (where == nullptr) return;
  std::vector<uint8_t> rgba;
  for (uint32_t p : pixels)
    rgba.insert(rgba.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), 255});
  stbi_write_png((std::string(where) + "/" + name).c_str(), static_cast<int>(width),
                 static_cast<int>(height), 4, rgba.data(), static_cast<int>(width) * 4);
}

// Draws the UI layers as they stand into a fresh frame, reads it back and saves it as
// `name` (see SaveScreenshot).
inline std::vector<uint32_t> DrawUIFrame(RenderDevice& device, ObjectManager& objects, uint32_t width,
                                         uint32_t height, const char* name) {
  EXPECT_EQ(1, device.BeginFrame(true));
  objects.RenderUI();
  std::vector<uint32_t> pixels = ReadBackBuffer(device, width, height);
  device.DrawFPS(0);
  SaveScreenshot(pixels, width, height, name);
  return pixels;
}

// Red, green and blue each within `tolerance` of the expected colour's.
inline ::testing::AssertionResult Near(uint32_t actual, uint32_t expected, int tolerance = 24) {
  for (int shift = 0; shift < 24; shift += 8) {
    const int a = static_cast<int>((actual >> shift) & 0xFF),
              e = static_cast<int>((expected >> shift) & 0xFF);
    if (std::abs(a - e) > tolerance)
      return ::testing::AssertionFailure()
             << std::hex << "got 0x" << actual << ", expected 0x" << expected;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace render_testing
