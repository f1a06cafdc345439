/*
 * Holds the format tables from which surface sizes and pixel conversions are derived.
 * DescribeFormat supplies block size and channel depths, and the pitch, row and byte counts build
 * on it. ReadPixel and WritePixel treat alpha-only and luminance formats separately, and take
 * other formats through a Packing of bit widths and shifts, loading and storing bytes in
 * little-endian order.
 */
#include "platform/d3d9/Formats.h"

#include <cstring>

namespace d3d9 {

// The colour depth is a single figure, so the narrowest channel stands for formats with uneven
// ones: 5 for R5G6B5, 2 for R3G3B2. An unknown format keeps the defaults, where zero bytes per
// block make its sizes zero and a block size of 1 keeps the divisions below valid.
FormatInfo DescribeFormat(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_R8G8B8: return {3, 1, 8, 0, 0, 0, true};
    case D3DFMT_A8R8G8B8: case D3DFMT_A8B8G8R8: return {4, 1, 8, 8, 0, 0, true};
    case D3DFMT_X8R8G8B8: case D3DFMT_X8B8G8R8: return {4, 1, 8, 0, 0, 0, true};
    case D3DFMT_R5G6B5: case D3DFMT_X1R5G5B5: return {2, 1, 5, 0, 0, 0, true};
    case D3DFMT_A1R5G5B5: return {2, 1, 5, 1, 0, 0, true};
    case D3DFMT_A4R4G4B4: return {2, 1, 4, 4, 0, 0, true};
    case D3DFMT_X4R4G4B4: return {2, 1, 4, 0, 0, 0, true};
    case D3DFMT_R3G3B2: return {1, 1, 2, 0, 0, 0, true};
    case D3DFMT_A8R3G3B2: return {2, 1, 2, 8, 0, 0, true};
    case D3DFMT_A2B10G10R10: case D3DFMT_A2R10G10B10: return {4, 1, 10, 2, 0, 0, true};
    case D3DFMT_A8: return {1, 1, 0, 8, 0, 0, true};
    case D3DFMT_L8: return {1, 1, 8, 0, 0, 0, true};
    case D3DFMT_A8L8: return {2, 1, 8, 8, 0, 0, true};
    case D3DFMT_D24S8: return {4, 1, 0, 0, 24, 8, true};
    case D3DFMT_D24X8: return {4, 1, 0, 0, 24, 0, true};
    case D3DFMT_D24X4S4: return {4, 1, 0, 0, 24, 4, true};
    case D3DFMT_D32: return {4, 1, 0, 0, 32, 0, true};
    case D3DFMT_D16: return {2, 1, 0, 0, 16, 0, true};
    case D3DFMT_D15S1: return {2, 1, 0, 0, 15, 1, true};
    case D3DFMT_DXT1: return {8, 4, 5, 1, 0, 0, true};
    case D3DFMT_DXT2: case D3DFMT_DXT3: return {16, 4, 5, 4, 0, 0, true};
    case D3DFMT_DXT4: case D3DFMT_DXT5: return {16, 4, 5, 8, 0, 0, true};
    default: return {};
  }
}

bool IsCompressed(D3DFORMAT format) { return DescribeFormat(format).blockSize == 4; }

bool IsDepthFormat(D3DFORMAT format) { return DescribeFormat(format).depthBits > 0; }

// Rows are packed without alignment padding: R8G8B8 at width 5 takes 15 bytes. DXT1 at width 10
// rounds up to 3 blocks, 24 bytes.
uint32_t RowPitch(D3DFORMAT format, uint32_t width) {
  const FormatInfo info = DescribeFormat(format);
  const uint32_t blocks = (width + info.blockSize - 1) / info.blockSize;
  return blocks * info.bytesPerBlock;
}

uint32_t BlockRows(D3DFORMAT format, uint32_t height) {
  const uint32_t block = DescribeFormat(format).blockSize;
  return (height + block - 1) / block;
}

size_t SurfaceBytes(D3DFORMAT format, uint32_t width, uint32_t height) {
  // Widened before multiplying, so the product is formed in size_t rather than in 32 bits.
  return static_cast<size_t>(RowPitch(format, width)) * BlockRows(format, height);
}

