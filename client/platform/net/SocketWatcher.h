#pragma once
// Watches the sockets that asked for notifications on one thread of its own (poll) and
// posts their readiness and closing to the window queue, the way the game expects them:
// one readable notice at a time, the next only after the window thread received.
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/Messages.h"
#include "platform/net/Sockets.h"

namespace platform {

class SocketWatcher {
public:
  // The process's watcher; it lives as long as the process.
  static SocketWatcher& Instance();

  // Starts the watching thread once; false when it cannot start.
  bool Start();
  void Watch(SocketHandle socket, int fd, WindowHandle window, uint32_t message, uint32_t events);
  // Allows the next readable notice of the socket (after the window thread received).
  void Rearm(SocketHandle socket);
  // Stops watching; returns once the watcher no longer touches the descriptor.
  void Forget(SocketHandle socket);

private:
  struct Entry {
    SocketHandle socket;
    int fd;
    WindowHandle window;
    uint32_t message;
    uint32_t events;
    bool readArmed;
  };

  SocketWatcher();
  void Run();
  void Wake();
  // Looks at one ready socket (under the lock) and posts what it found; false when the
  // socket is done (closed or failed) and needs no more watching.
  bool Notify(Entry& entry, short revents);
  Entry* Find(SocketHandle socket);

  std::mutex mutex_;
  std::vector<Entry> entries_;
  std::thread thread_;
  int wakeFd_ = -1;
};

}  // namespace platform
