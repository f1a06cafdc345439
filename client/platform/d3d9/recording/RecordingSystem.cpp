/*
 * Stands in for a graphics device by keeping surfaces as byte arrays and logging calls as text.
 * CreateDirect3D gives the new object a factory that makes recording backends, and passes the
 * system itself along; OnCall then logs a call and answers with a planned failure if one is due.
 * Clears, fills and stretches write into a surface's bytes, which Pixel and ReadSurface read back,
 * while draws change no pixel and are at most copied into a list. Backends keep a reference to the
 * system, so it must outlive them. The screen mode functions answer from the first adapter of the
 * same description.
 */
#include "platform/d3d9/recording/RecordingSystem.h"

#include <algorithm>
#include <cstring>

#include "platform/d3d9/Device.h"
#include "platform/d3d9/Formats.h"

namespace d3d9 {

namespace {

// Pixels of a surface the backend holds (render targets, back and depth buffers).
struct RecordedSurface final : BackendObject {
  std::vector<uint8_t> pixels;
  // Bytes from one row to the next: row y starts at y * pitch.
  uint32_t pitch = 0;
};

// The cast is unchecked and relies on Allocate being what fills `backend`. The result is null for
// a surface that was given no storage, so callers test it.
RecordedSurface* Storage(IDirect3DSurface9& surface) {
  return static_cast<RecordedSurface*>(surface.backend.get());
}

// Replaces any storage the surface had. The resize zero-fills, so a new surface reads as zero
// bytes until something is written.
void Allocate(IDirect3DSurface9& surface) {
  auto storage = std::make_unique<RecordedSurface>();
  const D3DSURFACE_DESC& d = surface.Desc();
  storage->pitch = RowPitch(d.Format, d.Width);
  storage->pixels.resize(SurfaceBytes(d.Format, d.Width, d.Height));
  surface.backend = std::move(storage);
}

// Right and bottom are exclusive, and an empty or inverted rectangle writes nothing. The rectangle
// is not clipped here, so callers pass one that lies within the surface. With a pitch of 400 and 4
// bytes per pixel, pixel (3, 2) is at byte 2 * 400 + 3 * 4 = 812.
void Fill(IDirect3DSurface9& surface, const RECT& rect, D3DCOLOR colour) {
  RecordedSurface* storage = Storage(surface);
  if (!storage) return;
  const D3DFORMAT format = surface.Desc().Format;
  const uint32_t bpp = DescribeFormat(format).bytesPerBlock;
  for (int32_t y = rect.top; y < rect.bottom; ++y)
    for (int32_t x = rect.left; x < rect.right; ++x)
      WritePixel(format, storage->pixels.data() + y * storage->pitch + x * bpp, colour);
}

// Rectangles that don't overlap give an inverted result, which Fill treats as empty: 0..10 against
// 20..30 gives left 20 and right 10.
RECT Intersect(const RECT& a, const RECT& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
}

class RecordingBackend final : public DeviceBackend {
public:
  explicit RecordingBackend(RecordingSystem& system) : system_(system) {}

  HRESULT OpenSwapChain(const D3DPRESENT_PARAMETERS&, IDirect3DSurface9& backBuffer,
                        IDirect3DSurface9* depth) override {
    Allocate(backBuffer);
    if (depth) Allocate(*depth);
    return D3D_OK;
  }
  HRESULT Present() override {
    system_.CountPresent();
    return D3D_OK;
  }
  void SetGammaRamp(const D3DGAMMARAMP&) override {}
  HRESULT CreateTexture(IDirect3DTexture9& texture) override {
    // Storage is made for render targets alone, one block per mip level. Other textures get none
    // here.
    if (texture.IsRenderTarget())
      for (uint32_t level = 0; level < texture.GetLevelCount(); ++level)
        Allocate(texture.LevelSurface(level));
    return D3D_OK;
  }
  void UploadTextureLevel(IDirect3DTexture9&, uint32_t) override {}
  HRESULT CreateSurface(IDirect3DSurface9& surface) override {
    Allocate(surface);
    return D3D_OK;
  }
  HRESULT CreateBuffer(D3DBuffer&) override { return D3D_OK; }
  // Nothing is copied, but the buffer must still leave the dirty state as it would after an
  // upload.
  void UploadBuffer(D3DBuffer& buffer) override { buffer.MarkClean(); }
  HRESULT CreateShader(D3DShader&, bool) override { return D3D_OK; }

