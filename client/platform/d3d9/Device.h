/*
 * Declares the reference-counted object that stands between the game's Direct3D 9 calls and a
 * DeviceBackend it owns. Setters and getters share one DeviceState, and the backend's Draw
 * receives that state together with a DrawCall saying where vertices and indices come from. Enter
 * offers a call and its printed arguments to an optional CallHook, whose result can stop the call.
 * Construction comes first, then Open, which has to succeed before there is a swap chain to draw
 * into. Resources are bound through raw pointers, and Rebind keeps their reference counts in
 * balance.
 */
#pragma once
// The device the game draws through, shaped after the Direct3D 9 device it was written
// against. It checks every call, keeps the full device state and hands resources, clears,
// draws and presentation to a backend (OpenGL, or the recording backend in tests).
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/d3d9/D3D9Types.h"
#include "platform/d3d9/DeviceBackend.h"
#include "platform/d3d9/DeviceState.h"
#include "platform/d3d9/Resources.h"
#include "platform/d3d9/VertexLayout.h"

class IDirect3D9;

class IDirect3DDevice9 {
public:
  IDirect3DDevice9(IDirect3D9* owner, std::unique_ptr<d3d9::DeviceBackend> backend,
                   d3d9::CallHook* hook, const D3DCAPS9& caps, uint32_t behaviorFlags);
  // A copy would duplicate the raw resource pointers in the state without adding references for
  // them, and the backend has a single owner.
  IDirect3DDevice9(const IDirect3DDevice9&) = delete;
  IDirect3DDevice9& operator=(const IDirect3DDevice9&) = delete;

  // Builds the swap chain; called once by IDirect3D9::CreateDevice.
  HRESULT Open(const D3DPRESENT_PARAMETERS& params);

  uint32_t AddRef() { return ++references_; }
  uint32_t Release();

  // Device and presentation.
  HRESULT TestCooperativeLevel();
  HRESULT Reset(D3DPRESENT_PARAMETERS* params);
  // The backend's Present takes no arguments, so the rectangles, the window and the dirty region
  // go no further than the device.
  HRESULT Present(const RECT* source, const RECT* dest, void* window, const void* dirty);
  HRESULT GetBackBuffer(uint32_t swapChain, uint32_t index, D3DBACKBUFFER_TYPE type,
                        IDirect3DSurface9** surface);
  HRESULT GetDeviceCaps(D3DCAPS9* caps) const;
  HRESULT GetDirect3D(IDirect3D9** direct3d);
  uint32_t GetAvailableTextureMem();
  void SetGammaRamp(uint32_t swapChain, uint32_t flags, const D3DGAMMARAMP* ramp);
  void GetGammaRamp(uint32_t swapChain, D3DGAMMARAMP* ramp) const;
  HRESULT SetSoftwareVertexProcessing(BOOL software);
  BOOL GetSoftwareVertexProcessing() const { return softwareVertexProcessing_; }

