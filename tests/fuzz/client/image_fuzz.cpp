// The image decoders behind the texture loader (DDS, TGA, BMP, PNG, JPEG): any bytes decode
// or are refused with a reason, and a decoded image goes through the texture builder
// (colour key, resize to powers of two, the mip chain) as the loader would use it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/d3dx/ImageFile.h"
#include "platform/d3dx/TextureBuilder.h"

namespace {

// Sides the way the loader rounds them, kept small so one input stays fast.
uint32_t PowerOfTwoAtMost(uint32_t side, uint32_t limit) {
  uint32_t p = 1;
  while (p < side && p < limit) p <<= 1;
  return p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The device's limit: the largest texture the game's device offers.
  const auto result = d3dx::DecodeImage(std::span(data, size), {8192, 8192});
  if (!result.image) {
    if (result.error.empty()) std::abort();
    return 0;
  }
  const d3dx::Image& image = *result.image;
  if (image.levels.empty()) std::abort();
  for (const auto& level : image.levels) d3dx::ToArgb(image.format, level);

  d3dx::TextureRequest request;
  request.width = PowerOfTwoAtMost(image.levels[0].width, 256);
  request.height = PowerOfTwoAtMost(image.levels[0].height, 256);
  request.levels = 3;
  request.format = size % 2 ? D3DFMT_A4R4G4B4 : image.format;
  request.colourKey = 0xFF000000;
  const auto levels = d3dx::BuildTextureLevels(image, request);
  if (levels.size() != request.levels) std::abort();
  return 0;
}
