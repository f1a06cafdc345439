#pragma once
// The verified write: a byte stream goes into "<dest>.tmp" while it is hashed, and the
// temporary file becomes the destination only when its size and SHA-256 are the expected
// ones. On any failure the destination is untouched and the temporary file is removed.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "patchcore/error/update_error.h"
#include "patchcore/objects/byte_source.h"

namespace patchcore {

// What a file must be: 64 lowercase hex digits of SHA-256 and a size in bytes.
struct ExpectedEntry {
  std::string sha256;
  std::uint64_t size = 0;
};

namespace objects {

using WriteProgress = std::function<void(std::uint64_t)>;

// "<path>.tmp": ".tmp" appended to the whole name.
std::filesystem::path temp_path(const std::filesystem::path& path);

// "objects/<first two characters>/<digest>" ("00" when there is no clean prefix).
std::string object_path(std::string_view digest);

Status write_verified(ByteSource& source, const std::filesystem::path& dest, const ExpectedEntry& expected,
                      const WriteProgress& progress);

}  // namespace objects
}  // namespace patchcore
