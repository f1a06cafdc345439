#pragma once
// "version.ini" in the game folder records which release the folder holds:
//   [client]
//   version=1.4.2
//   cliver=37
#include <cstdint>
#include <filesystem>
#include <optional>

#include "patchcore/error/update_error.h"
#include "patchcore/release/version.h"

namespace patchcore {

struct InstalledVersion {
  Version version;
  std::uint32_t cliver = 0;  // 1 to 2147483647
};

namespace release {

// None for a missing, unreadable or malformed file: a fresh installation to every caller.
std::optional<InstalledVersion> read_version_ini(const std::filesystem::path& game_dir);
// Parses the file's text (exposed for tests and the launcher's display).
std::optional<InstalledVersion> parse_version_ini(std::string_view bytes);

// Writes the file through "version.ini.tmp", flushed to disk, then renamed over the old
// one: the file is always either the old one or the complete new one.
Status write_version_ini(const std::filesystem::path& game_dir, const Version& version,
                         std::uint32_t cliver);

}  // namespace release
}  // namespace patchcore