namespace {

// A missing channel reads as full, which makes formats without alpha opaque; the early return also
// avoids dividing by zero. Half the maximum is added to round to nearest.
uint32_t Expand(uint32_t value, uint32_t bits) {
  if (bits == 0) return 0xFF;
  const uint32_t max = (1u << bits) - 1;
  return (value * 255 + max / 2) / max;
}

// Inverse of Expand with rounding: 132 in 5 bits gives (132 * 31 + 127) / 255 = 16, and Expand
// turns 16 back into 132.
uint32_t Narrow(uint32_t value8, uint32_t bits) {
  const uint32_t max = (1u << bits) - 1;
  return (value8 * max + 127) / 255;
}

uint32_t Load(const uint8_t* p, uint32_t bytes) {
  uint32_t v = 0;
  for (uint32_t i = 0; i < bytes; ++i) v |= static_cast<uint32_t>(p[i]) << (8 * i);
  return v;
}

void Store(uint8_t* p, uint32_t bytes, uint32_t v) {
  for (uint32_t i = 0; i < bytes; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// Width and lowest bit position of each channel within the loaded pixel; a width of zero marks a
// channel the format lacks.
struct Packing {
  uint32_t aBits, aShift, rBits, rShift, gBits, gShift, bBits, bShift;
};

// Returns false for formats without a red, green and blue layout listed here; ReadPixel then
// yields 0 and WritePixel leaves the pixel alone.
bool PackingOf(D3DFORMAT format, Packing& p) {
  switch (format) {
    case D3DFMT_A8R8G8B8: p = {8, 24, 8, 16, 8, 8, 8, 0}; return true;
    case D3DFMT_X8R8G8B8: p = {0, 0, 8, 16, 8, 8, 8, 0}; return true;
    case D3DFMT_A8B8G8R8: p = {8, 24, 8, 0, 8, 8, 8, 16}; return true;
    case D3DFMT_X8B8G8R8: p = {0, 0, 8, 0, 8, 8, 8, 16}; return true;
    case D3DFMT_R8G8B8: p = {0, 0, 8, 16, 8, 8, 8, 0}; return true;
    case D3DFMT_R5G6B5: p = {0, 0, 5, 11, 6, 5, 5, 0}; return true;
    case D3DFMT_X1R5G5B5: p = {0, 0, 5, 10, 5, 5, 5, 0}; return true;
    case D3DFMT_A1R5G5B5: p = {1, 15, 5, 10, 5, 5, 5, 0}; return true;
    case D3DFMT_A4R4G4B4: p = {4, 12, 4, 8, 4, 4, 4, 0}; return true;
    case D3DFMT_X4R4G4B4: p = {0, 0, 4, 8, 4, 4, 4, 0}; return true;
    case D3DFMT_A2R10G10B10: p = {2, 30, 10, 20, 10, 10, 10, 0}; return true;
    case D3DFMT_A2B10G10R10: p = {2, 30, 10, 0, 10, 10, 10, 20}; return true;
    default: return false;
  }
}

uint32_t Field(uint32_t v, uint32_t bits, uint32_t shift) {
  return bits ? (v >> shift) & ((1u << bits) - 1) : 0;
}

}  // namespace

D3DCOLOR ReadPixel(D3DFORMAT format, const uint8_t* pixel) {
  const uint32_t bytes = DescribeFormat(format).bytesPerBlock;
  const uint32_t v = Load(pixel, bytes);
  switch (format) {
    case D3DFMT_A8: return (v & 0xFF) << 24;
    // Multiplying by 0x010101 copies the luminance into red, green and blue: 0x80 becomes
    // 0x808080.
    case D3DFMT_L8: return 0xFF000000u | (v & 0xFF) * 0x010101u;
    case D3DFMT_A8L8: return ((v >> 8) << 24) | (v & 0xFF) * 0x010101u;
    default: break;
  }
  Packing p{};
  if (!PackingOf(format, p)) return 0;
  const uint32_t a = Expand(Field(v, p.aBits, p.aShift), p.aBits);
  const uint32_t r = Expand(Field(v, p.rBits, p.rShift), p.rBits);
  const uint32_t g = Expand(Field(v, p.gBits, p.gShift), p.gBits);
  const uint32_t b = Expand(Field(v, p.bBits, p.bShift), p.bBits);
  return D3DCOLOR_ARGB(a, r, g, b);
}

void WritePixel(D3DFORMAT format, uint8_t* pixel, D3DCOLOR argb) {
  const uint32_t bytes = DescribeFormat(format).bytesPerBlock;
  const uint32_t a = argb >> 24, r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
  switch (format) {
    case D3DFMT_A8: Store(pixel, 1, a); return;
    // The weights add up to 256, so the shift by 8 keeps white at 255.
    case D3DFMT_L8: Store(pixel, 1, (r * 77 + g * 150 + b * 29) >> 8); return;
    case D3DFMT_A8L8: Store(pixel, 2, (a << 8) | ((r * 77 + g * 150 + b * 29) >> 8)); return;
    default: break;
  }
  Packing p{};
  if (!PackingOf(format, p)) return;
  // Starting from zero leaves the unused bits of X formats cleared.
  uint32_t v = 0;
  if (p.aBits) v |= Narrow(a, p.aBits) << p.aShift;
  v |= Narrow(r, p.rBits) << p.rShift;
  v |= Narrow(g, p.gBits) << p.gShift;
  v |= Narrow(b, p.bBits) << p.bShift;
  // Only the format's own byte count is written, so a 3-byte pixel does not spill into its
  // neighbour.
  Store(pixel, bytes, v);
}

}  // namespace d3d9
