/*
 * Guards against a second running copy with a non-blocking exclusive flock on a file whose name
 * combines the given name, user id and desktop. Acquire has three outcomes: a held lock, nothing
 * when the lock is taken, or an empty object holding -1 when the file cannot be used. The
 * descriptor is the lock, so moving the object hands it over and closing it releases it. The file
 * itself stays on disk; its presence means nothing.
 */
#include "platform/SingleInstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <utility>

namespace platform {
namespace {

// The desktop a window of this process opens on, as a file-name part: ":1.0" and ":1" are
// the same X display, so the screen number is left out.
std::string LockDesktopName() {
  std::string desktop;
  if (const char* x = std::getenv("DISPLAY"); x != nullptr && *x != '\0') {
    desktop = x;
    // The dot is searched only after the last colon, since a host name may contain dots:
    // "my.host:10.0" becomes "my.host:10", then "my.host_10".
    const auto colon = desktop.rfind(':');
    const auto dot = colon == std::string::npos ? std::string::npos : desktop.find('.', colon);
    if (dot != std::string::npos) desktop.resize(dot);
  } else if (const char* wayland = std::getenv("WAYLAND_DISPLAY"); wayland != nullptr && *wayland != '\0') {
    desktop = wayland;
  } else {
    return "none";
  }
  // A Wayland display may be a full path, whose slashes would otherwise act as folders in the file
  // name.
  for (char& c : desktop)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_')) c = '_';
  return desktop;
}

}  // namespace

std::string SingleInstanceLock::PathFor(std::string_view name) {
  std::error_code ec;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::filesystem::path folder = (runtime && std::filesystem::is_directory(runtime, ec))
                                     ? std::filesystem::path(runtime)
                                     : std::filesystem::temp_directory_path(ec);
  const std::string file = std::string(name) + "-" + std::to_string(getuid()) + "-" + LockDesktopName() + ".lock";
  return (folder / file).string();
}

std::optional<SingleInstanceLock> SingleInstanceLock::Acquire(std::string_view name, std::string* problem) {
  const std::string path = PathFor(name);
  const auto unguarded = [&](const char* step) {
    if (problem != nullptr) *problem = path + ": " + step + ": " + std::strerror(errno);
    return SingleInstanceLock(-1);
  };
  // Not through a link: in a shared temporary folder another user could have placed one.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return unguarded("open");
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // close may overwrite errno, which both the check and the problem text still need.
    const int error = errno;
    ::close(fd);
    errno = error;
    if (error == EWOULDBLOCK) return std::nullopt;
    return unguarded("flock");
  }
  return SingleInstanceLock(fd);
}

SingleInstanceLock::SingleInstanceLock(SingleInstanceLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)) {}

SingleInstanceLock& SingleInstanceLock::operator=(SingleInstanceLock&& other) noexcept {
  if (this != &other) {
    Release();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

SingleInstanceLock::~SingleInstanceLock() { Release(); }

void SingleInstanceLock::Release() {
  // Resetting to -1 makes repeated calls harmless, including the destructor's after an explicit
  // release.
  if (fd_ >= 0) ::close(std::exchange(fd_, -1));
}

}  // namespace platform
