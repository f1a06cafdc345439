/*
 * Converts between the launcher's SettingsData and the two option files. Reading takes the fields
 * from fixed words of Config.bin, with template values for words the file lacks, and then lays the
 * ini's keys over them. Saving reads both old files first, since config_bin_bytes and
 * client_settings_ini build the new contents from the old and so keep the words and keys the form
 * does not own. Values are brought into range in both directions.
 */
#include "client_option_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "utf8_text.h"
#include "write_atomic.h"

namespace launcher::settings {

namespace {

constexpr const char* kConfigBin = "Config.bin";
constexpr const char* kClientIni = "client_settings.ini";
constexpr const char* kIniHeader = "# Opcoes extras do cliente (painel Opcoes no jogo). O resto fica no Config.bin.";
// Entry n is the default of word n, used by word_at for short files and by config_bin_bytes to
// fill up what an old file lacks.
constexpr std::array<std::int16_t, 15> kTemplate{7000, 7, 2, 50, 50, -1, 57, 2, 1, 1, 1, 0, 0, 0, 1};
constexpr std::size_t kTemplateBytes = kTemplate.size() * 2;
constexpr std::array<std::string_view, 7> kOwnedKeys{"view_distance", "hide_scenery", "hide_effects",
                                                     "hide_skill_effects", "show_fps", "camera_lock", "ui_scale"};
// The client knows one view distance more than the form offers.
constexpr std::int32_t kClientMaxViewDistance = 3;

// A file's bytes, nothing when it does not exist, or the error of reading it.
std::variant<std::optional<std::string>, ReadError> read_bytes(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // Only a missing file counts as "nothing"; errors such as denied access must stay errors, or a
    // save would replace a file whose contents were never seen.
    if (errno == ENOENT) return std::optional<std::string>{};
    return ReadError{std::error_code(errno, std::generic_category())};
  }
  std::string bytes;
  std::array<char, 65536> buffer;
  for (;;) {
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // errno is captured before close, which may overwrite it.
      const ReadError failure{std::error_code(errno, std::generic_category())};
      ::close(fd);
      return failure;
    }
    if (n == 0) break;
    bytes.append(buffer.data(), static_cast<std::size_t>(n));
  }
  ::close(fd);
  return std::optional<std::string>{std::move(bytes)};
}

std::int16_t word_at(std::string_view bytes, std::size_t n) {
  // A word counts only when both its bytes are there: word 7 needs 16 bytes, so a 15-byte file
  // gives the template's 2.
  if (bytes.size() < 2 * n + 2) return kTemplate[n];
  const auto lo = static_cast<std::uint8_t>(bytes[2 * n]);
  const auto hi = static_cast<std::uint8_t>(bytes[2 * n + 1]);
  // The bytes go through uint8_t so that a high low-byte is not sign-extended over the other: 0x58
  // 0x1B gives 7000, and 0xFF 0xFF gives -1.
  return static_cast<std::int16_t>(lo | hi << 8);
}

// Does no bounds check: the caller must have sized bytes to at least 2 * n + 2.
void put_word(std::string& bytes, std::size_t n, std::int32_t value) {
  bytes[2 * n] = static_cast<char>(value & 0xff);
  bytes[2 * n + 1] = static_cast<char>((value >> 8) & 0xff);
}

