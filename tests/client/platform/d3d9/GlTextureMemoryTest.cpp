// Managed texture levels through the OpenGL backend give up their system copy once
// uploaded and read it back, byte for byte, when locked again: the pictures stay the same
// and the game's edits of a level still work.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "GlTestDevice.h"
#include "SkipWithoutGl.h"

namespace d3d9::testing {
namespace {

class GlTextureMemoryTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!device.Ready()) SKIP_WITHOUT_GL() << "no OpenGL 3.3 context here";
  }
  // Level `level` locked and compared with `expected`, or filled with it when `fill`.
  static std::vector<uint8_t> Pattern(size_t bytes, uint32_t level) {
    std::vector<uint8_t> v(bytes);
    for (size_t i = 0; i < bytes; ++i) v[i] = static_cast<uint8_t>(i * 37 + level * 11 + 5);
    return v;
  }
  static void Fill(IDirect3DTexture9* texture, uint32_t level, const std::vector<uint8_t>& bytes) {
    D3DLOCKED_RECT locked;
    ASSERT_EQ(D3D_OK, texture->LockRect(level, &locked, nullptr, 0));
    std::memcpy(locked.pBits, bytes.data(), bytes.size());
    ASSERT_EQ(D3D_OK, texture->UnlockRect(level));
  }
  static std::vector<uint8_t> Read(IDirect3DTexture9* texture, uint32_t level, size_t bytes) {
    D3DLOCKED_RECT locked;
    EXPECT_EQ(D3D_OK, texture->LockRect(level, &locked, nullptr, 0));
    std::vector<uint8_t> v(bytes);
    if (locked.pBits != nullptr) std::memcpy(v.data(), locked.pBits, bytes);
    texture->UnlockRect(level);
    return v;
  }
  GlTestDevice device;
};

// Every format kept in a readable layout, at an odd width (tight rows) and two levels;
// the pattern sets the X bits and bytes too, which storage keeps.
TEST_F(GlTextureMemoryTest, ManagedLevelsAreReleasedAndReadBackByteForByte) {
  for (D3DFORMAT format : {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_A8B8G8R8, D3DFMT_X8B8G8R8, D3DFMT_R5G6B5,
                           D3DFMT_A1R5G5B5, D3DFMT_X1R5G5B5, D3DFMT_A4R4G4B4, D3DFMT_X4R4G4B4, D3DFMT_A8,
                           D3DFMT_L8, D3DFMT_A8L8}) {
    SCOPED_TRACE(format);
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(D3D_OK, device->CreateTexture(5, 3, 2, 0, format, D3DPOOL_MANAGED, &texture, nullptr));
    for (uint32_t level = 0; level < 2; ++level) {
      IDirect3DSurface9& surface = texture->LevelSurface(level);
      const size_t bytes = surface.Memory().size();
      Fill(texture, level, Pattern(bytes, level));
      EXPECT_TRUE(surface.Memory().empty()) << "the copy stays after the upload";
      EXPECT_EQ(Read(texture, level, bytes), Pattern(bytes, level));
      EXPECT_EQ(surface.Memory().size(), bytes) << "an edited level keeps its copy";
    }
    texture->Release();
  }
}

TEST_F(GlTextureMemoryTest, CompressedAndSystemMemoryTexturesKeepTheirCopy) {
  const struct {
    D3DFORMAT format;
    D3DPOOL pool;
  } cases[] = {{D3DFMT_DXT1, D3DPOOL_MANAGED}, {D3DFMT_DXT5, D3DPOOL_MANAGED}, {D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(D3D_OK, device->CreateTexture(8, 8, 1, 0, c.format, c.pool, &texture, nullptr));
    const size_t bytes = texture->LevelSurface(0).Memory().size();
    Fill(texture, 0, Pattern(bytes, 0));
    EXPECT_EQ(texture->LevelSurface(0).Memory(), Pattern(bytes, 0));
    texture->Release();
  }
}

// A level read back, changed and unlocked again is drawn in its new colour.
TEST_F(GlTextureMemoryTest, AnEditAfterTheReleaseReachesThePicture) {
  device.DrawFlat(D3DTA_TEXTURE);
  IDirect3DTexture9* texture = device.SolidTexture(0xFFFF0000, D3DFMT_A8R8G8B8);
  D3DLOCKED_RECT locked;
  ASSERT_EQ(D3D_OK, texture->LockRect(0, &locked, nullptr, 0));
  auto* texels = static_cast<uint32_t*>(locked.pBits);
  EXPECT_EQ(texels[0], 0xFFFF0000u) << "read back";
  D3DSURFACE_DESC desc;
  texture->GetLevelDesc(0, &desc);
  for (uint32_t i = 0; i < desc.Width * desc.Height; ++i) texels[i] = 0xFF00FF00;
  ASSERT_EQ(D3D_OK, texture->UnlockRect(0));
  ASSERT_EQ(D3D_OK, device->BeginScene());
  device->SetTexture(0, texture);
  device.DrawFullQuad(0xFFFFFFFF);
  device->EndScene();
  EXPECT_TRUE(ColourNear(device.Centre(), 0xFF00FF00));
  device->SetTexture(0, nullptr);
  texture->Release();
}

}  // namespace
}  // namespace d3d9::testing
