#pragma once
// Programs a benchmark starts and waits for (the client's probes, the bare window, the GL
// replay), the clock they share with it, and the medians of what they report.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

extern char** environ;

namespace benchsupport {

// Steady-clock nanoseconds, the clock every process shares.
inline int64_t Now() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

inline double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Runs `program` with `arguments` to its end, its standard output into `output` when one
// is named; false when it cannot start or fails.
inline bool Run(const std::filesystem::path& program, const std::filesystem::path& output,
                const std::vector<std::string>& arguments = {}) {
  const std::string path = program.string();
  std::vector<char*> argv{const_cast<char*>(path.c_str())};
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!output.empty()) posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  const bool spawned = posix_spawnp(&pid, path.c_str(), &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  return spawned && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// "name value" lines; a name given again keeps its last value.
inline std::map<std::string, double> ReadValues(const std::filesystem::path& file) {
  std::map<std::string, double> values;
  std::ifstream in(file);
  std::string name;
  double value = 0;
  while (in >> name >> value) values[name] = value;
  return values;
}

}  // namespace benchsupport
