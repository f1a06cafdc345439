/*
 * Checks how image files in memory become textures: the size, format, colour key and mip levels
 * chosen, and what is left after a failure. The fixture makes a device of the recording system,
 * and Texel reads a stored pixel back as 0xAARRGGBB, so the expectations hold whatever the
 * uncompressed format. The files are built byte by byte in the tests, which keeps every pixel
 * known. Each texture that is created must be released before TearDown lets the device go.
 */
#include "platform/d3dx/D3DXTexture.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/ByteWriter.h"
#include "platform/d3d9/Formats.h"
#include "platform/d3d9/recording/RecordingSystem.h"

namespace {

// A device of the recording system: textures live in memory and can be locked back.
class D3DXTexture : public ::testing::Test {
protected:
  void SetUp() override {
    direct3d_ = system_.CreateDirect3D();
    ASSERT_NE(direct3d_, nullptr);
    D3DPRESENT_PARAMETERS params;
    params.BackBufferWidth = 64;
    params.BackBufferHeight = 64;
    params.BackBufferFormat = D3DFMT_X8R8G8B8;
    params.Windowed = 1;
    // The assertions end SetUp early when something fails, leaving the later pointers null;
    // TearDown tests them for that reason.
    ASSERT_TRUE(SUCCEEDED(direct3d_->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                                                  &params, &device_)));
  }
  void TearDown() override {
    // The device goes before the object that created it, the reverse of the order in SetUp.
    if (device_) device_->Release();
    if (direct3d_) direct3d_->Release();
  }

  static D3DCOLOR Texel(IDirect3DTexture9* texture, uint32_t level, uint32_t x, uint32_t y) {
    D3DSURFACE_DESC desc;
    texture->GetLevelDesc(level, &desc);
    D3DLOCKED_RECT locked;
    EXPECT_TRUE(SUCCEEDED(texture->LockRect(level, &locked, nullptr, 0)));
    // For uncompressed formats a block is one pixel, so this is the step along x. Compressed
    // formats store 4 x 4 blocks and can't be read through this helper.
    const uint32_t bpp = d3d9::DescribeFormat(desc.Format).bytesPerBlock;
    // Rows are Pitch bytes apart, which may be more than the width times the pixel size.
    const D3DCOLOR c = d3d9::ReadPixel(desc.Format, static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch + x * bpp);
    texture->UnlockRect(level);
    return c;
  }

  d3d9::RecordingSystem system_;
  IDirect3D9* direct3d_ = nullptr;
  IDirect3DDevice9* device_ = nullptr;
};

// 3 x 2 true-colour TGA, top row first: red, green, black / blue, white, black.
std::vector<uint8_t> SmallTga() {
  tools::ByteWriter w;
  // An 18-byte header: type 2 is uncompressed true colour, then come zeroed colour map fields and
  // origin, width 3, height 2 and 24 bits. The 0x20 bit says that the top row comes first; pixels
  // are stored blue, green, red.
  w.U8(0).U8(0).U8(2).Zeros(5).U16(0).U16(0).U16(3).U16(2).U8(24).U8(0x20);
  const uint8_t bgr[] = {0, 0, 255, 0, 255, 0, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0, 0};
  w.Raw(bgr, sizeof bgr);
  return w.Bytes();
}

TEST_F(D3DXTexture, SizesFormatsAndKeysLikeD3DX) {
  const auto tga = SmallTga();
  IDirect3DTexture9* texture = nullptr;
  D3DXIMAGE_INFO info;
  // As the text renderer asks: no filter, colour key opaque black, 16-bit with alpha.
  ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(device_, tga.data(), static_cast<uint32_t>(tga.size()), D3DX_DEFAULT,
                                                D3DX_DEFAULT, 1, 0, D3DFMT_A4R4G4B4, D3DPOOL_MANAGED, D3DX_FILTER_NONE,
                                                D3DX_FILTER_NONE, 0xFF000000, &info, nullptr, &texture),
            D3D_OK);
  // The info describes the file, not the texture: 3 wide here, although the texture below is 4
  // wide.
  EXPECT_EQ(info.Width, 3u);
  EXPECT_EQ(info.Height, 2u);
  EXPECT_EQ(info.Format, D3DFMT_X8R8G8B8);
  EXPECT_EQ(info.ImageFileFormat, D3DXIFF_TGA);
  D3DSURFACE_DESC desc;
  texture->GetLevelDesc(0, &desc);
  EXPECT_EQ(desc.Width, 4u);  // rounded up to a power of two
  EXPECT_EQ(desc.Height, 2u);
  EXPECT_EQ(desc.Format, D3DFMT_A4R4G4B4);
  EXPECT_EQ(texture->GetLevelCount(), 1u);
  // The colours use only 0 and full intensity, which survive the trip through 4 bits per channel
  // exactly.
  EXPECT_EQ(Texel(texture, 0, 0, 0), 0xFFFF0000u);
  EXPECT_EQ(Texel(texture, 0, 1, 1), 0xFFFFFFFFu);
  // The key is opaque black. The file has no alpha, so its black pixels count as opaque, match the
  // key and become transparent.
  EXPECT_EQ(Texel(texture, 0, 2, 0), 0x00000000u);  // keyed black
  // With no filter the image is copied rather than stretched, so the fourth column stays empty.
  EXPECT_EQ(Texel(texture, 0, 3, 1), 0x00000000u);  // outside the image
  texture->Release();

  // Full chain with the default filters, the file's own format.
  ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(device_, tga.data(), static_cast<uint32_t>(tga.size()), 0, 0, 0, 0,
                                                D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr,
                                                nullptr, &texture),
            D3D_OK);
  // Asking for 0 levels means the whole chain down to 1 x 1.
  EXPECT_EQ(texture->GetLevelCount(), 3u);  // 4x2, 2x1, 1x1
  texture->GetLevelDesc(2, &desc);
  EXPECT_EQ(desc.Width, 1u);
  EXPECT_EQ(desc.Format, D3DFMT_X8R8G8B8);
  texture->Release();
}

