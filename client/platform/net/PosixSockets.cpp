// The POSIX backend of the socket services.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <mutex>
#include <unordered_map>

#include "platform/net/SocketWatcher.h"
#include "platform/net/Sockets.h"

namespace platform {
namespace {

// Each thread has its own last error. A call that succeeds does not reset it, so it means
// something only right after a failure.
thread_local SocketError t_lastError = SocketError::None;

SocketError FromErrno(int error) {
  switch (error) {
    case EAGAIN:
#if EWOULDBLOCK != EAGAIN
    case EWOULDBLOCK:
#endif
    case EINPROGRESS:
      return SocketError::WouldBlock;
    case ECONNRESET:
    case EPIPE:
    case ECONNABORTED:
      return SocketError::ConnectionClosed;
    case EADDRINUSE:
    case EACCES:
      return SocketError::AddressInUse;
    case ECONNREFUSED:
      return SocketError::ConnectionRefused;
    case ENOTCONN:
      return SocketError::NotConnected;
    // ETIMEDOUT from AwaitConnection ends up here, which gives Connect its SocketError::Other on a
    // timeout.
    default:
      return SocketError::Other;
  }
}

// Must run before another system call can change errno. It returns false so that a caller can
// write "succeeded || Fail()".
bool Fail() {
  t_lastError = FromErrno(errno);
  return false;
}

sockaddr_in Ipv4(uint32_t address, uint16_t port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(address);
  a.sin_port = htons(port);
  return a;
}

// Waits for a connection under way to be made; false with errno set when it fails or is
// not made within kConnectTimeoutMs.
bool AwaitConnection(int fd) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kConnectTimeoutMs);
  pollfd watched{fd, POLLOUT, 0};
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      errno = ETIMEDOUT;
      return false;
    }
    // The wait is worked out again on each pass, so interruptions by signals cannot stretch the
    // total: after one at 2000 ms, at most 3000 ms of the 5000 remain.
    const int ready = poll(&watched, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) return false;
    if (ready == 0) continue;  // the deadline is checked above
    // A refused connection also wakes the poll, so readiness alone proves nothing; SO_ERROR tells
    // whether the connection was made. Its value goes into errno for Fail to read.
    int error = 0;
    socklen_t length = sizeof error;
    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) < 0) return false;
    errno = error;
    return error == 0;
  }
}

class PosixSockets final : public SocketBackend {
public:
  bool Startup() override { return SocketWatcher::Instance().Start(); }

  SocketHandle OpenTcp() override {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    if (fd < 0) {
      Fail();
      return kNoSocket;
    }
    // Packets are small and each is flushed at once: do not hold them back.
    const int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    std::lock_guard lock(mutex_);
    // Handles count up from 1, which leaves 0 for kNoSocket. They are not descriptor numbers,
    // because the system reuses those after a close and an old handle could then reach a newer
    // connection.
    const SocketHandle handle = nextHandle_++;
    fds_[handle] = fd;
    return handle;
  }

  bool Bind(SocketHandle socket, uint16_t port) override {
    const int fd = Fd(socket);
    if (fd < 0) return false;
    const sockaddr_in a = Ipv4(INADDR_ANY, port);
    return ::bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0 || Fail();
  }

  bool Connect(SocketHandle socket, uint32_t address, uint16_t port) override {
    const int fd = Fd(socket);
    if (fd < 0) return false;
    // The wait is bounded: a server that never answers would otherwise hold the caller
    // (the window thread) for the system's own limit of minutes.
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0) return Fail();
    const sockaddr_in a = Ipv4(address, port);
    // An interrupted connect goes on in the background, as one in progress does, so both are
    // waited for and not called again.
    const bool made = ::connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0 ||
                      ((errno == EINPROGRESS || errno == EINTR) && AwaitConnection(fd));
    // Restoring the flags may overwrite errno, which Fail still needs.
    const int error = errno;
    fcntl(fd, F_SETFL, flags);
    errno = error;
    return made || Fail();
  }

  bool SelectNotify(SocketHandle socket, WindowHandle window, uint32_t message,
                    uint32_t events) override {
    const int fd = Fd(socket);
    if (fd < 0) return false;
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0) return Fail();
    if (!SocketWatcher::Instance().Start()) {
      t_lastError = SocketError::Other;
      return false;
    }
    // The socket is already non-blocking here, before the first notice can be posted, so a receive
    // made in answer to a notice cannot hang the window thread.
    SocketWatcher::Instance().Watch(socket, fd, window, message, events);
    return true;
  }

  int Send(SocketHandle socket, const void* data, int size) override {
    const int fd = Fd(socket);
    if (fd < 0) return -1;
    ssize_t sent;
    do {
      // MSG_NOSIGNAL turns a write to a broken connection into EPIPE; otherwise SIGPIPE would end
      // the process by default. The count returned may be smaller than size, and the caller has to
      // send the rest.
      sent = ::send(fd, data, static_cast<size_t>(size), MSG_NOSIGNAL);
    } while (sent < 0 && errno == EINTR);
    if (sent < 0) {
      Fail();
      return -1;
    }
    return static_cast<int>(sent);
  }

  int Receive(SocketHandle socket, void* data, int size) override {
    const int fd = Fd(socket);
    if (fd < 0) return -1;
    ssize_t got;
    do {
      got = ::recv(fd, data, static_cast<size_t>(size), 0);
    } while (got < 0 && errno == EINTR);
    // The error is recorded before Rearm, whose own system calls may change errno.
    if (got < 0) Fail();
    // Rearming comes after the read, so the watcher looks at what is left over. It happens on
    // failure too: a receive that found nothing must not silence later notices.
    SocketWatcher::Instance().Rearm(socket);
    return got < 0 ? -1 : static_cast<int>(got);
  }

  SocketError LastError() override { return t_lastError; }

  void Close(SocketHandle socket) override {
    int fd;
    {
      std::lock_guard lock(mutex_);
      auto it = fds_.find(socket);
      if (it == fds_.end()) return;
      fd = it->second;
      fds_.erase(it);
    }
    // Forget comes before the close: once closed, the number may be given to a new socket, and the
    // watcher must not hold an entry for it then. The map entry went first, so a second Close of
    // the same handle returns early.
    SocketWatcher::Instance().Forget(socket);
    ::close(fd);
  }

private:
  // The descriptor of a handle, or -1 (with the error set) for a handle that is not open.
  int Fd(SocketHandle socket) {
    std::lock_guard lock(mutex_);
    auto it = fds_.find(socket);
    if (it != fds_.end()) return it->second;
    t_lastError = SocketError::NotConnected;
    return -1;
  }

  std::mutex mutex_;
  std::unordered_map<SocketHandle, int> fds_;
  SocketHandle nextHandle_ = 1;
};

PosixSockets& Posix() {
  // Allocated and never destroyed, so code that runs while the process ends can still use it.
  static PosixSockets& sockets = *new PosixSockets();
  return sockets;
}

// Not owned: an installed backend must stay alive until it is replaced or null is set.
SocketBackend* g_backend = nullptr;

}  // namespace

SocketBackend& Sockets() { return g_backend ? *g_backend : Posix(); }

void SetSocketBackend(SocketBackend* backend) { g_backend = backend; }

}  // namespace platform
