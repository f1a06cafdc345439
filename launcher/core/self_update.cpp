/*
 * Gets the launcher's file out of the way of its own replacement: on Linux a rename leaves a
 * running process untouched, so the engine can then write to the freed name. The shared state is
 * one optional path, moved_aside_, guarded by lock_, plus the atomic exiting_. before_file sets
 * the path, a rollback clears it once the file is back, and while it is set pending_launcher names
 * a launcher to restart into. start_old_launcher_cleanup belongs at start-up, before a SelfUpdate
 * reads the path of the running file.
 */
#include "self_update.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "game_process.h"
#include "patchcore/release/version.h"
#include "utf8_text.h"

namespace launcher::update {

namespace {

std::error_code errno_code() { return {errno, std::generic_category()}; }

// Uses lstat, so a symlink counts as present even when its target is gone; any lstat failure reads
// as absent.
bool exists_no_follow(const std::filesystem::path& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// Clears the read-only mark and deletes; "not found" counts as success.
std::error_code delete_file(const std::filesystem::path& path) {
  (void)patchcore::release::clear_readonly(path);
  if (::unlink(path.c_str()) == 0 || errno == ENOENT) return {};
  return errno_code();
}

void thread_old_launcher_cleanup(std::filesystem::path game_dir, std::chrono::milliseconds delay) {
  std::this_thread::sleep_for(delay);
  remove_old_launchers(game_dir);
}

}  // namespace

SelfUpdate::SelfUpdate(std::filesystem::path game_dir, std::optional<std::filesystem::path> own_exe)
    : game_dir_(std::move(game_dir)), own_exe_(std::move(own_exe)) {}

std::optional<std::filesystem::path> SelfUpdate::running_executable() {
  std::error_code ec;
  auto path = std::filesystem::canonical("/proc/self/exe", ec);
  if (ec) return std::nullopt;
  return path;
}

std::variant<std::optional<std::filesystem::path>, std::error_code> SelfUpdate::move_running_aside(
    const std::filesystem::path& game_dir) {
  const auto launcher = game_dir / kLauncherName;
  struct stat st {};
  if (::lstat(launcher.c_str(), &st) != 0)
    return errno == ENOENT ? std::variant<std::optional<std::filesystem::path>, std::error_code>(std::nullopt)
                           : errno_code();
  // Only a file standing in the folder itself is moved; a directory or symlink of that name is
  // left alone and reported as nothing to move.
  if (S_ISDIR(st.st_mode) || S_ISLNK(st.st_mode)) return std::nullopt;

  auto side = game_dir / kOldLauncherName;
  if (delete_file(side)) {
    // An earlier launcher still runs from the old file: use a name of our own.
    side = game_dir / (std::string(kOldLauncherName) + "." + std::to_string(::getpid()));
    if (auto ec = delete_file(side)) return ec;
  }
  if (::rename(launcher.c_str(), side.c_str()) != 0) return errno_code();
  return side;
}

patchcore::Status SelfUpdate::before_file(const std::string& relative_path) {
  if (exiting_) return patchcore::UpdateError::other("launcher saindo");
  if (!iequals_ascii(relative_path, kLauncherName)) return patchcore::success();
  std::lock_guard guard(lock_);
  // Checked again because exit may have begun while this thread waited for the lock.
  // finish_on_exit sets the flag first and takes the lock afterwards, so either it sees the path
  // set below or this call sees the flag and moves nothing.
  if (exiting_) return patchcore::UpdateError::other("launcher saindo");
  if (moved_aside_ || !own_exe_) return patchcore::success();
  std::error_code ec;
  // The comparison is of path text, so own_exe_ must be fully resolved too, as running_executable
  // gives it. A launcher started from another folder does not match, and its copy here is replaced
  // like an ordinary file.
  const auto target = std::filesystem::canonical(game_dir_ / kLauncherName, ec);
  if (ec || target != *own_exe_) return patchcore::success();
  auto moved = move_running_aside(game_dir_);
  if (auto* error = std::get_if<std::error_code>(&moved)) return patchcore::UpdateError::io(*error);
  moved_aside_ = std::get<0>(moved);
  return patchcore::success();
}

std::optional<std::filesystem::path> SelfUpdate::moved_to() {
  std::lock_guard guard(lock_);
  return moved_aside_;
}

std::optional<std::filesystem::path> SelfUpdate::pending_launcher() {
  std::lock_guard guard(lock_);
  if (!moved_aside_) return std::nullopt;
  return game_dir_ / kLauncherName;
}

RollbackResult SelfUpdate::rollback() {
  std::lock_guard guard(lock_);
  return rollback_locked();
}

// The caller must hold lock_, which is not recursive; that is why rollback locks and then
// delegates here.
RollbackResult SelfUpdate::rollback_locked() {
  if (!moved_aside_) return NothingToDo{};
  const auto launcher = game_dir_ / kLauncherName;
  // A new launcher already written stays, and stays pending.
  if (exists_no_follow(launcher)) return NothingToDo{};
  // Two tries, 100 ms apart, with the lock held throughout. If both fail, moved_aside_ stays set
  // and a later call can try again.
  for (int attempt = 0;; ++attempt) {
    if (::rename(moved_aside_->c_str(), launcher.c_str()) == 0) break;
    if (attempt == 1) return errno_code();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  Restored restored{*moved_aside_};
  moved_aside_.reset();
  return restored;
}

// Waits for a file the engine may still be moving into place, and rolls back only when none
// appears. The limit is tested between sleeps: with a limit of 500 ms and a poll of 200 ms, the
// rollback comes at about 600 ms.
RollbackResult SelfUpdate::finish_on_exit(std::chrono::milliseconds wait_limit, std::chrono::milliseconds poll) {
  exiting_ = true;
  if (!moved_to()) return NothingToDo{};
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    if (exists_no_follow(game_dir_ / kLauncherName)) return NothingToDo{};
    if (std::chrono::steady_clock::now() - start >= wait_limit) return rollback();
    std::this_thread::sleep_for(poll);
  }
}

bool restart_into(const std::filesystem::path& executable, InstanceGuard& guard, const LogHandle& log,
                  const std::vector<std::string>& args) {
  log_line(log, "auto-atualizacao: reabrindo o launcher " + executable.string());
  // Released before the spawn, or the new process would find the lock still held by this one.
  guard.handle.reset();
  if (const auto error = main::spawn_launcher(executable, args)) {
    log_line(log, "auto-atualizacao: falha ao reabrir: " + error->message);
    auto again = main::ensure_single_instance();
    guard.handle = std::move(again.handle);
    // The callback belonged to the released handle, so it is registered again on the new one. The
    // handle may be empty here, for instance when another launcher took the lock meanwhile.
    if (guard.handle && guard.on_raise) guard.handle->on_raise(guard.on_raise);
    return false;
  }
  log_line(log, "auto-atualizacao: launcher novo aberto; saindo com 0");
  return true;
}

int remove_old_launchers(const std::filesystem::path& game_dir) {
  std::error_code ec;
  std::filesystem::directory_iterator entries(game_dir, ec);
  if (ec) return 0;
  int remaining = 0;
  const std::string old_name = kOldLauncherName;
  for (const auto& entry : entries) {
    std::error_code type_error;
    const auto status = entry.symlink_status(type_error);
    if (type_error || std::filesystem::is_directory(status) || std::filesystem::is_symlink(status)) continue;
    const std::string name = entry.path().filename().string();
    // The prefix with its final dot is 20 characters long, so at least one more must follow:
    // "ZefLauncher.exe.old.4321" matches, "ZefLauncher.exe.old." does not.
    const bool old = iequals_ascii(name, old_name) ||
                     (name.size() > 20 && istarts_with_ascii(name, old_name + "."));
    if (old && delete_file(entry.path())) ++remaining;
  }
  return remaining;
}

void start_old_launcher_cleanup(const std::filesystem::path& game_dir) {
  const auto launcher = game_dir / kLauncherName;
  const auto old = game_dir / kOldLauncherName;
  std::error_code ec;
  // Must come before the removal below, which would otherwise delete the only launcher left in the
  // folder.
  if (!exists_no_follow(launcher) && std::filesystem::is_regular_file(std::filesystem::symlink_status(old, ec)))
    ::rename(old.c_str(), launcher.c_str());
  if (remove_old_launchers(game_dir) > 0)
    std::thread(thread_old_launcher_cleanup, game_dir, std::chrono::milliseconds(1000)).detach();
}

}  // namespace launcher::update
