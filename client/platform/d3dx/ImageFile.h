#pragma once
// Image files in memory (DDS, TGA, BMP, PNG, JPEG) decoded into surfaces in a Direct3D
// format: what the texture loader needs before a device texture exists. DXT data stay
// compressed; every level is stored top row first with the format's own row pitch.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/d3d9/D3D9Types.h"

enum D3DXIMAGE_FILEFORMAT : uint32_t {
  D3DXIFF_BMP = 0, D3DXIFF_JPG = 1, D3DXIFF_TGA = 2, D3DXIFF_PNG = 3, D3DXIFF_DDS = 4,
  D3DXIFF_PPM = 5, D3DXIFF_DIB = 6, D3DXIFF_HDR = 7, D3DXIFF_PFM = 8,
};

namespace d3dx {

struct ImageLevel {
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t pitch = 0;          // bytes per row (per row of 4 x 4 blocks for DXT)
  std::vector<uint8_t> bytes;  // pitch x rows
};

struct Image {
  D3DFORMAT format = D3DFMT_UNKNOWN;
  D3DXIMAGE_FILEFORMAT fileFormat = D3DXIFF_BMP;
  std::vector<ImageLevel> levels;  // level 0 first; more only when the file stores them
};

struct ImageResult {
  std::optional<Image> image;
  std::string error;  // "truncated DDS file", "unsupported TGA image type 32", ...
};

// Largest image sides a decode accepts; the texture loader passes the device's texture limits.
// Every size is checked against the bytes the file holds before anything is allocated.
struct ImageBounds {
  uint32_t width = 16384;
  uint32_t height = 16384;
};

ImageResult DecodeImage(std::span<const uint8_t> file, ImageBounds bounds = {});

// 0xAARRGGBB pixels of a level, any format the decoder produces (DXT decompressed).
std::vector<D3DCOLOR> ToArgb(D3DFORMAT format, const ImageLevel& level);

}  // namespace d3dx
