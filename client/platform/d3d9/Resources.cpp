/*
 * Keeps the system-memory side of surfaces, textures and buffers, and tells the device when that
 * memory changes. A texture owns its level surfaces, and their reference counts are forwarded to
 * it, so holding a level keeps the whole texture alive. Locks hand out pointers into the stored
 * bytes, one lock at a time per surface or buffer; unlocking reports the change to the device. A
 * level's memory can be dropped and is read back at the next lock. Buffers also gather a dirty
 * range and count write locks, which decides how long scanned index ranges stay valid.
 */
#include "platform/d3d9/Resources.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "platform/d3d9/Device.h"
#include "platform/d3d9/Formats.h"

IDirect3DResource9::IDirect3DResource9(IDirect3DDevice9* device, D3DPOOL pool)
    : device_(device), pool_(pool) {}

IDirect3DResource9::~IDirect3DResource9() = default;

uint32_t IDirect3DResource9::AddRef() { return ++references_; }

uint32_t IDirect3DResource9::Release() {
  const uint32_t left = --references_;
  if (left == 0) {
    // The device is told before the delete, while the resource can still be examined. Surfaces
    // inside a texture have no device pointer here.
    if (device_) device_->ResourceDestroyed(*this);
    delete this;
  }
  return left;
}

// Surfaces.

IDirect3DSurface9::IDirect3DSurface9(IDirect3DDevice9* device, const D3DSURFACE_DESC& desc,
                                     bool lockable)
    : IDirect3DResource9(device, desc.Pool), desc_(desc), lockable_(lockable) {
  // A surface that is not lockable keeps no bytes at all.
  if (lockable_) memory_.resize(d3d9::SurfaceBytes(desc.Format, desc.Width, desc.Height));
}

IDirect3DSurface9::IDirect3DSurface9(IDirect3DTexture9* container, uint32_t level,
                                     const D3DSURFACE_DESC& desc, bool lockable)
    : IDirect3DResource9(nullptr, desc.Pool),
      desc_(desc),
      container_(container),
      level_(level),
      lockable_(lockable) {
  if (lockable_) memory_.resize(d3d9::SurfaceBytes(desc.Format, desc.Width, desc.Height));
}

uint32_t IDirect3DSurface9::AddRef() {
  return container_ ? container_->AddRef() : IDirect3DResource9::AddRef();
}

// For a texture level this can destroy the texture and this surface with it, so nothing may touch
// the surface after the last release.
uint32_t IDirect3DSurface9::Release() {
  return container_ ? container_->Release() : IDirect3DResource9::Release();
}

uint32_t IDirect3DSurface9::Pitch() const { return d3d9::RowPitch(desc_.Format, desc_.Width); }

HRESULT IDirect3DSurface9::GetDesc(D3DSURFACE_DESC* desc) const {
  if (!desc) return D3DERR_INVALIDCALL;
  *desc = desc_;
  return D3D_OK;
}

void IDirect3DSurface9::ReleaseMemory() {
  // Only texture levels can be restored through their container. A locked level must stay because
  // the caller holds a pointer into it, and one that was read back once is kept to avoid repeated
  // read-backs.
  if (!container_ || !lockable_ || locked_ || keepMemory_) return;
  // Swapping with an empty vector gives the allocation back, which clear() would not do.
  std::vector<uint8_t>().swap(memory_);
  released_ = true;
}

bool IDirect3DSurface9::ReadBackMemory() {
  memory_.resize(d3d9::SurfaceBytes(desc_.Format, desc_.Width, desc_.Height));
  // The memory has its full size before the device is asked for the level. On failure it is freed
  // again and released_ stays set, so a later lock retries.
  if (FAILED(container_->Device()->TextureLevelNeeded(*container_, level_))) {
    std::vector<uint8_t>().swap(memory_);
    return false;
  }
  released_ = false;
  keepMemory_ = true;
  return true;
}

