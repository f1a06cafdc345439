/*
 * Answers questions about picture sizes from a fixed table, the arguments and the current display
 * settings, changing neither device nor saved options. Sizes travel as 1-based table indexes, and
 * ResolutionAt turns one back into a size. IsResolutionAllowed is the test ValidResolutions passes
 * to FilterResolutions; NextResolutionIndex can step through such a list, while
 * PickDefaultResolution filters for itself. DecideDisplayChange only describes the steps after a
 * switch, so the caller has to carry them out.
 */
#include "game/render/DisplayModes.h"

#include <algorithm>
#include <cmath>

#include "game/render/RenderDevice.h"
#include "platform/d3d9/DisplaySettings.h"

namespace {

// A position here is the index that gets saved, so reordering or inserting entries changes what an
// already saved index means.
constexpr Resolution kResolutions[kResolutionCount] = {
    {640, 480},   {800, 600},   {1024, 768},  {1280, 720},  {1280, 800},  {1280, 960},
    {1280, 1024}, {1440, 900},  {1600, 900},  {1600, 1024}, {1600, 1080}, {1366, 768},
    {1680, 1050}, {1920, 1080}, {1920, 1200}, {2560, 1080}, {2560, 1440}, {3440, 1440},
    {3840, 2160}};

// The desktop: as recorded by the device while it is full screen, else the live one.
d3d9::ScreenMode DesktopSize() {
  return d3d9::Display().Desktop();
}

}  // namespace

Resolution ResolutionAt(int index) {
  if (index < 1 || index > kResolutionCount) return {0, 0};
  return kResolutions[index - 1];
}

bool IsResolutionAllowed(uint32_t width, uint32_t height, int mode) {
  d3d9::DisplaySettings& display = d3d9::Display();
  if (mode == kDisplayFullScreen) {
    const auto modes = display.Modes();
    // Refresh rate is ignored: one 32-bit mode of this size is enough.
    return std::any_of(modes.begin(), modes.end(), [&](const d3d9::ScreenMode& m) {
      return m.width == width && m.height == height && m.bitsPerPixel == 32;
    });
  }
  const d3d9::ScreenMode desktop = DesktopSize();
  if (mode == kDisplayBorderless) return width == desktop.width && height == desktop.height;
  uint32_t areaWidth = 0, areaHeight = 0;
  display.WorkArea(areaWidth, areaHeight);
  // The frame is added to the request, not subtracted from the area, so a zero area cannot wrap
  // around. A 1920x1040 area refuses 1920x1080 because 1926 exceeds 1920.
  return areaWidth >= width + kCaptionFrameWidth && areaHeight >= height + kCaptionFrameHeight;
}

std::vector<int> FilterResolutions(const std::function<bool(uint32_t, uint32_t)>& accept) {
  std::vector<int> list;
  for (int index = 1; index <= kResolutionCount; ++index)
    if (accept(kResolutions[index - 1].width, kResolutions[index - 1].height)) list.push_back(index);
  return list;
}

std::vector<int> ValidResolutions(int mode) {
  return FilterResolutions([mode](uint32_t w, uint32_t h) { return IsResolutionAllowed(w, h, mode); });
}

int PickDefaultResolution(const std::function<bool(uint32_t, uint32_t)>& accept) {
  const std::vector<int> list = FilterResolutions(accept);
  if (list.empty()) return 2;
  // The highest index that fits wins, not the largest picture: with 11 (1600x1080) and 12
  // (1366x768) accepted, 12 is returned.
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    const Resolution r = ResolutionAt(*it);
    if (r.width <= 1920 && r.height <= 1080) return *it;
  }
  return list.front();
}

int NextResolutionIndex(const std::vector<int>& list, int current) {
  if (list.empty()) return 0;
  const auto it = std::find(list.begin(), list.end(), current);
  if (it == list.end() || it + 1 == list.end()) return list.front();
  return *(it + 1);
}

// Rounds to the nearest multiple of 5 before clamping: 87 gives 85, 88 gives 90, and 0 ends at 75.
int UiScalePercent(int option) { return std::clamp((option + 2) / 5 * 5, 75, 200); }

UiMetrics ComputeUiMetrics(uint32_t width, uint32_t height, int scaleOption, float offsetX,
                           float offsetY) {
  const float fit = std::min(std::max(1.0f, static_cast<float>(width) - 2.0f * offsetX) / 965.0f,
                             std::max(1.0f, static_cast<float>(height) - 2.0f * offsetY) / 600.0f);
  UiMetrics m;
  m.scale = std::min(fit, static_cast<float>(UiScalePercent(scaleOption)) / 100.0f);
  // At scale 1.2, 16.8 rounds to 17 and three rows of 18 fit in 64; at 2.0 the height is 28, and
  // 87 rows need 128.
  m.fontHeight = std::max(10, static_cast<int>(std::lround(m.scale * 14.0f)));
  m.atlasWidth = m.fontHeight <= 20 ? 512 : 1024;
  m.atlasHeight = 64;
  while (m.atlasHeight < 3 * (m.fontHeight + 1)) m.atlasHeight *= 2;
  return m;
}

void ClientToBackBuffer(int32_t& x, int32_t& y, int32_t clientWidth, int32_t clientHeight,
                        uint32_t backBufferWidth, uint32_t backBufferHeight) {
  if (clientWidth <= 0 || clientHeight <= 0 || backBufferWidth == 0 || backBufferHeight == 0) return;
  // The product is formed in 64 bits, since position times size can exceed 32.
  x = static_cast<int32_t>(int64_t{x} * backBufferWidth / clientWidth);
  y = static_cast<int32_t>(int64_t{y} * backBufferHeight / clientHeight);
}

int CursorSizeForScale(float scale) {
  const float s = std::clamp(scale, 1.0f, 2.0f) * 32.0f;
  // The cuts lie midway between the sizes: scale 1.25 gives 40 and therefore 48.
  return s < 40.0f ? 32 : s < 56.0f ? 48 : 64;
}

Resolution DisplaySize(int index, int mode) {
  if (mode != kDisplayBorderless) return ResolutionAt(index);
  const d3d9::ScreenMode desktop = DesktopSize();
  return {desktop.width, desktop.height};
}

int CurrentDisplayMode(const RenderDevice& device) {
  if (!device.windowed) return kDisplayFullScreen;
  return device.borderless ? kDisplayBorderless : kDisplayWindowed;
}

DisplayChangeOutcome DecideDisplayChange(int result, bool prompt, bool revert, int index) {
  DisplayChangeOutcome outcome;
  if (revert) {
    if (result != 0) outcome.notice = kRevertFailedNotice;
    return outcome;
  }
  if (!prompt) {
    outcome.saveIndex = (result == 0 || result == 1) && index >= 1 && index <= kResolutionCount;
    return outcome;
  }
  if (result == 2) {
    outcome.restorePrevious = true;
    outcome.notice = kChangeFailedNotice;
  } else {
    // Result 1 prompts with code 3 here, yet without a prompt it still saves the index.
    outcome.promptCode = result == 0 ? 1 : 3;
  }
  return outcome;
}
