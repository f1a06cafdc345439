#pragma once
// The client's picture sizes and window modes: which sizes a mode allows, the default size,
// the UI scale and text metrics for a client size, mouse positions in back-buffer pixels,
// the cursor size, and what follows a resolution change (NewApp performs it).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class RenderDevice;

enum DisplayMode : int32_t { kDisplayFullScreen = 0, kDisplayWindowed = 1, kDisplayBorderless = 2 };

struct Resolution {
  uint32_t width, height;
};

inline constexpr int kResolutionCount = 19;
// Sizes by index 1..19 (index order is what "next" means; it is not sorted by size).
Resolution ResolutionAt(int index);

// What a captioned window (caption, system menu, minimise box) adds to its client area.
inline constexpr uint32_t kCaptionFrameWidth = 6;
inline constexpr uint32_t kCaptionFrameHeight = 29;

bool IsResolutionAllowed(uint32_t width, uint32_t height, int mode);
std::vector<int> FilterResolutions(const std::function<bool(uint32_t, uint32_t)>& accept);
std::vector<int> ValidResolutions(int mode);
int PickDefaultResolution(const std::function<bool(uint32_t, uint32_t)>& accept);
// The entry after `current` in `list`, or the first when `current` is absent or last; 0 for
// an empty list.
int NextResolutionIndex(const std::vector<int>& list, int current);

struct UiMetrics {
  float scale = 1.0f;
  int fontHeight = 12;
  int atlasWidth = 512;
  int atlasHeight = 64;
};
int UiScalePercent(int option);
UiMetrics ComputeUiMetrics(uint32_t width, uint32_t height, int scaleOption, float offsetX,
                           float offsetY);
// A mouse position in client pixels scaled to back-buffer pixels (unchanged when a size is 0).
void ClientToBackBuffer(int32_t& x, int32_t& y, int32_t clientWidth, int32_t clientHeight,
                        uint32_t backBufferWidth, uint32_t backBufferHeight);
int CursorSizeForScale(float scale);

// The size a change to `index` in `mode` asks for: the desktop for borderless, else the
// table size; {0, 0} for an index outside the table.
Resolution DisplaySize(int index, int mode);
// The mode the device is in now.
int CurrentDisplayMode(const RenderDevice& device);

// What follows a change once its result is known.
struct DisplayChangeOutcome {
  int promptCode = 0;          // 1 keep or revert, 3 failed; 0 no prompt
  bool saveIndex = false;      // save the options with the requested index
  bool restorePrevious = false;  // save the previous size and mode back
  std::string notice;          // a timed notice to show, empty for none
};
DisplayChangeOutcome DecideDisplayChange(int result, bool prompt, bool revert, int index);

inline constexpr const char* kRevertFailedNotice = "Não foi possível voltar à resolução anterior.";
inline constexpr const char* kChangeFailedNotice = "Não foi possível aplicar a resolução.";