  void Clear(const DeviceState& state, uint32_t rectCount, const RECT* rects, uint32_t flags,
             D3DCOLOR colour, float, uint32_t) override {
    // Only render target 0 is cleared; the depth and stencil values are ignored.
    IDirect3DSurface9* target = state.renderTargets[0];
    if (!(flags & D3DCLEAR_TARGET) || !target) return;
    const D3DVIEWPORT9& v = state.viewport;
    const RECT view{static_cast<int32_t>(v.X), static_cast<int32_t>(v.Y),
                    static_cast<int32_t>(v.X + v.Width), static_cast<int32_t>(v.Y + v.Height)};
    // No rectangles means the whole viewport; otherwise each one is cut to it. A viewport with X
    // 100 and width 200 spans 100..300, so a rectangle spanning 0..150 fills 100..150.
    if (rectCount == 0) {
      Fill(*target, view, colour);
      return;
    }
    for (uint32_t i = 0; i < rectCount; ++i) Fill(*target, Intersect(view, rects[i]), colour);
  }
  void Draw(const DeviceState& state, const DrawCall& draw) override {
    // Draws from vertex buffers have no client pointer and are not recorded.
    if (!system_.recordDraws || draw.userVertices == nullptr) return;
    RecordedDraw recorded;
    recorded.type = draw.type;
    recorded.primitiveCount = draw.primitiveCount;
    recorded.stride = draw.userStride;
    // Copies the bytes, since the record outlives the call and the caller may reuse its memory.
    // Four vertices of 24 bytes give 96 bytes.
    recorded.vertices.assign(draw.userVertices, draw.userVertices + size_t{draw.vertexCount} * draw.userStride);
    for (size_t i = 0; i < recorded.lightsEnabled.size(); ++i) recorded.lightsEnabled[i] = state.lights[i].enabled;
    recorded.texture0 = state.textures[0];
    recorded.texture1 = state.textures[1];
    recorded.renderStates = state.renderStates;
    recorded.stage1ColorOp = state.stageStates[1][D3DTSS_COLOROP];
    recorded.world = state.world[0];
    system_.RecordDraw(std::move(recorded));
  }

