// Bilinear filtering of screen pictures through the OpenGL device: a quad laid texel for
// pixel shows every texel exactly (the backend point-samples it), while the same quad a
// quarter pixel off or scaled still blends neighbouring texels.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "GlTestDevice.h"
#include "SkipWithoutGl.h"

namespace d3d9::testing {
namespace {

constexpr uint32_t kSide = 16;

// Every texel differs from its neighbours in every channel.
D3DCOLOR TexelAt(uint32_t x, uint32_t y) {
  return D3DCOLOR_ARGB(0xFF, (x * 16 + y * 5) & 0xFF, (y * 16 + x * 3) & 0xFF, (x * 7 + y * 13) * 9 & 0xFF);
}

class GlTexelAlignmentTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!device.Ready()) SKIP_WITHOUT_GL() << "no OpenGL 3.3 context here";
    ASSERT_EQ(D3D_OK, device->CreateTexture(kSide, kSide, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr));
    D3DLOCKED_RECT locked;
    texture->LockRect(0, &locked, nullptr, 0);
    for (uint32_t y = 0; y < kSide; ++y)
      for (uint32_t x = 0; x < kSide; ++x) {
        const D3DCOLOR texel = TexelAt(x, y);
        std::memcpy(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch + x * 4, &texel, 4);
      }
    texture->UnlockRect(0);
    device->SetRenderState(D3DRS_LIGHTING, 0);
    device->SetRenderState(D3DRS_ZENABLE, 0);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    device->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR);
    device->SetTexture(0, texture);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1, 0);
    ASSERT_EQ(D3D_OK, device->BeginScene());
  }
  void TearDown() override {
    if (!device.Ready()) return;
    device->EndScene();
    device->SetTexture(0, nullptr);
    if (texture) texture->Release();
  }
  // Pixels of the quad's square with its top left at (8, 8) that are not their texel.
  int PixelsOffTheirTexel(const std::vector<D3DCOLOR>& pixels) const {
    int off = 0;
    for (uint32_t y = 0; y < kSide; ++y)
      for (uint32_t x = 0; x < kSide; ++x)
        if ((pixels[(y + 8) * 64 + x + 8] & 0xFFFFFF) != (TexelAt(x, y) & 0xFFFFFF)) ++off;
    return off;
  }
  GlTestDevice device;
  IDirect3DTexture9* texture = nullptr;
};

TEST_F(GlTexelAlignmentTest, AQuadLaidTexelForPixelShowsEveryTexelExactly) {
  device.DrawQuad(8, 8, 8 + kSide, 8 + kSide, 0xFFFFFFFF);
  device->EndScene();
  EXPECT_EQ(0, PixelsOffTheirTexel(device.ReadTarget()));
}

TEST_F(GlTexelAlignmentTest, QuadsOffTheTexelGridStillBlendNeighbours) {
  device.DrawQuad(8.25f, 8.25f, 8.25f + kSide, 8.25f + kSide, 0xFFFFFFFF);
  device->EndScene();
  EXPECT_GT(PixelsOffTheirTexel(device.ReadTarget()), 100);
  device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1, 0);
  ASSERT_EQ(D3D_OK, device->BeginScene());
  device.DrawQuad(8, 8, 8 + 2 * kSide, 8 + 2 * kSide, 0xFFFFFFFF);  // twice the texture's size
  device->EndScene();
  EXPECT_GT(PixelsOffTheirTexel(device.ReadTarget()), 100);
}

}  // namespace
}  // namespace d3d9::testing
