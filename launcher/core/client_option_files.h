#pragma once
// The game client's option files in the game folder, "Config.bin" (little-endian 16-bit
// words) and "client_settings.ini", as the launcher's form reads and writes them. The
// client owns both formats; the launcher changes only its nine words and seven keys and
// carries everything else (docs/formats-options.md).
#include <filesystem>
#include <string>
#include <system_error>
#include <variant>

#include "settings_data.h"

namespace launcher::settings {

struct ReadError {
  std::error_code error;
};

// The bytes of Config.bin; a missing file is empty, any other failure an error.
std::variant<std::string, ReadError> read_config_bin(const std::filesystem::path& game_dir);

// The options of both files, or the error of reading Config.bin. A missing or unreadable
// ini gives its fields' defaults.
std::variant<SettingsData, ReadError> read_client_settings(const std::filesystem::path& game_dir);

// The form's fields from the two files' bytes (the ini may be absent).
SettingsData settings_from_files(std::string_view config_bin, const std::string* ini);

enum class SaveOutcome { Saved, ReadFailed, WriteFailed };
struct SaveResult {
  SaveOutcome outcome = SaveOutcome::Saved;
  std::error_code error;  // WriteFailed: the first failure
};

// Writes both files atomically. Nothing is written when Config.bin or an existing ini
// cannot be read (the ini's failure is reported as WriteFailed with its read error); the
// ini is still written when Config.bin's write failed.
SaveResult write_client_settings(const std::filesystem::path& game_dir, const SettingsData& data);

// The new files' bytes from the old ones (an empty ini when it was missing).
std::string config_bin_bytes(std::string_view old_bytes, const SettingsData& data);
std::string client_settings_ini(std::string_view old_ini, const SettingsData& data);

}  // namespace launcher::settings