  // Resources.
  HRESULT CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                        D3DFORMAT format, D3DPOOL pool, IDirect3DTexture9** texture,
                        void* sharedHandle);
  HRESULT CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, D3DPOOL pool,
                             IDirect3DVertexBuffer9** buffer, void* sharedHandle);
  HRESULT CreateIndexBuffer(uint32_t length, uint32_t usage, D3DFORMAT format, D3DPOOL pool,
                            IDirect3DIndexBuffer9** buffer, void* sharedHandle);
  HRESULT CreateRenderTarget(uint32_t width, uint32_t height, D3DFORMAT format,
                             D3DMULTISAMPLE_TYPE multiSample, uint32_t quality, BOOL lockable,
                             IDirect3DSurface9** surface, void* sharedHandle);
  HRESULT CreateDepthStencilSurface(uint32_t width, uint32_t height, D3DFORMAT format,
                                    D3DMULTISAMPLE_TYPE multiSample, uint32_t quality,
                                    BOOL discard, IDirect3DSurface9** surface, void* sharedHandle);
  HRESULT CreateOffscreenPlainSurface(uint32_t width, uint32_t height, D3DFORMAT format,
                                      D3DPOOL pool, IDirect3DSurface9** surface,
                                      void* sharedHandle);
  HRESULT CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements,
                                  IDirect3DVertexDeclaration9** declaration);
  HRESULT CreateVertexShader(const uint32_t* tokens, IDirect3DVertexShader9** shader);
  HRESULT CreatePixelShader(const uint32_t* tokens, IDirect3DPixelShader9** shader);

  // Surfaces.
  HRESULT SetRenderTarget(uint32_t index, IDirect3DSurface9* surface);
  HRESULT GetRenderTarget(uint32_t index, IDirect3DSurface9** surface);
  HRESULT SetDepthStencilSurface(IDirect3DSurface9* surface);
  HRESULT GetDepthStencilSurface(IDirect3DSurface9** surface);
  // The backend's Stretch takes both rectangles by reference and only a linear-or-not flag, so
  // null rectangles have to be settled and the filter reduced to that flag before the call is
  // passed on.
  HRESULT StretchRect(IDirect3DSurface9* source, const RECT* sourceRect,
                      IDirect3DSurface9* target, const RECT* targetRect,
                      D3DTEXTUREFILTERTYPE filter);
  HRESULT GetRenderTargetData(IDirect3DSurface9* renderTarget, IDirect3DSurface9* target);
  HRESULT ColorFill(IDirect3DSurface9* surface, const RECT* rect, D3DCOLOR colour);

  // Frame.
  HRESULT BeginScene();
  HRESULT EndScene();
  HRESULT Clear(uint32_t count, const RECT* rects, uint32_t flags, D3DCOLOR colour, float z,
                uint32_t stencil);

  // States.
  HRESULT SetRenderState(D3DRENDERSTATETYPE state, uint32_t value);
  HRESULT GetRenderState(D3DRENDERSTATETYPE state, uint32_t* value) const;
  HRESULT SetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type, uint32_t value);
  HRESULT GetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type,
                               uint32_t* value) const;
  HRESULT SetSamplerState(uint32_t sampler, D3DSAMPLERSTATETYPE type, uint32_t value);
  HRESULT GetSamplerState(uint32_t sampler, D3DSAMPLERSTATETYPE type, uint32_t* value) const;
  HRESULT SetTexture(uint32_t stage, IDirect3DTexture9* texture);
  HRESULT GetTexture(uint32_t stage, IDirect3DTexture9** texture);
  // One entry point serves several fields of the state: the view, the projection, four world
  // matrices and one texture matrix per stage.
  HRESULT SetTransform(D3DTRANSFORMSTATETYPE type, const D3DMATRIX* matrix);
  HRESULT GetTransform(D3DTRANSFORMSTATETYPE type, D3DMATRIX* matrix) const;
  HRESULT SetViewport(const D3DVIEWPORT9* viewport);
  HRESULT GetViewport(D3DVIEWPORT9* viewport) const;
  HRESULT SetScissorRect(const RECT* rect);
  HRESULT SetMaterial(const D3DMATERIAL9* material);
  HRESULT GetMaterial(D3DMATERIAL9* material) const;
  // Defines a light without switching it on; LightEnable does that separately. The state has eight
  // slots, so usable indices run from 0 to 7.
  HRESULT SetLight(uint32_t index, const D3DLIGHT9* light);
  HRESULT GetLight(uint32_t index, D3DLIGHT9* light) const;
  HRESULT LightEnable(uint32_t index, BOOL enable);
  HRESULT GetLightEnable(uint32_t index, BOOL* enable) const;

  // Vertex input and shaders.
  HRESULT SetFVF(uint32_t fvf);
  HRESULT GetFVF(uint32_t* fvf) const;
  HRESULT SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration);
  HRESULT SetStreamSource(uint32_t stream, IDirect3DVertexBuffer9* buffer, uint32_t offset,
                          uint32_t stride);
  HRESULT SetIndices(IDirect3DIndexBuffer9* buffer);
  HRESULT SetVertexShader(IDirect3DVertexShader9* shader);
  HRESULT SetPixelShader(IDirect3DPixelShader9* shader);
  // Positions and counts are in registers of four floats, so start 4 with count 2 reads eight
  // floats into registers 4 and 5. The state holds 256 registers for vertex shaders and 32 for
  // pixel shaders.
  HRESULT SetVertexShaderConstantF(uint32_t start, const float* data, uint32_t count);
  HRESULT SetPixelShaderConstantF(uint32_t start, const float* data, uint32_t count);

  // Drawing.
  HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, uint32_t startVertex, uint32_t primitiveCount);
  // The baseVertex is added to each index after it is read, while minIndex and numVertices
  // describe the range before that addition. With baseVertex 100, minIndex 0 and numVertices 4,
  // the draw addresses vertices 100 to 103.
  HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, int32_t baseVertex, uint32_t minIndex,
                               uint32_t numVertices, uint32_t startIndex, uint32_t primitiveCount);
  HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, uint32_t primitiveCount, const void* vertices,
                          uint32_t stride);
  // There is no index buffer to carry a format here, so the caller has to state the index size
  // through indexFormat.
  HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, uint32_t minIndex, uint32_t numVertices,
                                 uint32_t primitiveCount, const void* indices,
                                 D3DFORMAT indexFormat, const void* vertices, uint32_t stride);

  // Loss of the device, as a display change or a driver would cause it. While lost, Present
  // and Reset report D3DERR_DEVICELOST; once `resettable`, TestCooperativeLevel reports
  // D3DERR_DEVICENOTRESET and a Reset brings the device back.
  void LoseDevice(bool resettable);
  void MakeResettable();

  // For backends and resources.
  const d3d9::DeviceState& State() const { return state_; }
  d3d9::DeviceBackend& Backend() { return *backend_; }
  const D3DPRESENT_PARAMETERS& PresentParameters() const { return params_; }
  void ResourceCreated(const IDirect3DResource9& resource);
  void ResourceDestroyed(const IDirect3DResource9& resource);
  void TextureLevelUnlocked(IDirect3DTexture9& texture, uint32_t level);
  // A released texture level is locked again: its pixels are read back into its memory.
  HRESULT TextureLevelNeeded(IDirect3DTexture9& texture, uint32_t level);
  void BufferUnlocked(D3DBuffer& buffer);

