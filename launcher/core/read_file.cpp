#include "read_file.h"

#include <fstream>
#include <sstream>

namespace launcher {

std::optional<std::string> read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  // Through the stream buffer: an istreambuf_iterator copy draws false warnings from GCC 12
  // in optimised builds.
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return std::move(bytes).str();
}

}  // namespace launcher
