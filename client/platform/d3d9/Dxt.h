#pragma once
// Decoding of DXT1/3/5 blocks into 32-bit pixels (bytes B, G, R, A as A8R8G8B8 stores them).
#include <cstdint>

#include "platform/d3d9/D3D9Types.h"

namespace d3d9 {

// Decodes a whole image of `width` x `height` pixels; `blocks` holds the image's blocks row by
// row, `out` receives width x height pixels, 4 bytes each. False for a format that is not DXT.
bool DecodeDxt(D3DFORMAT format, const uint8_t* blocks, uint32_t width, uint32_t height,
               uint8_t* out);

}  // namespace d3d9
