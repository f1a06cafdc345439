#pragma once
// Replacing the running launcher. A release may carry a new "ZefLauncher.exe": just before
// the engine moves it into the game folder the running file is moved aside to
// "ZefLauncher.exe.old", and after a run that ends ready the launcher restarts into the
// new file. A failed run puts the old file back; the next start removes old files.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <variant>
#include <vector>

#include "instance_guard.h"
#include "launcher_log.h"
#include "patchcore/error/update_error.h"

namespace launcher::update {

inline constexpr const char* kLauncherName = "ZefLauncher.exe";
inline constexpr const char* kOldLauncherName = "ZefLauncher.exe.old";

struct NothingToDo {};
struct Restored {
  std::filesystem::path from;
};
using RollbackResult = std::variant<NothingToDo, Restored, std::error_code>;

class SelfUpdate {
public:
  // `own_exe` is the running executable; by default the one /proc/self/exe names.
  explicit SelfUpdate(std::filesystem::path game_dir,
                      std::optional<std::filesystem::path> own_exe = running_executable());

  static std::optional<std::filesystem::path> running_executable();

  // The engine's per-file hook: moves the running launcher aside when the file about to
  // be moved into the game folder is the launcher it runs from.
  patchcore::Status before_file(const std::string& relative_path);
  std::optional<std::filesystem::path> moved_to();
  std::optional<std::filesystem::path> pending_launcher();
  RollbackResult rollback();
  RollbackResult finish_on_exit(std::chrono::milliseconds wait_limit, std::chrono::milliseconds poll);
  void set_exiting() { exiting_ = true; }

  // Moves "ZefLauncher.exe" of the folder aside; none when there is nothing to move.
  static std::variant<std::optional<std::filesystem::path>, std::error_code> move_running_aside(
      const std::filesystem::path& game_dir);

private:
  RollbackResult rollback_locked();

  std::filesystem::path game_dir_;
  std::optional<std::filesystem::path> own_exe_;
  std::mutex lock_;
  std::optional<std::filesystem::path> moved_aside_;
  std::atomic<bool> exiting_{false};
};

// Lets go of the single-instance lock and starts the new launcher with this launcher's
// arguments. On failure the lock is taken again and false is returned.
bool restart_into(const std::filesystem::path& executable, InstanceGuard& guard, const LogHandle& log,
                  const std::vector<std::string>& args);

// Start-up: puts back a launcher that was moved aside and never replaced, and deletes
// the old files (once more a second later in a thread when some are still in use).
void start_old_launcher_cleanup(const std::filesystem::path& game_dir);

// Deletes "ZefLauncher.exe.old" and "ZefLauncher.exe.old.<pid>"; returns how many remain.
int remove_old_launchers(const std::filesystem::path& game_dir);

}  // namespace launcher::update
