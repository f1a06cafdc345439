#include "patchcore/fileio/durability.h"

#include <unistd.h>

#include <cerrno>

#include "patchcore/fileio/open_folder.h"

namespace patchcore::fileio {

Status sync_file_system(const std::filesystem::path& folder) {
  const OpenFolder open(folder);
  if (open.fd() < 0) return UpdateError::io_errno(errno);
  return sync_file_system_at(open.fd());
}

Status sync_file_system_at(int folder_fd) {
  // One sync of the file system costs far less than a sync of each file: the journal is
  // committed once for the whole batch.
  if (::syncfs(folder_fd) != 0) return UpdateError::io_errno(errno);
  return success();
}

}  // namespace patchcore::fileio
