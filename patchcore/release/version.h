#pragma once
// A release version of three numbers, and the small release helpers the engine and the
// launcher share: the current time as RFC 3339 text and clearing a read-only file.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "patchcore/error/update_error.h"

namespace patchcore {

struct Version {
  std::uint32_t major = 0;
  std::uint32_t minor = 0;
  std::uint32_t revision = 0;

  // Three decimal numbers joined by '.', leading zeros allowed; BadVersion with the
  // whole input otherwise.
  static Result<Version> parse(std::string_view text);
  // "1.2.3".
  std::string to_string() const;
  bool operator==(const Version&) const = default;
};

namespace release {

using patchcore::Version;

// The wall clock in UTC, e.g. "2026-12-13T09:55:55.25Z" (no fraction at a whole second).
std::string now_rfc3339();
// The same for a given instant, counted in nanoseconds since 1970 (may be negative).
std::string format_rfc3339(std::int64_t unix_nanos);

// Makes an existing file writable before it is replaced. A missing path, a folder or a
// symbolic link is left alone and is success.
Status clear_readonly(const std::filesystem::path& path);

}  // namespace release
}  // namespace patchcore
