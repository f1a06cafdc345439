#pragma once
// One running copy per user and desktop: a lock file in the user's runtime folder that the
// running program holds open with an exclusive lock. The kernel drops the lock when the
// process ends, however it ends, so a crash never leaves a stale lock behind.
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class SingleInstanceLock {
public:
  // The lock named `name` for this user's desktop, or nothing when another process holds
  // it. When the lock file cannot be made or locked at all, an empty lock that guards
  // nothing comes back and `problem` (when given) says why: a guard that cannot work must
  // not keep the program from starting, nor pass for another running copy.
  static std::optional<SingleInstanceLock> Acquire(std::string_view name, std::string* problem = nullptr);

  SingleInstanceLock(SingleInstanceLock&& other) noexcept;
  SingleInstanceLock& operator=(SingleInstanceLock&& other) noexcept;
  SingleInstanceLock(const SingleInstanceLock&) = delete;
  SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;
  ~SingleInstanceLock();

  // Gives the lock up before the process ends (for example before starting a new copy).
  void Release();

  // $XDG_RUNTIME_DIR when set, else the temporary folder; "<name>-<uid>-<desktop>.lock",
  // the desktop being the X display (without its screen number), else the Wayland
  // display, else "none".
  static std::string PathFor(std::string_view name);

private:
  explicit SingleInstanceLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace platform
