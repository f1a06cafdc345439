// What the options window shows for each option of the edited copy, and which rows are grey.
// Graphics rows show the values the renderer would use (the preset resolved on this adapter),
// not the raw custom words.
#include <string>

#include "game/core/app/NewApp.h"
#include "game/render/DisplayModes.h"
#include "game/windows/options/GpuCaps.h"
#include "game/windows/options/GraphicsValues.h"
#include "game/windows/options/SettingsPanel.h"

namespace {

constexpr const char* kUnsupported = "Não suportado";

// The array bound is deduced from the table passed in, so the range check follows the table when
// names are added or removed. A value outside it gives "?" instead of reading past the end: 4 in a
// table of four names is out, 3 is the last one in.
template <size_t N>
const char* Pick(const char* const (&names)[N], int32_t value) {
  return value >= 0 && value < static_cast<int32_t>(N) ? names[value] : "?";
}

const char* YesNo(uint8_t flag) { return flag != 0 ? "Sim" : "Não"; }

// "Desligado" for 0, else the value followed by "x" (anisotropy, MSAA).
std::string Multiplier(int32_t value) { return value == 0 ? "Desligado" : std::to_string(value) + "x"; }

std::string Size(Resolution size) { return std::to_string(size.width) + "x" + std::to_string(size.height); }

// Borderless mode shows the desktop's size and ignores res_index, whatever the edited copy still
// holds there. In the other modes res_index counts from 1, so both 0 and kResolutionCount + 1 give
// "?" and ResolutionAt is not called for them.
std::string ResolutionText(const ClientSettings& s) {
  if (s.display_mode == kDisplayBorderless) return "Área de trabalho " + Size(DisplaySize(0, kDisplayBorderless));
  if (s.res_index < 1 || s.res_index > kResolutionCount) return "?";
  return Size(ResolutionAt(s.res_index));
}

// The automatic preset is answered before the table lookup, and names the class found on this
// adapter in brackets. DetectClass must therefore number its classes as kPresets does: a result of
// 3 reads "Automático (Alto)", and one outside 0 to 5 puts "?" in the brackets.
std::string PresetText(int32_t preset, const GpuCaps& caps) {
  static constexpr const char* kPresets[6] = {"", "Baixo", "Médio", "Alto", "Ultra", "Personalizado"};
  if (preset == kPresetAuto) return std::string("Automático (") + Pick(kPresets, caps.DetectClass()) + ")";
  return Pick(kPresets, preset);
}

// VSync is tested first because it makes the cap idle; IsOptionDisabled greys the row on the same
// condition. With VSync off, a cap of 0 means no limit, and 60 reads "60 FPS".
std::string FpsCapText(const GraphicsValues& g) {
  if (g.vsync != 0) return "Inativo (VSync)";
  return g.fps_cap == 0 ? "Sem limite" : std::to_string(g.fps_cap) + " FPS";
}

// Sharpen and bloom: 2 and above are the strongest.
int32_t UpToTwo(int32_t level) { return level > 2 ? 2 : level; }

// Adapter support is tested before the value, so an unsupported row says so whatever number is
// stored. Grass is the default case: the caller must pass only options between kAnisotropy and
// kGrass, or an unrelated one would be shown as a grass length.
std::string GraphicsText(int option, const GraphicsValues& g, const GpuCaps& caps) {
  static constexpr const char* kShadows[4] = {"Desligado", "Simples", "Baixo", "Alto"};
  static constexpr const char* kSharpen[3] = {"Desligada", "Leve", "Média"};
  static constexpr const char* kBloom[3] = {"Desligado", "Leve", "Forte"};
  static constexpr const char* kGrass[4] = {"Desligado", "Curta", "Média", "Longa"};
  const bool post = caps.postSupport != 0;
  switch (option) {
    case SettingsPanel::kAnisotropy: return caps.maxAnisotropy < 2 ? kUnsupported : Multiplier(g.anisotropy);
    case SettingsPanel::kMsaa: return !IsMsaaSupported(caps) ? kUnsupported : Multiplier(g.msaa);
    case SettingsPanel::kVsync: return caps.immediatePresent == 0 ? kUnsupported : YesNo(g.vsync != 0);
    case SettingsPanel::kFpsCap: return FpsCapText(g);
    case SettingsPanel::kShadows: return Pick(kShadows, g.shadows);
    case SettingsPanel::kFxaa: return !post ? kUnsupported : g.fxaa != 0 ? "Ligado" : "Desligado";
    // Only the upper side is clamped: a level of 5 becomes 2 and reads "Média", while a negative
    // level passes through UpToTwo and ends as "?" in Pick.
    case SettingsPanel::kSharpen: return !post ? kUnsupported : Pick(kSharpen, UpToTwo(g.sharpen));
    case SettingsPanel::kBloom: return !post ? kUnsupported : Pick(kBloom, UpToTwo(g.bloom));
    default: return Pick(kGrass, g.grass);
  }
}

}  // namespace

