/*
 * Checks the image decoder on DDS, TGA, BMP, PNG and JPEG data, both on files that must decode to
 * known pixels and on damaged ones that must be refused with a reason. Small builders write
 * headers byte by byte, so a test can promise one thing in the header and deliver another in the
 * data. DecodeImage gives either an image with its levels or an error text, and ToArgb turns a
 * level into 0xAARRGGBB pixels, top row first, for comparison. Files that ask for too much are
 * also watched for the memory they make the decoder allocate, and fixture files are compared with
 * what stb_image reads.
 */
#include "platform/d3dx/ImageFile.h"

#include <gtest/gtest.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "common/ByteWriter.h"
#include "common/FileIo.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang announces the address sanitizer through __has_feature, while GCC defines
// __SANITIZE_ADDRESS__; the hooks are used under either.
#define RYN_TEST_ALLOCATION_HOOKS 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define RYN_TEST_ALLOCATION_HOOKS 1
#endif
#ifdef RYN_TEST_ALLOCATION_HOOKS
// The sanitizer runtimes export this; g++ ships no header for it.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, size_t),
                                                         void (*onFree)(const volatile void*));
#endif

namespace {

using d3dx::DecodeImage;
using d3dx::ToArgb;

// Builds a 128-byte DDS header followed by the data. The masks argument starts with the bit count,
// then red, green, blue and alpha. Nothing checks that the data fits the size and level count, so
// callers can make files that are too short.
std::vector<uint8_t> Dds(uint32_t width, uint32_t height, uint32_t mips, uint32_t pfFlags, uint32_t fourCC,
                         std::vector<uint32_t> masks, const std::vector<uint8_t>& data, uint32_t caps2 = 0) {
  tools::ByteWriter w;
  w.U32(0x20534444).U32(124).U32(0x1007).U32(height).U32(width).U32(0).U32(0).U32(mips).Zeros(44);
  // Compressed files pass no masks; the five fields must still be written, as zeros, or everything
  // after them would shift.
  masks.resize(5);
  w.U32(32).U32(pfFlags).U32(fourCC);
  for (uint32_t m : masks) w.U32(m);
  // The second capability field is where a cube map declares itself; passing 0x200 makes the
  // decoder refuse the file.
  w.U32(0x1000).U32(caps2).U32(0).U32(0).U32(0);
  w.Raw(data.data(), data.size());
  return w.Bytes();
}

// DXT1 block: c0 pure red, c1 pure blue; texels 0 and 1 use codes 0 and 1, texel 2 code 2,
// texel 3 code 3, the rest code 0.
const std::vector<uint8_t> kDxt1Block = {0x00, 0xF8, 0x1F, 0x00, 0b11'10'01'00, 0, 0, 0};

TEST(ImageFile, DdsKeepsDxtCompressedAndDecodesToKnownColours) {
  // A DXT1 level takes whole 8-byte blocks even when it is smaller than 4 x 4, so all three levels
  // have the same length.
  std::vector<uint8_t> data = kDxt1Block;                           // 4 x 4 level 0
  data.insert(data.end(), kDxt1Block.begin(), kDxt1Block.end());   // 2 x 2 level 1
  data.insert(data.end(), kDxt1Block.begin(), kDxt1Block.end());   // 1 x 1 level 2
  const auto result = DecodeImage(Dds(4, 4, 3, 0x4, 0x31545844, {}, data));
  ASSERT_TRUE(result.image) << result.error;
  EXPECT_EQ(result.image->format, D3DFMT_DXT1);
  EXPECT_EQ(result.image->fileFormat, D3DXIFF_DDS);
  ASSERT_EQ(result.image->levels.size(), 3u);
  EXPECT_EQ(result.image->levels[1].width, 2u);
  EXPECT_EQ(result.image->levels[1].bytes, kDxt1Block);
  // In the block's first row the codes are 0, 1, 2, 3, read from the lowest bits up: red, blue,
  // then the two mixtures.
  const auto argb = ToArgb(D3DFMT_DXT1, result.image->levels[0]);
  EXPECT_EQ(argb[0], 0xFFFF0000u);
  EXPECT_EQ(argb[1], 0xFF0000FFu);
  EXPECT_NEAR(static_cast<int>((argb[2] >> 16) & 0xFF), 170, 1);  // (2 red + blue) / 3
  EXPECT_NEAR(static_cast<int>(argb[2] & 0xFF), 85, 1);
  // Texel 5 is the second of the second row, whose codes are all 0, so it is red again.
  EXPECT_EQ(argb[5], 0xFFFF0000u);

  // c0 <= c1: three colours and transparent black for code 3.
  std::vector<uint8_t> transparent = {0x1F, 0x00, 0x00, 0xF8, 0b11'10'01'00, 0, 0, 0};
  // The same two colours swapped: 0x001F is less than 0xF800, which selects the mode with
  // transparency.
  const auto punch = DecodeImage(Dds(4, 4, 1, 0x4, 0x31545844, {}, transparent));
  ASSERT_TRUE(punch.image) << punch.error;
  EXPECT_EQ(ToArgb(D3DFMT_DXT1, punch.image->levels[0])[3], 0x00000000u);
}

TEST(ImageFile, DdsReadsUncompressedLayoutsByMask) {
  // The bit count and masks go into the header and must lead to the named format. Pixels are
  // little-endian: 33 22 11 80 is 0x80112233. The same bytes without an alpha mask give alpha
  // 0xFF, so the unused byte must not leak through. In the 1-5-5-5 row the alpha bit is clear, so
  // the blue pixel has alpha 0 but keeps its colour.
  struct Case {
    uint32_t flags, bits, r, g, b, a;
    std::vector<uint8_t> pixel;
    D3DFORMAT format;
    D3DCOLOR argb;
  } cases[] = {
      {0x41, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000, {0x33, 0x22, 0x11, 0x80}, D3DFMT_A8R8G8B8, 0x80112233},
      {0x40, 32, 0xFF0000, 0xFF00, 0xFF, 0, {0x33, 0x22, 0x11, 0x80}, D3DFMT_X8R8G8B8, 0xFF112233},
      {0x40, 16, 0xF800, 0x7E0, 0x1F, 0, {0x00, 0xF8}, D3DFMT_R5G6B5, 0xFFFF0000},
      {0x41, 16, 0x7C00, 0x3E0, 0x1F, 0x8000, {0x1F, 0x00}, D3DFMT_A1R5G5B5, 0x000000FF},
      {0x41, 16, 0xF00, 0xF0, 0xF, 0xF000, {0x0F, 0xF0}, D3DFMT_A4R4G4B4, 0xFF0000FF},
      {0x20000, 8, 0xFF, 0, 0, 0, {0x40}, D3DFMT_L8, 0xFF404040},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    // A level count of 0 still stands for one image, so levels[0] must exist.
    const auto result = DecodeImage(Dds(1, 1, 0, c.flags, 0, {c.bits, c.r, c.g, c.b, c.a}, c.pixel));
    ASSERT_TRUE(result.image) << result.error;
    EXPECT_EQ(result.image->format, c.format);
    EXPECT_EQ(ToArgb(c.format, result.image->levels[0])[0], c.argb);
  }
}

TEST(ImageFile, DamagedFilesGiveAReason) {
  const std::vector<uint8_t> fullDxt = kDxt1Block;
  // One whole block for level 0 and a single byte of level 1.
  std::vector<uint8_t> shortLevel1 = kDxt1Block;
  shortLevel1.push_back(0);
  const std::vector<uint8_t> whole = Dds(4, 4, 1, 0x4, 0x31545844, {}, fullDxt);
  // Each message is only part of the error text, so the decoder may add details around it.
  struct Case {
    std::vector<uint8_t> file;
    const char* message;
  } cases[] = {
      {{}, "empty image file"},
      {{'x', 'y', 'z'}, "unknown image file format"},
      {Dds(4, 4, 1, 0x4, 0x31545844, {}, {}), "truncated DDS image data"},
      {std::vector<uint8_t>(whole.begin(), whole.begin() + 60), "truncated DDS header"},
      {Dds(4, 4, 1, 0x4, 0x31545844, {}, fullDxt, 0x200), "cube and volume"},
      {Dds(4, 4, 1, 0x4, 0x12345678, {}, fullDxt), "unsupported DDS format code 0x12345678"},
      {Dds(1, 1, 1, 0x40, 0, {24, 0xFF, 0xFF00, 0xFF0000, 0}, {1, 2, 3}), "unsupported DDS pixel layout"},
      {{0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 24, 0, 1, 2, 3}, "truncated TGA image data"},
      {{0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1, 0, 24, 0, 0x81}, "truncated TGA image data"},
      {{0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 12, 0, 0, 0}, "unsupported TGA pixel depth 12"},
      {{'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0,
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3},
       "truncated BMP image data"},
      {{0x89, 'P', 'N', 'G', 0x0D, 0x0A}, "cannot decode image"},
  };
  // No image may come back together with an error, and the reason must name the actual problem
  // rather than some later consequence of it.
  for (const auto& c : cases) {
    const auto result = DecodeImage(c.file);
    EXPECT_FALSE(result.image) << c.message;
    EXPECT_NE(result.error.find(c.message), std::string::npos) << "got: " << result.error;
  }
  // A DDS whose smaller levels are cut short keeps the levels that are complete.
  const auto partial = DecodeImage(Dds(4, 4, 3, 0x4, 0x31545844, {}, shortLevel1));
  // Only a missing level 0 makes a DDS useless; the 4 x 4 level is complete here, so the other two
  // are dropped without an error.
  ASSERT_TRUE(partial.image) << partial.error;
  EXPECT_EQ(partial.image->levels.size(), 1u);
}

// The largest single allocation made while it watches (the sanitizer's allocator reports
// them; without a sanitizer nothing is seen and the check passes on the error texts alone).
class LargestAllocation {
public:
  LargestAllocation() {
#ifdef RYN_TEST_ALLOCATION_HOOKS
    // The hooks can't be taken out again, so the static makes sure they are installed once per
    // process, by the first watcher.
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(&OnMalloc, &OnFree) != 0;
    EXPECT_TRUE(installed);
#endif
    // Reset before watching starts, so that nothing from an earlier watcher or from the
    // installation is counted.
    largest_ = 0;
    watching_ = true;
  }
  // The hooks stay installed, so this flag is what stops the recording. The state is shared by all
  // instances; two alive at once would disturb each other.
  ~LargestAllocation() { watching_ = false; }
  size_t Bytes() const { return largest_; }

private:
  // Runs inside the allocator and possibly on any thread: it must not allocate, hence the plain
  // atomics and nothing else. The hook gets no context pointer, so the state has to be static.
  static void OnMalloc(const volatile void*, size_t size) {
    if (watching_ && size > largest_) largest_ = size;
  }
  static void OnFree(const volatile void*) {}
  static inline std::atomic<bool> watching_{false};
  static inline std::atomic<size_t> largest_{0};
};

// Writes an 18-byte TGA header and then dataBytes zeros, which have to serve for the colour map
// entries as well as the pixels. The last header byte is 0, so rows run bottom up.
std::vector<uint8_t> TgaHeader(uint8_t mapType, uint8_t type, uint16_t mapLength, uint8_t mapBits, uint16_t width,
                               uint16_t height, uint8_t bits, size_t dataBytes) {
  tools::ByteWriter w;
  w.U8(0).U8(mapType).U8(type).U16(0).U16(mapLength).U8(mapBits).U16(0).U16(0).U16(width).U16(height).U8(bits).U8(0);
  w.Zeros(dataBytes);
  return w.Bytes();
}

// A 54-byte, 24-bit BMP header with no pixels behind it. The height is signed, since BMP uses a
// negative one for rows stored top down.
std::vector<uint8_t> BmpHeader(int32_t width, int32_t height) {
  tools::ByteWriter w;
  w.U16(0x4D42).U32(54).U32(0).U32(54).U32(40).I32(width).I32(height).U16(1).U16(24).U32(0).U32(0).Zeros(16);
  return w.Bytes();
}

// PNG stores its numbers with the highest byte first, the other way round from the multi-byte
// fields of DDS, TGA and BMP.
void BigEndian(tools::ByteWriter& w, uint32_t v) {
  w.U8(static_cast<uint8_t>(v >> 24)).U8(static_cast<uint8_t>(v >> 16)).U8(static_cast<uint8_t>(v >> 8)).U8(static_cast<uint8_t>(v));
}

std::vector<uint8_t> PngHeader(uint32_t width, uint32_t height) {
  const auto big = BigEndian;
  tools::ByteWriter w;
  const uint8_t signature[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  w.Raw(signature, sizeof signature);
  // The length counts the chunk's data only, not its name or checksum: two sizes of 4 bytes and
  // five single bytes make 13.
  big(w, 13);
  w.Raw("IHDR", 4);
  big(w, width);
  big(w, height);
  w.U8(8).U8(6).U8(0).U8(0).U8(0).U32(0);  // 8-bit RGBA, CRC left zero (stb does not check it)
  return w.Bytes();
}

// A small PNG whose image-data chunk claims a gigabyte.
std::vector<uint8_t> PngWithHugeChunk() {
  tools::ByteWriter w;
  // Each call makes its own vector with the same contents; the first one's data stays valid
  // because temporaries live until the end of the statement.
  w.Raw(PngHeader(8, 2).data(), PngHeader(8, 2).size());
  // The length claims 0x40000022 bytes, but only 40 follow the chunk's name.
  BigEndian(w, 0x40000022);
  w.Raw("IDAT", 4).Zeros(40);
  return w.Bytes();
}

// Headers that promise far more than the file holds, or more than any texture can be, and
// colour maps whose entries the decoder cannot read: each is refused before the pixels are
// allocated.
TEST(ImageFile, HeadersThatAskTooMuchFailWithoutBigAllocations) {
  // The pixel format flags: 0x41 is RGB with alpha, described by masks, and 0x4 is a
  // four-character code.
  constexpr uint32_t kArgb = 0x41, kFourCC = 0x4;
  const std::vector<uint32_t> argbMasks = {32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000};
  // The limit itself is allowed: at 16384 the complaint is about missing pixels, and one more
  // makes it about size. The BMP height INT32_MIN has no positive counterpart in 32 bits, so it
  // must be caught by the size check and not by simply negating it.
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    const char* message;
  } cases[] = {
      {"TGA 65535 x 65535 in 22 bytes", TgaHeader(0, 2, 0, 0, 65535, 65535, 32, 4), "larger than 16384 x 16384"},
      {"TGA at the size limit, no pixels", TgaHeader(0, 2, 0, 0, 16384, 16384, 32, 4), "truncated TGA image data"},
      {"run-length TGA at the size limit", TgaHeader(0, 10, 0, 0, 16384, 16384, 32, 10), "truncated TGA image data"},
      {"colour map of 0-bit entries", TgaHeader(1, 1, 4, 0, 2, 2, 8, 4), "colour map entry size 0"},
      {"colour map of 12-bit entries", TgaHeader(1, 1, 2, 12, 2, 2, 8, 8), "colour map entry size 12"},
      {"DDS 16384 x 16384 header alone", Dds(16384, 16384, 1, kArgb, 0, argbMasks, {}), "truncated DDS image data"},
      {"DDS DXT1 16384 x 16384 header alone", Dds(16384, 16384, 1, kFourCC, 0x31545844, {}, {}), "truncated DDS image data"},
      {"DDS wider than the limit", Dds(16385, 4, 1, kArgb, 0, argbMasks, {}), "larger than 16384 x 16384"},
      {"BMP 16384 x 16384 header alone", BmpHeader(16384, 16384), "truncated BMP image data"},
      {"BMP of the most negative height", BmpHeader(4, INT32_MIN), "larger than 16384 x 16384"},
      {"PNG 16385 x 16", PngHeader(16385, 16), "larger than 16384 x 16384"},
      {"PNG chunk of a gigabyte in 100 bytes", PngWithHugeChunk(), "truncated PNG chunk"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Made after the files were built, so their own buffers don't count, and just before the
    // decoding it measures.
    LargestAllocation watch;
    const auto result = DecodeImage(c.file);
    EXPECT_FALSE(result.image);
    EXPECT_NE(result.error.find(c.message), std::string::npos) << "got: " << result.error;
    // The bound is 1 MiB. Pixels for 16384 x 16384 at 4 bytes would take 1 GiB, so allocating from
    // the header alone would show clearly, while error texts stay far below.
    EXPECT_LT(watch.Bytes(), 1u << 20);
  }
}

TEST(ImageFile, BoundsComeFromTheCaller) {
  // 65 x 2 pixels of one byte need exactly the 130 bytes supplied, so only the bounds can make
  // this file fail.
  const auto tga = TgaHeader(0, 2, 0, 0, 65, 2, 8, 130);
  EXPECT_TRUE(DecodeImage(tga).image);
  EXPECT_EQ(DecodeImage(tga, {64, 64}).error, "TGA image 65 x 2 is larger than 64 x 64");
  // The bounds are inclusive: an image of exactly that size passes.
  EXPECT_TRUE(DecodeImage(tga, {65, 2}).image);
}

// IMAGE_FIXTURES is the directory of the fixture files and has to come from the build.
std::vector<uint8_t> ReadFixture(const std::string& name) {
  std::string bytes;
  tools::ReadAll(std::filesystem::path(IMAGE_FIXTURES) / name, &bytes);
  return {bytes.begin(), bytes.end()};
}

// 0xAARRGGBB pixels of an image file as stb_image reads it.
std::vector<D3DCOLOR> StbArgb(const std::vector<uint8_t>& file) {
  int width = 0, height = 0, channels = 0;
  // Asking for 4 channels makes stb fill in alpha 255 where the file has none and spread grey over
  // all three colours, which matches what ToArgb gives for the X8 and L8 formats.
  stbi_uc* rgba = stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &width, &height, &channels, 4);
  std::vector<D3DCOLOR> out;
  // When stb can't read the file it returns null and the loop does not run; the empty result then
  // fails the caller's size check.
  for (int i = 0; rgba && i < width * height; ++i) {
    const stbi_uc* p = rgba + 4 * i;
    out.push_back(static_cast<D3DCOLOR>(p[3]) << 24 | static_cast<D3DCOLOR>(p[0]) << 16 | p[1] << 8 | p[2]);
  }
  stbi_image_free(rgba);
  return out;
}

// Files ImageMagick wrote decode to the pixels stb_image reads from them (TGA, BMP), or to
// those of the PNG ImageMagick made of the same picture (DDS, which stb does not read),
// exactly or within the block-compression error for DXT.
TEST(ImageFile, ImageMagickFilesDecodeAsAnotherReaderSeesThem) {
  // Uncompressed files must match exactly. For DXT each channel may be up to 24 of 255 away from
  // the source picture. Only level 0 is compared; of the others just the count is checked.
  struct Case {
    const char* file;
    const char* reference;  // read by stb
    D3DFORMAT format;
    int tolerance;
    size_t levels;
  } cases[] = {
      {"tga-32.tga", "tga-32.tga", D3DFMT_A8R8G8B8, 0, 1},
      {"tga-32-rle.tga", "tga-32-rle.tga", D3DFMT_A8R8G8B8, 0, 1},
      {"tga-24.tga", "tga-24.tga", D3DFMT_X8R8G8B8, 0, 1},
      {"tga-mapped.tga", "tga-mapped.tga", D3DFMT_X8R8G8B8, 0, 1},
      {"tga-mapped-rle.tga", "tga-mapped-rle.tga", D3DFMT_X8R8G8B8, 0, 1},
      {"grey.tga", "grey.tga", D3DFMT_L8, 0, 1},
      {"bmp-24.bmp", "bmp-24.bmp", D3DFMT_X8R8G8B8, 0, 1},
      {"dds-argb.dds", "source.png", D3DFMT_A8R8G8B8, 0, 4},
      {"dds-dxt5.dds", "source.png", D3DFMT_DXT5, 24, 4},
      {"dds-dxt1.dds", "opaque.png", D3DFMT_DXT1, 24, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const auto result = DecodeImage(ReadFixture(c.file));
    ASSERT_TRUE(result.image) << result.error;
    EXPECT_EQ(result.image->format, c.format);
    EXPECT_EQ(result.image->levels.size(), c.levels);
    const auto got = ToArgb(c.format, result.image->levels[0]);
    const auto want = StbArgb(ReadFixture(c.reference));
    // Both sizes are asserted before the loop, which indexes the two vectors together.
    ASSERT_EQ(got.size(), 64u);
    ASSERT_EQ(want.size(), 64u);
    for (size_t i = 0; i < got.size(); ++i) {
      // Channels are compared one at a time, because a small difference in a high channel would be
      // a huge one in the packed value.
      for (int shift = 0; shift < 32; shift += 8) {
        const int g = static_cast<int>((got[i] >> shift) & 0xFF), w = static_cast<int>((want[i] >> shift) & 0xFF);
        ASSERT_LE(std::abs(g - w), c.tolerance) << "pixel " << i << " channel shift " << shift;
      }
    }
  }
}

TEST(ImageFile, TgaHandlesOrientationRunLengthAndColourMaps) {
  // 2 x 2, 24-bit, bottom row first: blue, green / red, white.
  const std::vector<uint8_t> plain = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 24, 0,
                                      0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
  // The descriptor byte is 0, so the rows are turned over while decoding: red and white, stored
  // last, come out first.
  auto result = DecodeImage(plain);
  ASSERT_TRUE(result.image) << result.error;
  EXPECT_EQ(result.image->format, D3DFMT_X8R8G8B8);
  EXPECT_EQ(ToArgb(D3DFMT_X8R8G8B8, result.image->levels[0]),
            (std::vector<D3DCOLOR>{0xFFFF0000, 0xFFFFFFFF, 0xFF0000FF, 0xFF00FF00}));

  // 32-bit RLE, top row first, with 8 alpha bits: one run of 3 crossing the row end, one raw pixel.
  const std::vector<uint8_t> rle = {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 32, 0x28,
                                    0x82, 0x10, 0x20, 0x30, 0x40, 0x00, 0x01, 0x02, 0x03, 0x04};
  // In 0x82 the high bit marks a run and the low seven bits hold its length less one: 3 pixels, so
  // it goes on into the second row. Then 0x00 announces one raw pixel. The bytes 10 20 30 40 are
  // blue, green, red, alpha, giving 0x40302010.
  result = DecodeImage(rle);
  ASSERT_TRUE(result.image) << result.error;
  EXPECT_EQ(result.image->format, D3DFMT_A8R8G8B8);
  EXPECT_EQ(ToArgb(D3DFMT_A8R8G8B8, result.image->levels[0]),
            (std::vector<D3DCOLOR>{0x40302010, 0x40302010, 0x40302010, 0x04030201}));

  // Colour-mapped, map of two 24-bit entries starting at index 5, top row first.
  const std::vector<uint8_t> mapped = {0, 1, 1, 5, 0, 2, 0, 24, 0, 0, 0, 0, 2, 0, 1, 0, 8, 0x20,
                                       0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 6, 5};
  // The map holds red as entry 5 and blue as entry 6. The first index must be subtracted before
  // the lookup, so pixels 6 and 5 pick blue, then red.
  result = DecodeImage(mapped);
  ASSERT_TRUE(result.image) << result.error;
  EXPECT_EQ(ToArgb(result.image->format, result.image->levels[0]), (std::vector<D3DCOLOR>{0xFF0000FF, 0xFFFF0000}));
}

TEST(ImageFile, BmpReadsPaddedBottomUpRows) {
  tools::ByteWriter w;
  // A row has 6 bytes of pixels and 2 of padding. A reader that skipped the padding would take the
  // second row from the wrong place.
  const uint32_t stride = 8;  // 2 pixels x 3 bytes, padded to 4
  w.U16(0x4D42).U32(54 + stride * 2).U32(0).U32(54).U32(40).I32(2).I32(2).U16(1).U16(24).U32(0).U32(stride * 2);
  w.U32(2835).U32(2835).U32(0).U32(0);
  w.U8(0xFF).U8(0).U8(0).U8(0).U8(0xFF).U8(0).U8(0).U8(0);        // bottom: blue, green
  w.U8(0).U8(0).U8(0xFF).U8(0x10).U8(0x20).U8(0x30).U8(0).U8(0);  // top: red, (0x30, 0x20, 0x10)
  // The stored bottom row must come out last, and bytes 10 20 30 become 0xFF302010 as they are in
  // blue, green, red order.
  const auto result = DecodeImage(w.Bytes());
  ASSERT_TRUE(result.image) << result.error;
  EXPECT_EQ(result.image->fileFormat, D3DXIFF_BMP);
  EXPECT_EQ(ToArgb(result.image->format, result.image->levels[0]),
            (std::vector<D3DCOLOR>{0xFFFF0000, 0xFF302010, 0xFF0000FF, 0xFF00FF00}));
}

// stb may hand over its output in several pieces, so each is appended to the vector that context
// points to.
void Collect(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
}

TEST(ImageFile, PngAndJpegComeThroughStb) {
  // The four alphas differ, and the last pixel is white with alpha 0: it must come out as
  // 0x00FFFFFF, its colour neither cleared nor multiplied by alpha.
  const uint8_t rgba[] = {255, 0, 0, 128, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 0};
  std::vector<uint8_t> png;
  // The last argument is the row length in bytes: 2 pixels of 4 bytes.
  ASSERT_TRUE(stbi_write_png_to_func(Collect, &png, 2, 2, 4, rgba, 8));
  auto result = DecodeImage(png);
  ASSERT_TRUE(result.image) << result.error;
  EXPECT_EQ(result.image->fileFormat, D3DXIFF_PNG);
  EXPECT_EQ(result.image->format, D3DFMT_A8R8G8B8);
  EXPECT_EQ(ToArgb(D3DFMT_A8R8G8B8, result.image->levels[0]),
            (std::vector<D3DCOLOR>{0x80FF0000, 0xFF00FF00, 0xFF0000FF, 0x00FFFFFF}));

  std::vector<uint8_t> grey(16 * 16 * 3, 200);
  std::vector<uint8_t> jpeg;
  // JPEG is lossy even at quality 95, so the image is one flat grey and the check below allows a
  // difference of 3.
  ASSERT_TRUE(stbi_write_jpg_to_func(Collect, &jpeg, 16, 16, 3, grey.data(), 95));
  result = DecodeImage(jpeg);
  ASSERT_TRUE(result.image) << result.error;
  EXPECT_EQ(result.image->fileFormat, D3DXIFF_JPG);
  EXPECT_EQ(result.image->format, D3DFMT_X8R8G8B8);
  // Row 8, column 8 of a 16-pixel-wide image. JPEG has no alpha, so the pixel must be opaque.
  const D3DCOLOR centre = ToArgb(D3DFMT_X8R8G8B8, result.image->levels[0])[8 * 16 + 8];
  EXPECT_NEAR(static_cast<int>(centre & 0xFF), 200, 3);
  EXPECT_EQ(centre >> 24, 0xFFu);
}

}  // namespace