HRESULT IDirect3DSurface9::LockRect(D3DLOCKED_RECT* locked, const RECT* rect, uint32_t) {
  if (!locked || !lockable_ || locked_) return D3DERR_INVALIDCALL;
  if (released_ && !ReadBackMemory()) return D3DERR_INVALIDCALL;
  size_t offset = 0;
  if (rect) {
    const uint32_t block = d3d9::DescribeFormat(desc_.Format).blockSize;
    // Negative edges are rejected first, because the remainder by an unsigned block size would
    // convert them to large values. Only the left and top edges must lie on a block boundary.
    if (rect->left < 0 || rect->top < 0 || rect->right > static_cast<int32_t>(desc_.Width) ||
        rect->bottom > static_cast<int32_t>(desc_.Height) || rect->left >= rect->right ||
        rect->top >= rect->bottom || rect->left % block || rect->top % block)
      return D3DERR_INVALIDCALL;
    // In a 64-wide DXT1 surface the pitch is 128, so a rectangle starting at left 8, top 4 begins
    // at 1 * 128 + 2 * 8 = 144 bytes.
    offset = static_cast<size_t>(rect->top / block) * Pitch() +
             static_cast<size_t>(rect->left / block) * d3d9::DescribeFormat(desc_.Format).bytesPerBlock;
  }
  locked->Pitch = static_cast<int32_t>(Pitch());
  locked->pBits = memory_.data() + offset;
  locked_ = true;
  return D3D_OK;
}

HRESULT IDirect3DSurface9::UnlockRect() {
  if (!locked_) return D3DERR_INVALIDCALL;
  // Cleared before the device is notified, so the lock no longer holds off ReleaseMemory at that
  // point.
  locked_ = false;
  if (container_) container_->Device()->TextureLevelUnlocked(*container_, level_);
  return D3D_OK;
}

// Textures.

IDirect3DTexture9::IDirect3DTexture9(IDirect3DDevice9* device, uint32_t width, uint32_t height,
                                     uint32_t levels, uint32_t usage, D3DFORMAT format,
                                     D3DPOOL pool)
    : IDirect3DResource9(device, pool), format_(format), usage_(usage) {
  // Counts the chain down to 1 x 1: 16 x 4, 8 x 2, 4 x 1, 2 x 1, 1 x 1 gives 5 levels. Zero or too
  // many requested levels mean the full chain.
  uint32_t full = 1;
  for (uint32_t w = width, h = height; w > 1 || h > 1; w = std::max(1u, w / 2), h = std::max(1u, h / 2))
    ++full;
  const uint32_t count = (levels == 0 || levels > full) ? full : levels;
  // Render targets and depth textures get no system memory, so locking their levels fails.
  const bool lockable = (usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL)) == 0;
  for (uint32_t level = 0; level < count; ++level) {
    D3DSURFACE_DESC desc;
    desc.Format = format;
    desc.Type = D3DRTYPE_SURFACE;
    desc.Usage = usage;
    desc.Pool = pool;
    desc.Width = std::max(1u, width >> level);
    desc.Height = std::max(1u, height >> level);
    levels_.push_back(new IDirect3DSurface9(this, level, desc, lockable));
  }
}

IDirect3DTexture9::~IDirect3DTexture9() {
  // Deleted directly, since Release on a level would forward to the texture being destroyed.
  for (IDirect3DSurface9* level : levels_) delete level;
}

HRESULT IDirect3DTexture9::GetLevelDesc(uint32_t level, D3DSURFACE_DESC* desc) const {
  if (level >= levels_.size()) return D3DERR_INVALIDCALL;
  return levels_[level]->GetDesc(desc);
}

HRESULT IDirect3DTexture9::GetSurfaceLevel(uint32_t level, IDirect3DSurface9** surface) {
  if (!surface || level >= levels_.size()) return D3DERR_INVALIDCALL;
  // The reference is taken on the texture; releasing the returned surface gives it back.
  AddRef();
  *surface = levels_[level];
  return D3D_OK;
}

