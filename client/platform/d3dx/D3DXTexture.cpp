/*
 * Builds Direct3D 9 textures from image files held in memory, and creates empty ones. The file
 * path decodes the image, settles size, format and level count from the caller's arguments, the
 * image and the device limits, has every level built in system memory, and only then creates the
 * texture and copies the levels in through LockRect. The caller's pointer is set to null first and
 * receives the texture only when every step has succeeded.
 */
#include "platform/d3dx/D3DXTexture.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <span>

#include "platform/d3dx/TextureBuilder.h"

namespace {

// Smallest power of two not below v: 100 gives 128, 64 stays 64, and 0 gives 1.
uint32_t NextPowerOfTwo(uint32_t v) {
  uint32_t p = 1;
  while (p < v) p <<= 1;
  return p;
}

// Levels down to 1 x 1, counted on the longer side: 256 x 64 halves eight times, so it has 9
// levels.
uint32_t FullChain(uint32_t width, uint32_t height) {
  uint32_t levels = 1;
  for (uint32_t side = std::max(width, height); side > 1; side >>= 1) ++levels;
  return levels;
}

// Resolves one side. For an image side of 100, D3DX_DEFAULT gives 128 and D3DX_DEFAULT_NONPOW2
// gives 100; an explicit 300 is kept. The result is then cut to deviceMax, where 0 means no known
// limit.
uint32_t TextureSide(uint32_t asked, uint32_t image, uint32_t deviceMax) {
  uint32_t side = asked;
  if (asked == 0 || asked == D3DX_DEFAULT) side = NextPowerOfTwo(image);
  if (asked == D3DX_DEFAULT_NONPOW2 || asked == D3DX_FROM_FILE) side = image;
  return deviceMax ? std::min(side, deviceMax) : side;
}

uint32_t Filter(uint32_t asked, uint32_t byDefault) { return asked == D3DX_DEFAULT ? byDefault : asked; }

// Expects the texture to have at least as many levels as the list, in the same format and sizes;
// the caller ensures this by using one request for both. On a failed lock the earlier levels are
// already unlocked, and the texture is left for the caller to release.
HRESULT Upload(IDirect3DTexture9* texture, const std::vector<d3dx::ImageLevel>& levels) {
  for (uint32_t i = 0; i < levels.size(); ++i) {
    const d3dx::ImageLevel& level = levels[i];
    D3DLOCKED_RECT locked;
    const HRESULT hr = texture->LockRect(i, &locked, nullptr, 0);
    if (FAILED(hr)) return hr;
    // Rows are counted from the data rather than from the height, because in a compressed format
    // one row of bytes covers a row of 4 x 4 blocks.
    const uint32_t rows = static_cast<uint32_t>(level.bytes.size() / level.pitch);
    for (uint32_t row = 0; row < rows; ++row) {
      // Copied row by row since the locked pitch can differ from the tightly stored one; each side
      // advances by its own pitch.
      std::memcpy(static_cast<uint8_t*>(locked.pBits) + static_cast<size_t>(row) * static_cast<uint32_t>(locked.Pitch),
                  level.bytes.data() + static_cast<size_t>(row) * level.pitch, level.pitch);
    }
    texture->UnlockRect(i);
  }
  return D3D_OK;
}

// An image is refused when it is larger than any texture the device can hold.
d3dx::ImageBounds DeviceBounds(const D3DCAPS9& caps) {
  d3dx::ImageBounds bounds;
  // A limit reported as 0 leaves the default bound in place.
  if (caps.MaxTextureWidth) bounds.width = caps.MaxTextureWidth;
  if (caps.MaxTextureHeight) bounds.height = caps.MaxTextureHeight;
  return bounds;
}

HRESULT CreateTextureFromImage(IDirect3DDevice9* device, const void* data, uint32_t size, uint32_t width,
                               uint32_t height, uint32_t mipLevels, uint32_t usage, D3DFORMAT format, D3DPOOL pool,
                               uint32_t filter, uint32_t mipFilter, D3DCOLOR colorKey, D3DXIMAGE_INFO* srcInfo,
                               IDirect3DTexture9** texture) {
  D3DCAPS9 caps;
  device->GetDeviceCaps(&caps);
  const auto decoded = d3dx::DecodeImage(std::span(static_cast<const uint8_t*>(data), size), DeviceBounds(caps));
  if (!decoded.image) return D3DXERR_INVALIDDATA;
  const d3dx::Image& image = *decoded.image;
  const d3dx::ImageLevel& top = image.levels.front();
  // Describes the decoded file, not the texture, so it is filled in before any resizing or format
  // change and stays filled if a later step fails.
  if (srcInfo) {
    *srcInfo = {top.width, top.height, 1, static_cast<uint32_t>(image.levels.size()), image.format, D3DRTYPE_TEXTURE,
                image.fileFormat};
  }
  d3dx::TextureRequest request;
  request.width = TextureSide(width, top.width, caps.MaxTextureWidth);
  request.height = TextureSide(height, top.height, caps.MaxTextureHeight);
  request.format = format == D3DFMT_UNKNOWN || format == D3DFMT_FROM_FILE ? image.format : format;
  // Applies to an explicitly requested format as well as to the file's own.
  if (request.format == D3DFMT_R8G8B8) request.format = D3DFMT_X8R8G8B8;  // no 24-bit textures
  const uint32_t full = FullChain(request.width, request.height);
  // For a 128 x 128 texture the full chain is 8: asking for 3 gives 3, asking for 20 gives 8, and
  // D3DX_FROM_FILE with a single stored level gives 1.
  if (mipLevels == 0 || mipLevels == D3DX_DEFAULT) request.levels = full;
  else if (mipLevels == D3DX_FROM_FILE) request.levels = std::min<uint32_t>(full, static_cast<uint32_t>(image.levels.size()));
  else request.levels = std::min(mipLevels, full);
  request.filter = Filter(filter, D3DX_FILTER_TRIANGLE);
  request.mipFilter = Filter(mipFilter, D3DX_FILTER_BOX);
  request.colourKey = colorKey;

  // The levels are built before the texture exists, so running out of memory leaves nothing behind.
  const std::vector<d3dx::ImageLevel> levels = d3dx::BuildTextureLevels(image, request);
  IDirect3DTexture9* created = nullptr;
  HRESULT hr = device->CreateTexture(request.width, request.height, request.levels, usage, request.format, pool,
                                     &created, nullptr);
  if (FAILED(hr)) return hr;
  // Until the upload succeeds this function owns the new texture, so a failure must release it
  // here.
  hr = Upload(created, levels);
  if (FAILED(hr)) {
    created->Release();
    return hr;
  }
  *texture = created;
  return D3D_OK;
}

}  // namespace

