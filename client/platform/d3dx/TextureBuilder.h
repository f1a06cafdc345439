#pragma once
// Turns a decoded image into the levels of a texture of the requested size, format and mip
// count, the way D3DX's texture-from-file loader does: colour key first, then the image
// filter to the texture size, then each mip level from the one above with the mip filter.
#include <cstdint>
#include <vector>

#include "platform/d3dx/ImageFile.h"

namespace d3dx {

struct TextureRequest {
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t levels = 1;
  D3DFORMAT format = D3DFMT_UNKNOWN;
  uint32_t filter = 1;     // D3DX_FILTER_* (low byte; flags above are ignored)
  uint32_t mipFilter = 5;  // D3DX_FILTER_*
  D3DCOLOR colourKey = 0;  // 0: none
};

// Levels of the texture, level 0 first, in request.format (plain or DXT1..5).
std::vector<ImageLevel> BuildTextureLevels(const Image& image, const TextureRequest& request);

// 0xAARRGGBB pixels to one level of a format; DXT is compressed block by block.
ImageLevel EncodeLevel(D3DFORMAT format, const std::vector<D3DCOLOR>& argb, uint32_t width, uint32_t height);

}  // namespace d3dx
