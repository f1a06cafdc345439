/*
 * Recognises an image held in memory by its first bytes and unpacks it into one or more pixel
 * levels. DecodeImage picks a decoder; each decoder reads its header, refuses a size outside the
 * bounds, settles on a Direct3D format, and only then allocates a level with NewLevel and fills
 * it. DDS data are copied as stored, TGA and BMP pixels mostly pass through TgaColour and
 * WritePixel, and PNG and JPEG go to stb_image. A failure travels back as a message without an
 * image, a success as an image with an empty message. ToArgb turns a finished level back into
 * plain colours.
 */
#include "platform/d3dx/ImageFile.h"

#include <stb_image.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "platform/d3d9/Dxt.h"
#include "platform/d3d9/Formats.h"

namespace d3dx {
namespace {

// Little-endian reads with no bounds check: callers make sure the buffer reaches past the last
// byte read, which is why the decoders test the header length first.
uint32_t U16(std::span<const uint8_t> b, size_t at) { return static_cast<uint32_t>(b[at] | b[at + 1] << 8); }
uint32_t U32(std::span<const uint8_t> b, size_t at) {
  // Each byte is widened before its shift; a byte of 0x80 or more shifted by 24 as a plain int
  // would run into the sign bit.
  return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 | static_cast<uint32_t>(b[at + 2]) << 16 |
         static_cast<uint32_t>(b[at + 3]) << 24;
}

ImageResult Fail(std::string why) { return {std::nullopt, std::move(why)}; }

// Why a header's size is refused, or empty when the bounds hold it.
std::string SizeProblem(const char* kind, uint64_t width, uint64_t height, ImageBounds bounds) {
  // Zero is refused here, so the code after this check may divide by the width and subtract 1 from
  // either side.
  if (width == 0 || height == 0) return std::string("bad ") + kind + " image size";
  if (width <= bounds.width && height <= bounds.height) return {};
  return std::string(kind) + " image " + std::to_string(width) + " x " + std::to_string(height) + " is larger than " +
         std::to_string(bounds.width) + " x " + std::to_string(bounds.height);
}

// Allocates a zero-filled level whose pitch and size come from the format. The size must already
// have passed SizeProblem, since the allocation follows straight from it.
ImageLevel NewLevel(D3DFORMAT format, uint32_t width, uint32_t height) {
  ImageLevel level;
  level.width = width;
  level.height = height;
  level.pitch = d3d9::RowPitch(format, width);
  level.bytes.resize(d3d9::SurfaceBytes(format, width, height));
  return level;
}

// ---- DDS -------------------------------------------------------------------------------

constexpr uint32_t kDdsMagic = 0x20534444;  // "DDS "
// The magic number and the header together, so pixel data start here and header offsets below
// count from the start of the file.
constexpr uint32_t kDdsHeaderEnd = 128;
constexpr uint32_t kPfAlphaPixels = 0x1, kPfAlpha = 0x2, kPfFourCC = 0x4, kPfRgb = 0x40, kPfLuminance = 0x20000;
constexpr uint32_t kCaps2Cubemap = 0x200, kCaps2Volume = 0x200000;

struct Masks {
  uint32_t bits, r, g, b, a;
};

// Maps an uncompressed DDS pixel layout to a format by exact comparison of bit count and masks; a
// layout outside the table gives D3DFMT_UNKNOWN, which the caller turns into an error. Luminance
// and alpha-only layouts are settled first, because their masks are not in the table.
D3DFORMAT FormatFromMasks(uint32_t flags, const Masks& m) {
  struct Known {
    uint32_t bits, r, g, b, a;
    D3DFORMAT format;
  };
  // Rows that differ only in the alpha mask separate the A formats from the X formats, so the
  // alpha mask has to take part in the match.
  static constexpr Known kKnown[] = {
      {32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000, D3DFMT_A8R8G8B8}, {32, 0xFF0000, 0xFF00, 0xFF, 0, D3DFMT_X8R8G8B8},
      {32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000, D3DFMT_A8B8G8R8}, {32, 0xFF, 0xFF00, 0xFF0000, 0, D3DFMT_X8B8G8R8},
      {24, 0xFF0000, 0xFF00, 0xFF, 0, D3DFMT_R8G8B8},            {16, 0xF800, 0x7E0, 0x1F, 0, D3DFMT_R5G6B5},
      {16, 0x7C00, 0x3E0, 0x1F, 0x8000, D3DFMT_A1R5G5B5},        {16, 0x7C00, 0x3E0, 0x1F, 0, D3DFMT_X1R5G5B5},
      {16, 0xF00, 0xF0, 0xF, 0xF000, D3DFMT_A4R4G4B4},           {16, 0xF00, 0xF0, 0xF, 0, D3DFMT_X4R4G4B4},
  };
  if (flags & kPfLuminance) {
    if (m.bits == 8 && m.r == 0xFF) return D3DFMT_L8;
    if (m.bits == 16 && m.r == 0xFF && m.a == 0xFF00) return D3DFMT_A8L8;
    return D3DFMT_UNKNOWN;
  }
  if ((flags & kPfAlpha) && !(flags & kPfRgb)) return m.bits == 8 && m.a == 0xFF ? D3DFMT_A8 : D3DFMT_UNKNOWN;
  // The alpha mask counts only when the flag announces it. A 32-bit layout with mask 0xFF000000
  // but no flag is compared with alpha 0 and becomes X8R8G8B8 instead of A8R8G8B8.
  const uint32_t a = (flags & kPfAlphaPixels) ? m.a : 0;
  for (const auto& k : kKnown) {
    if (k.bits == m.bits && k.r == m.r && k.g == m.g && k.b == m.b && k.a == a) return k.format;
  }
  return D3DFMT_UNKNOWN;
}

// Copies the stored levels one after another without converting pixels, so the format chosen here
// must describe the file's bytes exactly. Level 0 has to be complete; later levels are optional.
ImageResult DecodeDds(std::span<const uint8_t> file, ImageBounds bounds) {
  if (file.size() < kDdsHeaderEnd) return Fail("truncated DDS header");
  const uint32_t height = U32(file, 12), width = U32(file, 16);
  const uint32_t mipCount = U32(file, 28);
  const uint32_t pfFlags = U32(file, 80), fourCC = U32(file, 84);
  if (U32(file, 112) & (kCaps2Cubemap | kCaps2Volume)) return Fail("DDS cube and volume textures are not supported");
  if (auto problem = SizeProblem("DDS", width, height, bounds); !problem.empty()) return Fail(std::move(problem));
  D3DFORMAT format = D3DFMT_UNKNOWN;
  if (pfFlags & kPfFourCC) {
    // Direct3D 9 uses the FourCC value itself as the enum value of the DXT formats, so the code is
    // cast and then looked up. Depth formats are known too, but hold no colours to decode.
    format = static_cast<D3DFORMAT>(fourCC);
    if (!d3d9::DescribeFormat(format).known || d3d9::IsDepthFormat(format)) {
      return Fail("unsupported DDS format code 0x" + [&] {
        char buf[12];
        std::snprintf(buf, sizeof buf, "%08X", fourCC);
        return std::string(buf);
      }());
    }
  } else {
    format = FormatFromMasks(pfFlags, {U32(file, 88), U32(file, 92), U32(file, 96), U32(file, 100), U32(file, 104)});
    if (format == D3DFMT_UNKNOWN) return Fail("unsupported DDS pixel layout");
  }
  Image image{format, D3DXIFF_DDS, {}};
  // A count of 0 still means one level. The cap of 16 bounds the loop and keeps the shifts below
  // 32 whatever the header claims.
  const uint32_t levels = std::max<uint32_t>(1, std::min<uint32_t>(mipCount, 16));
  size_t at = kDdsHeaderEnd;
  for (uint32_t i = 0; i < levels; ++i) {
    // Each side halves separately and stops at 1: a 256 x 64 image has 32 x 8 at level 3 and 2 x 1
    // at level 7.
    const uint32_t w = std::max<uint32_t>(1, width >> i), h = std::max<uint32_t>(1, height >> i);
    // `at` never passes the file's end, because it advances only by sizes tested here, so the
    // subtraction cannot wrap.
    if (file.size() - at < d3d9::SurfaceBytes(format, w, h)) {
      if (i == 0) return Fail("truncated DDS image data");
      break;  // keep the complete levels; missing ones are built later
    }
    ImageLevel level = NewLevel(format, w, h);
    std::memcpy(level.bytes.data(), file.data() + at, level.bytes.size());
    at += level.bytes.size();
    image.levels.push_back(std::move(level));
    // Ends the chain at 1 x 1 even when the header counts more levels, which would otherwise be
    // read as further 1 x 1 images.
    if (w == 1 && h == 1) break;
  }
  return {std::move(image), {}};
}

// ---- TGA -------------------------------------------------------------------------------

class TgaPixels {
public:
  TgaPixels(std::span<const uint8_t> data, bool rle, uint32_t bytesPerPixel)
      : data_(data), rle_(rle), bpp_(bytesPerPixel) {}

