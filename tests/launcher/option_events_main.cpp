// Writes the settings, notes and status events the launcher's real code makes, for the
// page tests in Chromium:
//   launcher_option_events OUT_DIR
// OUT_DIR/option-events.json holds {"<name>": event}: the settings of a game folder whose
// files hold stored options, the settings when Config.bin cannot be read, the release notes
// read from a cache whose notes hold markup, and the status of two endpoint answers.
#include <filesystem>
#include <fstream>
#include <iostream>

#include "ConfigBinWords.h"
#include "event.h"
#include "options.h"
#include "release_notes.h"
#include "server_status.h"

namespace fs = std::filesystem;

namespace {

void write(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

nlohmann::json event_value(const launcher::Event& event) { return nlohmann::json::parse(launcher::event_json(event)); }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "uso: launcher_option_events SAIDA\n";
    return 2;
  }
  const fs::path out = argv[1];
  const fs::path game = out / "option-game";
  fs::remove_all(game);
  // Resolution 14, borderless, effects 80, music 20, brightness 65, no hardware cursor.
  write(game / "Config.bin", launchertest::config_words({7000, 14, 2, 80, 20, -1, 65, 1, 1, 2, 1, 1, 0, 1, 1}));
  write(game / "client_settings.ini", "view_distance=3\nshow_fps=sim\nui_scale=125\nchat_reino=no\n");
  write(game / "launcher_cache" / "notes.json",
        R"([{"cliver":41,"version":"1.4.1","date":"2026-10-18T09:00:00-03:00","notes":"<img src=x onerror=\"window.__pwned=1\"> <b>Mira</b>\n- <script>window.__pwned=2</script>"},)"
        R"({"cliver":42,"version":"1.4.2","date":"2026-10-19T09:00:00-03:00","notes":"Leilões & taxas\n- Compre"}])");
  const fs::path unreadable = out / "option-unreadable";
  fs::remove_all(unreadable);
  fs::create_directories(unreadable / "Config.bin");

  const nlohmann::json events{
      {"settings", event_value(launcher::options::settings_event(game, false))},
      {"settings_running", event_value(launcher::options::settings_event(game, true))},
      {"settings_unreadable", event_value(launcher::options::settings_event(unreadable, false))},
      {"notes", event_value(launcher::NotesEv{launcher::status::load_notes_cache(game)})},
      {"status_online", event_value(launcher::status::status_from_document(R"({"online":true,"players":37})"))},
      {"status_offline", event_value(launcher::status::status_from_document("<html>503</html>"))},
  };
  std::ofstream(out / "option-events.json", std::ios::binary) << events.dump(2);
  return 0;
}
