/*
 * Implements a Direct3D 9 device as a validating front end over a DeviceBackend. The setters check
 * their arguments and record them in state_, and the backend sees that state when Clear or a draw
 * call passes it along; resource creation, copies and presentation go to it directly. Many calls
 * first hand their name and arguments to Enter and stop if it fails. BuildSwapChain, reached
 * through Open or Reset, creates the implicit surfaces and default state that the rest relies on.
 * Draws need an open scene, and loss_ decides whether rendering really happens or is skipped.
 */
#include "platform/d3d9/Device.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "platform/d3d9/Direct3D.h"
#include "platform/d3d9/Formats.h"

using d3d9::DeviceState;

IDirect3DDevice9::IDirect3DDevice9(IDirect3D9* owner, std::unique_ptr<d3d9::DeviceBackend> backend,
                                   d3d9::CallHook* hook, const D3DCAPS9& caps,
                                   uint32_t behaviorFlags)
    : owner_(owner),
      backend_(std::move(backend)),
      hook_(hook),
      caps_(caps),
      behaviorFlags_(behaviorFlags) {
  if (owner_) owner_->AddRef();
  // Kept as exactly 0 or 1 so that SetSoftwareVertexProcessing can compare it with the requested
  // BOOL.
  softwareVertexProcessing_ = (behaviorFlags & D3DCREATE_SOFTWARE_VERTEXPROCESSING) ? 1 : 0;
  // An identity ramp: multiplying by 257 stretches 8 bits over the full 16, so 0 stays 0, 128
  // becomes 32896 and 255 becomes 65535.
  for (uint32_t i = 0; i < 256; ++i)
    gamma_.red[i] = gamma_.green[i] = gamma_.blue[i] = static_cast<uint16_t>(i * 257);
}

// Bindings and implicit surfaces are released while the backend still exists, then the backend
// goes, and the reference on the owner is given up last.
IDirect3DDevice9::~IDirect3DDevice9() {
  ReleaseBindings();
  ReleaseAndClear(backBuffer_);
  ReleaseAndClear(autoDepth_);
  backend_.reset();
  if (owner_) owner_->Release();
}

// The count is copied to a local because the members are gone once the object deletes itself.
uint32_t IDirect3DDevice9::Release() {
  const uint32_t left = --references_;
  if (left == 0) delete this;
  return left;
}

// The state holds its own reference on everything bound, so each slot has to be released and
// cleared. Both the destructor and BuildSwapChain depend on this to let go of the old back buffer,
// which is usually bound as render target 0.
void IDirect3DDevice9::ReleaseBindings() {
  for (auto& texture : state_.textures) ReleaseAndClear(texture);
  for (auto& stream : state_.streams) ReleaseAndClear(stream.buffer);
  for (auto& target : state_.renderTargets) ReleaseAndClear(target);
  ReleaseAndClear(state_.depthStencil);
  ReleaseAndClear(state_.indices);
  ReleaseAndClear(state_.declaration);
  ReleaseAndClear(state_.vertexShader);
  ReleaseAndClear(state_.pixelShader);
}

// Counts the default-pool resources that are alive; Reset refuses to run until the number is back
// at zero.
void IDirect3DDevice9::ResourceCreated(const IDirect3DResource9& resource) {
  if (resource.Pool() == D3DPOOL_DEFAULT) ++defaultPoolResources_;
}

void IDirect3DDevice9::ResourceDestroyed(const IDirect3DResource9& resource) {
  // BuildSwapChain never reports the implicit surfaces to ResourceCreated, so they must be left
  // out here too, or the unsigned-style bookkeeping would drift below the true number.
  if (resource.Pool() == D3DPOOL_DEFAULT && !resource.Implicit()) --defaultPoolResources_;
}

void IDirect3DDevice9::TextureLevelUnlocked(IDirect3DTexture9& texture, uint32_t level) {
  backend_->UploadTextureLevel(texture, level);
}

HRESULT IDirect3DDevice9::TextureLevelNeeded(IDirect3DTexture9& texture, uint32_t level) {
  return backend_->ReadTextureLevel(texture, level);
}

void IDirect3DDevice9::BufferUnlocked(D3DBuffer& buffer) { backend_->UploadBuffer(buffer); }

// Device and presentation.

HRESULT IDirect3DDevice9::BuildSwapChain(const D3DPRESENT_PARAMETERS& params) {
  // Bad parameters are refused before anything is released, so the current swap chain and bindings
  // survive such a call.
  if (params.BackBufferWidth == 0 || params.BackBufferHeight == 0 ||
      !d3d9::DescribeFormat(params.BackBufferFormat).known)
    return D3DERR_INVALIDCALL;
  // From here the old chain is given up. The bindings go first because they hold references of
  // their own on the surfaces released next.
  ReleaseBindings();
  ReleaseAndClear(backBuffer_);
  ReleaseAndClear(autoDepth_);

  D3DSURFACE_DESC colour;
  colour.Format = params.BackBufferFormat;
  colour.Usage = D3DUSAGE_RENDERTARGET;
  colour.MultiSampleType = params.MultiSampleType;
  colour.Width = params.BackBufferWidth;
  colour.Height = params.BackBufferHeight;
  backBuffer_ = new IDirect3DSurface9(this, colour, false);
  // Marked implicit so that the device's own surfaces do not count as resources the caller has to
  // free before Reset.
  backBuffer_->MarkImplicit();
  if (params.EnableAutoDepthStencil) {
    // Copying the colour description gives the depth surface the same size and multisample type as
    // the back buffer; only format and usage differ.
    D3DSURFACE_DESC depth = colour;
    depth.Format = params.AutoDepthStencilFormat;
    depth.Usage = D3DUSAGE_DEPTHSTENCIL;
    autoDepth_ = new IDirect3DSurface9(this, depth, false);
    autoDepth_->MarkImplicit();
  }
  const HRESULT hr = backend_->OpenSwapChain(params, *backBuffer_, autoDepth_);
  // On failure no implicit surfaces remain, and GetBackBuffer then answers with an error. The
  // stored parameters still describe the previous chain.
  if (FAILED(hr)) {
    ReleaseAndClear(backBuffer_);
    ReleaseAndClear(autoDepth_);
    return hr;
  }
  params_ = params;
  // Defaults come first, since the viewport, scissor and bindings set below are specific to this
  // chain and replace them.
  state_.SetDefaults(params.EnableAutoDepthStencil != 0);
  state_.viewport = {0, 0, params.BackBufferWidth, params.BackBufferHeight, 0.0f, 1.0f};
  state_.scissor = {0, 0, static_cast<int32_t>(params.BackBufferWidth),
                    static_cast<int32_t>(params.BackBufferHeight)};
  // Binding takes a further reference beside the one in backBuffer_, so the surface stays alive
  // when the caller later binds another target.
  Rebind(state_.renderTargets[0], backBuffer_);
  Rebind(state_.depthStencil, autoDepth_);
  // The declaration was released above and the FVF may have been reset, so a cached layout could
  // describe vertices that are no longer selected. Any scene that was open ends here as well.
  layoutValid_ = false;
  inScene_ = false;
  // The ramp belongs to the device, not to the chain, so the stored one is applied again to the
  // new chain.
  backend_->SetGammaRamp(gamma_);
  return D3D_OK;
}

