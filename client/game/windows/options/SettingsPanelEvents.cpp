// The options window's clicks: each changes the edited copy and previews it at once.
#include <algorithm>
#include <initializer_list>

#include "game/render/DisplayModes.h"
#include "game/ui/controls/SettingsSlider.h"
#include "game/windows/options/GpuCaps.h"
#include "game/windows/options/GraphicsValues.h"
#include "game/windows/options/SettingsPanel.h"

namespace {

// A row control's id is its block's base plus the option number, so 67111 is the value button of
// option 11. Blocks span 34 numbers to reach the last chat option, 33, and must not overlap.
constexpr uint32_t kIdValue = 67100, kIdLeft = 67140, kIdRight = 67290, kIdOptionsEnd = 34;
constexpr uint32_t kIdTabs = 67190, kIdApply = 67195, kIdCancel = 67196, kIdDefaults = 67197,
                   kIdPromptYes = 67198, kIdPromptNo = 67199, kIdClose = 67230, kIdChat = 67240,
                   kIdSlider = 67250;

bool InRange(uint32_t id, uint32_t first, uint32_t count) { return id >= first && id < first + count; }

// The channel must be 0 to 3, in the order shared by the chat ids and the chat options.
uint8_t* ChatFlag(ClientSettings& s, int channel) {
  uint8_t* flags[4] = {&s.chat_reino, &s.chat_cidadao, &s.chat_pvt, &s.chat_guilda};
  return flags[channel];
}

void Toggle(uint8_t& flag) { flag = flag != 0 ? 0 : 1; }

// The first level above `current` that `allowed` accepts, else 0.
template <class Allowed>
int32_t NextLevel(std::initializer_list<int32_t> levels, int32_t current, Allowed allowed) {
  // The levels must be listed in ascending order. With 2, 4 and 8 where only 2 and 8 are allowed,
  // 2 steps to 8, and 8 wraps to 0.
  for (int32_t level : levels)
    if (level > current && allowed(level)) return level;
  return 0;
}

bool Accepts(int mode, uint32_t width, uint32_t height) { return IsResolutionAllowed(width, height, mode); }

}  // namespace

int SettingsPanel::OnControlEvent(uint32_t id, int code) {
  if (code != 0) return 0;
  if (InRange(id, kIdValue, kIdOptionsEnd) || InRange(id, kIdRight, kIdOptionsEnd)) {
    // The value button and the right arrow both step forward. The right block has the highest ids,
    // so one comparison tells which base to subtract.
    OnOptionClicked(static_cast<int>(id - (id >= kIdRight ? kIdRight : kIdValue)), +1);
  } else if (InRange(id, kIdLeft, kIdOptionsEnd)) {
    OnOptionClicked(static_cast<int>(id - kIdLeft), -1);
  } else if (InRange(id, kIdTabs, 4)) {
    SelectTab(static_cast<int>(id - kIdTabs));
  } else if (InRange(id, kIdChat, 4)) {
    // The click counts as handled even though the disabled box changes nothing.
    if (!ChatBoxesEnabled()) return 1;
    Toggle(*ChatFlag(edited, static_cast<int>(id - kIdChat)));
    RefreshControls();
    PreviewEdited();
  } else if (InRange(id, kIdSlider, kIdOptionsEnd)) {
    const int option = static_cast<int>(id - kIdSlider);
    int32_t* field = GetSliderField(option);
    // This test must come before the row is indexed: the id block reaches option 33, while the
    // rows end at 25 and many have no slider.
    if (field == nullptr) return 0;
    *field = rows[option].slider->value;
    PreviewEdited();  // the other rows stay as they are
  } else {
    switch (id) {
      case kIdApply: Apply(); break;
      case kIdCancel:
      case kIdClose:
        CancelPreview();
        Hide();
        break;
      case kIdDefaults: {
        // Resolution and display mode keep their edited values, so restoring defaults does not
        // itself bring about a display switch. Nothing is stored until Apply runs.
        ClientSettings defaults;
        defaults.res_index = edited.res_index;
        defaults.display_mode = edited.display_mode;
        edited = defaults;
        RefreshControls();
        PreviewEdited();
        break;
      }
      case kIdPromptYes: OnPromptAnswer(); break;
      case kIdPromptNo: SettlePromptDeclined(ClosePrompt()); break;
      default: return 0;
    }
  }
  return 1;
}