TEST_F(D3DXTexture, DxtFilesStayCompressedWithTheirLevels) {
  tools::ByteWriter w;
  // The header says height 4, width 8 and two mip levels. The pixel format that follows carries a
  // four-character code instead of colour masks.
  w.U32(0x20534444).U32(124).U32(0x21007).U32(4).U32(8).U32(0).U32(0).U32(2).Zeros(44);
  w.U32(32).U32(0x4).U32(0x31545844).Zeros(20).U32(0x401008).Zeros(16);
  // Both end colours of each block are equal and all indices are 0, so every texel of a block has
  // the same colour: 0xF800 is red in 5-6-5 and 0x001F is blue.
  const uint8_t red[] = {0x00, 0xF8, 0x00, 0xF8, 0, 0, 0, 0}, blue[] = {0x1F, 0x00, 0x1F, 0x00, 0, 0, 0, 0};
  w.Raw(red, 8).Raw(red, 8).Raw(blue, 8);  // 8x4: two blocks; 4x2: one block
  IDirect3DTexture9* texture = nullptr;
  ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(device_, w.Bytes().data(), static_cast<uint32_t>(w.Size()), 0, 0,
                                                D3DX_FROM_FILE, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT,
                                                D3DX_DEFAULT, 0, nullptr, nullptr, &texture),
            D3D_OK);
  D3DSURFACE_DESC desc;
  texture->GetLevelDesc(0, &desc);
  EXPECT_EQ(desc.Format, D3DFMT_DXT1);
  ASSERT_EQ(texture->GetLevelCount(), 2u);
  D3DLOCKED_RECT locked;
  // Locking a compressed level gives its blocks. They must be the very bytes of the file, which
  // shows that the level was neither recompressed nor rebuilt from level 0.
  ASSERT_TRUE(SUCCEEDED(texture->LockRect(1, &locked, nullptr, 0)));
  EXPECT_EQ(std::vector<uint8_t>(static_cast<uint8_t*>(locked.pBits), static_cast<uint8_t*>(locked.pBits) + 8),
            std::vector<uint8_t>(blue, blue + 8));
  texture->UnlockRect(1);
  texture->Release();

  // Asked for A8R8G8B8, the same file is decompressed; a third level is built from the second.
  ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(device_, w.Bytes().data(), static_cast<uint32_t>(w.Size()), 0, 0, 3,
                                                0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                                nullptr, nullptr, &texture),
            D3D_OK);
  // x = 5 falls in the second 4 x 4 block, so this also covers the step from one block to the
  // next.
  EXPECT_EQ(Texel(texture, 0, 5, 2), 0xFFFF0000u);
  EXPECT_EQ(Texel(texture, 2, 0, 0), 0xFFFF0000u);
  texture->Release();
}

TEST_F(D3DXTexture, FailuresLeaveNoTexture) {
  const uint8_t junk[] = {1, 2, 3, 4, 5};
  // A pointer that is not null, and is never followed, so the check below proves that the failing
  // call cleared it.
  IDirect3DTexture9* texture = reinterpret_cast<IDirect3DTexture9*>(this);
  EXPECT_EQ(D3DXCreateTextureFromFileInMemory(device_, junk, sizeof junk, &texture), D3DXERR_INVALIDDATA);
  EXPECT_EQ(texture, nullptr);
  const auto tga = SmallTga();
  // Makes the device's own CreateTexture fail after the image has been decoded; the caller must
  // get that same code. The failure does not last: a texture is created normally at the end of
  // this test.
  system_.FailCall("CreateTexture", D3DERR_OUTOFVIDEOMEMORY);
  EXPECT_EQ(D3DXCreateTextureFromFileInMemory(device_, tga.data(), static_cast<uint32_t>(tga.size()), &texture),
            D3DERR_OUTOFVIDEOMEMORY);
  EXPECT_EQ(texture, nullptr);
  EXPECT_EQ(D3DXCreateTextureFromFileInMemory(nullptr, tga.data(), 1, &texture), D3DERR_INVALIDCALL);

  // One texel wider than the device's largest texture: refused as data, not scaled down.
  D3DCAPS9 caps;
  device_->GetDeviceCaps(&caps);
  tools::ByteWriter wide;
  // An 8-bit grey TGA of one row. All its pixels are supplied, so the width is the only ground for
  // refusing it. The width field has 16 bits, so the device's limit must be below 65535.
  wide.U8(0).U8(0).U8(3).Zeros(9).U16(static_cast<uint16_t>(caps.MaxTextureWidth + 1)).U16(1).U8(8).U8(0);
  wide.Zeros(caps.MaxTextureWidth + 1);
  EXPECT_EQ(D3DXCreateTextureFromFileInMemory(device_, wide.Bytes().data(), static_cast<uint32_t>(wide.Size()), &texture),
            D3DXERR_INVALIDDATA);
  EXPECT_EQ(texture, nullptr);

  // A default width becomes 256, while a height of 0 is raised to 1.
  ASSERT_EQ(D3DXCreateTexture(device_, D3DX_DEFAULT, 0, 1, 0, D3DFMT_A4R4G4B4, D3DPOOL_MANAGED, &texture), D3D_OK);
  D3DSURFACE_DESC desc;
  texture->GetLevelDesc(0, &desc);
  EXPECT_EQ(desc.Width, 256u);
  EXPECT_EQ(desc.Height, 1u);
  texture->Release();
}

}  // namespace