private:
  enum class Loss { kNone, kLost, kResettable };
  // Being private, it keeps the device off the stack and stops outside code from deleting it, so a
  // holder gives up its reference through Release instead.
  ~IDirect3DDevice9();

  // Callers must test the result before changing anything, because a failure code from the hook
  // means the call may have no effect. Arguments are joined in order, so 0 and 7 become "0, 7";
  // the separator starts empty and turns into a comma after the first one.
  template <class... Args>
  HRESULT Enter(std::string_view call, const Args&... args) {
    // Leaving before the stream is built spares ordinary runs the cost of formatting arguments on
    // each call.
    if (!hook_) return D3D_OK;
    std::ostringstream text;
    [[maybe_unused]] const char* separator = "";
    ((text << separator << Printable(args), separator = ", "), ...);
    return hook_->OnCall(call, text.str());
  }
  template <class T>
  static auto Printable(const T& value) {
    // Pointers are printed as addresses. Without the cast a character pointer would be read as
    // text, and enums are turned into their numbers because a scoped enum has no stream output of
    // its own.
    if constexpr (std::is_pointer_v<T>) return static_cast<const void*>(value);
    else if constexpr (std::is_enum_v<T>) return static_cast<std::underlying_type_t<T>>(value);
    else return value;
  }

  HRESULT BuildSwapChain(const D3DPRESENT_PARAMETERS& params);
  HRESULT CreateBackendSurface(const D3DSURFACE_DESC& desc, IDirect3DSurface9** surface);
  void ReleaseBindings();
  const d3d9::VertexLayout* CurrentLayout();
  HRESULT CheckDraw(D3DPRIMITIVETYPE type, uint32_t primitiveCount);
  template <class T>
  static void Rebind(T*& slot, T* value) {
    // Binding the same object again leaves its count alone.
    if (slot == value) return;
    // The new reference is taken before the old one is dropped, so the incoming object survives
    // even if the old one held the last other reference to it. A null value simply unbinds.
    if (value) value->AddRef();
    if (slot) slot->Release();
    slot = value;
  }

  IDirect3D9* owner_;
  std::unique_ptr<d3d9::DeviceBackend> backend_;
  // May be null. It is a plain pointer that Enter uses on each call, so the hook has to outlive
  // the device's use.
  d3d9::CallHook* hook_;
  D3DCAPS9 caps_;
  uint32_t behaviorFlags_;
  // Starts at one: the creator already holds a reference and needs no AddRef.
  uint32_t references_ = 1;
  D3DPRESENT_PARAMETERS params_;
  // Its resource pointers are raw, so destroying the state releases nothing; held references must
  // be given back explicitly.
  d3d9::DeviceState state_;
  // The backend's OpenSwapChain takes this surface by reference, so it must exist before that
  // call, whereas the depth surface may stay null.
  IDirect3DSurface9* backBuffer_ = nullptr;
  IDirect3DSurface9* autoDepth_ = nullptr;
  // The backend can be given a ramp but has no call to return one, so reading it back depends on
  // this copy.
  D3DGAMMARAMP gamma_;
  BOOL softwareVertexProcessing_ = 0;
  // Direct3D 9 scenes do not nest, so a flag is enough and no depth count is needed.
  bool inScene_ = false;
  Loss loss_ = Loss::kNone;
  // Direct3D 9 expects default-pool resources to be released before a Reset, which makes their
  // number worth tracking.
  int defaultPoolResources_ = 0;
  d3d9::VertexLayout layout_;
  // Starts false because layout_ is merely default-constructed and describes no vertex input yet.
  bool layoutValid_ = false;
};