// Builds the first chain without the loss and leftover-resource checks that Reset makes.
HRESULT IDirect3DDevice9::Open(const D3DPRESENT_PARAMETERS& params) {
  return BuildSwapChain(params);
}

// Tells the caller how to proceed: D3DERR_DEVICELOST means keep waiting, D3DERR_DEVICENOTRESET
// means Reset may now be called.
HRESULT IDirect3DDevice9::TestCooperativeLevel() {
  if (HRESULT hr = Enter("TestCooperativeLevel"); FAILED(hr)) return hr;
  switch (loss_) {
    case Loss::kLost: return D3DERR_DEVICELOST;
    case Loss::kResettable: return D3DERR_DEVICENOTRESET;
    case Loss::kNone: break;
  }
  return D3D_OK;
}

// Sets either stage of loss directly. From kLost the way back is MakeResettable followed by a
// successful Reset.
void IDirect3DDevice9::LoseDevice(bool resettable) {
  loss_ = resettable ? Loss::kResettable : Loss::kLost;
}

void IDirect3DDevice9::MakeResettable() {
  // Only a fully lost device moves on; calling this on a working device must not force a reset.
  if (loss_ == Loss::kLost) loss_ = Loss::kResettable;
}

HRESULT IDirect3DDevice9::Reset(D3DPRESENT_PARAMETERS* params) {
  if (!params) return D3DERR_INVALIDCALL;
  if (HRESULT hr = Enter("Reset", params->BackBufferWidth, params->BackBufferHeight,
                         params->MultiSampleType, params->Windowed, params->PresentationInterval);
      FAILED(hr))
    return hr;
  // A device that is still lost cannot be reset yet, whereas a resettable or working one goes on.
  if (loss_ == Loss::kLost) return D3DERR_DEVICELOST;
  // Every default-pool resource must be gone before a reset, as on the system the game
  // was written for; a leak here is a bug in the caller's release list.
  if (defaultPoolResources_ != 0) return D3DERR_INVALIDCALL;
  const HRESULT hr = BuildSwapChain(*params);
  // A failed rebuild leaves the loss state as it was, so a resettable device can try Reset again.
  if (SUCCEEDED(hr)) loss_ = Loss::kNone;
  return hr;
}

// The rectangles, window and region are ignored and the whole back buffer is presented. Loss is
// reported here, unlike in the draw calls, which makes this the place where a frame loop notices
// it.
HRESULT IDirect3DDevice9::Present(const RECT*, const RECT*, void*, const void*) {
  if (HRESULT hr = Enter("Present"); FAILED(hr)) return hr;
  if (loss_ != Loss::kNone) return D3DERR_DEVICELOST;
  // Presenting between BeginScene and EndScene is an error.
  if (inScene_) return D3DERR_INVALIDCALL;
  return backend_->Present();
}

HRESULT IDirect3DDevice9::GetBackBuffer(uint32_t swapChain, uint32_t index, D3DBACKBUFFER_TYPE,
                                        IDirect3DSurface9** surface) {
  if (HRESULT hr = Enter("GetBackBuffer", swapChain, index); FAILED(hr)) return hr;
  // There is a single swap chain with a single back buffer, so both indices must be 0. The caller
  // receives a reference that it has to release.
  if (!surface || swapChain != 0 || index != 0 || !backBuffer_) return D3DERR_INVALIDCALL;
  backBuffer_->AddRef();
  *surface = backBuffer_;
  return D3D_OK;
}

HRESULT IDirect3DDevice9::GetDeviceCaps(D3DCAPS9* caps) const {
  if (!caps) return D3DERR_INVALIDCALL;
  *caps = caps_;
  return D3D_OK;
}

HRESULT IDirect3DDevice9::GetDirect3D(IDirect3D9** direct3d) {
  if (!direct3d || !owner_) return D3DERR_INVALIDCALL;
  owner_->AddRef();
  *direct3d = owner_;
  return D3D_OK;
}

uint32_t IDirect3DDevice9::GetAvailableTextureMem() {
  return owner_ ? owner_->AvailableTextureMemory(caps_.AdapterOrdinal) : 0;
}

void IDirect3DDevice9::SetGammaRamp(uint32_t, uint32_t, const D3DGAMMARAMP* ramp) {
  // The null test has to come first because the arguments of Enter already read from the ramp.
  if (!ramp || FAILED(Enter("SetGammaRamp", ramp->red[128], ramp->red[255]))) return;
  gamma_ = *ramp;
  backend_->SetGammaRamp(gamma_);
}

void IDirect3DDevice9::GetGammaRamp(uint32_t, D3DGAMMARAMP* ramp) const {
  if (ramp) *ramp = gamma_;
}

HRESULT IDirect3DDevice9::SetSoftwareVertexProcessing(BOOL software) {
  if (HRESULT hr = Enter("SetSoftwareVertexProcessing", software); FAILED(hr)) return hr;
  // Only a device created for mixed processing can switch. Any other accepts just the mode it
  // already has, so repeating the current setting still succeeds.
  if (!(behaviorFlags_ & D3DCREATE_MIXED_VERTEXPROCESSING) && software != softwareVertexProcessing_)
    return D3DERR_INVALIDCALL;
  softwareVertexProcessing_ = software ? 1 : 0;
  return D3D_OK;
}

// Resources.

HRESULT IDirect3DDevice9::CreateTexture(uint32_t width, uint32_t height, uint32_t levels,
                                        uint32_t usage, D3DFORMAT format, D3DPOOL pool,
                                        IDirect3DTexture9** texture, void*) {
  if (HRESULT hr = Enter("CreateTexture", width, height, levels, usage, format, pool); FAILED(hr))
    return hr;
  // The format must be known and each side within the caps before any object is made. On every
  // failure the caller's output pointer is left untouched.
  if (!texture || width == 0 || height == 0 || !d3d9::DescribeFormat(format).known ||
      width > caps_.MaxTextureWidth || height > caps_.MaxTextureHeight)
    return D3DERR_INVALIDCALL;
  // Render-target textures are allowed only in the default pool.
  if ((usage & D3DUSAGE_RENDERTARGET) && pool != D3DPOOL_DEFAULT) return D3DERR_INVALIDCALL;
  // A valid format that the adapter cannot use for this purpose gives D3DERR_NOTAVAILABLE rather
  // than D3DERR_INVALIDCALL, so a caller can tell it should try another format. Without an owner
  // the question is skipped.
  if (owner_ && !owner_->SupportsTextureFormat(caps_.AdapterOrdinal, format, usage))
    return D3DERR_NOTAVAILABLE;
  auto* created = new IDirect3DTexture9(this, width, height, levels, usage, format, pool);
  // Counted before the backend is asked, so the count already includes the texture if the failure
  // path below has to release it. The buffer and surface creators keep the same order.
  ResourceCreated(*created);
  if (HRESULT hr = backend_->CreateTexture(*created); FAILED(hr)) {
    created->Release();
    return hr;
  }
  *texture = created;
  return D3D_OK;
}

