#pragma once
// "Config.bin" and "client_settings.ini" from a listing of one statement a line
// (docs/formats-options.md):
//   config-bytes N        Config.bin is N bytes: the template, then zero bytes
//   word N VALUE          Config.bin word N (also past the template) holds VALUE
//   FIELD VALUE           an option by its Config.bin field or ini key
//   line TEXT             the rest of the line as an ini line, as it is
//   no-config, no-ini     that file is not written
// '#' at the start of a line makes it a comment.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace optionfiles {

struct OptionFiles {
  std::optional<std::vector<uint8_t>> config;  // nothing: not written
  std::optional<std::string> ini;
};

// The files of a listing; throws std::invalid_argument naming the line of a bad statement.
OptionFiles BuildOptionFiles(std::string_view listing);

// Writes the files that are there into the folder; false when one cannot be written.
bool WriteOptionFiles(const OptionFiles& files, const std::string& folder);

}  // namespace optionfiles
