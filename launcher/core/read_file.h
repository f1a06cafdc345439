#pragma once
// Reads a whole file; nothing when it cannot be opened or read.
#include <filesystem>
#include <optional>
#include <string>

namespace launcher {

std::optional<std::string> read_file(const std::filesystem::path& path);

}  // namespace launcher