HRESULT IDirect3DDevice9::CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf,
                                             D3DPOOL pool, IDirect3DVertexBuffer9** buffer, void*) {
  if (HRESULT hr = Enter("CreateVertexBuffer", length, usage, fvf, pool); FAILED(hr)) return hr;
  // A zero-length buffer is refused. The FVF is passed on unchecked, because drawing uses the
  // device's own layout and not the buffer's.
  if (!buffer || length == 0) return D3DERR_INVALIDCALL;
  auto* created = new IDirect3DVertexBuffer9(this, length, usage, fvf, pool);
  ResourceCreated(*created);
  if (HRESULT hr = backend_->CreateBuffer(*created); FAILED(hr)) {
    created->Release();
    return hr;
  }
  *buffer = created;
  return D3D_OK;
}

HRESULT IDirect3DDevice9::CreateIndexBuffer(uint32_t length, uint32_t usage, D3DFORMAT format,
                                            D3DPOOL pool, IDirect3DIndexBuffer9** buffer, void*) {
  if (HRESULT hr = Enter("CreateIndexBuffer", length, usage, format, pool); FAILED(hr)) return hr;
  // Only 16-bit and 32-bit indices exist, which lets DrawIndexedPrimitive treat every format other
  // than INDEX32 as two bytes wide.
  if (!buffer || length == 0 || (format != D3DFMT_INDEX16 && format != D3DFMT_INDEX32))
    return D3DERR_INVALIDCALL;
  auto* created = new IDirect3DIndexBuffer9(this, length, usage, format, pool);
  ResourceCreated(*created);
  if (HRESULT hr = backend_->CreateBuffer(*created); FAILED(hr)) {
    created->Release();
    return hr;
  }
  *buffer = created;
  return D3D_OK;
}

namespace {

D3DSURFACE_DESC SurfaceDesc(uint32_t width, uint32_t height, D3DFORMAT format, uint32_t usage,
                            D3DPOOL pool, D3DMULTISAMPLE_TYPE multiSample) {
  D3DSURFACE_DESC desc;
  desc.Format = format;
  desc.Usage = usage;
  desc.Pool = pool;
  desc.MultiSampleType = multiSample;
  desc.Width = width;
  desc.Height = height;
  return desc;
}

}  // namespace

// Shared tail of CreateRenderTarget and CreateDepthStencilSurface, which do the argument checks.
// The output is written only after the backend has accepted the surface.
HRESULT IDirect3DDevice9::CreateBackendSurface(const D3DSURFACE_DESC& desc,
                                               IDirect3DSurface9** surface) {
  auto* created = new IDirect3DSurface9(this, desc, false);
  ResourceCreated(*created);
  if (HRESULT hr = backend_->CreateSurface(*created); FAILED(hr)) {
    created->Release();
    return hr;
  }
  *surface = created;
  return D3D_OK;
}

HRESULT IDirect3DDevice9::CreateRenderTarget(uint32_t width, uint32_t height, D3DFORMAT format,
                                             D3DMULTISAMPLE_TYPE multiSample, uint32_t quality,
                                             BOOL lockable, IDirect3DSurface9** surface, void*) {
  if (HRESULT hr = Enter("CreateRenderTarget", width, height, format, multiSample, quality,
                         lockable);
      FAILED(hr))
    return hr;
  // Depth formats have their own creation call, and block-compressed formats cannot be rendered
  // to.
  if (!surface || width == 0 || height == 0 || !d3d9::DescribeFormat(format).known ||
      d3d9::IsDepthFormat(format) || d3d9::IsCompressed(format))
    return D3DERR_INVALIDCALL;
  return CreateBackendSurface(
      SurfaceDesc(width, height, format, D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT, multiSample), surface);
}

HRESULT IDirect3DDevice9::CreateDepthStencilSurface(uint32_t width, uint32_t height,
                                                    D3DFORMAT format,
                                                    D3DMULTISAMPLE_TYPE multiSample,
                                                    uint32_t quality, BOOL discard,
                                                    IDirect3DSurface9** surface, void*) {
  if (HRESULT hr = Enter("CreateDepthStencilSurface", width, height, format, multiSample, quality,
                         discard);
      FAILED(hr))
    return hr;
  // The depth-format test also turns away unrelated colour formats.
  if (!surface || width == 0 || height == 0 || !d3d9::IsDepthFormat(format))
    return D3DERR_INVALIDCALL;
  return CreateBackendSurface(
      SurfaceDesc(width, height, format, D3DUSAGE_DEPTHSTENCIL, D3DPOOL_DEFAULT, multiSample), surface);
}

HRESULT IDirect3DDevice9::CreateOffscreenPlainSurface(uint32_t width, uint32_t height,
                                                      D3DFORMAT format, D3DPOOL pool,
                                                      IDirect3DSurface9** surface, void*) {
  if (HRESULT hr = Enter("CreateOffscreenPlainSurface", width, height, format, pool); FAILED(hr))
    return hr;
  if (!surface || width == 0 || height == 0 || !d3d9::DescribeFormat(format).known ||
      d3d9::IsDepthFormat(format))
    return D3DERR_INVALIDCALL;
  // No backend object is requested here, in contrast to the other surface creators.
  // GetRenderTargetData can fill such a surface from a render target.
  auto* created = new IDirect3DSurface9(
      this, SurfaceDesc(width, height, format, 0, pool, D3DMULTISAMPLE_NONE), true);
  ResourceCreated(*created);
  *surface = created;
  return D3D_OK;
}

HRESULT IDirect3DDevice9::CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements,
                                                  IDirect3DVertexDeclaration9** declaration) {
  if (HRESULT hr = Enter("CreateVertexDeclaration"); FAILED(hr)) return hr;
  if (!elements || !declaration) return D3DERR_INVALIDCALL;
  std::vector<D3DVERTEXELEMENT9> list;
  // The list ends at an element whose stream is 0xFF. Each element is checked before it is stored,
  // and a 65th one fails the call, so a missing end marker cannot keep the loop going.
  for (const D3DVERTEXELEMENT9* e = elements; e->Stream != 0xFF; ++e) {
    if (e->Stream >= d3d9::kMaxStreams || d3d9::DeclTypeSize(e->Type) == 0 || list.size() >= 64)
      return D3DERR_INVALIDCALL;
    list.push_back(*e);
  }
  // The loop stops before copying the end marker, so it is put back to keep the stored list
  // terminated.
  list.push_back(D3DDECL_END);
  *declaration = new IDirect3DVertexDeclaration9(this, std::move(list));
  return D3D_OK;
}

