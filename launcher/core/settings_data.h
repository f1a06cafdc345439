#pragma once
// The game's own options that the launcher's form edits, as the page sees them, and the
// value rules shared by the option files and the page's JSON.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string_view>

namespace launcher {

struct SettingsData {
  std::int32_t res_index = 7;      // 1..19
  std::int32_t display_mode = 1;   // 0 full screen, 1 window, 2 borderless
  std::int32_t sfx_volume = 50;    // 0..100
  std::int32_t music_volume = 50;  // 0..100
  std::int32_t brightness = 57;    // 0..100
  bool hardware_cursor = true;
  bool camera_rotation = false;  // inverted camera
  bool camera_lock = false;
  bool dxt_textures = true;
  std::int32_t key_type = 0;       // 0 or 1
  std::int32_t view_distance = 1;  // the form offers 0..2
  bool hide_scenery = false;
  bool hide_effects = false;
  bool hide_skill_effects = false;
  bool show_fps = false;
  std::int32_t ui_scale_percent = 100;  // 75..200 in steps of 5
  bool operator==(const SettingsData&) const = default;
};

namespace settings {

inline constexpr int kResolutionCount = 19;

// "1", "yes", "sim", "true" turn on, "0", "no", "nao", "false" off (ASCII case ignored);
// any other text keeps `current`.
bool parse_flag(std::string_view text, bool current);
// Leading white space, one sign, at least one digit; the rest ignored; saturates.
std::optional<std::int32_t> parse_int(std::string_view text);

// The resolution index when 1..19, else 2.
std::int32_t checked_res_index(std::int32_t value);
std::int32_t clamp_percent(std::int32_t value);
// 75..200 in steps of 5: ((v + 2) / 5) x 5, below 75 gives 75.
std::int32_t normalize_ui_scale(std::int32_t value);

// The page's `settings` object; a field missing or of another kind takes its default.
SettingsData settings_from_json(const nlohmann::json& value);
// The settings with "resolutions" added; members in ascending name order.
nlohmann::json settings_json(const SettingsData& data);
// [{"index": 1, "label": "640x480"}, ...] in the game client's order.
nlohmann::json resolution_list();

}  // namespace settings
}  // namespace launcher
