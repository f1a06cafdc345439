#pragma once
// The launcher's own preferences, kept in "launcher_settings.ini" in the game folder
// (the patch engine's ignore rules leave that file alone).
#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

namespace launcher {

enum class OnPlay : std::uint8_t { Minimize, Close, KeepOpen };

struct Prefs {
  OnPlay on_play = OnPlay::Minimize;
  std::optional<std::uint32_t> max_kbps;  // 1..1000000, none = no limit
  bool operator==(const Prefs&) const = default;
};

namespace settings {

constexpr std::uint32_t kMaxKbps = 1000000;

Prefs read_prefs(const std::filesystem::path& game_dir);
std::error_code save_prefs(const std::filesystem::path& game_dir, const Prefs& prefs);
Prefs prefs_from_json(const nlohmann::json& value);
nlohmann::json prefs_to_json(const Prefs& prefs);
std::optional<OnPlay> parse_on_play(std::string_view text);
std::string_view on_play_word(OnPlay on_play);

}  // namespace settings
}  // namespace launcher
