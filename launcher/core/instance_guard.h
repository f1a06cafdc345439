#pragma once
// One launcher per user. The first launcher holds a lock file and listens on a socket
// beside it, both in the user's private runtime folder; a second launcher asks the first
// to raise its window and ends.
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace launcher {

class InstanceLock {
public:
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // Takes the lock in `folder`; nothing when another process holds it.
  static std::unique_ptr<InstanceLock> acquire(const std::filesystem::path& folder);

  // Called on the listening thread whenever another launcher of this user asks.
  void on_raise(std::function<void()> callback);

private:
  InstanceLock(int lock_fd, int listen_fd);
  void listen_loop();

  int lock_fd_;
  int listen_fd_;
  std::mutex callback_lock_;
  std::function<void()> callback_;
  std::thread listener_;
};

// The holder of the single-instance lock, owned by main; the restart into a new launcher
// lets go of it and may take it again.
struct InstanceGuard {
  std::unique_ptr<InstanceLock> handle;
  std::function<void()> on_raise;  // installed again whenever the lock is taken again
};

namespace main {

// The folder of the lock: $XDG_RUNTIME_DIR, else a private folder in /tmp for this user.
std::filesystem::path instance_folder();

struct SingleInstance {
  bool first = true;
  std::unique_ptr<InstanceLock> handle;
};

// First instance: the lock (or none when the folder is unusable, and the launcher goes on).
// Otherwise the running launcher has been asked to raise its window.
SingleInstance ensure_single_instance();

// Asks the launcher that holds the lock in `folder` to raise its window.
bool ask_to_raise(const std::filesystem::path& folder);

}  // namespace main
}  // namespace launcher
