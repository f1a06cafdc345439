/*
 * Owns one directory descriptor for the object's lifetime; a failed open leaves it at -1.
 */
#include "patchcore/fileio/open_folder.h"

#include <fcntl.h>
#include <unistd.h>

namespace patchcore::fileio {

OpenFolder::OpenFolder(const std::filesystem::path& folder)
    : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}

OpenFolder::~OpenFolder() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace patchcore::fileio