// Works on the edited copy only. A case that breaks goes on to refresh the controls and preview
// the change, while a case that returns leaves everything as it was.
void SettingsPanel::OnOptionClicked(int option, int direction) {
  ClientSettings& s = edited;
  switch (option) {
    case kResolution: {
      if (s.display_mode == kDisplayBorderless) return;
      const std::vector<int> list = ValidResolutions();
      if (list.empty()) return;
      const int n = static_cast<int>(list.size());
      const auto last = std::find(list.rbegin(), list.rend(), s.res_index);
      // An index missing from the list enters at the near end: the first entry going forward, the
      // last going back.
      if (last == list.rend()) {
        s.res_index = direction > 0 ? list.front() : list.back();
      } else {
        // Turns the reverse iterator into a forward position. Adding n keeps the sum from going
        // negative: in a list of three, stepping back from position 0 gives (0 + 3 - 1) % 3 = 2,
        // and stepping on from 2 gives 0.
        const int position = static_cast<int>(list.rend() - last) - 1;
        s.res_index = list[(position + n + direction) % n];
      }
      break;
    }
    case kDisplayMode: {
      // Adding 2 modulo 3 is one step back, so mode 0 goes to mode 2 without a negative remainder.
      const int mode = (s.display_mode + (direction > 0 ? 1 : 2)) % 3;
      // Must be set before the list is fetched, because ValidResolutions reads the edited mode. A
      // resolution the new mode also allows is kept; otherwise a default that fits the mode is
      // picked.
      s.display_mode = mode;
      const std::vector<int> list = ValidResolutions();
      if (mode != kDisplayBorderless && !list.empty() && std::find(list.begin(), list.end(), s.res_index) == list.end())
        s.res_index = PickDefaultResolution([mode](uint32_t w, uint32_t h) { return Accepts(mode, w, h); });
      break;
    }
    case kDxtTextures: Toggle(s.dxt_textures); break;
    case kHideScenery: Toggle(s.hide_scenery); break;
    case kHideEffects: Toggle(s.hide_effects); break;
    case kHideSkillEffects: Toggle(s.hide_skill_effects); break;
    case kShowFps: Toggle(s.show_fps); break;
    case kCursor: Toggle(s.hardware_cursor); break;
    case kInvertCamera: Toggle(s.invert_camera); break;
    case kCameraLock: Toggle(s.camera_lock); break;
    case kKeys: s.key_type = s.key_type == 1 ? 0 : 1; break;
    case kViewDistance: s.view_distance = (s.view_distance + 1) % 4; break;
    // Ultra and Custom both go to Auto, so this row never selects Custom. Only changing a single
    // graphics value does that.
    case kPreset: s.gfx_preset = s.gfx_preset >= kPresetUltra ? kPresetAuto : s.gfx_preset + 1; break;
    case kChatReino:
    case kChatCidadao:
    case kChatPvt:
    case kChatGuilda:
      if (!ChatBoxesEnabled()) return;
      Toggle(*ChatFlag(s, option - kChatReino));
      break;
    default:
      // Slider options and numbers without a row end here and change nothing, as does a graphics
      // row that refuses the click.
      if (option < kAnisotropy || option > kGrass || !ChangeGraphicsValue(option)) return;
      break;
  }
  RefreshControls();
  PreviewEdited();
}

// Steps one graphics value from what the player sees and makes the whole set Custom, so
// the other eight keep their shown values; false when the row takes no click.
bool SettingsPanel::ChangeGraphicsValue(int option) {
  const GpuCaps caps = ReadGpuCaps();
  // Resolved values contain no -1, so each step below starts from a real level even under Auto.
  GraphicsValues g = ResolveEffectiveGraphics(edited);
  switch (option) {
    case kAnisotropy:
      if (caps.maxAnisotropy < 2) return false;
      g.anisotropy = NextLevel({2, 4, 8, 16}, g.anisotropy, [&](int32_t l) { return l <= caps.maxAnisotropy; });
      break;
    case kMsaa: {
      if (!IsMsaaSupported(caps)) return false;
      g.msaa = NextLevel({2, 4, 8}, g.msaa, [&](int32_t l) {
        return (l == 2 && caps.msaa2) || (l == 4 && caps.msaa4) || (l == 8 && caps.msaa8);
      });
      break;
    }
    case kVsync:
      if (caps.immediatePresent == 0) return false;
      g.vsync = g.vsync != 0 ? 0 : 1;
      break;
    case kFpsCap:
      // The frame limit cannot be changed while vertical sync is in effect.
      if (g.vsync != 0) return false;
      g.fps_cap = NextLevel({30, 60, 120, 144, 240}, g.fps_cap, [](int32_t) { return true; });
      break;
    case kShadows: {
      const int32_t next = g.shadows + 1;
      // Without shadow support only 0 and 1 alternate; with it the cycle is 0, 1, 2, 3 and back to
      // 0.
      g.shadows = next > 3 || (caps.shadowSupport == 0 && next > 1) ? 0 : next;
      break;
    }
    case kFxaa:
      if (caps.postSupport == 0) return false;
      g.fxaa = g.fxaa == 0 ? 1 : 0;
      break;
    case kSharpen:
    case kBloom: {
      if (caps.postSupport == 0) return false;
      int32_t& level = option == kSharpen ? g.sharpen : g.bloom;
      level = level >= 2 ? 0 : level + 1;
      break;
    }
    // Only grass gets here, since the caller admits no option outside anisotropy to grass and the
    // others have their own cases.
    default: g.grass = g.grass >= 3 ? 0 : g.grass + 1; break;
  }
  // Reached only when a value was stepped, so a refused click leaves the preset and the custom
  // values untouched.
  edited.gfx_preset = kPresetCustom;
  edited.custom = g;
  return true;
}