HRESULT IDirect3DTexture9::LockRect(uint32_t level, D3DLOCKED_RECT* locked, const RECT* rect,
                                    uint32_t flags) {
  if (level >= levels_.size()) return D3DERR_INVALIDCALL;
  return levels_[level]->LockRect(locked, rect, flags);
}

HRESULT IDirect3DTexture9::UnlockRect(uint32_t level) {
  if (level >= levels_.size()) return D3DERR_INVALIDCALL;
  return levels_[level]->UnlockRect();
}

// Buffers.

D3DBuffer::D3DBuffer(IDirect3DDevice9* device, uint32_t length, uint32_t usage, D3DPOOL pool)
    : IDirect3DResource9(device, pool), bytes_(length), usage_(usage) {}

HRESULT D3DBuffer::Lock(uint32_t offset, uint32_t size, void** data, uint32_t flags) {
  if (!data || locked_ || offset > bytes_.size()) return D3DERR_INVALIDCALL;
  // Zero means the rest of the buffer: in 100 bytes, offset 40 locks 60.
  if (size == 0) size = static_cast<uint32_t>(bytes_.size()) - offset;
  // Compared by subtraction, because offset + size could wrap around in 32 bits.
  if (size > bytes_.size() - offset) return D3DERR_INVALIDCALL;
  *data = bytes_.data() + offset;
  locked_ = true;
  lockBegin_ = offset;
  // A read-only lock records an empty range, so it neither counts as a write nor marks anything
  // dirty on unlock.
  lockEnd_ = (flags & D3DLOCK_READONLY) ? offset : offset + size;
  if (lockEnd_ > lockBegin_) ++writeLocks_;
  return D3D_OK;
}

HRESULT D3DBuffer::Unlock() {
  if (!locked_) return D3DERR_INVALIDCALL;
  locked_ = false;
  if (lockEnd_ > lockBegin_) {
    // Equal bounds mean nothing is dirty, so the old values must not take part in the merge.
    // Otherwise one range covers both: 0 to 16 and 64 to 80 become 0 to 80.
    if (dirtyEnd_ == dirtyBegin_) {
      dirtyBegin_ = lockBegin_;
      dirtyEnd_ = lockEnd_;
    } else {
      dirtyBegin_ = std::min(dirtyBegin_, lockBegin_);
      dirtyEnd_ = std::max(dirtyEnd_, lockEnd_);
    }
    Device()->BufferUnlocked(*this);
  }
  return D3D_OK;
}

// Index ranges.

std::pair<uint32_t, uint32_t> IDirect3DIndexBuffer9::ScanRange(uint64_t start, uint64_t count) const {
  const uint8_t* bytes = Bytes().data();
  const bool wide = format_ == D3DFMT_INDEX32;
  uint32_t low = UINT32_MAX, high = 0;
  for (uint64_t i = start; i < start + count; ++i) {
    uint32_t index;
    if (wide) {
      std::memcpy(&index, bytes + 4 * i, 4);
    } else {
      uint16_t narrow;
      std::memcpy(&narrow, bytes + 2 * i, 2);
      index = narrow;
    }
    low = std::min(low, index), high = std::max(high, index);
  }
  return {low, high};
}

std::pair<uint32_t, uint32_t> IDirect3DIndexBuffer9::IndexRange(uint64_t start, uint64_t count) {
  // A buffer locked now may be written under the draw: nothing read from it is kept.
  if (Locked()) return ScanRange(start, count);
  // Ranges kept past a bound would only grow with a caller that draws ever new ranges.
  constexpr size_t kKeptRanges = 256;
  // Any write lock since the ranges were stored may have changed the indices, so all of them are
  // dropped together.
  if (rangesWriteLocks_ != WriteLocks() || ranges_.size() >= kKeptRanges) {
    ranges_.clear();
    rangesWriteLocks_ = WriteLocks();
  }
  // Both fit 32 bits: the buffer's length is a 32-bit byte count.
  const uint64_t key = start << 32 | count;
  auto found = ranges_.find(key);
  if (found == ranges_.end()) found = ranges_.emplace(key, ScanRange(start, count)).first;
  return found->second;
}
