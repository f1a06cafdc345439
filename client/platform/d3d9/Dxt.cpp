/*
 * Expands DXT blocks into B, G, R, A bytes. DecodeDxt walks the 4 x 4 blocks row by row, builds
 * each block's colour palette and, for DXT4/5, its alpha palette, then looks up every texel by its
 * packed index. DXT2 and DXT4 decode exactly like DXT3 and DXT5, with colours left as stored.
 */
#include "platform/d3d9/Dxt.h"

#include "platform/d3d9/Formats.h"

namespace d3d9 {

namespace {

struct Rgba {
  uint32_t r, g, b, a;
};

// Scales with rounding so that full intensity reaches 255: a 5-bit 16 gives (16 * 255 + 15) / 31 =
// 132.
Rgba From565(uint16_t c) {
  const uint32_t r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
  return {(r * 255 + 15) / 31, (g * 255 + 31) / 63, (b * 255 + 15) / 31, 255};
}

uint16_t Load16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// The four colours of a colour block; `threeColour` allows the 1-bit-alpha mode of DXT1.
void Palette(const uint8_t* block, bool threeColour, Rgba out[4]) {
  const uint16_t c0 = Load16(block), c1 = Load16(block + 2);
  out[0] = From565(c0);
  out[1] = From565(c1);
  // The order of the two stored colours selects the mode. Equal colours count as the three-colour
  // case, where index 3 is transparent black; otherwise end points 255 and 0 give 170 and 85
  // between them.
  if (c0 > c1 || !threeColour) {
    out[2] = {(2 * out[0].r + out[1].r) / 3, (2 * out[0].g + out[1].g) / 3,
              (2 * out[0].b + out[1].b) / 3, 255};
    out[3] = {(out[0].r + 2 * out[1].r) / 3, (out[0].g + 2 * out[1].g) / 3,
              (out[0].b + 2 * out[1].b) / 3, 255};
  } else {
    out[2] = {(out[0].r + out[1].r) / 2, (out[0].g + out[1].g) / 2, (out[0].b + out[1].b) / 2, 255};
    out[3] = {0, 0, 0, 0};
  }
}

void AlphaPalette(const uint8_t* block, uint32_t out[8]) {
  const uint32_t a0 = block[0], a1 = block[1];
  out[0] = a0;
  out[1] = a1;
  // Here too the order selects the mode: 70 and 0 give six steps 60, 50 ... 10, while 0 and 100
  // give four steps 20, 40, 60, 80 plus fixed 0 and 255.
  if (a0 > a1) {
    for (uint32_t i = 1; i < 7; ++i) out[i + 1] = ((7 - i) * a0 + i * a1) / 7;
  } else {
    for (uint32_t i = 1; i < 5; ++i) out[i + 1] = ((5 - i) * a0 + i * a1) / 5;
    out[6] = 0;
    out[7] = 255;
  }
}

}  // namespace

bool DecodeDxt(D3DFORMAT format, const uint8_t* blocks, uint32_t width, uint32_t height,
               uint8_t* out) {
  const bool dxt1 = format == D3DFMT_DXT1;
  const bool dxt3 = format == D3DFMT_DXT2 || format == D3DFMT_DXT3;
  const bool dxt5 = format == D3DFMT_DXT4 || format == D3DFMT_DXT5;
  if (!dxt1 && !dxt3 && !dxt5) return false;
  const uint32_t blockBytes = dxt1 ? 8 : 16;
  // Rounded up, so a 5 x 5 image has 2 x 2 blocks.
  const uint32_t across = (width + 3) / 4, down = (height + 3) / 4;
  for (uint32_t by = 0; by < down; ++by) {
    for (uint32_t bx = 0; bx < across; ++bx) {
      const uint8_t* block = blocks + (by * across + bx) * blockBytes;
      // The 16-byte formats store 8 bytes of alpha ahead of the colour part.
      const uint8_t* colour = dxt1 ? block : block + 8;
      Rgba palette[4];
      Palette(colour, dxt1, palette);
      const uint32_t indices = colour[4] | (colour[5] << 8) | (colour[6] << 16) |
                               (static_cast<uint32_t>(colour[7]) << 24);
      uint32_t alphas[8] = {};
      uint64_t alphaIndices = 0;
      if (dxt5) {
        AlphaPalette(block, alphas);
        // Sixteen 3-bit indices fill 48 bits, hence the 64-bit accumulator.
        for (int i = 0; i < 6; ++i) alphaIndices |= static_cast<uint64_t>(block[2 + i]) << (8 * i);
      }
      for (uint32_t py = 0; py < 4; ++py) {
        for (uint32_t px = 0; px < 4; ++px) {
          const uint32_t x = bx * 4 + px, y = by * 4 + py;
          // Edge blocks still hold 16 texels; those beyond the image have no place in the output.
          if (x >= width || y >= height) continue;
          const uint32_t i = py * 4 + px;
          Rgba c = palette[(indices >> (2 * i)) & 3];
          if (dxt3) {
            // Two texels share a byte, the even one in the low half. Multiplying by 17 maps 15 to
            // 255.
            const uint32_t nibble = (block[i / 2] >> ((i & 1) * 4)) & 0xF;
            c.a = nibble * 17;
          } else if (dxt5) {
            c.a = alphas[(alphaIndices >> (3 * i)) & 7];
          }
          uint8_t* p = out + (static_cast<size_t>(y) * width + x) * 4;
          p[0] = static_cast<uint8_t>(c.b);
          p[1] = static_cast<uint8_t>(c.g);
          p[2] = static_cast<uint8_t>(c.r);
          p[3] = static_cast<uint8_t>(c.a);
        }
      }
    }
  }
  return true;
}

}  // namespace d3d9