std::string_view trim_ini(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// All three are views into the parsed text, which must outlive the entries.
struct IniEntry {
  std::string_view key, value, line;  // line: as it stood, without its LF and a CR before it
};

// The key=value lines of an ini text, in file order.
std::vector<IniEntry> ini_entries(std::string_view text) {
  std::vector<IniEntry> entries;
  while (!text.empty()) {
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const auto trimmed = trim_ini(line);
    // Skipping comments also keeps the header from piling up, since client_settings_ini writes a
    // fresh one on each save.
    if (trimmed.empty() || trimmed.front() == '#' || trimmed.front() == ';') continue;
    const auto equals = trimmed.find('=');
    if (equals == std::string_view::npos) continue;
    entries.push_back({trim_ini(trimmed.substr(0, equals)), trim_ini(trimmed.substr(equals + 1)), line});
  }
  return entries;
}

bool launcher_owns(std::string_view key) {
  return std::any_of(kOwnedKeys.begin(), kOwnedKeys.end(), [&](auto owned) { return iequals_ascii(key, owned); });
}

// The ini's value of "view_distance" as the client reads it (0..3), none without the key.
std::optional<std::int32_t> stored_view_distance(std::string_view ini) {
  // The last of repeated keys wins, as in apply_ini, and an unparsable value counts as 0.
  std::optional<std::int32_t> stored;
  for (const auto& entry : ini_entries(ini))
    if (iequals_ascii(entry.key, "view_distance")) stored = parse_int(entry.value).value_or(0);
  if (stored) stored = std::clamp(*stored, 0, kClientMaxViewDistance);
  return stored;
}

void apply_ini(std::string_view ini, SettingsData& data) {
  // Kept in a named local because the entries below are views into it.
  const std::string decoded = encode_utf8(decode_utf8(ini));
  for (const auto& [key, value, line] : ini_entries(decoded)) {
    // An unparsable distance becomes 0, whereas an unparsable scale leaves the current value
    // alone.
    if (iequals_ascii(key, "view_distance")) data.view_distance = parse_int(value).value_or(0);
    else if (iequals_ascii(key, "ui_scale")) data.ui_scale_percent = parse_int(value).value_or(data.ui_scale_percent);
    else if (iequals_ascii(key, "hide_scenery")) data.hide_scenery = parse_flag(value, data.hide_scenery);
    else if (iequals_ascii(key, "hide_effects")) data.hide_effects = parse_flag(value, data.hide_effects);
    else if (iequals_ascii(key, "hide_skill_effects"))
      data.hide_skill_effects = parse_flag(value, data.hide_skill_effects);
    else if (iequals_ascii(key, "show_fps")) data.show_fps = parse_flag(value, data.show_fps);
    else if (iequals_ascii(key, "camera_lock")) data.camera_lock = parse_flag(value, data.camera_lock);
  }
  // The form stops at 2, so a stored 3 is shown as 2; client_settings_ini restores the 3 on
  // saving.
  data.view_distance = std::clamp(data.view_distance, 0, 2);
  data.ui_scale_percent = normalize_ui_scale(data.ui_scale_percent);
}

const char* yes_no(bool flag) { return flag ? "yes" : "no"; }

}  // namespace

std::variant<std::string, ReadError> read_config_bin(const std::filesystem::path& game_dir) {
  auto read = read_bytes(game_dir / kConfigBin);
  if (auto* failure = std::get_if<ReadError>(&read)) return *failure;
  return std::get<0>(read).value_or(std::string{});
}

SettingsData settings_from_files(std::string_view config_bin, const std::string* ini) {
  SettingsData data;
  data.res_index = checked_res_index(word_at(config_bin, 1));
  data.sfx_volume = clamp_percent(word_at(config_bin, 3));
  data.music_volume = clamp_percent(word_at(config_bin, 4));
  data.brightness = clamp_percent(word_at(config_bin, 6));
  // Any value but 1 means a hardware cursor, so a word missing from the file (template 2) turns it
  // on.
  data.hardware_cursor = word_at(config_bin, 7) != 1;
  const auto mode = word_at(config_bin, 9);
  // Negative words and 0 give mode 0, 2 stays 2, and everything else, such as 1 or 7, gives 1.
  data.display_mode = mode <= 0 ? 0 : mode == 2 ? 2 : 1;
  data.camera_rotation = word_at(config_bin, 11) > 0;
  // This word is inverted: 0 or less means the textures are on, matching the 0 that
  // config_bin_bytes writes for true.
  data.dxt_textures = word_at(config_bin, 12) <= 0;
  data.key_type = word_at(config_bin, 13) == 1 ? 1 : 0;
  if (ini) apply_ini(*ini, data);
  return data;
}

