/*
 * Answers adapter, mode and format questions from the SystemDescription handed to the constructor,
 * and builds devices over a backend obtained from the factory. Lookups go through Adapter and
 * Device, which yield null for an unknown adapter or device type, and each caller turns that into
 * an error code, a zero or false. Several calls first pass through Enter, where an optional hook
 * can make them fail before any output is written. Format checks are membership tests on the
 * adapter's lists, so those lists decide what is reported as supported. GetAdapterDisplayMode
 * alone also asks the live display settings.
 */
#include "platform/d3d9/Direct3D.h"

#include <algorithm>
#include <sstream>

#include "platform/d3d9/Device.h"
#include "platform/d3d9/DisplaySettings.h"
#include "platform/d3d9/Formats.h"

namespace {

template <class T>
bool Contains(const std::vector<T>& list, const T& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

// The hook is borrowed: it may be null, it is not deleted here, and CreateDevice hands the same
// pointer to each device.
IDirect3D9::IDirect3D9(d3d9::SystemDescription system, d3d9::BackendFactory factory,
                       d3d9::CallHook* hook)
    : system_(std::move(system)), factory_(std::move(factory)), hook_(hook) {}

// The count starts at 1 for the creator, so the object must come from new. The result is copied to
// a local because members are gone after the delete.
uint32_t IDirect3D9::Release() {
  const uint32_t left = --references_;
  if (left == 0) delete this;
  return left;
}

// Reports a call and its arguments to the hook. A failing code from the hook is returned by the
// caller as its own result, which lets a hook simulate errors; without a hook no text is built.
template <class... Args>
HRESULT IDirect3D9::Enter(std::string_view call, const Args&... args) const {
  if (!hook_) return D3D_OK;
  std::ostringstream text;
  // Empty before the first argument and a comma afterwards, so the values 0 and 1 become "0, 1".
  // With no arguments the fold below expands to nothing and leaves this variable unused.
  [[maybe_unused]] const char* separator = "";
  ((text << separator << args, separator = ", "), ...);
  return hook_->OnCall(call, text.str());
}

// The pointer refers into system_, so it is good only until the adapter list is changed through
// System().
const d3d9::AdapterDescription* IDirect3D9::Adapter(uint32_t adapter) const {
  return adapter < system_.adapters.size() ? &system_.adapters[adapter] : nullptr;
}

// Null covers both an adapter index out of range and a device type the adapter does not offer.
const D3DCAPS9* IDirect3D9::Device(uint32_t adapter, D3DDEVTYPE type) const {
  const auto* a = Adapter(adapter);
  if (!a) return nullptr;
  for (const auto& caps : a->devices)
    if (caps.DeviceType == type) return &caps;
  return nullptr;
}

uint32_t IDirect3D9::GetAdapterCount() const {
  return static_cast<uint32_t>(system_.adapters.size());
}

HRESULT IDirect3D9::GetAdapterIdentifier(uint32_t adapter, uint32_t,
                                         D3DADAPTER_IDENTIFIER9* identifier) const {
  const auto* a = Adapter(adapter);
  if (!a || !identifier) return D3DERR_INVALIDCALL;
  *identifier = a->identifier;
  return D3D_OK;
}

uint32_t IDirect3D9::GetAdapterModeCount(uint32_t adapter, D3DFORMAT format) const {
  const auto* a = Adapter(adapter);
  if (!a) return 0;
  return static_cast<uint32_t>(std::count_if(a->modes.begin(), a->modes.end(),
                                             [format](const D3DDISPLAYMODE& m) {
                                               return m.Format == format;
                                             }));
}

// The index counts only modes of the requested format, matching GetAdapterModeCount: valid values
// run from 0 to that count minus 1.
HRESULT IDirect3D9::EnumAdapterModes(uint32_t adapter, D3DFORMAT format, uint32_t index,
                                     D3DDISPLAYMODE* mode) const {
  const auto* a = Adapter(adapter);
  if (!a || !mode) return D3DERR_INVALIDCALL;
  for (const auto& m : a->modes) {
    if (m.Format != format) continue;
    // With modes of formats A, B, A and a request for A at index 1, the first A lowers the index
    // to 0, B is skipped, and the third mode is returned.
    if (index-- == 0) {
      *mode = m;
      return D3D_OK;
    }
  }
  return D3DERR_INVALIDCALL;
}

HRESULT IDirect3D9::GetAdapterDisplayMode(uint32_t adapter, D3DDISPLAYMODE* mode) const {
  if (HRESULT hr = Enter("GetAdapterDisplayMode", adapter); FAILED(hr)) return hr;
  const auto* a = Adapter(adapter);
  if (!a || !mode) return D3DERR_INVALIDCALL;
  *mode = a->desktopMode;
  // The first adapter drives the screen, whose mode a full-screen game may have changed
  // since the adapter was described.
  const d3d9::ScreenMode now = adapter == 0 ? d3d9::Display().Current() : d3d9::ScreenMode{};
  // A zero size means the display gave no answer, and the described desktop mode stands. The
  // format is the described one in either case.
  if (now.width != 0 && now.height != 0) {
    mode->Width = now.width;
    mode->Height = now.height;
    // A refresh rate of zero means unknown, so it does not overwrite the described rate.
    if (now.refreshRate != 0) mode->RefreshRate = now.refreshRate;
  }
  return D3D_OK;
}

HRESULT IDirect3D9::GetDeviceCaps(uint32_t adapter, D3DDEVTYPE type, D3DCAPS9* caps) const {
  if (HRESULT hr = Enter("GetDeviceCaps", adapter, type); FAILED(hr)) return hr;
  const D3DCAPS9* found = Device(adapter, type);
  if (!caps) return D3DERR_INVALIDCALL;
  if (!found) return D3DERR_NOTAVAILABLE;
  *caps = *found;
  return D3D_OK;
}

// A windowed device has to use the desktop's format, while a full-screen one may use the format of
// any listed mode.
HRESULT IDirect3D9::CheckDeviceType(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                    D3DFORMAT backBufferFormat, BOOL windowed) const {
  if (HRESULT hr = Enter("CheckDeviceType", adapter, type, adapterFormat, backBufferFormat,
                         windowed);
      FAILED(hr))
    return hr;
  const auto* a = Adapter(adapter);
  if (!a || !Device(adapter, type)) return D3DERR_NOTAVAILABLE;
  const bool adapterFormatOk =
      windowed ? adapterFormat == a->desktopMode.Format
               : std::any_of(a->modes.begin(), a->modes.end(), [adapterFormat](const auto& m) {
                   return m.Format == adapterFormat;
                 });
  if (!adapterFormatOk || !Contains(a->backBufferFormats, backBufferFormat))
    return D3DERR_NOTAVAILABLE;
  // A back buffer keeps the adapter's colour depth (an alpha channel may be added).
  const auto bits = [](D3DFORMAT f) { return d3d9::DescribeFormat(f).colourBits; };
  // X8R8G8B8 with A8R8G8B8 passes with 8 bits per channel on both sides; X8R8G8B8 with R5G6B5
  // fails, 8 against 5.
  if (bits(adapterFormat) != bits(backBufferFormat)) return D3DERR_NOTAVAILABLE;
  return D3D_OK;
}

HRESULT IDirect3D9::CheckDeviceFormat(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT,
                                      uint32_t usage, D3DRESOURCETYPE resourceType,
                                      D3DFORMAT format) const {
  if (HRESULT hr = Enter("CheckDeviceFormat", adapter, type, usage, resourceType, format);
      FAILED(hr))
    return hr;
  const auto* a = Adapter(adapter);
  if (!a || !Device(adapter, type)) return D3DERR_NOTAVAILABLE;
  // Depth usage is tested first, so it wins when a caller also sets the render target flag.
  if (usage & D3DUSAGE_DEPTHSTENCIL) return Contains(a->depthFormats, format) ? D3D_OK : D3DERR_NOTAVAILABLE;
  if (usage & D3DUSAGE_RENDERTARGET)
    return Contains(a->backBufferFormats, format) ? D3D_OK : D3DERR_NOTAVAILABLE;
  return Contains(a->textureFormats, format) ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT IDirect3D9::CheckDeviceMultiSampleType(uint32_t adapter, D3DDEVTYPE type,
                                               D3DFORMAT format, BOOL, D3DMULTISAMPLE_TYPE samples,
                                               uint32_t* qualityLevels) const {
  if (HRESULT hr = Enter("CheckDeviceMultiSampleType", adapter, type, format, samples); FAILED(hr))
    return hr;
  const auto* a = Adapter(adapter);
  if (!a || !Device(adapter, type)) return D3DERR_NOTAVAILABLE;
  const bool formatOk = Contains(a->backBufferFormats, format) || Contains(a->depthFormats, format);
  // No multisampling is accepted without being listed, since multisampleCounts holds only real
  // sample counts.
  const bool ok = formatOk && (samples == D3DMULTISAMPLE_NONE ||
                               Contains(a->multisampleCounts, static_cast<uint32_t>(samples)));
  // A supported combination has exactly one quality level. The output stays untouched when the
  // adapter or device type is unknown.
  if (qualityLevels) *qualityLevels = ok ? 1 : 0;
  return ok ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT IDirect3D9::CheckDepthStencilMatch(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT,
                                           D3DFORMAT renderTargetFormat,
                                           D3DFORMAT depthFormat) const {
  if (HRESULT hr = Enter("CheckDepthStencilMatch", adapter, type, renderTargetFormat, depthFormat);
      FAILED(hr))
    return hr;
  const auto* a = Adapter(adapter);
  if (!a || !Device(adapter, type)) return D3DERR_NOTAVAILABLE;
  return Contains(a->backBufferFormats, renderTargetFormat) && Contains(a->depthFormats, depthFormat)
             ? D3D_OK
             : D3DERR_NOTAVAILABLE;
}

// Checks run from cheapest to costliest, so no backend is made for a request that is already
// invalid. The output pointer is written only once the device has opened.
HRESULT IDirect3D9::CreateDevice(uint32_t adapter, D3DDEVTYPE type, void*, uint32_t behaviorFlags,
                                 D3DPRESENT_PARAMETERS* params, IDirect3DDevice9** device) {
  if (!params || !device) return D3DERR_INVALIDCALL;
  if (HRESULT hr = Enter("CreateDevice", adapter, type, behaviorFlags, params->MultiSampleType,
                         params->BackBufferWidth, params->BackBufferHeight);
      FAILED(hr))
    return hr;
  const D3DCAPS9* caps = Device(adapter, type);
  if (!caps) return D3DERR_NOTAVAILABLE;
  const uint32_t processing = behaviorFlags & (D3DCREATE_SOFTWARE_VERTEXPROCESSING |
                                               D3DCREATE_HARDWARE_VERTEXPROCESSING |
                                               D3DCREATE_MIXED_VERTEXPROCESSING);
  // Comparing the masked flags with each single value demands exactly one processing mode: none
  // set fails, and so do two set together.
  if (processing != D3DCREATE_SOFTWARE_VERTEXPROCESSING &&
      processing != D3DCREATE_HARDWARE_VERTEXPROCESSING &&
      processing != D3DCREATE_MIXED_VERTEXPROCESSING)
    return D3DERR_INVALIDCALL;
  // This nested check goes through Enter too, so a hook sees a second call and can fail the
  // creation there; the caller then gets D3DERR_INVALIDCALL whatever code the hook chose.
  if (params->MultiSampleType != D3DMULTISAMPLE_NONE &&
      FAILED(CheckDeviceMultiSampleType(adapter, type, params->BackBufferFormat, params->Windowed,
                                        params->MultiSampleType, nullptr)))
    return D3DERR_INVALIDCALL;
  HRESULT result = D3D_OK;
  std::unique_ptr<d3d9::DeviceBackend> backend = factory_(*params, result);
  // A factory that returns null but leaves result at success must still yield an error, or the
  // caller would take an unset pointer for a device.
  if (!backend) return FAILED(result) ? result : D3DERR_NOTAVAILABLE;
  auto* created = new IDirect3DDevice9(this, std::move(backend), hook_, *caps, behaviorFlags);
  if (HRESULT hr = created->Open(*params); FAILED(hr)) {
    created->Release();
    return hr;
  }
  *device = created;
  return D3D_OK;
}

uint32_t IDirect3D9::AvailableTextureMemory(uint32_t adapter) const {
  const auto* a = Adapter(adapter);
  if (!a) return 0;
  // Clamped rather than truncated: 6 GiB would otherwise wrap to 2 GiB in 32 bits.
  return static_cast<uint32_t>(std::min<uint64_t>(a->textureMemory, 0xFFFFFFFFu));
}

// Uses the same lists as CheckDeviceFormat but skips Enter, so these queries do not reach the
// hook.
bool IDirect3D9::SupportsTextureFormat(uint32_t adapter, D3DFORMAT format, uint32_t usage) const {
  const auto* a = Adapter(adapter);
  if (!a) return false;
  if (usage & D3DUSAGE_RENDERTARGET) return Contains(a->backBufferFormats, format);
  return Contains(a->textureFormats, format);
}
