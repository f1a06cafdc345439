#pragma once
// A scripted system for tests: a Direct3D object over an editable description of adapters,
// modes and capabilities, whose devices draw nothing but record every call, hold their
// render targets in memory (clears and fills land there, readback works) and fail the
// calls a test asks to fail.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/d3d9/Direct3D.h"
#include "platform/d3d9/DisplaySettings.h"

namespace d3d9 {

// What a test can look at of one draw from client memory: its vertices as passed, and the
// states it was drawn with. Texture pointers are for comparison only (not referenced).
struct RecordedDraw {
  D3DPRIMITIVETYPE type = D3DPT_TRIANGLELIST;
  uint32_t primitiveCount = 0;
  uint32_t stride = 0;
  std::vector<uint8_t> vertices;  // vertexCount x stride bytes
  IDirect3DTexture9* texture0 = nullptr;  // bound on stage 0
  IDirect3DTexture9* texture1 = nullptr;  // bound on stage 1
  std::array<uint32_t, kRenderStateCount> renderStates{};
  uint32_t stage1ColorOp = 0;
  std::array<bool, 8> lightsEnabled{};
  D3DMATRIX world{};
};

class RecordingSystem final : public CallHook, public DisplaySettings {
public:
  RecordingSystem();
  ~RecordingSystem() override;
  RecordingSystem(const RecordingSystem&) = delete;
  RecordingSystem& operator=(const RecordingSystem&) = delete;

  // The description new Direct3D objects answer from; edit it before they are created.
  SystemDescription& Description() { return description_; }
  // One adapter offering a HAL and a reference device, 32-bit desktop of that size.
  static SystemDescription StandardDescription(uint32_t desktopWidth = 1920,
                                               uint32_t desktopHeight = 1080);

  IDirect3D9* CreateDirect3D();
  // Makes Direct3DCreate9 return objects of this system until it is destroyed.
  void Install();

  // "Name(arg, arg)" per call, in order.
  const std::vector<std::string>& Calls() const { return calls_; }
  size_t Count(std::string_view call) const;
  size_t CountWithArguments(std::string_view call, std::string_view arguments) const;
  void ClearCalls() { calls_.clear(); }
  // The draws from client memory, in order, while `recordDraws` is set (off by default:
  // scenes drawing whole fields each frame would keep megabytes).
  const std::vector<RecordedDraw>& Draws() const { return draws_; }
  void ClearDraws() { draws_.clear(); }
  void RecordDraw(RecordedDraw draw) { draws_.push_back(std::move(draw)); }
  bool recordDraws = false;
  // Fails the next `times` calls of that name (after letting `skip` through) with `code`.
  void FailCall(std::string_view call, HRESULT code, int times = 1, int skip = 0);

  HRESULT OnCall(std::string_view call, const std::string& arguments) override;

  // The screen, answered from the first adapter of the description: its desktop mode, its
  // modes, a work area of the desktop less `taskBarHeight`; changes are recorded as
  // "ChangeDisplaySettings(w, h, bits, refresh)" and succeed for listed modes.
  ScreenMode Desktop() override;
  ScreenMode Current() override { return changed_ ? current : Desktop(); }
  std::vector<ScreenMode> Modes() override;
  void WorkArea(uint32_t& width, uint32_t& height) override;
  bool Change(platform::WindowHandle window, const ScreenMode& mode) override;
  uint32_t taskBarHeight = 40;
  ScreenMode current;  // the mode the screen shows now (the desktop until changed)

  // A pixel of a render target or back buffer, as 0xAARRGGBB.
  static D3DCOLOR Pixel(IDirect3DSurface9& surface, uint32_t x, uint32_t y);
  uint32_t PresentCount() const { return presents_; }
  void CountPresent() { ++presents_; }

private:
  struct Failure {
    HRESULT code;
    int times;
    int skip;
  };
  SystemDescription description_;
  bool changed_ = false;  // a change has set `current`
  std::vector<std::string> calls_;
  std::vector<RecordedDraw> draws_;
  std::map<std::string, Failure, std::less<>> failures_;
  uint32_t presents_ = 0;
  bool installed_ = false;
};

}  // namespace d3d9
