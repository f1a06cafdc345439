/*
 * Replaces a file by open, write, fsync, close and rename within the target's own folder. Once the
 * temporary file is open, the first error is kept, stops the rename and has the temporary file
 * unlinked.
 */
#include "write_atomic.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "patchcore/release/version.h"

namespace launcher {

namespace {

std::error_code last_error() { return {errno, std::generic_category()}; }

std::error_code write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    // write may take fewer bytes than asked or be interrupted by a signal, so the loop goes on
    // with the rest.
    const auto n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return last_error();
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return {};
}

}  // namespace

std::error_code write_atomic(const std::filesystem::path& target, std::string_view bytes) {
  if (auto status = patchcore::release::clear_readonly(target); !status.ok()) return status.error().io_code();
  std::filesystem::path temp = target;
  temp += ".tmp";
  if (auto status = patchcore::release::clear_readonly(temp); !status.ok()) return status.error().io_code();

  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return last_error();
  std::error_code ec = write_all(fd, bytes);
  // Without the flush, a crash soon after the rename could leave the target's name on an
  // incomplete file.
  if (!ec && ::fsync(fd) != 0) ec = last_error();
  if (::close(fd) != 0 && !ec) ec = last_error();
  if (!ec && ::rename(temp.c_str(), target.c_str()) != 0) ec = last_error();
  if (ec) ::unlink(temp.c_str());
  return ec;
}

}  // namespace launcher
