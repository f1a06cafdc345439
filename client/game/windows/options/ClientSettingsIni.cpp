/*
 * Translates between ini text and the option record. Reading splits the text into lines, looks
 * each key up in one table and lets that entry's function store the value in g_Settings. Writing
 * produces the known keys in a fixed order, and the same table decides which old lines belong to
 * someone else and are carried over. A key that is written but absent from the table would
 * therefore be ignored on load and written a second time on save.
 */
#include "game/windows/options/ClientSettingsIni.h"

#include <algorithm>
#include <limits>

#include "game/windows/TextHelpers.h"
#include "game/windows/options/ClientSettings.h"

namespace {

using Apply = void (*)(ClientSettings& s, std::string_view value);

// The field is a template argument, so each instance is a plain function that fits the key table.
// Unrecognised text leaves the flag as it was.
template <uint8_t ClientSettings::*Flag>
void FlagValue(ClientSettings& s, std::string_view value) {
  s.*Flag = ParseYesNo(value, s.*Flag);
}

// Text without a number leaves the field alone; a number is stored unchecked, and sanitising
// afterwards brings it into range.
template <int32_t ClientSettings::*Field>
void NumberValue(ClientSettings& s, std::string_view value) {
  if (const auto number = ParseDecimal(value)) s.*Field = *number;
}

template <int32_t GraphicsValues::*Field>
void CustomNumberValue(ClientSettings& s, std::string_view value) {
  if (const auto number = ParseDecimal(value)) s.custom.*Field = *number;
}

struct IniKey {
  std::string_view name;
  Apply apply;
};

// The 25 keys the client knows; the first whose name matches decides.
constexpr IniKey kKeys[] = {
    {"view_distance",
     [](ClientSettings& s, std::string_view v) { s.view_distance = ParseDecimal(v).value_or(0); }},
    {"hide_scenery", FlagValue<&ClientSettings::hide_scenery>},
    {"hide_effects", FlagValue<&ClientSettings::hide_effects>},
    {"hide_skill_effects", FlagValue<&ClientSettings::hide_skill_effects>},
    {"show_fps", FlagValue<&ClientSettings::show_fps>},
    {"camera_lock", FlagValue<&ClientSettings::camera_lock>},
    {"chat_reino", FlagValue<&ClientSettings::chat_reino>},
    {"chat_cidadao", FlagValue<&ClientSettings::chat_cidadao>},
    {"chat_pvt", FlagValue<&ClientSettings::chat_pvt>},
    {"chat_guilda", FlagValue<&ClientSettings::chat_guilda>},
    {"joystick_floating", FlagValue<&ClientSettings::joystick_floating>},
    {"vsync",
     [](ClientSettings& s, std::string_view v) { s.custom.vsync = ParseYesNoInt(v, s.custom.vsync); }},
    {"ui_scale", NumberValue<&ClientSettings::ui_scale>},
    {"phone_fps", NumberValue<&ClientSettings::phone_fps>},
    {"touch_hud", NumberValue<&ClientSettings::touch_hud>},
    {"touch_move", NumberValue<&ClientSettings::touch_move>},
    {"anisotropy", CustomNumberValue<&GraphicsValues::anisotropy>},
    {"msaa", CustomNumberValue<&GraphicsValues::msaa>},
    {"fps_cap", CustomNumberValue<&GraphicsValues::fps_cap>},
    {"shadows", CustomNumberValue<&GraphicsValues::shadows>},
    {"fxaa", CustomNumberValue<&GraphicsValues::fxaa>},
    {"sharpen", CustomNumberValue<&GraphicsValues::sharpen>},
    {"bloom", CustomNumberValue<&GraphicsValues::bloom>},
    {"grass", CustomNumberValue<&GraphicsValues::grass>},
    {"gfx_preset",
     [](ClientSettings& s, std::string_view v) {
       // Unlike the plain number keys, an unknown name does not keep the earlier value but selects
       // Auto.
       if (!ParseGraphicsPresetName(v, s.gfx_preset)) s.gfx_preset = kPresetAuto;
     }},
};

// Indexed by preset number, so the order must follow kPresetAuto to kPresetCustom.
constexpr std::string_view kPresetNames[] = {"auto", "low", "medium", "high", "ultra", "custom"};

// Returns a pointer into the static table, or null for a key the client does not know; loading
// skips such a line while saving preserves it.
const IniKey* FindKey(std::string_view key) {
  for (const IniKey& known : kKeys)
    if (EqualsIgnoringAsciiCase(key, known.name)) return &known;
  return nullptr;
}

// A line of an ini text split into its trimmed key and value.
struct IniLine {
  std::string key, value;
};

// The key and value of a line, or nothing for blank lines, comments and lines without '='.
std::optional<IniLine> SplitLine(std::string_view raw) {
  // Works on a copy because trimming changes the string in place.
  std::string line(raw);
  TrimWhitespace(line);
  if (line.empty() || line[0] == '#' || line[0] == ';') return std::nullopt;
  // Only the first '=' separates: "a=b=c" gives the key "a" and the value "b=c".
  const size_t equals = line.find('=');
  if (equals == std::string::npos) return std::nullopt;
  IniLine split{line.substr(0, equals), line.substr(equals + 1)};
  TrimWhitespace(split.key);
  TrimWhitespace(split.value);
  return split;
}

// Calls `visit` with each line of the text, without its LF.
template <typename Visit>
void ForEachLine(std::string_view text, Visit visit) {
  while (!text.empty()) {
    const size_t end = text.find('\n');
    // Without a further LF, end is npos and substr takes the whole rest, so an unterminated last
    // line is still visited.
    visit(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
}

void AppendLine(std::string& out, std::string_view key, std::string_view value) {
  out.append(key).append("=").append(value).append("\n");
}
void AppendLine(std::string& out, std::string_view key, int32_t value) {
  AppendLine(out, key, std::to_string(value));
}
std::string_view YesNo(int32_t flag) { return flag ? "yes" : "no"; }

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

// The cast loses nothing: the result is 0, 1 or the fallback, which was 8 bits wide already.
uint8_t ParseYesNo(std::string_view text, uint8_t fallback) {
  return static_cast<uint8_t>(ParseYesNoInt(text, fallback));
}

int32_t ParseYesNoInt(std::string_view text, int32_t fallback) {
  for (std::string_view yes : {"yes", "true", "1", "sim"})
    if (EqualsIgnoringAsciiCase(text, yes)) return 1;
  for (std::string_view no : {"no", "false", "0", "nao"})
    if (EqualsIgnoringAsciiCase(text, no)) return 0;
  return fallback;
}

// Leaves `preset` untouched when no name matches, so the caller chooses the fallback.
bool ParseGraphicsPresetName(std::string_view text, int32_t& preset) {
  for (int32_t value = kPresetAuto; value <= kPresetCustom; ++value) {
    if (EqualsIgnoringAsciiCase(text, kPresetNames[value])) {
      preset = value;
      return true;
    }
  }
  return false;
}

std::optional<int32_t> ParseDecimal(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  bool negative = false;
  // Accepts a single sign; in "+-5" the next character is no digit, and the result is empty.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == text.size() || !IsAsciiDigit(text[i])) return std::nullopt;
  // Digits past the limit keep the value at the limit.
  const int64_t limit = negative ? -int64_t{std::numeric_limits<int32_t>::min()}
                                 : int64_t{std::numeric_limits<int32_t>::max()};
  // The 64-bit magnitude is capped after each digit, so the next step cannot overflow. For
  // "2147483650", the last step gives 2147483650, which is cut to 2147483647; a negative number
  // may reach 2147483648.
  int64_t magnitude = 0;
  for (; i < text.size() && IsAsciiDigit(text[i]); ++i)
    magnitude = std::min(magnitude * 10 + (text[i] - '0'), limit);
  return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

void ParseClientSettingsIni(std::string_view text) {
  ForEachLine(text, [](std::string_view raw) {
    const auto line = SplitLine(raw);
    if (!line) return;
    // Lines apply in file order, so a repeated key overrides the earlier one. If the repeat holds
    // no valid value, most keys keep the earlier value, but view_distance becomes 0 and gfx_preset
    // becomes Auto.
    if (const IniKey* key = FindKey(line->key)) key->apply(g_Settings, line->value);
  });
}

// Expects a sanitised record, since numbers are written as they stand. What is written here has to
// be readable by the functions in the key table.
std::string FormatClientSettingsIni(const ClientSettings& s) {
  std::string out(kClientSettingsIniHeader);
  AppendLine(out, "view_distance", s.view_distance);
  const std::pair<std::string_view, uint8_t> flags[] = {
      {"hide_scenery", s.hide_scenery}, {"hide_effects", s.hide_effects},
      {"hide_skill_effects", s.hide_skill_effects}, {"show_fps", s.show_fps},
      {"camera_lock", s.camera_lock}, {"chat_reino", s.chat_reino},
      {"chat_cidadao", s.chat_cidadao}, {"chat_pvt", s.chat_pvt},
      {"chat_guilda", s.chat_guilda}};
  for (const auto& [key, flag] : flags) AppendLine(out, key, YesNo(flag));
  AppendLine(out, "ui_scale", s.ui_scale);
  AppendLine(out, "phone_fps", s.phone_fps);
  AppendLine(out, "joystick_floating", YesNo(s.joystick_floating));
  AppendLine(out, "touch_hud", s.touch_hud);
  AppendLine(out, "touch_move", s.touch_move);
  const bool custom = s.gfx_preset == kPresetCustom;
  // Guards the name table against a preset number outside its range, which is written as "auto".
  const bool named = s.gfx_preset >= kPresetAuto && s.gfx_preset <= kPresetCustom;
  AppendLine(out, "gfx_preset", kPresetNames[named ? s.gfx_preset : kPresetAuto]);
  // The nine custom values are written only with the Custom preset; otherwise the output ends with
  // the preset name.
  if (!custom) return out;
  const GraphicsValues& v = s.custom;
  const std::pair<std::string_view, int32_t> values[] = {
      {"anisotropy", v.anisotropy}, {"msaa", v.msaa},       {"vsync", v.vsync},
      {"fps_cap", v.fps_cap},       {"shadows", v.shadows}, {"fxaa", v.fxaa},
      {"sharpen", v.sharpen},       {"bloom", v.bloom},     {"grass", v.grass}};
  for (const auto& [key, value] : values) {
    // An unset value gets no line, so the next load leaves that field at its default.
    if (value == -1) continue;
    // The reader takes vsync as a yes/no word, unlike the other custom values, which it reads as
    // numbers.
    if (key == "vsync") AppendLine(out, key, YesNo(value));
    else AppendLine(out, key, value);
  }
  return out;
}

// Comments, blank lines and lines without '=' are dropped too. That keeps the header from piling
// up, because each save writes it anew. Repeated unknown keys are all kept.
std::string ForeignIniLines(std::string_view oldText) {
  std::string out;
  ForEachLine(oldText, [&out](std::string_view raw) {
    const auto line = SplitLine(raw);
    // Known keys are skipped even when their old value was invalid, since the formatter writes the
    // current options itself.
    if (!line || FindKey(line->key) != nullptr) return;
    while (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);  // part of the line end
    out.append(raw).append("\n");
  });
  return out;
}