  HRESULT Stretch(IDirect3DSurface9& source, const RECT& from, IDirect3DSurface9& target,
                  const RECT& to, bool) override {
    RecordedSurface* src = Storage(source);
    RecordedSurface* dst = Storage(target);
    // Both surfaces need backend storage, even though Pixel could read a lockable source without
    // it.
    if (!src || !dst) return D3DERR_INVALIDCALL;
    for (int32_t y = to.top; y < to.bottom; ++y)
      for (int32_t x = to.left; x < to.right; ++x) {
        // Picks one source pixel per target pixel, with the division truncating: 2 source pixels
        // over 4 target pixels read columns 0, 0, 1, 1. An empty target never gets here, so the
        // divisor is not zero.
        const int32_t sx = from.left + (x - to.left) * (from.right - from.left) / (to.right - to.left);
        const int32_t sy = from.top + (y - to.top) * (from.bottom - from.top) / (to.bottom - to.top);
        // Going through a D3DCOLOR lets the two surfaces differ in format. A coordinate outside
        // the source reads as 0.
        const D3DCOLOR c = RecordingSystem::Pixel(source, sx, sy);
        WritePixel(target.Desc().Format,
                   dst->pixels.data() + y * dst->pitch +
                       x * DescribeFormat(target.Desc().Format).bytesPerBlock,
                   c);
      }
    return D3D_OK;
  }
  HRESULT ColorFill(IDirect3DSurface9& surface, const RECT& rect, D3DCOLOR colour) override {
    Fill(surface, rect, colour);
    return D3D_OK;
  }
  HRESULT ReadSurface(IDirect3DSurface9& source, IDirect3DSurface9& target) override {
    RecordedSurface* src = Storage(source);
    // The copy is raw, with no format or pitch conversion, so the byte sizes must agree exactly.
    if (!src || src->pixels.size() != target.Memory().size()) return D3DERR_INVALIDCALL;
    std::memcpy(target.Memory().data(), src->pixels.data(), src->pixels.size());
    return D3D_OK;
  }

private:
  RecordingSystem& system_;
};

}  // namespace

// `description_` is initialised before the body runs, which Desktop needs.
RecordingSystem::RecordingSystem() : description_(StandardDescription()) { current = Desktop(); }

RecordingSystem::~RecordingSystem() {
  // The installed provider captures `this`, so it must be withdrawn before the object goes. A
  // system that was never installed leaves the global settings alone.
  if (installed_) {
    SetDirect3DProvider(nullptr);
    SetDisplaySettings(nullptr);
  }
}

SystemDescription RecordingSystem::StandardDescription(uint32_t desktopWidth,
                                                       uint32_t desktopHeight) {
  AdapterDescription adapter;
  adapter.identifier.Driver = "recording";
  adapter.identifier.Description = "Recording Display Adapter";
  adapter.identifier.VendorId = 0x1AF4;
  adapter.desktopMode = {desktopWidth, desktopHeight, 60, D3DFMT_X8R8G8B8};
  for (D3DFORMAT format : {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5}) {
    for (auto [w, h] : {std::pair{640u, 480u}, {800u, 600u}, {1024u, 768u}, {1280u, 720u},
                        {1280u, 1024u}, {desktopWidth, desktopHeight}}) {
      D3DDISPLAYMODE mode{w, h, 60, format};
      // The desktop size may repeat a listed one. The default 1920 x 1080 gives 6 sizes in 2
      // formats, 12 modes; a 1024 x 768 desktop gives 10.
      const bool duplicate = std::any_of(adapter.modes.begin(), adapter.modes.end(), [&](auto& m) {
        return m.Width == mode.Width && m.Height == mode.Height && m.Format == mode.Format;
      });
      if (!duplicate) adapter.modes.push_back(mode);
    }
  }
  adapter.devices = {StandardCaps(D3DDEVTYPE_HAL), StandardCaps(D3DDEVTYPE_REF)};
  adapter.backBufferFormats = StandardBackBufferFormats();
  adapter.textureFormats = StandardTextureFormats(true);
  adapter.depthFormats = StandardDepthFormats();
  adapter.multisampleCounts = {2, 4, 8};
  SystemDescription system;
  system.adapters.push_back(adapter);
  return system;
}

IDirect3D9* RecordingSystem::CreateDirect3D() {
  return new IDirect3D9(
      description_,
      [this](const D3DPRESENT_PARAMETERS&, HRESULT&) {
        return std::make_unique<RecordingBackend>(*this);
      },
      this);
}

void RecordingSystem::Install() {
  SetDirect3DProvider([this] { return CreateDirect3D(); });
  SetDisplaySettings(this);
  installed_ = true;
}

size_t RecordingSystem::Count(std::string_view call) const {
  return static_cast<size_t>(std::count_if(calls_.begin(), calls_.end(), [call](const std::string& c) {
    // The name must be followed at once by the bracket, so counting "Draw" does not count
    // "DrawPrimitive(...)".
    return c.size() > call.size() && c.compare(0, call.size(), call) == 0 && c[call.size()] == '(';
  }));
}

size_t RecordingSystem::CountWithArguments(std::string_view call,
                                           std::string_view arguments) const {
  // Compares whole lines, so the arguments must match the logged text down to the spaces after
  // commas.
  std::string wanted(call);
  wanted += '(';
  wanted += arguments;
  wanted += ')';
  return static_cast<size_t>(std::count(calls_.begin(), calls_.end(), wanted));
}

void RecordingSystem::FailCall(std::string_view call, HRESULT code, int times, int skip) {
  // A second plan for the same name replaces the first, including what was left of it.
  failures_[std::string(call)] = {code, times, skip};
}

HRESULT RecordingSystem::OnCall(std::string_view call, const std::string& arguments) {
  std::string line(call);
  line += '(';
  line += arguments;
  line += ')';
  // Logged before the failure is decided, so failed calls count too.
  calls_.push_back(std::move(line));
  auto it = failures_.find(call);
  if (it == failures_.end()) return D3D_OK;
  Failure& failure = it->second;
  // With skip 1 and times 2, the first call passes, the next two fail and the fourth passes again.
  if (failure.skip > 0) {
    --failure.skip;
    return D3D_OK;
  }
  // The code is copied out first because erasing the entry ends the life of `failure`. The count
  // is tested after the decrement, so a plan with times 0 still fails one call.
  const HRESULT code = failure.code;
  if (--failure.times <= 0) failures_.erase(it);
  return code;
}

ScreenMode RecordingSystem::Desktop() {
  if (description_.adapters.empty()) return {};
  const D3DDISPLAYMODE& d = description_.adapters[0].desktopMode;
  return {d.Width, d.Height, d.Format == D3DFMT_R5G6B5 ? 16u : 32u, d.RefreshRate};
}

std::vector<ScreenMode> RecordingSystem::Modes() {
  std::vector<ScreenMode> modes;
  if (description_.adapters.empty()) return modes;
  for (const D3DDISPLAYMODE& m : description_.adapters[0].modes)
    modes.push_back({m.Width, m.Height, m.Format == D3DFMT_R5G6B5 ? 16u : 32u, m.RefreshRate});
  return modes;
}

void RecordingSystem::WorkArea(uint32_t& width, uint32_t& height) {
  const ScreenMode desktop = Desktop();
  width = desktop.width;
  // The comparison keeps the unsigned subtraction from wrapping: 1080 less 40 gives 1040, and a
  // bar as tall as the screen gives 0.
  height = desktop.height > taskBarHeight ? desktop.height - taskBarHeight : 0;
}

bool RecordingSystem::Change(platform::WindowHandle, const ScreenMode& mode) {
  std::string arguments = std::to_string(mode.width) + ", " + std::to_string(mode.height) + ", " +
                          std::to_string(mode.bitsPerPixel) + ", " + std::to_string(mode.refreshRate);
  // Logged through OnCall, so a test can make it fail with FailCall, and refused modes show up in
  // the log as well.
  if (FAILED(OnCall("ChangeDisplaySettings", arguments))) return false;
  // A refresh rate of 0 accepts any listed rate. On a match `current` takes the request as given;
  // without one it keeps its value.
  for (const ScreenMode& m : Modes())
    if (m.width == mode.width && m.height == mode.height && m.bitsPerPixel == mode.bitsPerPixel &&
        (mode.refreshRate == 0 || m.refreshRate == mode.refreshRate)) {
      current = mode;
      changed_ = true;
      return true;
    }
  return false;
}

D3DCOLOR RecordingSystem::Pixel(IDirect3DSurface9& surface, uint32_t x, uint32_t y) {
  const D3DSURFACE_DESC& d = surface.Desc();
  // Returns 0 outside the surface, which can't be told from a pixel that holds 0.
  if (x >= d.Width || y >= d.Height) return 0;
  const uint32_t bpp = DescribeFormat(d.Format).bytesPerBlock;
  // A lockable surface is read from its own memory; others are read from the storage the backend
  // allocated.
  if (surface.Lockable()) return ReadPixel(d.Format, surface.Memory().data() + y * surface.Pitch() + x * bpp);
  RecordedSurface* storage = Storage(surface);
  if (!storage) return 0;
  return ReadPixel(d.Format, storage->pixels.data() + y * storage->pitch + x * bpp);
}

}  // namespace d3d9
