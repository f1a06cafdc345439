#pragma once
// What a device needs of whatever draws for it: storage for resources, clears, draws,
// presentation and readback. The device validates calls and keeps the state; the backend
// turns them into pixels (OpenGL) or into a record (tests).
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/d3d9/DeviceState.h"
#include "platform/d3d9/Resources.h"
#include "platform/d3d9/VertexLayout.h"

namespace d3d9 {

struct DrawCall {
  D3DPRIMITIVETYPE type = D3DPT_TRIANGLELIST;
  uint32_t primitiveCount = 0;
  uint32_t vertexCount = 0;  // vertices read: drawn (plain) or addressed (indexed)
  const VertexLayout* layout = nullptr;
  // Vertices from client memory (stream 0) when set, else from the bound streams.
  const uint8_t* userVertices = nullptr;
  uint32_t userStride = 0;
  uint32_t startVertex = 0;  // plain draws
  // Indexed draws.
  bool indexed = false;
  const uint8_t* userIndices = nullptr;  // else the bound index buffer
  D3DFORMAT indexFormat = D3DFMT_INDEX16;
  uint32_t startIndex = 0;
  int32_t baseVertex = 0;
  uint32_t minIndex = 0;
};

class DeviceBackend {
public:
  virtual ~DeviceBackend() = default;

  // (Re)creates the swap chain for the parameters; `backBuffer` and `depth` (null without
  // an automatic depth buffer) are the device's new implicit surfaces.
  virtual HRESULT OpenSwapChain(const D3DPRESENT_PARAMETERS& params, IDirect3DSurface9& backBuffer,
                                IDirect3DSurface9* depth) = 0;
  virtual HRESULT Present() = 0;
  virtual void SetGammaRamp(const D3DGAMMARAMP& ramp) = 0;

  virtual HRESULT CreateTexture(IDirect3DTexture9& texture) = 0;
  virtual void UploadTextureLevel(IDirect3DTexture9& texture, uint32_t level) = 0;
  // Reads a level whose system copy the backend released back into its memory (already
  // sized). Only a backend that releases copies is ever asked.
  virtual HRESULT ReadTextureLevel(IDirect3DTexture9&, uint32_t) { return D3DERR_INVALIDCALL; }
  virtual HRESULT CreateSurface(IDirect3DSurface9& surface) = 0;  // render targets, depth
  virtual HRESULT CreateBuffer(D3DBuffer& buffer) = 0;
  virtual void UploadBuffer(D3DBuffer& buffer) = 0;
  virtual HRESULT CreateShader(D3DShader& shader, bool pixel) = 0;

  virtual void Clear(const DeviceState& state, uint32_t rectCount, const RECT* rects,
                     uint32_t flags, D3DCOLOR colour, float z, uint32_t stencil) = 0;
  virtual void Draw(const DeviceState& state, const DrawCall& draw) = 0;
  // The scene is complete: draws held back to be sent together go out now.
  virtual void EndScene() {}
  // Copies a rectangle between surfaces the backend holds (resolving multisampling).
  virtual HRESULT Stretch(IDirect3DSurface9& source, const RECT& sourceRect,
                          IDirect3DSurface9& target, const RECT& targetRect, bool linear) = 0;
  virtual HRESULT ColorFill(IDirect3DSurface9& surface, const RECT& rect, D3DCOLOR colour) = 0;
  // Reads a backend-held surface into `target`'s system memory (same size and format).
  virtual HRESULT ReadSurface(IDirect3DSurface9& source, IDirect3DSurface9& target) = 0;
};

// Sees every call a device and its Direct3D object take, before it runs; a failure code
// makes the call fail without effect. Tests record and script calls through it.
class CallHook {
public:
  virtual ~CallHook() = default;
  virtual HRESULT OnCall(std::string_view call, const std::string& arguments) = 0;
};

}  // namespace d3d9
