#include "platform/net/SocketWatcher.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/Clock.h"
#include "platform/MessageQueue.h"

namespace platform {

SocketWatcher& SocketWatcher::Instance() {
  // Never destroyed: the thread may still be waiting when the process ends.
  static SocketWatcher& watcher = *new SocketWatcher();
  return watcher;
}

SocketWatcher::SocketWatcher() {
  ThreadQueue();  // the queue it posts to exists before it and outlives it
}

bool SocketWatcher::Start() {
  std::lock_guard lock(mutex_);
  if (thread_.joinable()) return true;
  wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (wakeFd_ < 0) return false;
  thread_ = std::thread([this] { Run(); });
  return true;
}

void SocketWatcher::Watch(SocketHandle socket, int fd, WindowHandle window, uint32_t message,
                          uint32_t events) {
  {
    std::lock_guard lock(mutex_);
    if (Entry* entry = Find(socket))
      *entry = Entry{socket, fd, window, message, events, true};
    else
      entries_.push_back(Entry{socket, fd, window, message, events, true});
  }
  Wake();
}

void SocketWatcher::Rearm(SocketHandle socket) {
  {
    std::lock_guard lock(mutex_);
    Entry* entry = Find(socket);
    if (!entry || entry->readArmed) return;
    entry->readArmed = true;
  }
  Wake();
}

void SocketWatcher::Forget(SocketHandle socket) {
  {
    std::lock_guard lock(mutex_);
    std::erase_if(entries_, [socket](const Entry& e) { return e.socket == socket; });
  }
  Wake();
}

SocketWatcher::Entry* SocketWatcher::Find(SocketHandle socket) {
  auto it = std::find_if(entries_.begin(), entries_.end(),
                         [socket](const Entry& e) { return e.socket == socket; });
  return it == entries_.end() ? nullptr : &*it;
}

void SocketWatcher::Wake() {
  if (wakeFd_ < 0) return;
  const uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = write(wakeFd_, &one, sizeof one);
}

void SocketWatcher::Run() {
  std::vector<pollfd> fds;
  std::vector<SocketHandle> handles;
  for (;;) {
    fds.assign(1, pollfd{wakeFd_, POLLIN, 0});
    handles.assign(1, kNoSocket);
    {
      std::lock_guard lock(mutex_);
      for (const Entry& e : entries_) {
        // A socket whose readable notice waits for a receive is only watched for failure
        // (poll always reports hang-up and errors), so its unread data is never cut short.
        fds.push_back(pollfd{e.fd, static_cast<short>(e.readArmed ? POLLIN : 0), 0});
        handles.push_back(e.socket);
      }
    }
    if (poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[0].revents & POLLIN) {
      uint64_t count = 0;
      [[maybe_unused]] const ssize_t got = read(wakeFd_, &count, sizeof count);
    }
    std::lock_guard lock(mutex_);
    for (size_t i = 1; i < fds.size(); ++i) {
      if (fds[i].revents == 0) continue;
      // The socket may have been forgotten (and its descriptor reused) since the poll.
      Entry* entry = Find(handles[i]);
      if (!entry || entry->fd != fds[i].fd) continue;
      if (!Notify(*entry, fds[i].revents)) {
        const SocketHandle done = entry->socket;
        std::erase_if(entries_, [done](const Entry& e) { return e.socket == done; });
      }
    }
  }
}

bool SocketWatcher::Notify(Entry& entry, short revents) {
  // Straight into the queue: the window list belongs to the window thread, which drops
  // messages for a window that has closed when it dispatches them.
  auto post = [&entry](uint32_t event, int error) {
    if (entry.events & event)
      ThreadQueue().Post(Msg{entry.window, entry.message, entry.socket,
                             MakeLParam(static_cast<int>(event), error), timeGetTime()});
  };
  if (entry.readArmed && (revents & (POLLIN | POLLHUP | POLLERR))) {
    char byte;
    const ssize_t got = recv(entry.fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    if (got > 0) {
      entry.readArmed = false;
      post(FD_READ, 0);
      return true;
    }
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return true;
    post(FD_CLOSE, got == 0 ? 0 : errno);
    return false;
  }
  if (revents & (POLLHUP | POLLERR)) {
    int error = 0;
    socklen_t length = sizeof error;
    getsockopt(entry.fd, SOL_SOCKET, SO_ERROR, &error, &length);
    post(FD_CLOSE, error);
    return false;
  }
  return true;
}

}  // namespace platform
