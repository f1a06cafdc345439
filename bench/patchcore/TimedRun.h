#pragma once
// Programs timed the way a player meets them: a fresh process each time, its wall time from
// start to exit and its peak resident memory, output kept in a log for a failing run.
// The peak is taken by GNU time, which starts the program from its own small process: a
// program started straight from this one would report at least this process's resident
// size, which Linux carries over into the peak of a child across its exec.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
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

// Starts `argv` under GNU time, which writes the program's peak in KiB to `peak`.
inline pid_t spawn(const std::vector<std::string>& argv, const std::filesystem::path& log,
                   const std::filesystem::path& peak) {
  std::vector<std::string> timed = {"/usr/bin/time", "-f", "%M", "-o", peak.string(), "--"};
  timed.insert(timed.end(), argv.begin(), argv.end());
  std::vector<char*> args;
  for (const std::string& a : timed) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = -1;
  const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) throw std::runtime_error("cannot start " + argv.at(0));
  return pid;
}

// Waits for one process; its peak in KiB. Throws when it failed, naming its log.
inline long reap(pid_t pid, const std::string& what, const std::filesystem::path& log,
                 const std::filesystem::path& peak) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) throw std::runtime_error("waitpid failed for " + what);
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error(what + " failed, see " + log.string());
  }
  long kib = 0;
  if (!(std::ifstream(peak) >> kib)) throw std::runtime_error("no peak memory of " + what + " in " + peak.string());
  return kib;
}

// Several processes started together; the cost is until the last one has ended.
inline RunCost run_together(const std::vector<std::vector<std::string>>& commands, const std::filesystem::path& logs) {
  const auto log = [&](std::size_t i) { return logs / ("run" + std::to_string(i) + ".log"); };
  const auto peak = [&](std::size_t i) { return logs / ("run" + std::to_string(i) + ".peak"); };
  const auto start = std::chrono::steady_clock::now();
  std::vector<pid_t> pids;
  for (std::size_t i = 0; i < commands.size(); ++i) pids.push_back(spawn(commands[i], log(i), peak(i)));
  RunCost cost;
  for (std::size_t i = 0; i < pids.size(); ++i) {
    cost.peak_kib = std::max(cost.peak_kib, reap(pids[i], commands[i].at(0), log(i), peak(i)));
  }
  cost.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return cost;
}

inline RunCost run_timed(const std::vector<std::string>& argv, const std::filesystem::path& logs) {
  return run_together({argv}, logs);
}

}  // namespace patchbench
