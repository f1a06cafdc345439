#pragma once
// Device resources: surfaces, textures, vertex and index buffers, vertex declarations and
// shaders. Reference counted like the interfaces the game was written against (AddRef,
// Release; the last Release frees). Lockable data lives in system memory here and reaches
// the backend when it is unlocked; the backend keeps its own storage in `backend`.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/d3d9/D3D9Types.h"

class IDirect3DDevice9;

namespace d3d9 {
// What a backend keeps for one resource (GL names, recorded pixels ...).
struct BackendObject {
  virtual ~BackendObject() = default;
};
}  // namespace d3d9

class IDirect3DResource9 {
public:
  IDirect3DResource9(const IDirect3DResource9&) = delete;
  IDirect3DResource9& operator=(const IDirect3DResource9&) = delete;

  virtual uint32_t AddRef();
  virtual uint32_t Release();
  IDirect3DDevice9* Device() const { return device_; }
  D3DPOOL Pool() const { return pool_; }
  // The device's own back buffer and depth buffer do not count against a reset.
  bool Implicit() const { return implicit_; }
  void MarkImplicit() { implicit_ = true; }

  std::unique_ptr<d3d9::BackendObject> backend;

protected:
  IDirect3DResource9(IDirect3DDevice9* device, D3DPOOL pool);
  virtual ~IDirect3DResource9();

private:
  IDirect3DDevice9* device_;
  D3DPOOL pool_;
  uint32_t references_ = 1;
  bool implicit_ = false;
};

class IDirect3DTexture9;

class IDirect3DSurface9 final : public IDirect3DResource9 {
public:
  // A standalone surface (render target, depth-stencil, off-screen plain, back buffer).
  IDirect3DSurface9(IDirect3DDevice9* device, const D3DSURFACE_DESC& desc, bool lockable);
  // Level `level` of a texture; its references are the texture's.
  IDirect3DSurface9(IDirect3DTexture9* container, uint32_t level, const D3DSURFACE_DESC& desc,
                    bool lockable);

  uint32_t AddRef() override;
  uint32_t Release() override;

  HRESULT GetDesc(D3DSURFACE_DESC* desc) const;
  HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, uint32_t flags);
  HRESULT UnlockRect();

  const D3DSURFACE_DESC& Desc() const { return desc_; }
  IDirect3DTexture9* Container() const { return container_; }
  uint32_t Level() const { return level_; }
  uint32_t Pitch() const;
  // System-memory pixels (empty for surfaces that only the backend holds, and for a
  // released texture level until it is locked again).
  std::vector<uint8_t>& Memory() { return memory_; }
  const std::vector<uint8_t>& Memory() const { return memory_; }
  bool Lockable() const { return lockable_; }
  // Frees the system-memory copy of a texture level the backend holds exactly: the next
  // lock reads the level back through the device. A level locked again after a release is
  // one the game edits, so it keeps its copy from then on (no readback per edit).
  void ReleaseMemory();

private:
  friend class IDirect3DTexture9;
  ~IDirect3DSurface9() override = default;

  D3DSURFACE_DESC desc_;
  IDirect3DTexture9* container_ = nullptr;
  uint32_t level_ = 0;
  bool lockable_ = false;
  bool locked_ = false;
  bool released_ = false, keepMemory_ = false;
  std::vector<uint8_t> memory_;

  bool ReadBackMemory();
};

class IDirect3DTexture9 final : public IDirect3DResource9 {
public:
  IDirect3DTexture9(IDirect3DDevice9* device, uint32_t width, uint32_t height, uint32_t levels,
                    uint32_t usage, D3DFORMAT format, D3DPOOL pool);

  uint32_t GetLevelCount() const { return static_cast<uint32_t>(levels_.size()); }
  HRESULT GetLevelDesc(uint32_t level, D3DSURFACE_DESC* desc) const;
  HRESULT GetSurfaceLevel(uint32_t level, IDirect3DSurface9** surface);
  HRESULT LockRect(uint32_t level, D3DLOCKED_RECT* locked, const RECT* rect, uint32_t flags);
  HRESULT UnlockRect(uint32_t level);

  IDirect3DSurface9& LevelSurface(uint32_t level) { return *levels_[level]; }
  D3DFORMAT Format() const { return format_; }
  uint32_t Usage() const { return usage_; }
  uint32_t Width() const { return levels_[0]->Desc().Width; }
  uint32_t Height() const { return levels_[0]->Desc().Height; }
  bool IsRenderTarget() const { return (usage_ & D3DUSAGE_RENDERTARGET) != 0; }

private:
  ~IDirect3DTexture9() override;

  D3DFORMAT format_;
  uint32_t usage_;
  std::vector<IDirect3DSurface9*> levels_;
};

