/*
 * Builds a whole 24-bit BMP in memory and then writes it in one go. The surface is checked first
 * and the file is opened only once the pixels are converted, so a rejected surface leaves an
 * existing file alone.
 */
#include "game/render/SurfaceFile.h"

#include <cstdio>
#include <vector>

#include "platform/Files.h"
#include "platform/d3d9/Formats.h"

namespace {

// BMP numbers are little-endian: 0x1234 is stored as 34 12, whatever the host's byte order.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

}  // namespace

HRESULT SaveSurfaceToBmp(std::string_view fileName, IDirect3DSurface9& surface) {
  const D3DSURFACE_DESC& desc = surface.Desc();
  const d3d9::FormatInfo info = d3d9::DescribeFormat(desc.Format);
  // The loop below reads single pixels as colours, which block-compressed and depth formats do not
  // offer.
  if (!surface.Lockable() || surface.Memory().empty() || !info.known || info.blockSize != 1 ||
      info.depthBits)
    return D3DERR_INVALIDCALL;
  // Rows are padded to four bytes: width 5 gives (15 + 3) & ~3 = 16, one zero byte after the
  // pixels.
  const uint32_t rowBytes = (desc.Width * 3 + 3) & ~3u;
  const uint32_t imageBytes = rowBytes * desc.Height;
  std::vector<uint8_t> file;
  file.reserve(54 + imageBytes);
  // File header, then the 40-byte information header; rows run bottom to top.
  file.push_back('B');
  file.push_back('M');
  Put32(file, 54 + imageBytes);
  Put32(file, 0);
  Put32(file, 54);
  Put32(file, 40);
  Put32(file, desc.Width);
  Put32(file, desc.Height);
  Put16(file, 1);
  Put16(file, 24);
  Put32(file, 0);
  Put32(file, imageBytes);
  Put32(file, 2835);
  Put32(file, 2835);
  Put32(file, 0);
  Put32(file, 0);
  const uint32_t pitch = surface.Pitch();
  for (uint32_t row = desc.Height; row-- > 0;) {
    const uint8_t* line = surface.Memory().data() + static_cast<size_t>(row) * pitch;
    for (uint32_t x = 0; x < desc.Width; ++x) {
      const D3DCOLOR c = d3d9::ReadPixel(desc.Format, line + x * info.bytesPerBlock);
      // Blue, green, red; the alpha byte is dropped.
      file.push_back(static_cast<uint8_t>(c));
      file.push_back(static_cast<uint8_t>(c >> 8));
      file.push_back(static_cast<uint8_t>(c >> 16));
    }
    file.resize(file.size() + (rowBytes - desc.Width * 3), 0);
  }
  std::FILE* out = platform::OpenFile(fileName, "wb");
  if (!out) return E_FAIL;
  const bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
  // Closed even after a short write; buffered data may fail only here, so the result counts.
  const bool closed = std::fclose(out) == 0;
  return written && closed ? S_OK : E_FAIL;
}
