#pragma once
// SHA-256 of files, as the lowercase hex text the documents carry.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "patchcore/error/update_error.h"

namespace patchcore::scan {

class Sha256 {
public:
  Sha256();
  ~Sha256();
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;
  void update(std::string_view bytes);
  // 64 lowercase hex digits; ends the computation.
  std::string hex();

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

struct FileHash {
  std::string sha256;
  std::uint64_t size = 0;
};

// The file's digest and size, read in 256 KiB blocks; Io for an open or read failure.
Result<FileHash> hash_file(const std::filesystem::path& path);
// The same for a file `relative` below an open folder that holds `size` bytes; nothing,
// without reading it, for a file of another size. The size read is in the result: a file
// may grow while it is read. Checking many files of one folder so builds no path and
// walks none from the root for each.
Result<std::optional<FileHash>> hash_file_of_size_at(int folder_fd, const char* relative, std::uint64_t size);

std::string sha256_hex(std::string_view bytes);

}  // namespace patchcore::scan
