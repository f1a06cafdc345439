/*
 * Makes the mip chain of a texture from a decoded image. BuildTextureLevels copies stored levels
 * when they already fit the request; otherwise it unpacks the top level into Pixels, a plain
 * 0xAARRGGBB grid, and applies the colour key and Resize. HalfSize then derives each missing level
 * from the one before, and EncodeLevel packs every built grid into the requested format. Filtering
 * works on unpacked colours, so encoding is the last step for each level.
 */
#include "platform/d3dx/TextureBuilder.h"

#include <stb_dxt.h>

#include <algorithm>
#include <cmath>

#include "platform/d3d9/Formats.h"

namespace d3dx {
namespace {

constexpr uint32_t kFilterNone = 1, kFilterPoint = 2, kFilterBox = 5;

// Working form of a level, rows packed without padding. At does not check its coordinates, so
// callers clamp them first.
struct Pixels {
  uint32_t width = 0, height = 0;
  std::vector<D3DCOLOR> argb;
  D3DCOLOR At(uint32_t x, uint32_t y) const { return argb[static_cast<size_t>(y) * width + x]; }
};

uint32_t Channel(D3DCOLOR c, int shift) { return (c >> shift) & 0xFF; }

// Weighted sum of colours, channel by channel, rounded.
D3DCOLOR Blend(const D3DCOLOR* colours, const float* weights, int count) {
  D3DCOLOR out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    float sum = 0;
    for (int i = 0; i < count; ++i) sum += weights[i] * static_cast<float>(Channel(colours[i], shift));
    // Adding 0.5 before the cut rounds to nearest: two texels of 255 and two of 0 at a quarter
    // each give 127.5, stored as 128. The clamp keeps a channel from spilling into the next one.
    out |= static_cast<uint32_t>(std::clamp(sum + 0.5f, 0.0f, 255.0f)) << shift;
  }
  return out;
}

// Filter 1 crops or pads, filter 2 takes the nearest texel, and any other value blends four
// neighbours. The source must be at least 1 x 1, because the clamps use its width and height less
// one.
Pixels Resize(const Pixels& src, uint32_t width, uint32_t height, uint32_t filter) {
  Pixels out{width, height, std::vector<D3DCOLOR>(static_cast<size_t>(width) * height, 0)};
  if (src.width == width && src.height == height) return src;
  if (filter == kFilterNone) {
    // The image keeps its size at the top left; the rest stays transparent black.
    for (uint32_t y = 0; y < std::min(height, src.height); ++y) {
      for (uint32_t x = 0; x < std::min(width, src.width); ++x) out.argb[static_cast<size_t>(y) * width + x] = src.At(x, y);
    }
    return out;
  }
  const float sx = static_cast<float>(src.width) / static_cast<float>(width);
  const float sy = static_cast<float>(src.height) / static_cast<float>(height);
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      D3DCOLOR& dst = out.argb[static_cast<size_t>(y) * width + x];
      // Maps texel centres, not corners. Going from 2 texels to 4, x = 1 gives 1.5 * 0.5 - 0.5 =
      // 0.25, three quarters of texel 0 and one quarter of texel 1; x = 0 gives -0.25, which is
      // clamped to the edge.
      const float fx = (static_cast<float>(x) + 0.5f) * sx - 0.5f;
      const float fy = (static_cast<float>(y) + 0.5f) * sy - 0.5f;
      if (filter == kFilterPoint) {
        dst = src.At(std::min(src.width - 1, static_cast<uint32_t>(std::max(0.0f, fx + 0.5f))),
                     std::min(src.height - 1, static_cast<uint32_t>(std::max(0.0f, fy + 0.5f))));
        continue;
      }
      const float cx = std::clamp(fx, 0.0f, static_cast<float>(src.width - 1));
      const float cy = std::clamp(fy, 0.0f, static_cast<float>(src.height - 1));
      const uint32_t x0 = static_cast<uint32_t>(cx), y0 = static_cast<uint32_t>(cy);
      const uint32_t x1 = std::min(x0 + 1, src.width - 1), y1 = std::min(y0 + 1, src.height - 1);
      const float tx = cx - static_cast<float>(x0), ty = cy - static_cast<float>(y0);
      const D3DCOLOR c[4] = {src.At(x0, y0), src.At(x1, y0), src.At(x0, y1), src.At(x1, y1)};
      const float w[4] = {(1 - tx) * (1 - ty), tx * (1 - ty), (1 - tx) * ty, tx * ty};
      dst = Blend(c, w, 4);
    }
  }
  return out;
}

// The next smaller level: 2 x 2 averages (box), or every other texel (point, none).
Pixels HalfSize(const Pixels& src, uint32_t filter) {
  const uint32_t width = std::max<uint32_t>(1, src.width / 2), height = std::max<uint32_t>(1, src.height / 2);
  // Filters 3 and 4 average like the box. The rest pass the point filter on, even for none, since
  // Resize would crop the image for that value instead of shrinking it. Halving 4 texels this way
  // picks texels 1 and 3.
  if (filter != kFilterBox && filter != 3 && filter != 4) return Resize(src, width, height, kFilterPoint);
  Pixels out{width, height, std::vector<D3DCOLOR>(static_cast<size_t>(width) * height)};
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      // The clamps matter once a side is down to 1: its single texel is then counted twice, so a 1
      // x 4 level still averages to 1 x 2.
      const uint32_t x0 = std::min(2 * x, src.width - 1), x1 = std::min(2 * x + 1, src.width - 1);
      const uint32_t y0 = std::min(2 * y, src.height - 1), y1 = std::min(2 * y + 1, src.height - 1);
      const D3DCOLOR c[4] = {src.At(x0, y0), src.At(x1, y0), src.At(x0, y1), src.At(x1, y1)};
      const float w[4] = {0.25f, 0.25f, 0.25f, 0.25f};
      out.argb[static_cast<size_t>(y) * width + x] = Blend(c, w, 4);
    }
  }
  return out;
}

