// The game's option files as the launcher reads them, and the page's settings JSON: the
// input is Config.bin, then the ini and the JSON, split at the first two NUL bytes. What
// the launcher writes over those files reads back as exactly the options it saved.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

#include "FuzzScratch.h"
#include "client_option_files.h"

namespace {

std::string_view take_until_nul(std::string_view& rest) {
  const auto end = rest.find('\0');
  const auto part = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
  return part;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace launcher;
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  const auto config = take_until_nul(rest);
  const std::string ini(take_until_nul(rest));
  const auto page = nlohmann::json::parse(rest, nullptr, false);

  const auto& dir = fuzz::ScratchFolder::root();
  fuzz::ScratchFolder::write("Config.bin", reinterpret_cast<const std::uint8_t*>(config.data()), config.size());
  fuzz::ScratchFolder::write("client_settings.ini", reinterpret_cast<const std::uint8_t*>(ini.data()), ini.size());
  const auto read = settings::read_client_settings(dir);
  if (!std::holds_alternative<SettingsData>(read)) std::abort();
  if (std::get<SettingsData>(read) != settings::settings_from_files(config, &ini)) std::abort();

  const auto saved = settings::settings_from_json(page.is_discarded() ? nlohmann::json() : page);
  const auto new_config = settings::config_bin_bytes(config, saved);
  const auto new_ini = settings::client_settings_ini(ini, saved);
  // Everything past the template's 30 bytes is the client's and stays as it was.
  if (new_config.size() != std::max<std::size_t>(30, config.size())) std::abort();
  if (config.size() > 30 && new_config.compare(30, std::string::npos, config.substr(30)) != 0) std::abort();
  if (settings::settings_from_files(new_config, &new_ini) != saved) std::abort();
  return 0;
}