namespace {

// Shader token streams run from the version token to the end token 0x0000FFFF.
bool CopyShaderTokens(const uint32_t* tokens, uint32_t versionTag, std::vector<uint32_t>& out) {
  // The upper half of the version token tells the shader kinds apart: 0xFFFE0300 shifts down to
  // 0xFFFE, a vertex shader, and 0xFFFF0300 to 0xFFFF, a pixel shader.
  if (!tokens || (tokens[0] >> 16) != versionTag) return false;
  // Bounds the search for the end token, since the stream carries no length. After 1,048,576
  // tokens without one the copy is rejected.
  constexpr size_t kMaxTokens = 1 << 20;
  for (size_t i = 0; i < kMaxTokens; ++i) {
    // Stored before the test, so the copy includes its end token.
    out.push_back(tokens[i]);
    if (tokens[i] == 0x0000FFFF) return true;
  }
  return false;
}

}  // namespace

HRESULT IDirect3DDevice9::CreateVertexShader(const uint32_t* tokens,
                                             IDirect3DVertexShader9** shader) {
  if (HRESULT hr = Enter("CreateVertexShader"); FAILED(hr)) return hr;
  std::vector<uint32_t> copy;
  // Copies the tokens, so the caller may free its array after the call. A pixel shader passed here
  // fails on its version tag.
  if (!shader || !CopyShaderTokens(tokens, 0xFFFE, copy)) return D3DERR_INVALIDCALL;
  auto* created = new IDirect3DVertexShader9(this, std::move(copy));
  if (HRESULT hr = backend_->CreateShader(*created, false); FAILED(hr)) {
    created->Release();
    return hr;
  }
  *shader = created;
  return D3D_OK;
}

HRESULT IDirect3DDevice9::CreatePixelShader(const uint32_t* tokens,
                                            IDirect3DPixelShader9** shader) {
  if (HRESULT hr = Enter("CreatePixelShader"); FAILED(hr)) return hr;
  std::vector<uint32_t> copy;
  if (!shader || !CopyShaderTokens(tokens, 0xFFFF, copy)) return D3DERR_INVALIDCALL;
  auto* created = new IDirect3DPixelShader9(this, std::move(copy));
  // The flag tells the backend which kind it gets: true for pixel shaders, false for vertex
  // shaders.
  if (HRESULT hr = backend_->CreateShader(*created, true); FAILED(hr)) {
    created->Release();
    return hr;
  }
  *shader = created;
  return D3D_OK;
}

// Surfaces.

HRESULT IDirect3DDevice9::SetRenderTarget(uint32_t index, IDirect3DSurface9* surface) {
  if (HRESULT hr = Enter("SetRenderTarget", index, surface); FAILED(hr)) return hr;
  // Target 0 must always have a surface, since the viewport is derived from it; the other slots
  // may be cleared with null.
  if (index >= d3d9::kMaxRenderTargets || (index == 0 && !surface)) return D3DERR_INVALIDCALL;
  if (surface && !(surface->Desc().Usage & D3DUSAGE_RENDERTARGET)) return D3DERR_INVALIDCALL;
  Rebind(state_.renderTargets[index], surface);
  if (index == 0) {
    // A new target resets the viewport to cover it, as the system the game targets does.
    state_.viewport = {0, 0, surface->Desc().Width, surface->Desc().Height, 0.0f, 1.0f};
    state_.scissor = {0, 0, static_cast<int32_t>(surface->Desc().Width),
                      static_cast<int32_t>(surface->Desc().Height)};
  }
  return D3D_OK;
}

HRESULT IDirect3DDevice9::GetRenderTarget(uint32_t index, IDirect3DSurface9** surface) {
  if (HRESULT hr = Enter("GetRenderTarget", index); FAILED(hr)) return hr;
  if (!surface || index >= d3d9::kMaxRenderTargets) return D3DERR_INVALIDCALL;
  *surface = state_.renderTargets[index];
  if (!*surface) return D3DERR_NOTFOUND;
  (*surface)->AddRef();
  return D3D_OK;
}

HRESULT IDirect3DDevice9::SetDepthStencilSurface(IDirect3DSurface9* surface) {
  if (HRESULT hr = Enter("SetDepthStencilSurface", surface); FAILED(hr)) return hr;
  // Null is allowed and detaches the depth buffer, after which Clear refuses the depth and stencil
  // flags.
  if (surface && !(surface->Desc().Usage & D3DUSAGE_DEPTHSTENCIL)) return D3DERR_INVALIDCALL;
  Rebind(state_.depthStencil, surface);
  return D3D_OK;
}

HRESULT IDirect3DDevice9::GetDepthStencilSurface(IDirect3DSurface9** surface) {
  if (HRESULT hr = Enter("GetDepthStencilSurface"); FAILED(hr)) return hr;
  if (!surface) return D3DERR_INVALIDCALL;
  *surface = state_.depthStencil;
  if (!*surface) return D3DERR_NOTFOUND;
  (*surface)->AddRef();
  return D3D_OK;
}

namespace {

RECT WholeOf(const IDirect3DSurface9& surface) {
  return {0, 0, static_cast<int32_t>(surface.Desc().Width),
          static_cast<int32_t>(surface.Desc().Height)};
}

// Right and bottom are exclusive, so on a 640 by 480 surface a right edge of 640 passes and 641
// fails. Empty and inverted rectangles are refused too.
bool Inside(const RECT& r, const IDirect3DSurface9& surface) {
  return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom &&
         r.right <= static_cast<int32_t>(surface.Desc().Width) &&
         r.bottom <= static_cast<int32_t>(surface.Desc().Height);
}

}  // namespace

HRESULT IDirect3DDevice9::StretchRect(IDirect3DSurface9* source, const RECT* sourceRect,
                                      IDirect3DSurface9* target, const RECT* targetRect,
                                      D3DTEXTUREFILTERTYPE filter) {
  if (HRESULT hr = Enter("StretchRect", source, target, filter); FAILED(hr)) return hr;
  // The target must be a single-sampled render target. The source may be multisampled, so this
  // call can also resolve such a surface.
  if (!source || !target || source->Lockable() || target->Lockable() ||
      target->Desc().MultiSampleType != D3DMULTISAMPLE_NONE ||
      !(target->Desc().Usage & D3DUSAGE_RENDERTARGET))
    return D3DERR_INVALIDCALL;
  const RECT from = sourceRect ? *sourceRect : WholeOf(*source);
  const RECT to = targetRect ? *targetRect : WholeOf(*target);
  if (!Inside(from, *source) || !Inside(to, *target)) return D3DERR_INVALIDCALL;
  // A null rectangle has become the whole surface by now. Every filter other than linear is passed
  // to the backend as false.
  return backend_->Stretch(*source, from, *target, to, filter == D3DTEXF_LINEAR);
}

