/*
 * Holds the value rules that make settings from outside usable. Page JSON passes through
 * settings_from_json, which reads each field with a fallback and then forces it into range, so a
 * bad field never rejects the whole object. settings_json goes the other way and adds the
 * resolution list for the form. The parsing and range functions keep no state and can be called in
 * any order.
 */
#include "settings_data.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "utf8_text.h"

namespace launcher::settings {

namespace {

// The position in this table is the stored setting, counted from 1, so entries must not be sorted
// or inserted in the middle: 1366x768 is number 12 although it follows 1600x1080. The array size
// is fixed by kResolutionCount; a missing entry would be filled with zeros and listed as "0x0".
constexpr std::array<std::pair<int, int>, kResolutionCount> kResolutions{{
    {640, 480},   {800, 600},   {1024, 768},  {1280, 720},  {1280, 800},  {1280, 960},  {1280, 1024},
    {1440, 900},  {1600, 900},  {1600, 1024}, {1600, 1080}, {1366, 768},  {1680, 1050}, {1920, 1080},
    {1920, 1200}, {2560, 1080}, {2560, 1440}, {3440, 1440}, {3840, 2160},
}};

constexpr auto kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr auto kIntMax = std::numeric_limits<std::int32_t>::max();

bool is_c_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// A JSON number as a 32-bit integer: fractions round half away from zero, then saturate.
std::optional<std::int32_t> json_int(const nlohmann::json& value) {
  // Unsigned must be tested first, because is_number_integer is true for unsigned values too, and
  // one above the signed 64-bit range would turn negative when read as signed.
  if (value.is_number_unsigned())
    return static_cast<std::int32_t>(std::min<std::uint64_t>(value.get<std::uint64_t>(), kIntMax));
  if (value.is_number_integer())
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value.get<std::int64_t>(), kIntMin, kIntMax));
  if (value.is_number_float()) {
    const double number = value.get<double>();
    // NaN passes through a clamp unchanged, and converting it to an integer is undefined, so it is
    // caught here. Infinities are handled by the clamp.
    if (std::isnan(number)) return 0;
    return static_cast<std::int32_t>(std::clamp(std::round(number), double(kIntMin), double(kIntMax)));
  }
  return std::nullopt;
}

// The fallback covers a missing field or one that is not a number. A number out of range is
// returned as it is, for the caller to limit.
std::int32_t int_field(const nlohmann::json& object, const char* name, std::int32_t fallback) {
  const auto it = object.find(name);
  if (it == object.end()) return fallback;
  return json_int(*it).value_or(fallback);
}

bool flag_field(const nlohmann::json& object, const char* name, bool fallback) {
  const auto it = object.find(name);
  return it != object.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

// The words are matched exactly, case included; "Fullscreen" gives window mode.
std::int32_t display_mode_from_json(const nlohmann::json& object) {
  const auto it = object.find("display_mode");
  if (it == object.end() || !it->is_string()) return 1;
  const auto& word = it->get_ref<const std::string&>();
  if (word == "fullscreen") return 0;
  if (word == "borderless") return 2;
  return 1;
}

const char* display_mode_word(std::int32_t mode) {
  if (mode == 0) return "fullscreen";
  if (mode == 2) return "borderless";
  return "window";
}

}  // namespace

// The whole text must match, with no trimming, so " 1" and "on" both keep the current value.
bool parse_flag(std::string_view text, bool current) {
  for (const char* on : {"1", "yes", "sim", "true"})
    if (iequals_ascii(text, on)) return true;
  for (const char* off : {"0", "no", "nao", "false"})
    if (iequals_ascii(text, off)) return false;
  return current;
}

std::optional<std::int32_t> parse_int(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && is_c_space(text[at])) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  if (at == text.size() || text[at] < '0' || text[at] > '9') return std::nullopt;
  std::int64_t value = 0;
  // Capped at one above the largest 32-bit value, so that a negated result can still reach the
  // smallest: "-9999999999" stops at 2147483648 and gives -2147483648, while the positive form is
  // clamped to 2147483647. The cap also keeps the next multiplication by ten well within 64 bits,
  // however many digits follow.
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
    value = std::min<std::int64_t>(value * 10 + (text[at] - '0'), std::int64_t(kIntMax) + 1);
  if (negative) value = -value;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, kIntMin, kIntMax));
}

