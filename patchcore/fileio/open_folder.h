#pragma once
// A folder held open, so that many files below it are opened by their relative paths.
#include <filesystem>

namespace patchcore::fileio {

class OpenFolder {
public:
  // Not valid when the folder cannot be opened; files below it then cannot be opened either.
  explicit OpenFolder(const std::filesystem::path& folder);
  ~OpenFolder();
  OpenFolder(const OpenFolder&) = delete;
  OpenFolder& operator=(const OpenFolder&) = delete;

  int fd() const { return fd_; }

private:
  int fd_ = -1;
};

}  // namespace patchcore::fileio
