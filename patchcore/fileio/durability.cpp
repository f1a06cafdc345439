#include "patchcore/fileio/durability.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace patchcore::fileio {

Status sync_file_system(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return UpdateError::io_errno(errno);
  // One sync of the file system costs far less than a sync of each file: the journal is
  // committed once for the whole batch.
  const int rc = ::syncfs(fd);
  const int err = errno;
  ::close(fd);
  if (rc != 0) return UpdateError::io_errno(err);
  return success();
}

}  // namespace patchcore::fileio