HRESULT IDirect3DDevice9::GetRenderTargetData(IDirect3DSurface9* renderTarget,
                                              IDirect3DSurface9* target) {
  if (HRESULT hr = Enter("GetRenderTargetData", renderTarget, target); FAILED(hr)) return hr;
  // Size and format must match exactly because the call only copies and neither scales nor
  // converts. The target has to be lockable, so that the caller can read the result.
  if (!renderTarget || !target || !target->Lockable() ||
      renderTarget->Desc().MultiSampleType != D3DMULTISAMPLE_NONE ||
      renderTarget->Desc().Width != target->Desc().Width ||
      renderTarget->Desc().Height != target->Desc().Height ||
      renderTarget->Desc().Format != target->Desc().Format)
    return D3DERR_INVALIDCALL;
  return backend_->ReadSurface(*renderTarget, *target);
}

HRESULT IDirect3DDevice9::ColorFill(IDirect3DSurface9* surface, const RECT* rect,
                                    D3DCOLOR colour) {
  if (HRESULT hr = Enter("ColorFill", surface, colour); FAILED(hr)) return hr;
  if (!surface || surface->Lockable()) return D3DERR_INVALIDCALL;
  // A null rectangle fills the whole surface, while a given one must lie entirely inside it.
  const RECT area = rect ? *rect : WholeOf(*surface);
  if (!Inside(area, *surface)) return D3DERR_INVALIDCALL;
  return backend_->ColorFill(*surface, area, colour);
}

// Frame.

HRESULT IDirect3DDevice9::BeginScene() {
  if (HRESULT hr = Enter("BeginScene"); FAILED(hr)) return hr;
  // Scenes do not nest. The flag set here is what CheckDraw requires and what Present refuses.
  if (inScene_) return D3DERR_INVALIDCALL;
  inScene_ = true;
  return D3D_OK;
}

HRESULT IDirect3DDevice9::EndScene() {
  if (HRESULT hr = Enter("EndScene"); FAILED(hr)) return hr;
  if (!inScene_) return D3DERR_INVALIDCALL;
  inScene_ = false;
  // The backend hears about the end of a scene but not about its beginning.
  backend_->EndScene();
  return D3D_OK;
}

HRESULT IDirect3DDevice9::Clear(uint32_t count, const RECT* rects, uint32_t flags,
                                D3DCOLOR colour, float z, uint32_t stencil) {
  if (HRESULT hr = Enter("Clear", count, flags, colour, z, stencil); FAILED(hr)) return hr;
  // Only the three bits for target, depth and stencil are allowed, and at least one must be set. A
  // count without rectangles is an error.
  if ((count > 0 && !rects) || (flags & ~7u) || flags == 0) return D3DERR_INVALIDCALL;
  if ((flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) && !state_.depthStencil)
    return D3DERR_INVALIDCALL;
  // A depth format without stencil bits, such as D16, cannot take a stencil clear.
  if ((flags & D3DCLEAR_STENCIL) && state_.depthStencil &&
      d3d9::DescribeFormat(state_.depthStencil->Desc().Format).stencilBits == 0)
    return D3DERR_INVALIDCALL;
  // On a lost device a valid clear reports success and does nothing. The test comes after
  // validation, so wrong arguments fail the same way whether or not the device is lost.
  if (loss_ != Loss::kNone) return D3D_OK;
  backend_->Clear(state_, count, rects, flags, colour, std::clamp(z, 0.0f, 1.0f), stencil);
  return D3D_OK;
}

// States.

HRESULT IDirect3DDevice9::SetRenderState(D3DRENDERSTATETYPE state, uint32_t value) {
  // Only stores the value; it takes effect when the next draw or clear hands the whole state to
  // the backend. The type serves as an array index, which is why it is range-checked first.
  if (HRESULT hr = Enter("SetRenderState", state, value); FAILED(hr)) return hr;
  if (state >= kRenderStateCount) return D3DERR_INVALIDCALL;
  state_.renderStates[state] = value;
  return D3D_OK;
}

HRESULT IDirect3DDevice9::GetRenderState(D3DRENDERSTATETYPE state, uint32_t* value) const {
  if (!value || state >= kRenderStateCount) return D3DERR_INVALIDCALL;
  *value = state_.renderStates[state];
  return D3D_OK;
}

HRESULT IDirect3DDevice9::SetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type,
                                               uint32_t value) {
  if (HRESULT hr = Enter("SetTextureStageState", stage, type, value); FAILED(hr)) return hr;
  // Both numbers index a two-dimensional table, so each needs its own bound.
  if (stage >= kTextureStageCount || type >= kTextureStageStateCount) return D3DERR_INVALIDCALL;
  state_.stageStates[stage][type] = value;
  return D3D_OK;
}

HRESULT IDirect3DDevice9::GetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type,
                                               uint32_t* value) const {
  if (!value || stage >= kTextureStageCount || type >= kTextureStageStateCount)
    return D3DERR_INVALIDCALL;
  *value = state_.stageStates[stage][type];
  return D3D_OK;
}

HRESULT IDirect3DDevice9::SetSamplerState(uint32_t sampler, D3DSAMPLERSTATETYPE type,
                                          uint32_t value) {
  if (HRESULT hr = Enter("SetSamplerState", sampler, type, value); FAILED(hr)) return hr;
  if (sampler >= kSamplerCount || type >= kSamplerStateCount) return D3DERR_INVALIDCALL;
  state_.samplerStates[sampler][type] = value;
  return D3D_OK;
}

HRESULT IDirect3DDevice9::GetSamplerState(uint32_t sampler, D3DSAMPLERSTATETYPE type,
                                          uint32_t* value) const {
  if (!value || sampler >= kSamplerCount || type >= kSamplerStateCount) return D3DERR_INVALIDCALL;
  *value = state_.samplerStates[sampler][type];
  return D3D_OK;
}

HRESULT IDirect3DDevice9::SetTexture(uint32_t stage, IDirect3DTexture9* texture) {
  if (HRESULT hr = Enter("SetTexture", stage, texture); FAILED(hr)) return hr;
  // Textures are bound per sampler, so the limit is kSamplerCount and not the number of
  // fixed-function stages.
  if (stage >= kSamplerCount) return D3DERR_INVALIDCALL;
  Rebind(state_.textures[stage], texture);
  return D3D_OK;
}

