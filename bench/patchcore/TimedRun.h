#pragma once
// Programs timed the way a player meets them: a fresh process each time, its wall time from
// start to exit and its peak resident memory, output kept in a log for a failing run.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace patchbench {

struct RunCost {
  double seconds = 0;
  long peak_kib = 0;  // the largest of the processes' peaks

  RunCost& operator+=(const RunCost& other) {
    seconds += other.seconds;
    peak_kib = std::max(peak_kib, other.peak_kib);
    return *this;
  }
};

inline pid_t spawn(const std::vector<std::string>& argv, const std::filesystem::path& log) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = -1;
  const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) throw std::runtime_error("cannot start " + argv[0]);
  return pid;
}

// Waits for one process; throws when it failed, naming its log.
inline long reap(pid_t pid, const std::string& what, const std::filesystem::path& log) {
  int status = 0;
  rusage usage{};
  while (wait4(pid, &status, 0, &usage) < 0) {
    if (errno != EINTR) throw std::runtime_error("wait4 failed for " + what);
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error(what + " failed, see " + log.string());
  }
  return usage.ru_maxrss;
}

// Several processes started together; the cost is until the last one has ended.
inline RunCost run_together(const std::vector<std::vector<std::string>>& commands, const std::filesystem::path& logs) {
  const auto start = std::chrono::steady_clock::now();
  std::vector<pid_t> pids;
  for (std::size_t i = 0; i < commands.size(); ++i) {
    pids.push_back(spawn(commands[i], logs / ("run" + std::to_string(i) + ".log")));
  }
  RunCost cost;
  for (std::size_t i = 0; i < pids.size(); ++i) {
    cost.peak_kib = std::max(cost.peak_kib, reap(pids[i], commands[i][0], logs / ("run" + std::to_string(i) + ".log")));
  }
  cost.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return cost;
}

inline RunCost run_timed(const std::vector<std::string>& argv, const std::filesystem::path& logs) {
  return run_together({argv}, logs);
}

}  // namespace patchbench
