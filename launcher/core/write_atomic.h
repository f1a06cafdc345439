#pragma once
// Replaces a file so that a reader sees the old content or the complete new one: the
// bytes go to "<name>.tmp" beside it, are flushed to the disk and renamed over the target.
#include <filesystem>
#include <string_view>
#include <system_error>

namespace launcher {

// Returns the first error; the old target stays untouched and no temporary file is left.
// Missing folders are not created.
std::error_code write_atomic(const std::filesystem::path& target, std::string_view bytes);

}  // namespace launcher
