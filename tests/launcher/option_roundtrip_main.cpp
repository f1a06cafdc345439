// The launcher's half of the option files' round trip with the client: reads the options
// the client saved in DIR, changes one of them and saves them the launcher's way.
//   launcher_option_roundtrip DIR FIELD VALUE      (VALUE as JSON)
#include <iostream>

#include "client_option_files.h"

int main(int argc, char** argv) {
  using namespace launcher;
  if (argc != 4) {
    std::cerr << "uso: launcher_option_roundtrip PASTA CAMPO VALOR\n";
    return 2;
  }
  const auto read = settings::read_client_settings(argv[1]);
  if (!std::holds_alternative<SettingsData>(read)) return 1;
  auto form = settings::settings_json(std::get<SettingsData>(read));
  form[argv[2]] = nlohmann::json::parse(argv[3]);
  const auto saved = settings::write_client_settings(argv[1], settings::settings_from_json(form));
  return saved.outcome == settings::SaveOutcome::Saved ? 0 : 1;
}