// Options stored as plain fields are answered by the switch. The graphics rows fall through to the
// range test below it, because their values must first be resolved against the preset and the
// adapter.
std::string SettingsPanel::FormatOptionValue(int option) const {
  static constexpr const char* kModes[3] = {"Tela cheia", "Janela", "Sem bordas"};
  static constexpr const char* kDistances[4] = {"Curta", "Normal", "Longa", "Muito longa"};
  const ClientSettings& s = edited;
  switch (option) {
    case kResolution: return ResolutionText(s);
    case kDisplayMode: return Pick(kModes, s.display_mode);
    case kBrightness: return std::to_string(s.brightness);
    case kUiScale: return std::to_string(s.ui_scale) + "%";
    case kDxtTextures: return YesNo(s.dxt_textures);
    case kViewDistance: return Pick(kDistances, s.view_distance);
    case kHideScenery: return YesNo(s.hide_scenery);
    case kHideEffects: return YesNo(s.hide_effects);
    case kHideSkillEffects: return YesNo(s.hide_skill_effects);
    case kShowFps: return YesNo(s.show_fps);
    case kPreset: return PresetText(s.gfx_preset, ReadGpuCaps());
    case kSfxVolume: return std::to_string(s.sfx_volume);
    case kMusicVolume: return std::to_string(s.music_volume);
    case kCursor: return s.hardware_cursor != 0 ? "Hardware" : "Desenhado pelo jogo";
    case kInvertCamera: return YesNo(s.invert_camera);
    case kCameraLock: return YesNo(s.camera_lock);
    case kKeys: return s.key_type == 1 ? "Alternativas" : "RYN";
    case kChatReino: return YesNo(s.chat_reino);
    case kChatCidadao: return YesNo(s.chat_cidadao);
    case kChatPvt: return YesNo(s.chat_pvt);
    case kChatGuilda: return YesNo(s.chat_guilda);
    default: break;
  }
  // This relies on the graphics options being consecutive in the enum from kAnisotropy to kGrass.
  // An option added between them needs its own case in GraphicsText as well.
  if (option >= kAnisotropy && option <= kGrass) return GraphicsText(option, ResolveEffectiveGraphics(s), ReadGpuCaps());
  return "?";
}

// The adapter tests here repeat those in GraphicsText, so a row that reads "Não suportado" is also
// grey. Change a threshold in both places, or a grey row would show a normal value.
bool SettingsPanel::IsOptionDisabled(int option) const {
  switch (option) {
    case kResolution: return edited.display_mode == kDisplayBorderless;
    case kAnisotropy: return ReadGpuCaps().maxAnisotropy < 2;
    case kMsaa: return !IsMsaaSupported(ReadGpuCaps());
    case kVsync: return ReadGpuCaps().immediatePresent == 0;
    // The resolved VSync value is used, not the raw field, so the cap is also greyed when the
    // chosen preset is what turns VSync on.
    case kFpsCap: return ResolveEffectiveGraphics(edited).vsync != 0;
    case kFxaa:
    case kSharpen:
    case kBloom: return ReadGpuCaps().postSupport == 0;
    case kChatReino:
    case kChatCidadao:
    case kChatPvt:
    case kChatGuilda: return !ChatBoxesEnabled();
    default: return false;
  }
}

// The pointer leads into the edited copy itself, so a write through it changes the value that
// FormatOptionValue shows next. Options without a slider give nullptr, which the caller has to
// check before using it.
int32_t* SettingsPanel::GetSliderField(int option) {
  switch (option) {
    case kBrightness: return &edited.brightness;
    case kUiScale: return &edited.ui_scale;
    case kSfxVolume: return &edited.sfx_volume;
    case kMusicVolume: return &edited.music_volume;
    default: return nullptr;
  }
}

// The leading :: selects the free function; without it the name would resolve to this member,
// which takes no argument. Before the application object exists the list is empty.
std::vector<int> SettingsPanel::ValidResolutions() const {
  if (g_App == nullptr) return {};
  return ::ValidResolutions(edited.display_mode);
}
