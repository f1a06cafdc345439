// The minimap composite (UI texture 4): nine terrain tiles at double resolution in one
// 1024 x 1024 texture, or tile by tile into a texture of the minimap size.
#include <algorithm>
#include <cstring>

#include "game/render/RenderDevice.h"
#include "game/render/texture/TextureManager.h"
#include "platform/d3d9/Formats.h"
#include "platform/d3dx/D3DXTexture.h"

namespace {

// The nine tiles fill 3 x 3 cells of 256 pixels, so a compose writes only the top left 768 x 768
// of the texture.
constexpr int kComposedSide = 1024;
constexpr int kComposedTile = 256;

// These formats store each pixel separately in two or four whole bytes, so a pixel can be moved
// with memcpy. Block-compressed formats have no such pixels and are refused.
bool IsComposableFormat(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
      return true;
    default:
      return false;
  }
}

uint32_t PixelBytes(D3DFORMAT format) { return d3d9::DescribeFormat(format).bytesPerBlock; }

D3DSURFACE_DESC LevelDesc(IDirect3DTexture9* texture) {
  D3DSURFACE_DESC desc;
  texture->GetLevelDesc(0, &desc);
  return desc;
}

// A locked level 0 for the time of a copy.
class LevelLock {
public:
  // rect_ is filled only by a successful lock, so callers must test Locked() before they use
  // Row().
  LevelLock(IDirect3DTexture9* texture, uint32_t flags) : texture_(texture) {
    locked_ = SUCCEEDED(texture->LockRect(0, &rect_, nullptr, flags));
  }
  ~LevelLock() {
    if (locked_) texture_->UnlockRect(0);
  }
  LevelLock(const LevelLock&) = delete;
  LevelLock& operator=(const LevelLock&) = delete;
  bool Locked() const { return locked_; }
  // Rows are found by the pitch the driver reports, which may be larger than width times pixel
  // size. The row number is not checked here; callers keep it inside the texture.
  uint8_t* Row(uint32_t row) const { return static_cast<uint8_t*>(rect_.pBits) + static_cast<size_t>(row) * static_cast<uint32_t>(rect_.Pitch); }

private:
  IDirect3DTexture9* texture_;
  D3DLOCKED_RECT rect_;
  bool locked_ = false;
};

// Makes a single mip level in the managed pool, which can be locked directly. The caller takes
// over the reference; null means there is no device or the creation failed.
IDirect3DTexture9* CreateMinimapTexture(uint32_t width, uint32_t height, D3DFORMAT format) {
  IDirect3DTexture9* texture = nullptr;
  if (!g_RenderDevice || !g_RenderDevice->device) return nullptr;
  if (FAILED(D3DXCreateTexture(g_RenderDevice->device, width, height, 1, 0, format, D3DPOOL_MANAGED, &texture)))
    return nullptr;
  return texture;
}

// One tile into its 256 x 256 cell of the composite, each pixel of a plain tile doubled.
void CopyComposedTile(const LevelLock& target, uint32_t column, uint32_t row, IDirect3DTexture9* tile,
                      bool doubled, uint32_t pixel) {
  const D3DSURFACE_DESC desc = LevelDesc(tile);
  LevelLock source(tile, D3DLOCK_READONLY);
  if (!source.Locked()) return;
  for (uint32_t r = 0; r < kComposedTile; ++r) {
    // A plain tile supplies each source row twice: target rows 4 and 5 both read source row 2, so
    // 128 rows fill the 256 of the cell.
    const uint32_t sourceRow = doubled ? r : r / 2;
    // A tile smaller than its cell ends the copy early, and the rest of the cell keeps its former
    // pixels.
    if (sourceRow >= desc.Height) break;
    uint8_t* to = target.Row(row + r) + static_cast<size_t>(column) * pixel;
    const uint8_t* from = source.Row(sourceRow);
    if (doubled) {
      std::memcpy(to, from, std::min<uint32_t>(desc.Width, kComposedTile) * pixel);
      continue;
    }
    for (uint32_t c = 0; c < kComposedTile && c / 2 < desc.Width; ++c)
      std::memcpy(to + c * pixel, from + (c / 2) * pixel, pixel);
  }
}

}  // namespace