  // The next stored pixel value, or nullptr when the data end early.
  const uint8_t* Next() {
    if (!rle_) return Take();
    if (left_ == 0) {
      if (at_ >= data_.size()) return nullptr;
      const uint8_t header = data_[at_++];
      // The low seven bits hold the count less one and the top bit marks a run. Header 0x83
      // therefore gives one stored value returned four times, while 0x03 gives four separate
      // values.
      left_ = (header & 0x7Fu) + 1;
      repeat_ = (header & 0x80) != 0;
      // A run's value is read once, with its header; later calls return the same pointer without
      // moving `at_`.
      if (repeat_ && !(value_ = Take())) return nullptr;
    }
    --left_;
    return repeat_ ? value_ : Take();
  }

private:
  const uint8_t* Take() {
    if (data_.size() - at_ < bpp_) return nullptr;
    const uint8_t* p = data_.data() + at_;
    at_ += bpp_;
    return p;
  }

  std::span<const uint8_t> data_;
  bool rle_;
  uint32_t bpp_;
  size_t at_ = 0;
  uint32_t left_ = 0;
  bool repeat_ = false;
  const uint8_t* value_ = nullptr;
};

// Widens one stored pixel of the given depth to 0xAARRGGBB. The caller guarantees enough bytes at
// `p`; without `alpha` the result is opaque whatever the spare bits hold. BMP rows and palettes
// use it as well, since they share the blue, green, red byte order.
D3DCOLOR TgaColour(const uint8_t* p, uint32_t bits, bool alpha) {
  switch (bits) {
    case 8: return 0xFF000000u | p[0] * 0x010101u;
    case 15:
    case 16: {
      const uint32_t v = static_cast<uint32_t>(p[0] | p[1] << 8);
      const uint32_t r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
      const uint32_t a = alpha ? ((v & 0x8000) ? 0xFF : 0) : 0xFF;
      // Repeating the top bits in the low ones stretches 5 bits over the full range: 31 becomes
      // 248 | 7 = 255 and 16 becomes 128 | 4 = 132.
      return a << 24 | ((r << 3) | (r >> 2)) << 16 | ((g << 3) | (g >> 2)) << 8 | ((b << 3) | (b >> 2));
    }
    case 24: return 0xFF000000u | static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[0];
    default:
      return (alpha ? static_cast<uint32_t>(p[3]) : 0xFFu) << 24 | static_cast<uint32_t>(p[2]) << 16 |
             static_cast<uint32_t>(p[1]) << 8 | p[0];
  }
}

// The fewest bytes that can hold `pixels` pixels: raw, or run-length packets of at most 128.
uint64_t TgaLeastDataBytes(uint64_t pixels, bool rle, uint32_t bytesPerPixel) {
  // 300 run-length pixels of 3 bytes need at least three packets of 4 bytes, so 12 bytes. This is
  // a lower bound only: data that pass it can still end early while being unpacked.
  return rle ? (pixels + 127) / 128 * (1 + bytesPerPixel) : pixels * bytesPerPixel;
}

bool TgaMapEntryReadable(uint32_t bits) { return bits == 8 || bits == 15 || bits == 16 || bits == 24 || bits == 32; }

// Decodes colour-mapped, true-colour and grey images, raw or run-length packed, into a single
// level. Everything the header claims is tested before allocation; running out of data and bad map
// indices are caught pixel by pixel.
ImageResult DecodeTga(std::span<const uint8_t> file, ImageBounds bounds) {
  if (file.size() < 18) return Fail("truncated TGA header");
  const uint32_t idLength = file[0], mapType = file[1], type = file[2];
  const uint32_t mapFirst = U16(file, 3), mapLength = U16(file, 5), mapBits = file[7];
  const uint32_t width = U16(file, 12), height = U16(file, 14), bits = file[16], descriptor = file[17];
  const bool rle = type >= 9;
  // Packed types are the raw types plus 8, so type 10 is packed true colour with base 2. Types 4
  // to 8 keep their own value and fall out of the range test.
  const uint32_t base = rle ? type - 8 : type;
  if (base < 1 || base > 3 || (type > 3 && type < 9) || type > 11) return Fail("unsupported TGA image type " + std::to_string(type));
  if (auto problem = SizeProblem("TGA", width, height, bounds); !problem.empty()) return Fail(std::move(problem));
  const bool mapped = base == 1;
  if (mapped && (mapType != 1 || bits != 8)) return Fail("unsupported TGA colour map");
  if (mapped && !TgaMapEntryReadable(mapBits)) return Fail("unsupported TGA colour map entry size " + std::to_string(mapBits));
  if (!mapped && bits != 8 && bits != 15 && bits != 16 && bits != 24 && bits != 32) {
    return Fail("unsupported TGA pixel depth " + std::to_string(bits));
  }
  if (base == 3 && bits != 8) return Fail("unsupported TGA grey depth " + std::to_string(bits));
  const uint32_t alphaBits = descriptor & 0xF;
  size_t at = 18 + idLength;
  // Rounded up to whole bytes, so a 15-bit entry takes 2.
  const uint32_t mapEntryBytes = (mapBits + 7) / 8;
  std::span<const uint8_t> map;
  // A true-colour image may carry a map as well; it is not used then, but has to be stepped over
  // to reach the pixels.
  if (mapType == 1) {
    const size_t mapBytes = static_cast<size_t>(mapLength) * mapEntryBytes;
    if (file.size() < at + mapBytes) return Fail("truncated TGA colour map");
    map = file.subspan(at, mapBytes);
    at += mapBytes;
  }
  // Without a map nothing has yet tested the ID field against the file's length, and the
  // subtraction below would wrap if `at` lay past the end.
  if (at > file.size()) return Fail("truncated TGA header");
  const uint32_t bytesPerPixel = (bits + 7) / 8;
  if (file.size() - at < TgaLeastDataBytes(uint64_t{width} * height, rle, bytesPerPixel)) {
    return Fail("truncated TGA image data");
  }

  // The colour map's entries decide alpha for mapped images; 32-bit pixels carry alpha
  // when the descriptor counts alpha bits, as writers set it.
  const uint32_t colourBits = mapped ? mapBits : bits;
  const bool alpha = (colourBits == 32 || colourBits == 16) && (mapped ? true : alphaBits > 0);
  const D3DFORMAT format = base == 3 ? D3DFMT_L8
                           : (colourBits == 15 || colourBits == 16) ? (alpha ? D3DFMT_A1R5G5B5 : D3DFMT_X1R5G5B5)
                           : alpha ? D3DFMT_A8R8G8B8
                                   : D3DFMT_X8R8G8B8;
  ImageLevel level = NewLevel(format, width, height);
  const uint32_t outBytes = d3d9::DescribeFormat(format).bytesPerBlock;
  TgaPixels pixels(file.subspan(at), rle, bytesPerPixel);
  // With neither bit set, pixels run left to right from the bottom row up: in an image 4 rows high
  // the first stored row lands at y = 3.
  const bool rightToLeft = descriptor & 0x10, topFirst = descriptor & 0x20;
  for (uint32_t i = 0; i < width * height; ++i) {
    const uint8_t* p = pixels.Next();
    if (!p) return Fail("truncated TGA image data");
    D3DCOLOR c;
    if (mapped) {
      // The map may start at an index above 0: with mapFirst 16, pixel 20 uses entry 4. The
      // subtraction stops at 0 instead of wrapping, so pixel 10 would also look like entry 0; the
      // second test below refuses it.
      const uint32_t index = *p - std::min<uint32_t>(*p, mapFirst);
      if (index >= mapLength || *p < mapFirst) return Fail("TGA colour index outside the map");
      c = TgaColour(map.data() + index * mapEntryBytes, mapBits, alpha);
    } else {
      c = TgaColour(p, bits, alpha);
    }
    const uint32_t row = i / width, column = i % width;
    const uint32_t x = rightToLeft ? width - 1 - column : column;
    const uint32_t y = topFirst ? row : height - 1 - row;
    d3d9::WritePixel(format, level.bytes.data() + y * level.pitch + x * outBytes, c);
  }
  Image image{format, D3DXIFF_TGA, {}};
  image.levels.push_back(std::move(level));
  return {std::move(image), {}};
}

// ---- BMP -------------------------------------------------------------------------------

ImageResult DecodeBmp(std::span<const uint8_t> file, ImageBounds bounds) {
  if (file.size() < 54) return Fail("truncated BMP header");
  const uint32_t offset = U32(file, 10), infoSize = U32(file, 14);
  const int32_t width = static_cast<int32_t>(U32(file, 18)), rawHeight = static_cast<int32_t>(U32(file, 22));
  const uint32_t bits = U16(file, 28), compression = U32(file, 30);
  if (infoSize < 40) return Fail("unsupported BMP header");
  if (compression != 0) return Fail("unsupported BMP compression " + std::to_string(compression));
  if (width < 0) return Fail("bad BMP image size");
  const uint32_t w = static_cast<uint32_t>(width);
  // Negated in 64 bits because the smallest 32-bit height has no positive 32-bit counterpart.
  const uint32_t h = static_cast<uint32_t>(rawHeight < 0 ? -static_cast<int64_t>(rawHeight) : rawHeight);
  if (auto problem = SizeProblem("BMP", w, h, bounds); !problem.empty()) return Fail(std::move(problem));
  if (bits != 8 && bits != 16 && bits != 24 && bits != 32) return Fail("unsupported BMP depth " + std::to_string(bits));
  const bool bottomUp = rawHeight > 0;
  // BMP rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits fill 15 bytes and take 16.
  const size_t stride = ((static_cast<size_t>(w) * bits + 31) / 32) * 4;
  if (offset > file.size() || file.size() - offset < stride * h) return Fail("truncated BMP image data");
  std::span<const uint8_t> palette;
  if (bits == 8) {
    const size_t paletteAt = 14 + infoSize;
    uint32_t colours = U32(file, 46);
    // A count of 0 stands for the full table, and an 8-bit pixel cannot reach beyond 256 entries.
    if (colours == 0 || colours > 256) colours = 256;
    if (paletteAt > offset) return Fail("truncated BMP palette");
    // The palette ends at the pixel data at the latest, even if the header counts more colours. A
    // shorter palette is accepted as long as no pixel refers past it.
    palette = file.subspan(paletteAt, std::min<size_t>(offset - paletteAt, colours * 4u));
  }
  // BI_RGB: the fourth byte of 32-bit pixels and the top bit of 16-bit ones are unused.
  const D3DFORMAT format = bits == 16 ? D3DFMT_X1R5G5B5 : D3DFMT_X8R8G8B8;
  ImageLevel level = NewLevel(format, w, h);
  for (uint32_t y = 0; y < h; ++y) {
    const uint8_t* row = file.data() + offset + stride * (bottomUp ? h - 1 - y : y);
    uint8_t* out = level.bytes.data() + y * level.pitch;
    for (uint32_t x = 0; x < w; ++x) {
      switch (bits) {
        case 8: {
          const size_t entry = static_cast<size_t>(row[x]) * 4;
          if (entry + 3 >= palette.size()) return Fail("BMP colour index outside the palette");
          d3d9::WritePixel(format, out + 4 * x, TgaColour(palette.data() + entry, 24, false));
          break;
        }
        // The stored 16-bit layout already matches X1R5G5B5, so the pixel is copied without
        // conversion.
        case 16: std::memcpy(out + 2 * x, row + 2 * x, 2); break;
        case 24: d3d9::WritePixel(format, out + 4 * x, TgaColour(row + 3 * x, 24, false)); break;
        default: d3d9::WritePixel(format, out + 4 * x, TgaColour(row + 4 * x, 32, false)); break;
      }
    }
  }
  Image image{format, D3DXIFF_BMP, {}};
  image.levels.push_back(std::move(level));
  return {std::move(image), {}};
}

// ---- PNG and JPEG through stb_image ----------------------------------------------------

uint32_t BigEndianU32(std::span<const uint8_t> b, size_t at) {
  return static_cast<uint32_t>(b[at]) << 24 | static_cast<uint32_t>(b[at + 1]) << 16 |
         static_cast<uint32_t>(b[at + 2]) << 8 | b[at + 3];
}

// stb_image sizes its buffer for a PNG chunk by the length the chunk states before it finds
// the file too short: a few bytes could ask for gigabytes. Every chunk up to the end chunk
// must fit in the file (what cannot fit would fail the decode anyway).
bool PngChunksFit(std::span<const uint8_t> file) {
  constexpr size_t kSignature = 8, kChunkFrame = 12;  // length, type, CRC
  if (file.size() < kSignature) return true;  // stb refuses it on its own
  // Fewer than 12 remaining bytes cannot hold another chunk; the walk ends there and leaves the
  // verdict to stb.
  for (size_t at = kSignature; file.size() - at >= kChunkFrame;) {
    const uint64_t length = BigEndianU32(file, at);
    if (length > file.size() - at - kChunkFrame) return false;
    if (std::memcmp(file.data() + at + 4, "IEND", 4) == 0) break;
    // The length test above keeps `at` within the file. A header chunk of 13 bytes at offset 8
    // moves it to 8 + 12 + 13 = 33.
    at += kChunkFrame + length;
  }
  return true;
}

// Runs stb twice: once for the header alone, so that the size can be refused cheaply, then for the
// pixels. The result is a single 32-bit level for both file types.
ImageResult DecodeWithStb(std::span<const uint8_t> file, D3DXIMAGE_FILEFORMAT fileFormat, ImageBounds bounds) {
  int width = 0, height = 0, channels = 0;
  if (fileFormat == D3DXIFF_PNG && !PngChunksFit(file)) return Fail("truncated PNG chunk");
  // The header's size is checked before stb allocates the pixels for it.
  const int length = static_cast<int>(std::min<size_t>(file.size(), INT32_MAX));
  if (!stbi_info_from_memory(file.data(), length, &width, &height, &channels)) {
    return Fail(std::string("cannot decode image: ") + stbi_failure_reason());
  }
  const char* kind = fileFormat == D3DXIFF_PNG ? "PNG" : "JPEG";
  if (auto problem = SizeProblem(kind, static_cast<uint32_t>(width), static_cast<uint32_t>(height), bounds); !problem.empty()) {
    return Fail(std::move(problem));
  }
  // The 4 asks for RGBA output whatever the file holds, while `channels` still reports the file's
  // own count, which decides about alpha below. The deleter frees the buffer on every return.
  std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
      stbi_load_from_memory(file.data(), length, &width, &height, &channels, 4), stbi_image_free);
  if (!pixels) return Fail(std::string("cannot decode image: ") + stbi_failure_reason());
  const bool alpha = channels == 2 || channels == 4;
  const D3DFORMAT format = alpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
  ImageLevel level = NewLevel(format, static_cast<uint32_t>(width), static_cast<uint32_t>(height));
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  for (size_t i = 0; i < count; ++i) {
    const stbi_uc* p = pixels.get() + 4 * i;
    // stb delivers red first; the Direct3D formats keep blue in the lowest byte, so red and blue
    // change places. Indexing by 4 * i across rows relies on a pitch of exactly 4 * width.
    level.bytes[4 * i + 0] = p[2];
    level.bytes[4 * i + 1] = p[1];
    level.bytes[4 * i + 2] = p[0];
    level.bytes[4 * i + 3] = alpha ? p[3] : 0xFF;
  }
  Image image{format, fileFormat, {}};
  image.levels.push_back(std::move(level));
  return {std::move(image), {}};
}

bool StartsWith(std::span<const uint8_t> file, std::initializer_list<uint8_t> magic) {
  return file.size() >= magic.size() && std::equal(magic.begin(), magic.end(), file.begin());
}

}  // namespace

