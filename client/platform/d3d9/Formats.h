#pragma once
// Pixel formats of surfaces and textures: sizes, block layout, channel depths, and
// conversion of single pixels to and from 0xAARRGGBB for readback and software fills.
#include <cstddef>
#include <cstdint>

#include "platform/d3d9/D3D9Types.h"

namespace d3d9 {

struct FormatInfo {
  uint32_t bytesPerBlock = 0;  // a pixel, or a 4 x 4 block for compressed formats
  uint32_t blockSize = 1;      // 1 for plain formats, 4 for DXT
  uint32_t colourBits = 0;     // per colour channel
  uint32_t alphaBits = 0;
  uint32_t depthBits = 0;
  uint32_t stencilBits = 0;
  bool known = false;
};

FormatInfo DescribeFormat(D3DFORMAT format);
bool IsCompressed(D3DFORMAT format);
bool IsDepthFormat(D3DFORMAT format);
// Bytes of one row of blocks, and the number of block rows, of a surface of that size.
uint32_t RowPitch(D3DFORMAT format, uint32_t width);
uint32_t BlockRows(D3DFORMAT format, uint32_t height);
size_t SurfaceBytes(D3DFORMAT format, uint32_t width, uint32_t height);

// One pixel of a plain colour format as 0xAARRGGBB (formats without alpha read 0xFF), and back.
D3DCOLOR ReadPixel(D3DFORMAT format, const uint8_t* pixel);
void WritePixel(D3DFORMAT format, uint8_t* pixel, D3DCOLOR argb);

}  // namespace d3d9