// Works in two stages: all nine tiles are loaded and checked first, and only then is the composite
// replaced or written. A refusal over the tiles therefore leaves the existing composite alone,
// though some tiles may have been reloaded.
bool TextureManager::ComposeMinimap(const int tiles[9]) {
  if (g_MinimapWidth != 512 || g_MinimapHeight != 512) return false;
  bool anyDoubled = false;
  for (int k = 0; k < 9; ++k) {
    const int index = tiles[k];
    if (!Entry(TextureList::UI, index)) return false;
    const std::string name = uiList[static_cast<size_t>(index)].fileName;
    const bool variant = !name.empty() && TextureFileExists(kDoubleResolutionFolder + name);
    IDirect3DTexture9*& handle = uiHandles[static_cast<size_t>(index)];
    // A tile loaded at the other resolution is dropped so that the next line reloads it. This
    // keeps the handle in step with whether the double-resolution file exists at this moment.
    if (handle && IsDoubleResolution(handle) != variant) ReleaseHandle(handle);
    // The return value is no help here, since 0 also means already loaded; the handle itself is
    // tested instead.
    if (!handle) GetUITexture(index, true);
    if (!handle) return false;
    anyDoubled = anyDoubled || IsDoubleResolution(handle);
  }
  // One doubled tile is enough to go on, since plain tiles are enlarged during the copy. Nine
  // plain ones would gain no detail from the larger texture.
  if (!anyDoubled) return false;

  // Pixels are copied as raw bytes without conversion, so every tile must share the format of the
  // first, which also becomes the composite's.
  const D3DFORMAT format = LevelDesc(uiHandles[static_cast<size_t>(tiles[0])]).Format;
  for (int k = 1; k < 9; ++k)
    if (LevelDesc(uiHandles[static_cast<size_t>(tiles[k])]).Format != format) return false;
  if (!IsComposableFormat(format)) return false;

  IDirect3DTexture9*& composite = uiHandles[kMinimapTexture];
  if (composite) {
    const D3DSURFACE_DESC desc = LevelDesc(composite);
    // Membership in doubleResolution is what tells a composed texture from one built by
    // BlitMinimapTile, so size and format alone do not make it reusable.
    const bool reusable = desc.Width == kComposedSide && desc.Height == kComposedSide && desc.Format == format &&
                          IsDoubleResolution(composite);
    if (!reusable) ReleaseHandle(composite);
  }
  if (!composite) {
    composite = CreateMinimapTexture(kComposedSide, kComposedSide, format);
    if (!composite) return false;
    // Without this mark the next compose would rebuild the texture, and BlitMinimapTile would draw
    // into it as if it had the minimap's size.
    doubleResolution.insert(composite);
  }
  const uint32_t pixel = PixelBytes(format);
  LevelLock target(composite, 0);
  if (!target.Locked()) return false;
  for (int k = 0; k < 9; ++k) {
    IDirect3DTexture9* tile = uiHandles[static_cast<size_t>(tiles[k])];
    // Tiles arrive from the south while texture rows run down from the top, so the row is flipped:
    // tile 0 goes to (0, 512), tile 5 to (512, 256) and tile 8 to (512, 0).
    CopyComposedTile(target, static_cast<uint32_t>(k % 3) * kComposedTile,
                     static_cast<uint32_t>(2 - k / 3) * kComposedTile, tile, IsDoubleResolution(tile), pixel);
  }
  return true;
}

int TextureManager::BlitMinimapTile(int source, int x, int y) {
  IDirect3DTexture9*& composite = uiHandles[kMinimapTexture];
  // This runs before the arguments are checked, so even a refused call drops a composed texture.
  if (composite && IsDoubleResolution(composite)) ReleaseHandle(composite);
  // The composite cannot be its own source, and a negative position would address memory before
  // the locked pixels.
  if (!Entry(TextureList::UI, source) || source == kMinimapTexture || x < 0 || y < 0) return 0;

  int tile = 128;
  // Positions are given for tiles of 128 pixels. On the 256-pixel minimap everything is halved, so
  // x = 128 becomes 64.
  if (g_MinimapWidth == 256) {
    x /= 2;
    y /= 2;
    tile = 64;
  }
  const int step = tile == 64 ? 2 : 1;  // the 64-pixel tile samples every second pixel and row

  IDirect3DTexture9*& handle = uiHandles[static_cast<size_t>(source)];
  // The sampling below counts on plain tiles; a doubled one would show only its top left part, so
  // it is reloaded plain.
  if (handle && IsDoubleResolution(handle)) ReleaseHandle(handle);
  if (!handle) GetUITexture(source, false);
  if (!handle) return 0;
  const D3DSURFACE_DESC sourceDesc = LevelDesc(handle);
  if (!IsComposableFormat(sourceDesc.Format)) return 0;

  // A change of format starts a new composite, and tiles copied into the old one are lost with it.
  if (composite && LevelDesc(composite).Format != sourceDesc.Format) ReleaseHandle(composite);
  if (!composite) {
    composite = CreateMinimapTexture(static_cast<uint32_t>(g_MinimapWidth), static_cast<uint32_t>(g_MinimapHeight),
                                     sourceDesc.Format);
    if (!composite) return 0;
  }
  const D3DSURFACE_DESC targetDesc = LevelDesc(composite);
  // The copy stays inside the minimap and inside the source.
  const int copyWidth = std::min({tile, static_cast<int>(targetDesc.Width) - x,
                                  static_cast<int>((sourceDesc.Width + step - 1) / step)});
  // The source size is rounded up to count the samples: 5 rows at step 2 give 3, namely rows 0, 2
  // and 4. A position beyond the edge makes the count zero or negative, the loops do nothing and
  // the call still returns 1.
  const int copyHeight = std::min({tile, static_cast<int>(targetDesc.Height) - y,
                                   static_cast<int>((sourceDesc.Height + step - 1) / step)});
  LevelLock target(composite, 0);
  if (!target.Locked()) return 0;
  LevelLock from(handle, D3DLOCK_READONLY);
  if (!from.Locked()) return 0;
  const uint32_t pixel = PixelBytes(sourceDesc.Format);
  for (int r = 0; r < copyHeight; ++r) {
    uint8_t* to = target.Row(static_cast<uint32_t>(y + r)) + static_cast<size_t>(x) * pixel;
    const uint8_t* row = from.Row(static_cast<uint32_t>(r * step));
    for (int c = 0; c < copyWidth; ++c)
      std::memcpy(to + static_cast<size_t>(c) * pixel, row + static_cast<size_t>(c * step) * pixel, pixel);
  }
  return 1;
}