// Formats with a signature are tried first, because the TGA test looks at just two header bytes
// and could claim another format's file. Once a decoder is chosen its error is final; no other one
// is tried.
ImageResult DecodeImage(std::span<const uint8_t> file, ImageBounds bounds) {
  if (file.size() >= 4 && U32(file, 0) == kDdsMagic) return DecodeDds(file, bounds);
  if (StartsWith(file, {'B', 'M'})) return DecodeBmp(file, bounds);
  if (StartsWith(file, {0x89, 'P', 'N', 'G'})) return DecodeWithStb(file, D3DXIFF_PNG, bounds);
  if (StartsWith(file, {0xFF, 0xD8, 0xFF})) return DecodeWithStb(file, D3DXIFF_JPG, bounds);
  // TGA has no magic number: its header decides.
  if (file.size() >= 18 && file[1] <= 1 && (file[2] == 1 || file[2] == 2 || file[2] == 3 || file[2] == 9 ||
                                             file[2] == 10 || file[2] == 11)) {
    return DecodeTga(file, bounds);
  }
  if (file.empty()) return Fail("empty image file");
  return Fail("unknown image file format");
}

std::vector<D3DCOLOR> ToArgb(D3DFORMAT format, const ImageLevel& level) {
  std::vector<D3DCOLOR> out(static_cast<size_t>(level.width) * level.height);
  if (d3d9::IsCompressed(format)) {
    std::vector<uint8_t> bgra(out.size() * 4);
    d3d9::DecodeDxt(format, level.bytes.data(), level.width, level.height, bgra.data());
    // The decoder leaves blue, green, red, alpha bytes, which read as a little-endian word give
    // 0xAARRGGBB.
    for (size_t i = 0; i < out.size(); ++i) out[i] = U32(bgra, 4 * i);
    return out;
  }
  const uint32_t bpp = d3d9::DescribeFormat(format).bytesPerBlock;
  for (uint32_t y = 0; y < level.height; ++y) {
    for (uint32_t x = 0; x < level.width; ++x) {
      out[static_cast<size_t>(y) * level.width + x] = d3d9::ReadPixel(format, level.bytes.data() + y * level.pitch + x * bpp);
    }
  }
  return out;
}

}  // namespace d3dx
