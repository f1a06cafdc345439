#pragma once
// The status frame and the target frame in the character-state skin's look. The field
// scene keeps its classic layout wherever these report false (no skin file).
#include <cstdint>

class SControl;
class SControlContainer;
class SPanel;
class SProgressBar;
class SText;

// Decoration ids: the small bar's frame (under the status frame), the two bar overlays and
// the small bar's cap (over the bars).
inline constexpr uint32_t kSmallBarFrameId = 0x7A510001, kBarAOverlayId = 0x7A510002, kBarBOverlayId = 0x7A510003,
                          kSmallBarCapId = 0x7A510004;

// The field scene's status-frame controls, filled before each call.
struct CharStateHud {
  SPanel* frame = nullptr;
  SPanel* portrait = nullptr;
  SProgressBar* barA = nullptr;
  SProgressBar* barB = nullptr;
  SProgressBar* smallBar = nullptr;  // may be missing
  SControl* levelLabel = nullptr;
  SControl* nameLabel = nullptr;
  SText* valuesA[2] = {};  // current, maximum
  SText* valuesB[2] = {};

  // Restyles the frame once (its picture, the bars' fills and the decorations), then lays
  // it out on every call; false without an active skin or without the frame, the two bars
  // or the frame's parent.
  static bool ApplySkin(CharStateHud* hud);
};

// A ready-made skinned target frame's eight parts.
struct TargetFrameParts {
  SPanel* panel = nullptr;
  SPanel* face = nullptr;
  SProgressBar* hpBar = nullptr;
  SProgressBar* mpBar = nullptr;
  SText* hpText = nullptr;
  SText* mpText = nullptr;
  SText* levelText = nullptr;
  SText* nameText = nullptr;
};

// Builds the target frame as the status frame at three quarters of its size, in the UI
// root; false (the parts left empty) without an active skin or a container.
bool ApplyTargetFrameSkin(SControlContainer* container, TargetFrameParts* parts);