// An index out of range becomes 2, which is 800x600. That differs from a missing field, which
// takes the default of 7, 1280x1024.
std::int32_t checked_res_index(std::int32_t value) { return value >= 1 && value <= kResolutionCount ? value : 2; }

std::int32_t clamp_percent(std::int32_t value) { return std::clamp(value, 0, 100); }

// Adding 2 before the division rounds to the nearest step: 97 gives 99 / 5 = 19 and so 95, while
// 98 gives 20 and so 100. The test near the top of the range keeps that addition from overflowing.
// A quotient below 16 means less than 80, so 77 and negative values give 75.
std::int32_t normalize_ui_scale(std::int32_t value) {
  const std::int32_t q = (value > kIntMax - 2 ? kIntMax : value + 2) / 5;
  if (q < 16) return 75;
  return std::min<std::int64_t>(std::int64_t(q) * 5, 200);
}

SettingsData settings_from_json(const nlohmann::json& value) {
  static const nlohmann::json kEmpty = nlohmann::json::object();
  // Null, an array or any other kind is read as an empty object, so each field takes its default.
  const auto& object = value.is_object() ? value : kEmpty;
  const SettingsData defaults;
  SettingsData data;
  data.res_index = checked_res_index(int_field(object, "res_index", defaults.res_index));
  data.display_mode = display_mode_from_json(object);
  data.sfx_volume = clamp_percent(int_field(object, "sfx_volume", defaults.sfx_volume));
  data.music_volume = clamp_percent(int_field(object, "music_volume", defaults.music_volume));
  data.brightness = clamp_percent(int_field(object, "brightness", defaults.brightness));
  data.hardware_cursor = flag_field(object, "hardware_cursor", defaults.hardware_cursor);
  data.camera_rotation = flag_field(object, "camera_rotation", defaults.camera_rotation);
  data.camera_lock = flag_field(object, "camera_lock", defaults.camera_lock);
  data.dxt_textures = flag_field(object, "dxt_textures", defaults.dxt_textures);
  // Any number other than 1 becomes 0, unlike view_distance below, which moves to the nearest end
  // of its range.
  data.key_type = int_field(object, "key_type", defaults.key_type) == 1 ? 1 : 0;
  data.view_distance = std::clamp(int_field(object, "view_distance", defaults.view_distance), 0, 2);
  data.hide_scenery = flag_field(object, "hide_scenery", defaults.hide_scenery);
  data.hide_effects = flag_field(object, "hide_effects", defaults.hide_effects);
  data.hide_skill_effects = flag_field(object, "hide_skill_effects", defaults.hide_skill_effects);
  data.show_fps = flag_field(object, "show_fps", defaults.show_fps);
  data.ui_scale_percent = normalize_ui_scale(int_field(object, "ui_scale_percent", defaults.ui_scale_percent));
  return data;
}

// Numbers are written as they stand, without range checks; only the display mode is mapped, and an
// unknown mode becomes "window". The added "resolutions" member is for the reader alone, as
// settings_from_json ignores it.
nlohmann::json settings_json(const SettingsData& data) {
  return nlohmann::json{
      {"res_index", data.res_index},
      {"display_mode", display_mode_word(data.display_mode)},
      {"sfx_volume", data.sfx_volume},
      {"music_volume", data.music_volume},
      {"brightness", data.brightness},
      {"hardware_cursor", data.hardware_cursor},
      {"camera_rotation", data.camera_rotation},
      {"camera_lock", data.camera_lock},
      {"dxt_textures", data.dxt_textures},
      {"key_type", data.key_type},
      {"view_distance", data.view_distance},
      {"hide_scenery", data.hide_scenery},
      {"hide_effects", data.hide_effects},
      {"hide_skill_effects", data.hide_skill_effects},
      {"show_fps", data.show_fps},
      {"ui_scale_percent", data.ui_scale_percent},
      {"resolutions", resolution_list()},
  };
}

nlohmann::json resolution_list() {
  auto list = nlohmann::json::array();
  for (int i = 0; i < kResolutionCount; ++i)
    list.push_back({{"index", i + 1},
                    {"label", std::to_string(kResolutions[i].first) + "x" + std::to_string(kResolutions[i].second)}});
  return list;
}

}  // namespace launcher::settings
