/*
 * Answers the options commands with events for the page and gives the status and notes services
 * empty bodies. A command is matched by kind and becomes a list of events; an empty optional means
 * the command belongs to someone else, while an empty list means it was handled and there is
 * nothing to tell. Preferences pass through JSON in both directions and live on disk, so no state
 * is held here between calls.
 */
#include "stand_ins.h"

#include "prefs.h"

namespace launcher {

namespace options {

namespace {

// Reads the preferences from disk on every call, so a get that follows a save shows what was
// saved.
SettingsEv settings_event(const std::filesystem::path& game_dir, bool game_running) {
  SettingsEv event;
  event.prefs = settings::prefs_to_json(settings::read_prefs(game_dir));
  event.game_running = game_running;
  return event;
}

}  // namespace

std::optional<std::vector<Event>> handle_command(const Command& command, const std::filesystem::path& game_dir,
                                                 const std::function<bool()>& is_game_running) {
  switch (command.kind) {
    case CommandKind::SettingsGet:
      return std::vector<Event>{settings_event(game_dir, is_game_running())};
    case CommandKind::PrefsSave: {
      if (const auto ec = settings::save_prefs(game_dir, settings::prefs_from_json(command.value)))
        return std::vector<Event>{
            ipc::make_toast(ToastKind::Error, "Não foi possível salvar as preferências: " + ec.message())};
      return std::vector<Event>{};
    }
    case CommandKind::SettingsSave:
      // The game's own options are not written from here yet; the preferences saved
      // just before are, and the form stays open with the player's edits.
      return std::vector<Event>{
          ipc::make_toast(ToastKind::Error, "As opções do jogo ainda não podem ser salvas pelo launcher.")};
    default:
      return std::nullopt;
  }
}

std::optional<std::vector<Event>> handle_command_demo(const Command& command) {
  if (command.kind != CommandKind::SettingsGet && command.kind != CommandKind::SettingsSave &&
      command.kind != CommandKind::PrefsSave)
    return std::nullopt;
  // Default preferences are sent, so no game folder is needed. Of the three kinds accepted above,
  // SettingsSave alone sets `saved`.
  SettingsEv event;  // demo mode never writes
  event.prefs = settings::prefs_to_json(Prefs{});
  event.saved = command.kind == CommandKind::SettingsSave;
  return std::vector<Event>{event};
}

}  // namespace options

namespace status {

void start_status_poller(const std::string&, const EventSink&, const LogHandle&) {}

std::vector<NoteItem> load_notes_cache(const std::filesystem::path&) { return {}; }

// Starts no thread; the cell is created at 1, done, so a caller that polls it has nothing to wait
// for.
std::shared_ptr<std::atomic<std::uint8_t>> start_notes_thread(const std::vector<std::string>&,
                                                              const std::filesystem::path&, const EventSink&,
                                                              const LogHandle&, const std::shared_ptr<NewsShared>&) {
  return std::make_shared<std::atomic<std::uint8_t>>(1);
}

}  // namespace status

}  // namespace launcher
