#pragma once
// Programs the tests start without a shell: tools run to completion, servers run in the
// background until the test stops them.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace patchtest {

class ChildProcess {
public:
  ChildProcess() = default;
  // Starts argv[0] (looked up on PATH) with its output going to `output` when given, in
  // the folder `cwd` when given.
  ChildProcess(const std::vector<std::string>& argv, const std::filesystem::path& output = {},
               const std::filesystem::path& cwd = {}) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string out = output.empty() ? std::string("/dev/null") : output.string();
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    const int rc = posix_spawnp(&pid_, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) throw std::runtime_error("cannot start " + argv[0]);
  }
  ChildProcess(ChildProcess&& o) noexcept : pid_(o.pid_) { o.pid_ = -1; }
  ChildProcess& operator=(ChildProcess&& o) noexcept {
    std::swap(pid_, o.pid_);
    return *this;
  }
  ~ChildProcess() { stop(SIGTERM); }

  pid_t pid() const { return pid_; }
  bool running() const { return pid_ > 0; }

  // Waits for the end; the exit code, or -signal for a killed process.
  int wait() {
    if (pid_ <= 0) return -1;
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
  }
  // Non-blocking: true once the process has ended.
  bool try_wait(int& code) {
    int status = 0;
    if (pid_ <= 0 || waitpid(pid_, &status, WNOHANG) != pid_) return false;
    pid_ = -1;
    code = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    return true;
  }
  // Waits until the process stops itself (SIGSTOP) or ends; true when it stopped.
  bool wait_stopped() {
    if (pid_ <= 0) return false;
    int status = 0;
    while (waitpid(pid_, &status, WUNTRACED) < 0 && errno == EINTR) {
    }
    if (WIFSTOPPED(status)) return true;
    pid_ = -1;
    return false;
  }
  void resume() {
    if (pid_ > 0) kill(pid_, SIGCONT);
  }
  void stop(int signal) {
    if (pid_ <= 0) return;
    kill(pid_, signal);
    kill(pid_, SIGCONT);  // a stopped process acts on the signal only once it runs again
    wait();
  }

private:
  pid_t pid_ = -1;
};

// Runs a tool to its end; throws with its output when it fails.
inline std::string run_tool(const std::vector<std::string>& argv, const std::filesystem::path& scratch) {
  const auto log = scratch / "tool-output.txt";
  ChildProcess p(argv, log);
  const int code = p.wait();
  std::ifstream in(log);
  std::ostringstream bytes;
  bytes << in.rdbuf();  // an istreambuf_iterator copy draws false warnings from GCC 12 at -O2
  const std::string text = std::move(bytes).str();
  if (code != 0) throw std::runtime_error(argv[0] + " failed (" + std::to_string(code) + "): " + text);
  return text;
}

}  // namespace patchtest
