#pragma once
// The options form's commands: "settings_get", "settings_save" and "prefs_save". They run
// on the main thread and read both option files again for every answer.
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "command.h"
#include "event.h"

namespace launcher::options {

// The settings event: both files read (defaults and `read_error` when Config.bin cannot
// be), the launcher's preferences, and whether the game runs.
SettingsEv settings_event(const std::filesystem::path& game_dir, bool game_running);

// The events answering an options command, in order; nothing for other commands.
std::optional<std::vector<Event>> handle_command(const Command& command, const std::filesystem::path& game_dir,
                                                 const std::function<bool()>& is_game_running);
// The same in demo mode, where no save writes anything.
std::optional<std::vector<Event>> handle_command_demo(const Command& command, const std::filesystem::path& game_dir,
                                                      const std::function<bool()>& is_game_running);

}  // namespace launcher::options