// Vertex and index buffers share their memory handling.
class D3DBuffer : public IDirect3DResource9 {
public:
  HRESULT Lock(uint32_t offset, uint32_t size, void** data, uint32_t flags);
  HRESULT Unlock();

  const std::vector<uint8_t>& Bytes() const { return bytes_; }
  uint32_t Usage() const { return usage_; }
  // The byte range written since the backend last took the data.
  uint32_t DirtyBegin() const { return dirtyBegin_; }
  uint32_t DirtyEnd() const { return dirtyEnd_; }
  void MarkClean() { dirtyBegin_ = dirtyEnd_ = 0; }
  bool Locked() const { return locked_; }
  // Counts the locks that may write: what was read from the bytes before one may be stale.
  uint32_t WriteLocks() const { return writeLocks_; }

protected:
  D3DBuffer(IDirect3DDevice9* device, uint32_t length, uint32_t usage, D3DPOOL pool);
  ~D3DBuffer() override = default;

private:
  std::vector<uint8_t> bytes_;
  uint32_t usage_;
  bool locked_ = false;
  uint32_t lockBegin_ = 0, lockEnd_ = 0;
  uint32_t dirtyBegin_ = 0, dirtyEnd_ = 0;
  uint32_t writeLocks_ = 0;
};

class IDirect3DVertexBuffer9 final : public D3DBuffer {
public:
  IDirect3DVertexBuffer9(IDirect3DDevice9* device, uint32_t length, uint32_t usage, uint32_t fvf,
                         D3DPOOL pool)
      : D3DBuffer(device, length, usage, pool), fvf_(fvf) {}
  uint32_t Fvf() const { return fvf_; }

private:
  ~IDirect3DVertexBuffer9() override = default;
  uint32_t fvf_;
};

class IDirect3DIndexBuffer9 final : public D3DBuffer {
public:
  IDirect3DIndexBuffer9(IDirect3DDevice9* device, uint32_t length, uint32_t usage,
                        D3DFORMAT format, D3DPOOL pool)
      : D3DBuffer(device, length, usage, pool), format_(format) {}
  D3DFORMAT Format() const { return format_; }
  // The lowest and highest of the `count` indices from `start` (count > 0, within the
  // buffer). A mesh draws the same ranges every frame, so each is kept until the buffer
  // is locked for writing again.
  std::pair<uint32_t, uint32_t> IndexRange(uint64_t start, uint64_t count);

private:
  ~IDirect3DIndexBuffer9() override = default;
  std::pair<uint32_t, uint32_t> ScanRange(uint64_t start, uint64_t count) const;
  D3DFORMAT format_;
  std::unordered_map<uint64_t, std::pair<uint32_t, uint32_t>> ranges_;
  uint32_t rangesWriteLocks_ = 0;
};

class IDirect3DVertexDeclaration9 final : public IDirect3DResource9 {
public:
  IDirect3DVertexDeclaration9(IDirect3DDevice9* device, std::vector<D3DVERTEXELEMENT9> elements)
      : IDirect3DResource9(device, D3DPOOL_MANAGED), elements_(std::move(elements)) {}
  const std::vector<D3DVERTEXELEMENT9>& Elements() const { return elements_; }

private:
  ~IDirect3DVertexDeclaration9() override = default;
  std::vector<D3DVERTEXELEMENT9> elements_;
};

// Shader bytecode as the game's shader files hold it; the backend translates it.
class D3DShader : public IDirect3DResource9 {
public:
  const std::vector<uint32_t>& Tokens() const { return tokens_; }

protected:
  D3DShader(IDirect3DDevice9* device, std::vector<uint32_t> tokens)
      : IDirect3DResource9(device, D3DPOOL_MANAGED), tokens_(std::move(tokens)) {}
  ~D3DShader() override = default;

private:
  std::vector<uint32_t> tokens_;
};

class IDirect3DVertexShader9 final : public D3DShader {
public:
  IDirect3DVertexShader9(IDirect3DDevice9* device, std::vector<uint32_t> tokens)
      : D3DShader(device, std::move(tokens)) {}

private:
  ~IDirect3DVertexShader9() override = default;
};

class IDirect3DPixelShader9 final : public D3DShader {
public:
  IDirect3DPixelShader9(IDirect3DDevice9* device, std::vector<uint32_t> tokens)
      : D3DShader(device, std::move(tokens)) {}

private:
  ~IDirect3DPixelShader9() override = default;
};

// Releases a resource pointer and clears it (the game's SAFE_RELEASE).
template <class T>
void ReleaseAndClear(T*& resource) {
  if (resource) resource->Release();
  resource = nullptr;
}
