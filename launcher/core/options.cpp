/*
 * Answers the options form's commands with lists of events. After a successful save the settings
 * event is built by reading the files again, so the form shows what was stored rather than what it
 * sent. The demo handler stands in front of the normal one: it answers both save commands itself
 * and passes everything else on.
 */
#include "options.h"

#include <string>

#include "client_option_files.h"
#include "prefs.h"

namespace launcher::options {

namespace {

constexpr const char* kConfigUnreadable = "Não foi possível ler o Config.bin (arquivo em uso?). Tente de novo.";

// A running game blocks the save before the command's value is even parsed. Failures answer with a
// toast alone, without a settings event.
std::vector<Event> save_settings(const Command& command, const std::filesystem::path& game_dir,
                                 const std::function<bool()>& is_game_running) {
  if (is_game_running()) return {ipc::make_toast(ToastKind::Error, "Feche o jogo para alterar as opções.")};
  const auto result = settings::write_client_settings(game_dir, settings::settings_from_json(command.value));
  switch (result.outcome) {
    case settings::SaveOutcome::Saved: {
      // The check at the top has just found the game not running, so false is passed without
      // asking again.
      auto event = settings_event(game_dir, false);
      event.saved = true;
      return {ipc::make_toast(ToastKind::Ok, "Opções salvas."), event};
    }
    case settings::SaveOutcome::WriteFailed:
      return {ipc::make_toast(ToastKind::Error, "Não foi possível salvar as opções: " + result.error.message())};
    case settings::SaveOutcome::ReadFailed: break;
  }
  return {ipc::make_toast(ToastKind::Error, kConfigUnreadable)};
}

// Unlike save_settings, this also works while the game runs; the running state only fills the
// answer. Success brings no toast.
std::vector<Event> save_prefs(const Command& command, const std::filesystem::path& game_dir,
                              const std::function<bool()>& is_game_running) {
  if (const auto ec = settings::save_prefs(game_dir, settings::prefs_from_json(command.value)))
    return {ipc::make_toast(ToastKind::Error, "Não foi possível salvar as preferências: " + ec.message())};
  return {settings_event(game_dir, is_game_running())};
}

}  // namespace

SettingsEv settings_event(const std::filesystem::path& game_dir, bool game_running) {
  SettingsEv event;
  const auto read = settings::read_client_settings(game_dir);
  if (const auto* data = std::get_if<SettingsData>(&read)) {
    event.settings = settings::settings_json(*data);
  } else {
    // Defaults stand in so that the form still has values, and `read_error` tells them apart from
    // real ones. The preferences are read in either case.
    event.settings = settings::settings_json(SettingsData{});
    event.read_error = kConfigUnreadable;
  }
  event.prefs = settings::prefs_to_json(settings::read_prefs(game_dir));
  event.game_running = game_running;
  return event;
}

std::optional<std::vector<Event>> handle_command(const Command& command, const std::filesystem::path& game_dir,
                                                 const std::function<bool()>& is_game_running) {
  switch (command.kind) {
    case CommandKind::SettingsGet: return std::vector<Event>{settings_event(game_dir, is_game_running())};
    case CommandKind::SettingsSave: return save_settings(command, game_dir, is_game_running);
    case CommandKind::PrefsSave: return save_prefs(command, game_dir, is_game_running);
    // No value means that the command is not an options command, which differs from an empty list:
    // handled, with nothing to send.
    default: return std::nullopt;
  }
}

std::optional<std::vector<Event>> handle_command_demo(const Command& command, const std::filesystem::path& game_dir,
                                                      const std::function<bool()>& is_game_running) {
  switch (command.kind) {
    case CommandKind::SettingsSave: {
      auto event = settings_event(game_dir, is_game_running());
      // The event reports a save, yet its values come from the files, so the form's edits are not
      // in it.
      event.saved = true;
      return std::vector<Event>{ipc::make_toast(ToastKind::Info, "Demonstração: as opções não são gravadas."), event};
    }
    case CommandKind::PrefsSave: return std::vector<Event>{};
    // Only commands other than the two saves get here, so the normal handler never writes in demo
    // mode.
    default: return handle_command(command, game_dir, is_game_running);
  }
}

}  // namespace launcher::options