std::variant<SettingsData, ReadError> read_client_settings(const std::filesystem::path& game_dir) {
  auto config = read_config_bin(game_dir);
  if (auto* failure = std::get_if<ReadError>(&config)) return *failure;
  auto ini = read_bytes(game_dir / kClientIni);
  const auto* ini_bytes = std::get_if<0>(&ini);
  // Null both for a missing ini and for one that failed to read. Otherwise it points into ini,
  // which therefore has to live until the call below.
  const std::string* text = ini_bytes && *ini_bytes ? &**ini_bytes : nullptr;
  return settings_from_files(std::get<std::string>(config), text);
}

std::string config_bin_bytes(std::string_view old_bytes, const SettingsData& data) {
  // Three layers, whose order matters: template, old bytes, form fields. A 10-byte old file grows
  // to 30 bytes with words 5 to 14 from the template, while a 40-byte one keeps its length and its
  // last 10 bytes.
  std::string bytes(std::max(kTemplateBytes, old_bytes.size()), '\0');
  for (std::size_t n = 0; n < kTemplate.size(); ++n) put_word(bytes, n, kTemplate[n]);
  std::copy(old_bytes.begin(), old_bytes.end(), bytes.begin());
  put_word(bytes, 1, checked_res_index(data.res_index));
  put_word(bytes, 3, clamp_percent(data.sfx_volume));
  put_word(bytes, 4, clamp_percent(data.music_volume));
  put_word(bytes, 6, clamp_percent(data.brightness));
  put_word(bytes, 7, data.hardware_cursor ? 2 : 1);
  put_word(bytes, 9, std::clamp(data.display_mode, 0, 2));
  put_word(bytes, 11, data.camera_rotation ? 1 : 0);
  put_word(bytes, 12, data.dxt_textures ? 0 : 1);
  put_word(bytes, 13, data.key_type == 1 ? 1 : 0);
  return bytes;
}

std::string client_settings_ini(std::string_view old_ini, const SettingsData& data) {
  // The form shows a stored 3 as 2; saving that 2 back must not shorten the client's view.
  std::int32_t view_distance = std::clamp(data.view_distance, 0, 2);
  // Without the key in the old ini the optional is empty and never equals 3, so the form's 2
  // stands.
  if (view_distance == 2 && stored_view_distance(old_ini) == kClientMaxViewDistance)
    view_distance = kClientMaxViewDistance;
  std::string text = std::string(kIniHeader) + "\n";
  text += "view_distance=" + std::to_string(view_distance) + "\n";
  text += std::string("hide_scenery=") + yes_no(data.hide_scenery) + "\n";
  text += std::string("hide_effects=") + yes_no(data.hide_effects) + "\n";
  text += std::string("hide_skill_effects=") + yes_no(data.hide_skill_effects) + "\n";
  text += std::string("show_fps=") + yes_no(data.show_fps) + "\n";
  text += std::string("camera_lock=") + yes_no(data.camera_lock) + "\n";
  text += "ui_scale=" + std::to_string(normalize_ui_scale(data.ui_scale_percent)) + "\n";
  // Foreign lines follow in their old order with their inner spacing intact. Owned keys are left
  // out because they were written above; keeping them would let an old value, coming last,
  // override the new one.
  for (const auto& entry : ini_entries(old_ini))
    if (!launcher_owns(entry.key)) text.append(entry.line).push_back('\n');
  return text;
}

SaveResult write_client_settings(const std::filesystem::path& game_dir, const SettingsData& data) {
  auto config = read_config_bin(game_dir);
  if (std::holds_alternative<ReadError>(config)) return {SaveOutcome::ReadFailed, {}};
  auto ini = read_bytes(game_dir / kClientIni);
  // Both reads finish before the first write, so a failure here leaves both files as they were.
  if (auto* failure = std::get_if<ReadError>(&ini)) return {SaveOutcome::WriteFailed, failure->error};
  const auto old_ini = std::get<0>(ini).value_or(std::string{});

  const auto config_error = write_atomic(game_dir / kConfigBin, config_bin_bytes(std::get<std::string>(config), data));
  const auto ini_error = write_atomic(game_dir / kClientIni, client_settings_ini(old_ini, data));
  if (!config_error && !ini_error) return {SaveOutcome::Saved, {}};
  // When both writes fail, the error of Config.bin is the one reported.
  return {SaveOutcome::WriteFailed, config_error ? config_error : ini_error};
}

}  // namespace launcher::settings