HRESULT IDirect3DDevice9::GetTexture(uint32_t stage, IDirect3DTexture9** texture) {
  if (!texture || stage >= kSamplerCount) return D3DERR_INVALIDCALL;
  *texture = state_.textures[stage];
  // An empty slot is a normal answer here: null with D3D_OK, not the D3DERR_NOTFOUND that
  // GetRenderTarget returns.
  if (*texture) (*texture)->AddRef();
  return D3D_OK;
}

namespace {

// Maps the sparse transform numbers onto separate storage: D3DTS_TEXTURE0 + 2 gives
// textureTransforms[2] and D3DTS_WORLD + 3 gives world[3]. Types outside these ranges yield null,
// which SetTransform and GetTransform report as an invalid call.
D3DMATRIX* TransformSlot(DeviceState& state, D3DTRANSFORMSTATETYPE type) {
  if (type == D3DTS_VIEW) return &state.view;
  if (type == D3DTS_PROJECTION) return &state.projection;
  if (type >= D3DTS_TEXTURE0 && type < D3DTS_TEXTURE0 + kTextureStageCount)
    return &state.textureTransforms[type - D3DTS_TEXTURE0];
  if (type >= D3DTS_WORLD && type < D3DTS_WORLD + d3d9::kWorldMatrices)
    return &state.world[type - D3DTS_WORLD];
  return nullptr;
}

}  // namespace

HRESULT IDirect3DDevice9::SetTransform(D3DTRANSFORMSTATETYPE type, const D3DMATRIX* matrix) {
  if (HRESULT hr = Enter("SetTransform", type); FAILED(hr)) return hr;
  D3DMATRIX* slot = TransformSlot(state_, type);
  if (!slot || !matrix) return D3DERR_INVALIDCALL;
  *slot = *matrix;
  return D3D_OK;
}

HRESULT IDirect3DDevice9::GetTransform(D3DTRANSFORMSTATETYPE type, D3DMATRIX* matrix) const {
  // The cast lets the const getter share the lookup; the slot is only read here.
  const D3DMATRIX* slot = TransformSlot(const_cast<DeviceState&>(state_), type);
  if (!slot || !matrix) return D3DERR_INVALIDCALL;
  *matrix = *slot;
  return D3D_OK;
}

HRESULT IDirect3DDevice9::SetViewport(const D3DVIEWPORT9* viewport) {
  // Tested before Enter because the arguments below read the viewport's fields.
  if (!viewport) return D3DERR_INVALIDCALL;
  if (HRESULT hr = Enter("SetViewport", viewport->X, viewport->Y, viewport->Width,
                         viewport->Height, viewport->MinZ, viewport->MaxZ);
      FAILED(hr))
    return hr;
  const D3DSURFACE_DESC& target = state_.renderTargets[0]->Desc();
  // The viewport must lie within target 0, and its depth range within 0 to 1. The sums use 64 bits
  // because X = 0xFFFFFFFF with Width = 2 would wrap to 1 in 32 bits and pass.
  if (viewport->Width == 0 || viewport->Height == 0 ||
      uint64_t{viewport->X} + viewport->Width > target.Width ||
      uint64_t{viewport->Y} + viewport->Height > target.Height || viewport->MinZ < 0.0f ||
      viewport->MaxZ > 1.0f || viewport->MinZ > viewport->MaxZ)
    return D3DERR_INVALIDCALL;
  state_.viewport = *viewport;
  return D3D_OK;
}

HRESULT IDirect3DDevice9::GetViewport(D3DVIEWPORT9* viewport) const {
  if (!viewport) return D3DERR_INVALIDCALL;
  *viewport = state_.viewport;
  return D3D_OK;
}

HRESULT IDirect3DDevice9::SetScissorRect(const RECT* rect) {
  if (HRESULT hr = Enter("SetScissorRect"); FAILED(hr)) return hr;
  if (!rect) return D3DERR_INVALIDCALL;
  state_.scissor = *rect;
  return D3D_OK;
}

HRESULT IDirect3DDevice9::SetMaterial(const D3DMATERIAL9* material) {
  if (HRESULT hr = Enter("SetMaterial"); FAILED(hr)) return hr;
  if (!material) return D3DERR_INVALIDCALL;
  state_.material = *material;
  return D3D_OK;
}

HRESULT IDirect3DDevice9::GetMaterial(D3DMATERIAL9* material) const {
  if (!material) return D3DERR_INVALIDCALL;
  *material = state_.material;
  return D3D_OK;
}

HRESULT IDirect3DDevice9::SetLight(uint32_t index, const D3DLIGHT9* light) {
  if (HRESULT hr = Enter("SetLight", index); FAILED(hr)) return hr;
  // The light type is limited to point, spot and directional. Storing a light does not switch it
  // on; LightEnable does that separately.
  if (!light || index >= d3d9::kMaxLights || light->Type < D3DLIGHT_POINT ||
      light->Type > D3DLIGHT_DIRECTIONAL)
    return D3DERR_INVALIDCALL;
  state_.lights[index].light = *light;
  return D3D_OK;
}

HRESULT IDirect3DDevice9::GetLight(uint32_t index, D3DLIGHT9* light) const {
  if (!light || index >= d3d9::kMaxLights) return D3DERR_INVALIDCALL;
  *light = state_.lights[index].light;
  return D3D_OK;
}

HRESULT IDirect3DDevice9::LightEnable(uint32_t index, BOOL enable) {
  if (HRESULT hr = Enter("LightEnable", index, enable); FAILED(hr)) return hr;
  if (index >= d3d9::kMaxLights) return D3DERR_INVALIDCALL;
  // The flag lives beside the light description, so switching a light off and on again keeps its
  // values.
  state_.lights[index].enabled = enable != 0;
  return D3D_OK;
}

HRESULT IDirect3DDevice9::GetLightEnable(uint32_t index, BOOL* enable) const {
  if (!enable || index >= d3d9::kMaxLights) return D3DERR_INVALIDCALL;
  *enable = state_.lights[index].enabled ? 1 : 0;
  return D3D_OK;
}

// Vertex input and shaders.

HRESULT IDirect3DDevice9::SetFVF(uint32_t fvf) {
  if (HRESULT hr = Enter("SetFVF", fvf); FAILED(hr)) return hr;
  // The FVF and a declaration are two ways to describe vertices, and a bound declaration wins. It
  // is released so that the new FVF takes effect, and the cached layout is dropped with it.
  state_.fvf = fvf;
  ReleaseAndClear(state_.declaration);
  layoutValid_ = false;
  return D3D_OK;
}

HRESULT IDirect3DDevice9::GetFVF(uint32_t* fvf) const {
  if (!fvf) return D3DERR_INVALIDCALL;
  *fvf = state_.declaration ? 0 : state_.fvf;
  return D3D_OK;
}