HRESULT D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice9* device, const void* data, uint32_t size, uint32_t width,
                                            uint32_t height, uint32_t mipLevels, uint32_t usage, D3DFORMAT format,
                                            D3DPOOL pool, uint32_t filter, uint32_t mipFilter, D3DCOLOR colorKey,
                                            D3DXIMAGE_INFO* srcInfo, void* /*palette*/, IDirect3DTexture9** texture) {
  if (!device || !data || size == 0 || !texture) return D3DERR_INVALIDCALL;
  *texture = nullptr;
  // Decoding and building levels allocate memory; running out becomes a result code, so that
  // exception does not reach a caller that only checks HRESULTs.
  try {
    return CreateTextureFromImage(device, data, size, width, height, mipLevels, usage, format, pool, filter, mipFilter,
                                  colorKey, srcInfo, texture);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

HRESULT D3DXCreateTextureFromFileInMemory(IDirect3DDevice9* device, const void* data, uint32_t size,
                                          IDirect3DTexture9** texture) {
  // With these defaults a 100 x 50 image becomes a 128 x 64 texture with 8 levels in the file's
  // format, device limits permitting, and no colour key.
  return D3DXCreateTextureFromFileInMemoryEx(device, data, size, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                             D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr,
                                             nullptr, texture);
}

HRESULT D3DXCreateTexture(IDirect3DDevice9* device, uint32_t width, uint32_t height, uint32_t mipLevels, uint32_t usage,
                          D3DFORMAT format, D3DPOOL pool, IDirect3DTexture9** texture) {
  if (!device || !texture) return D3DERR_INVALIDCALL;
  // Sizes are not cut to the device limits here, unlike in the file path; CreateTexture's result
  // goes straight to the caller. D3DX_DEFAULT by 0 gives 256 x 1, whose full chain is 9 levels.
  auto side = [](uint32_t v) { return v == D3DX_DEFAULT ? 256u : std::max<uint32_t>(v, 1); };
  const uint32_t w = side(width), h = side(height);
  const uint32_t full = FullChain(w, h);
  const uint32_t levels = mipLevels == 0 || mipLevels == D3DX_DEFAULT ? full : std::min(mipLevels, full);
  return device->CreateTexture(w, h, levels, usage, format, pool, texture, nullptr);
}