// Compresses 16 RGBA texels into 8 bytes for DXT1 and 16 for the others. Anything that is not
// DXT1, DXT4 or DXT5 is written as explicit alpha, so only compressed formats may come here.
void EncodeDxtBlock(D3DFORMAT format, const uint8_t (&rgba)[64], uint8_t* out) {
  if (format == D3DFMT_DXT1) return stb_compress_dxt_block(out, rgba, 0, STB_DXT_HIGHQUAL);
  if (format == D3DFMT_DXT4 || format == D3DFMT_DXT5) return stb_compress_dxt_block(out, rgba, 1, STB_DXT_HIGHQUAL);
  // DXT2/3: explicit 4-bit alpha, then the colour block.
  for (int i = 0; i < 16; i += 2) {
    // Scales 0..255 to 0..15 with rounding: 128 gives (1920 + 127) / 255 = 8 and 255 gives 15. The
    // earlier texel of each pair takes the low four bits.
    const uint32_t a0 = (rgba[4 * i + 3] * 15u + 127) / 255, a1 = (rgba[4 * (i + 1) + 3] * 15u + 127) / 255;
    out[i / 2] = static_cast<uint8_t>(a0 | a1 << 4);
  }
  stb_compress_dxt_block(out + 8, rgba, 0, STB_DXT_HIGHQUAL);
}

}  // namespace

// Expects `argb` to hold width * height colours, row by row.
ImageLevel EncodeLevel(D3DFORMAT format, const std::vector<D3DCOLOR>& argb, uint32_t width, uint32_t height) {
  ImageLevel level;
  level.width = width;
  level.height = height;
  level.pitch = d3d9::RowPitch(format, width);
  level.bytes.resize(d3d9::SurfaceBytes(format, width, height));
  if (!d3d9::IsCompressed(format)) {
    const uint32_t bpp = d3d9::DescribeFormat(format).bytesPerBlock;
    for (uint32_t y = 0; y < height; ++y) {
      for (uint32_t x = 0; x < width; ++x) {
        d3d9::WritePixel(format, level.bytes.data() + y * level.pitch + x * bpp, argb[static_cast<size_t>(y) * width + x]);
      }
    }
    return level;
  }
  const uint32_t blockBytes = d3d9::DescribeFormat(format).bytesPerBlock;
  // Partial blocks count as whole ones, so a level 5 texels wide has two blocks per row.
  for (uint32_t by = 0; by < (height + 3) / 4; ++by) {
    for (uint32_t bx = 0; bx < (width + 3) / 4; ++bx) {
      uint8_t rgba[64];
      for (uint32_t i = 0; i < 16; ++i) {
        // Blocks past the edge repeat the last texel so they do not skew the endpoints.
        const uint32_t x = std::min(bx * 4 + i % 4, width - 1), y = std::min(by * 4 + i / 4, height - 1);
        const D3DCOLOR c = argb[static_cast<size_t>(y) * width + x];
        // stb_dxt takes its texels as red, green, blue, alpha bytes, so the colour word is split
        // in that order.
        rgba[4 * i] = static_cast<uint8_t>(c >> 16);
        rgba[4 * i + 1] = static_cast<uint8_t>(c >> 8);
        rgba[4 * i + 2] = static_cast<uint8_t>(c);
        rgba[4 * i + 3] = static_cast<uint8_t>(c >> 24);
      }
      EncodeDxtBlock(format, rgba, level.bytes.data() + by * level.pitch + bx * blockBytes);
    }
  }
  return level;
}

// The image must hold at least one level, which every successful decode provides.
std::vector<ImageLevel> BuildTextureLevels(const Image& image, const TextureRequest& request) {
  std::vector<ImageLevel> levels;
  const ImageLevel& top = image.levels.front();
  const bool sameShape = request.format == image.format && request.width == top.width && request.height == top.height &&
                         request.colourKey == 0;
  // Stored levels are used as they are when nothing has to change; the rest are built.
  if (sameShape) {
    for (const auto& stored : image.levels) {
      if (levels.size() == request.levels) break;
      levels.push_back(stored);
    }
    if (levels.size() == request.levels) return levels;
  }
  Pixels current;
  if (levels.empty()) {
    current = {top.width, top.height, ToArgb(image.format, top)};
    if (request.colourKey != 0) {
      for (D3DCOLOR& c : current.argb) {
        // An exact match on all 32 bits, alpha included. It has to run before Resize, which would
        // mix the key colour into its neighbours and leave shades that no longer match.
        if (c == request.colourKey) c = 0;
      }
    }
    current = Resize(current, request.width, request.height, request.filter & 0xFF);
    levels.push_back(EncodeLevel(request.format, current.argb, current.width, current.height));
  } else {
    // Some stored levels were taken but more are wanted, so building goes on from the smallest
    // one: with 3 stored and 9 requested, the remaining 6 start from the third.
    current = {levels.back().width, levels.back().height, ToArgb(image.format, levels.back())};
  }
  while (levels.size() < request.levels) {
    // Halves the unpacked colours, not the encoded level, so compression losses in one built level
    // do not carry into the next.
    current = HalfSize(current, request.mipFilter & 0xFF);
    levels.push_back(EncodeLevel(request.format, current.argb, current.width, current.height));
  }
  return levels;
}

}  // namespace d3dx