HRESULT IDirect3DDevice9::SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration) {
  if (HRESULT hr = Enter("SetVertexDeclaration", declaration); FAILED(hr)) return hr;
  // Passing null hands control back to the last FVF. Either way the layout has to be rebuilt
  // before the next draw.
  Rebind(state_.declaration, declaration);
  layoutValid_ = false;
  return D3D_OK;
}

HRESULT IDirect3DDevice9::SetStreamSource(uint32_t stream, IDirect3DVertexBuffer9* buffer,
                                          uint32_t offset, uint32_t stride) {
  if (HRESULT hr = Enter("SetStreamSource", stream, buffer, offset, stride); FAILED(hr)) return hr;
  if (stream >= d3d9::kMaxStreams) return D3DERR_INVALIDCALL;
  // A null buffer unbinds the stream. Offset and stride are not compared with the buffer here,
  // since that depends on the layout and the vertices drawn; StreamsHoldVertices does it for each
  // draw.
  Rebind(state_.streams[stream].buffer, buffer);
  state_.streams[stream].offset = offset;
  state_.streams[stream].stride = stride;
  return D3D_OK;
}

HRESULT IDirect3DDevice9::SetIndices(IDirect3DIndexBuffer9* buffer) {
  if (HRESULT hr = Enter("SetIndices", buffer); FAILED(hr)) return hr;
  Rebind(state_.indices, buffer);
  return D3D_OK;
}

HRESULT IDirect3DDevice9::SetVertexShader(IDirect3DVertexShader9* shader) {
  if (HRESULT hr = Enter("SetVertexShader", shader); FAILED(hr)) return hr;
  // The cached layout stays valid, as it depends only on the declaration or FVF.
  Rebind(state_.vertexShader, shader);
  return D3D_OK;
}

HRESULT IDirect3DDevice9::SetPixelShader(IDirect3DPixelShader9* shader) {
  if (HRESULT hr = Enter("SetPixelShader", shader); FAILED(hr)) return hr;
  Rebind(state_.pixelShader, shader);
  return D3D_OK;
}

HRESULT IDirect3DDevice9::SetVertexShaderConstantF(uint32_t start, const float* data,
                                                   uint32_t count) {
  if (HRESULT hr = Enter("SetVertexShaderConstantF", start, count); FAILED(hr)) return hr;
  // Written as a subtraction because start + count can wrap: 1 + 0xFFFFFFFF is 0 in 32 bits and
  // would pass a plain sum test.
  if (!data || start > d3d9::kVertexShaderConstants ||
      count > d3d9::kVertexShaderConstants - start)
    return D3DERR_INVALIDCALL;
  // Counts are in registers of four floats, so a count of 3 copies 48 bytes.
  std::memcpy(state_.vertexConstants[start].data(), data, count * 4 * sizeof(float));
  return D3D_OK;
}

HRESULT IDirect3DDevice9::SetPixelShaderConstantF(uint32_t start, const float* data,
                                                  uint32_t count) {
  if (HRESULT hr = Enter("SetPixelShaderConstantF", start, count); FAILED(hr)) return hr;
  // The same wrap-proof test as for vertex constants, against the pixel shader's own limit.
  if (!data || start > d3d9::kPixelShaderConstants || count > d3d9::kPixelShaderConstants - start)
    return D3DERR_INVALIDCALL;
  std::memcpy(state_.pixelConstants[start].data(), data, count * 4 * sizeof(float));
  return D3D_OK;
}

// Drawing.

const d3d9::VertexLayout* IDirect3DDevice9::CurrentLayout() {
  // The layout is built at the first draw after a change and then reused. SetFVF,
  // SetVertexDeclaration and BuildSwapChain clear the flag, and any new code that changes either
  // source must do so too.
  if (!layoutValid_) {
    layout_ = state_.declaration ? d3d9::LayoutFromDeclaration(state_.declaration->Elements())
                                 : d3d9::LayoutFromFvf(state_.fvf);
    layoutValid_ = true;
  }
  // Without a position, transformed or not, nothing can be drawn, so callers get null and reject
  // the draw. Otherwise the pointer refers to the member, which is overwritten by the next
  // rebuild.
  if (!layout_.Find(D3DDECLUSAGE_POSITION) && !layout_.Find(D3DDECLUSAGE_POSITIONT))
    return nullptr;
  return &layout_;
}

// Checks shared by the four draw calls: a known primitive type, a count from 1 to the cap, and an
// open scene.
HRESULT IDirect3DDevice9::CheckDraw(D3DPRIMITIVETYPE type, uint32_t primitiveCount) {
  if (type < D3DPT_POINTLIST || type > D3DPT_TRIANGLEFAN) return D3DERR_INVALIDCALL;
  if (primitiveCount == 0 || primitiveCount > caps_.MaxPrimitiveCount) return D3DERR_INVALIDCALL;
  if (!inScene_) return D3DERR_INVALIDCALL;
  return D3D_OK;
}

namespace {

// Whether `bytes` bytes hold `count` vertices of `stride` bytes starting at `first`.
bool FitsVertices(size_t bytes, uint64_t first, uint64_t count, uint64_t stride,
                  const d3d9::VertexLayout& layout, uint32_t stream, uint64_t offset) {
  // The extent is the end of the furthest element in this stream, so the last vertex need not fill
  // its whole stride. With stride 32, elements ending at byte 24 and three vertices from 0, 2 * 32
  // + 24 = 88 bytes are enough, not 96.
  uint64_t extent = 0;
  for (const auto& e : layout.elements)
    if (e.stream == stream) extent = std::max<uint64_t>(extent, e.offset + d3d9::DeclTypeSize(e.type));
  if (count == 0) return true;
  return offset + (first + count - 1) * stride + extent <= bytes;
}

// Whether every stream the layout reads holds `count` vertices from `first`.
bool StreamsHoldVertices(const d3d9::DeviceState& state, const d3d9::VertexLayout& layout, uint64_t first,
                         uint64_t count) {
  // Streams the layout does not read are skipped, so a stale or empty binding there does no harm.
  // A stream it does read needs a buffer and a stride other than zero.
  for (uint32_t s = 0; s < d3d9::kMaxStreams; ++s) {
    const auto& stream = state.streams[s];
    const bool used = std::any_of(layout.elements.begin(), layout.elements.end(),
                                  [s](const d3d9::VertexElement& e) { return e.stream == s; });
    if (!used) continue;
    if (!stream.buffer || stream.stride == 0 ||
        !FitsVertices(stream.buffer->Bytes().size(), first, count, stream.stride, layout, s, stream.offset))
      return false;
  }
  return true;
}

}  // namespace

