/*
 * Launches child programs through posix_spawn and keeps the command line so the program can start
 * itself again. RelaunchSelf and OpenInBrowser both end in StartProgram, and SetCommandLine must
 * run before RelaunchSelf or the new copy gets no arguments.
 */
#include "platform/Process.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <system_error>
#include <thread>

extern char** environ;

namespace platform {
namespace {
std::vector<std::string> g_arguments;
}  // namespace

// Skips argv[0], so argc must be at least 1.
void SetCommandLine(int argc, char** argv) { g_arguments.assign(argv + 1, argv + argc); }

const std::vector<std::string>& CommandLineArguments() { return g_arguments; }

std::filesystem::path ExecutablePath() {
  // The error code keeps a failed read from throwing; the path is then empty, which RelaunchSelf
  // checks.
  std::error_code ec;
  return std::filesystem::read_symlink("/proc/self/exe", ec);
}

std::filesystem::path ExecutableDirectory() { return ExecutablePath().parent_path(); }

bool StartProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                  const std::filesystem::path& workingFolder) {
  std::vector<std::string> argvStrings{program.string()};
  argvStrings.insert(argvStrings.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // Pointers are taken only once the list is complete, since growing it could move the strings.
  // The null entry ends argv.
  for (auto& a : argvStrings) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The folder change happens in the child only.
  if (!workingFolder.empty()) posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return false;
  // Nobody waits for the child's result; a reaper keeps it from lingering as a zombie.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

bool RelaunchSelf() {
  const auto self = ExecutablePath();
  std::error_code ec;
  const auto here = std::filesystem::current_path(ec);
  if (self.empty() || ec) return false;
  return StartProgram(self, g_arguments, here);
}

bool OpenInBrowser(const std::string& address) {
  if (address.rfind("https://", 0) != 0 && address.rfind("http://", 0) != 0) return false;
  return StartProgram("/usr/bin/xdg-open", {address}, std::filesystem::current_path());
}

}  // namespace platform
