/*
 * Scans /proc for running programs and starts new ones with posix_spawn. A scan takes each numeric
 * entry, compares its names with the wanted one, and only for a match looks at its state and, if a
 * folder was given, at its working folder. Both starters take the same path: check that the
 * program is a regular file, make it executable, spawn it, then hand the pid to a detached thread
 * that waits for its exit.
 */
#include "game_process.h"

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <thread>

#include "utf8_text.h"

extern char** environ;

namespace launcher {

namespace {

std::string read_first_line(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

// The state letter of /proc/<pid>/stat: after the last ')' of the process name.
char process_state(const std::string& pid) {
  // A process may end during the scan; the line is then empty and the state becomes '?'. The
  // search runs from the right because a name can itself hold parentheses: in "42 (a) b) S 1" the
  // last ')' is at index 8 and the letter at 10.
  const std::string stat = read_first_line("/proc/" + pid + "/stat");
  const auto paren = stat.rfind(')');
  return paren != std::string::npos && paren + 2 < stat.size() ? stat[paren + 2] : '?';
}

std::string executable_name(const std::string& pid) {
  std::error_code ec;
  auto target = std::filesystem::read_symlink("/proc/" + pid + "/exe", ec).filename().string();
  constexpr std::string_view kDeleted = " (deleted)";
  // Linux adds this suffix to the link target once the file is unlinked or replaced on disk.
  // "RYN.exe (deleted)" loses its last 10 characters, so a program still running from a replaced
  // file keeps its name.
  if (target.size() > kDeleted.size() && target.ends_with(kDeleted))
    target.resize(target.size() - kDeleted.size());
  return ec ? std::string{} : target;
}

bool works_within(const std::string& pid, const std::filesystem::path& folder) {
  std::error_code ec;
  const auto cwd = std::filesystem::read_symlink("/proc/" + pid + "/cwd", ec);
  if (ec) return false;
  const auto relative = cwd.lexically_relative(folder);
  // For the folder /g/ryn, a process in /g/ryn gives "." and one in /g/ryn/data gives "data",
  // which both count; /g/other gives "../other", which does not. An empty result means the two
  // paths cannot be related.
  return !relative.empty() && *relative.begin() != "..";
}

bool is_pid(const char* name) {
  if (!*name) return false;
  for (; *name; ++name)
    if (*name < '0' || *name > '9') return false;
  return true;
}

// Collects the exit of a child the launcher does not follow otherwise.
void reap_in_background(pid_t pid) {
  std::thread([pid] {
    int status = 0;
    // A signal can interrupt the wait before the child has ended, so EINTR starts it again.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
}

SpawnError missing(const std::filesystem::path& executable) {
  return {std::make_error_code(std::errc::no_such_file_or_directory),
          executable.string() + " nao encontrado"};
}

SpawnError system_error(int err) {
  // The generic category lets the code compare equal to std::errc values, which
  // SpawnError::not_found() relies on.
  std::error_code code(err, std::generic_category());
  return {code, code.message()};
}

bool is_plain_file(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

// Files arrive from the update server without an executable mode (the game folder is
// laid out like the Windows one, where every program file may run): give the program
// the execute bits that match its read bits before starting it.
void make_executable(const std::filesystem::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return;
  // Shifting the read bits right by two lands them on the execute bits: 0644 gives 0111 and so
  // 0755, while 0640 becomes 0750 and others still get nothing.
  const mode_t wanted = st.st_mode | ((st.st_mode & 0444) >> 2);
  if (wanted != st.st_mode) ::chmod(path.c_str(), wanted & 07777);
}

}  // namespace

bool find_process_named(std::string_view image, const std::filesystem::path& within) {
  std::error_code ec;
  // The links in /proc hold resolved paths, so the folder has its symbolic links resolved too
  // before the two are compared as text.
  const auto folder = within.empty() ? within : std::filesystem::weakly_canonical(within, ec);
  DIR* proc = ::opendir("/proc");
  if (!proc) return false;
  bool found = false;
  while (const dirent* entry = ::readdir(proc)) {
    if (!is_pid(entry->d_name)) continue;
    const std::string pid = entry->d_name;
    // A script's executable is its interpreter: its process name is the script's name.
    const bool named = iequals_ascii(executable_name(pid), image) ||
                       iequals_ascii(read_first_line("/proc/" + pid + "/comm"), image);
    // A zombie keeps its process name in /proc until its parent collects it, so a match by name
    // alone would report a program that has already ended.
    if (named && process_state(pid) != 'Z' && process_state(pid) != 'X' &&
        (folder.empty() || works_within(pid, folder))) {
      found = true;
      break;
    }
  }
  ::closedir(proc);
  return found;
}

namespace main {

bool find_game_process([[maybe_unused]] const std::filesystem::path& game_dir) {
#ifdef ZEF_GAME_CHECK_WITHIN_GAME_DIR
  return find_process_named(kGameExecutable, game_dir);
#else
  return find_process_named(kGameExecutable);
#endif
}

std::variant<Spawned, SpawnError> spawn_game(const std::filesystem::path& game_dir) {
  const auto executable = game_dir / std::string(kGameExecutable);
  if (!is_plain_file(executable)) return missing(executable);
  make_executable(executable);

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attributes);
  for (int fd : {0, 1, 2})
    posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
  // The child changes folder before the program path is resolved, so a relative game_dir would be
  // applied twice.
  posix_spawn_file_actions_addchdir_np(&actions, game_dir.c_str());
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);

  const std::string program = executable.string();
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  pid_t pid = -1;
  // posix_spawn returns the error number itself instead of setting errno.
  const int err = ::posix_spawn(&pid, program.c_str(), &actions, &attributes, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (err != 0) return system_error(err);
  reap_in_background(pid);
  return Spawned{pid, executable};
}

std::optional<SpawnError> spawn_launcher(const std::filesystem::path& executable,
                                         const std::vector<std::string>& args) {
  if (!is_plain_file(executable)) return missing(executable);
  make_executable(executable);
  const std::string program = executable.string();
  // The array only borrows the strings' memory, so program and args must stay alive and unchanged
  // until the spawn returns.
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int err = ::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
  if (err != 0) return system_error(err);
  reap_in_background(pid);
  return std::nullopt;
}

}  // namespace main
}  // namespace launcher