HRESULT IDirect3DDevice9::DrawPrimitive(D3DPRIMITIVETYPE type, uint32_t startVertex,
                                        uint32_t primitiveCount) {
  if (HRESULT hr = Enter("DrawPrimitive", type, startVertex, primitiveCount); FAILED(hr)) return hr;
  if (HRESULT hr = CheckDraw(type, primitiveCount); FAILED(hr)) return hr;
  const d3d9::VertexLayout* layout = CurrentLayout();
  if (!layout) return D3DERR_INVALIDCALL;
  // Converts primitives to vertices by type; two triangles take 6 vertices as a list but 4 as a
  // strip.
  const uint32_t count = d3d9::VertexCountFor(type, primitiveCount);
  if (!StreamsHoldVertices(state_, *layout, startVertex, count)) return D3DERR_INVALIDCALL;
  // Lost devices accept valid draws silently, so the caller's frame runs on until Present or
  // TestCooperativeLevel reports the loss.
  if (loss_ != Loss::kNone) return D3D_OK;
  d3d9::DrawCall draw;
  draw.type = type;
  draw.primitiveCount = primitiveCount;
  draw.vertexCount = count;
  // Points at the device's cached layout and not at a copy.
  draw.layout = layout;
  draw.startVertex = startVertex;
  backend_->Draw(state_, draw);
  return D3D_OK;
}

HRESULT IDirect3DDevice9::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, int32_t baseVertex,
                                               uint32_t minIndex, uint32_t numVertices,
                                               uint32_t startIndex, uint32_t primitiveCount) {
  if (HRESULT hr = Enter("DrawIndexedPrimitive", type, baseVertex, minIndex, numVertices,
                         startIndex, primitiveCount);
      FAILED(hr))
    return hr;
  if (HRESULT hr = CheckDraw(type, primitiveCount); FAILED(hr)) return hr;
  const d3d9::VertexLayout* layout = CurrentLayout();
  if (!layout || !state_.indices) return D3DERR_INVALIDCALL;
  const uint32_t indexSize = state_.indices->Format() == D3DFMT_INDEX32 ? 4 : 2;
  const uint64_t count = d3d9::VertexCountFor(type, primitiveCount);
  // This has to precede IndexRange, which goes through the same indices. Six 16-bit indices from
  // index 3 need (3 + 6) * 2 = 18 bytes.
  if ((uint64_t{startIndex} + count) * indexSize > state_.indices->Bytes().size())
    return D3DERR_INVALIDCALL;
  // Every vertex the indices name must lie in every stream the layout reads. The range the
  // caller declares (minIndex, numVertices) is only a hint, as it is to drivers.
  const auto [low, high] = state_.indices->IndexRange(startIndex, count);
  // Signed arithmetic, as the base may be negative: base -4 with indices 6 to 9 starts at vertex 2
  // and covers 4 vertices. A start below zero is refused before the conversion to unsigned.
  const int64_t first = int64_t{baseVertex} + low;
  if (first < 0 || !StreamsHoldVertices(state_, *layout, static_cast<uint64_t>(first), uint64_t{high} - low + 1))
    return D3DERR_INVALIDCALL;
  if (loss_ != Loss::kNone) return D3D_OK;
  d3d9::DrawCall draw;
  draw.type = type;
  draw.primitiveCount = primitiveCount;
  // Hands on the caller's declared count; the check above used the range actually found in the
  // index buffer.
  draw.vertexCount = numVertices;
  draw.layout = layout;
  draw.indexed = true;
  draw.indexFormat = state_.indices->Format();
  draw.startIndex = startIndex;
  draw.baseVertex = baseVertex;
  draw.minIndex = minIndex;
  backend_->Draw(state_, draw);
  return D3D_OK;
}

HRESULT IDirect3DDevice9::DrawPrimitiveUP(D3DPRIMITIVETYPE type, uint32_t primitiveCount,
                                          const void* vertices, uint32_t stride) {
  if (HRESULT hr = Enter("DrawPrimitiveUP", type, primitiveCount, stride); FAILED(hr)) return hr;
  if (HRESULT hr = CheckDraw(type, primitiveCount); FAILED(hr)) return hr;
  const d3d9::VertexLayout* layout = CurrentLayout();
  // The vertices come from the caller's memory, but the device's current layout still describes
  // them. The stride is an argument here, as no stream supplies it.
  if (!layout || !vertices || stride == 0) return D3DERR_INVALIDCALL;
  // Client-memory draws leave stream 0 unbound afterwards, as the system the game targets does.
  ReleaseAndClear(state_.streams[0].buffer);
  if (loss_ != Loss::kNone) return D3D_OK;
  d3d9::DrawCall draw;
  draw.type = type;
  draw.primitiveCount = primitiveCount;
  draw.vertexCount = d3d9::VertexCountFor(type, primitiveCount);
  draw.layout = layout;
  // The pointer is passed on without a copy, so the memory has to stay readable while the
  // backend's Draw runs.
  draw.userVertices = static_cast<const uint8_t*>(vertices);
  draw.userStride = stride;
  backend_->Draw(state_, draw);
  return D3D_OK;
}

HRESULT IDirect3DDevice9::DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, uint32_t minIndex,
                                                 uint32_t numVertices, uint32_t primitiveCount,
                                                 const void* indices, D3DFORMAT indexFormat,
                                                 const void* vertices, uint32_t stride) {
  if (HRESULT hr = Enter("DrawIndexedPrimitiveUP", type, minIndex, numVertices, primitiveCount,
                         indexFormat, stride);
      FAILED(hr))
    return hr;
  if (HRESULT hr = CheckDraw(type, primitiveCount); FAILED(hr)) return hr;
  const d3d9::VertexLayout* layout = CurrentLayout();
  if (!layout || !vertices || !indices || stride == 0 ||
      (indexFormat != D3DFMT_INDEX16 && indexFormat != D3DFMT_INDEX32))
    return D3DERR_INVALIDCALL;
  // Stream 0 and the index buffer are both unbound, so the caller must set them again before its
  // next buffered draw. This happens ahead of the loss test, which keeps the bindings the same on
  // a lost device.
  ReleaseAndClear(state_.streams[0].buffer);
  ReleaseAndClear(state_.indices);
  if (loss_ != Loss::kNone) return D3D_OK;
  d3d9::DrawCall draw;
  draw.type = type;
  draw.primitiveCount = primitiveCount;
  // Counts from the start of the caller's array, because minIndex is measured from there: indices
  // 10 to 29 give minIndex 10 and numVertices 20, so 30 vertices are needed.
  draw.vertexCount = minIndex + numVertices;
  draw.layout = layout;
  draw.userVertices = static_cast<const uint8_t*>(vertices);
  draw.userStride = stride;
  draw.indexed = true;
  draw.userIndices = static_cast<const uint8_t*>(indices);
  draw.indexFormat = indexFormat;
  draw.minIndex = minIndex;
  backend_->Draw(state_, draw);
  return D3D_OK;
}
