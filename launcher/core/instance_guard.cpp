/*
 * Uses an flock on a file to decide which launcher is first, and a Unix socket beside it to pass
 * on the request to raise the window. The first launcher keeps the lock for the life of its
 * InstanceLock, whose thread accepts connections and runs the callback for a valid request. A
 * later launcher fails to get the lock, connects, writes one byte and reports that it is not the
 * first. The kernel drops the lock when its holder dies, so a leftover lock file does no harm.
 */
#include "instance_guard.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace launcher {

namespace {

constexpr const char* kLockName = "ZefLauncher.lock";
constexpr const char* kSocketName = "ZefLauncher.sock";
constexpr char kRaise = 'R';

bool socket_address(const std::filesystem::path& path, sockaddr_un& address) {
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  const std::string text = path.string();
  // The path must fit with its terminating zero; a longer one is refused instead of being cut to a
  // different name.
  if (text.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
  return true;
}

int listen_on(const std::filesystem::path& path) {
  sockaddr_un address{};
  if (!socket_address(path, address)) return -1;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  ::unlink(path.c_str());  // left by a launcher that died; we hold the lock now
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 4) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Only a process of the same user may raise the window.
bool same_user(int fd) {
  ucred credentials{};
  socklen_t size = sizeof credentials;
  return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 &&
         credentials.uid == ::getuid();
}

bool usable_private_folder(const std::filesystem::path& folder) {
  struct stat st {};
  // lstat does not follow links, so a symbolic link to a folder is refused. Write permission for
  // group or others also disqualifies it: 0755 passes, 0775 does not.
  return ::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
         (st.st_mode & 0022) == 0;
}

}  // namespace

InstanceLock::InstanceLock(int lock_fd, int listen_fd) : lock_fd_(lock_fd), listen_fd_(listen_fd) {
  // Without a socket no thread starts; the lock still works, but requests to raise the window
  // cannot arrive.
  if (listen_fd_ >= 0) listener_ = std::thread([this] { listen_loop(); });
}

InstanceLock::~InstanceLock() {
  if (listen_fd_ >= 0) ::shutdown(listen_fd_, SHUT_RDWR);  // wakes the blocked accept
  // The thread must be gone before the socket is closed, or it could call accept on a descriptor
  // number already reused for something else.
  if (listener_.joinable()) listener_.join();
  if (listen_fd_ >= 0) ::close(listen_fd_);
  ::close(lock_fd_);  // releases the lock for the next launcher
}

std::unique_ptr<InstanceLock> InstanceLock::acquire(const std::filesystem::path& folder) {
  const auto lock_path = folder / kLockName;
  // O_CLOEXEC matters here: an flock belongs to the open file, so a started game that inherited
  // the descriptor would keep the lock after the launcher ended.
  const int fd = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return nullptr;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return nullptr;
  }
  return std::unique_ptr<InstanceLock>(new InstanceLock(fd, listen_on(folder / kSocketName)));
}

// Requests that arrive before a callback is set are dropped, not kept for later.
void InstanceLock::on_raise(std::function<void()> callback) {
  std::lock_guard guard(callback_lock_);
  callback_ = std::move(callback);
}

void InstanceLock::listen_loop() {
  for (;;) {
    const int peer = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (peer < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      return;  // shut down
    }
    char request = 0;
    // The loop serves one peer at a time, so a peer that connects and sends nothing may hold it up
    // for 2 seconds at most.
    timeval timeout{2, 0};
    ::setsockopt(peer, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    const bool asked = same_user(peer) && ::read(peer, &request, 1) == 1 && request == kRaise;
    ::close(peer);
    if (!asked) continue;
    // The callback runs with the lock held, so it must not call on_raise itself, which would
    // deadlock.
    std::lock_guard guard(callback_lock_);
    if (callback_) callback_();
  }
}

namespace main {

std::filesystem::path instance_folder() {
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime && usable_private_folder(runtime))
    return runtime;
  std::filesystem::path folder = "/tmp/zeflauncher-" + std::to_string(::getuid());
  ::mkdir(folder.c_str(), 0700);
  return folder;
}

// True means only that the byte was written, not that the window was raised.
bool ask_to_raise(const std::filesystem::path& folder) {
  sockaddr_un address{};
  if (!socket_address(folder / kSocketName, address)) return false;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const bool sent = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                    ::write(fd, &kRaise, 1) == 1;
  ::close(fd);
  return sent;
}

SingleInstance ensure_single_instance() {
  const auto folder = instance_folder();
  // A folder that another user could tamper with is not trusted: run without the lock.
  if (!usable_private_folder(folder)) return {true, nullptr};
  if (auto lock = InstanceLock::acquire(folder)) return {true, std::move(lock)};
  // acquire returns null both when the lock is taken and when the file cannot be opened. Opening
  // it once more tells the two apart: if that works, another launcher is taken to hold the lock.
  const int probe = ::open((folder / kLockName).c_str(), O_RDONLY | O_CLOEXEC);
  if (probe < 0) return {true, nullptr};  // the lock file cannot be opened at all
  ::close(probe);
  ask_to_raise(folder);
  return {false, nullptr};
}

}  // namespace main
}  // namespace launcher
