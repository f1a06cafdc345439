#pragma once
// Start-up and the event loop call the options form, the server status and the
// release-notes thread through these names. Until those services arrive they do the least
// that keeps the page truthful: the options commands answer with the launcher's
// preferences (which are kept for real) and refuse to save the game's options, and the
// status and notes send nothing.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app_event.h"
#include "command.h"
#include "event.h"
#include "launcher_log.h"
#include "news_shared.h"

namespace launcher {

namespace options {
// The page's "settings_get", "settings_save" and "prefs_save"; nothing for other commands.
std::optional<std::vector<Event>> handle_command(const Command& command, const std::filesystem::path& game_dir,
                                                 const std::function<bool()>& is_game_running);
std::optional<std::vector<Event>> handle_command_demo(const Command& command);
}  // namespace options

namespace status {
void start_status_poller(const std::string& status_url, const EventSink& sink, const LogHandle& log);
std::vector<NoteItem> load_notes_cache(const std::filesystem::path& game_dir);
// The notes thread's status cell: 0 running, 1 done, 2 failed.
std::shared_ptr<std::atomic<std::uint8_t>> start_notes_thread(const std::vector<std::string>& base_urls,
                                                              const std::filesystem::path& game_dir,
                                                              const EventSink& sink, const LogHandle& log,
                                                              const std::shared_ptr<NewsShared>& news);
}  // namespace status

}  // namespace launcher
