#pragma once
// Runs measured in alternating pairs against a reference doing the same work, and the
// figures quoted with them: medians and the machine's load average.
#include <algorithm>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "TimedRun.h"

namespace patchbench {

struct Pair {
  RunCost subject;  // the program measured
  RunCost tool;     // the command-line tools doing the same work
};

inline double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// "/proc/loadavg"'s three averages.
inline std::string load_average() {
  std::ifstream in("/proc/loadavg");
  std::string a, b, c;
  in >> a >> b >> c;
  return a + " " + b + " " + c;
}

// Every measured run starts after a sync, so that no run pays for the last one's write-back.
inline void sync_all() { patchtest::run_tool({"sync"}, std::filesystem::temp_directory_path()); }

inline RunCost measured(const std::vector<std::string>& argv, const std::filesystem::path& logs) {
  sync_all();
  return run_timed(argv, logs);
}

// The tools doing an install: curl fetches the full archive into `out`; with `unpack`,
// unzip writes its files into an empty folder there and one sync makes them durable.
inline RunCost tools_install(const std::string& url, const std::filesystem::path& ca_file,
                             const std::filesystem::path& out, const std::filesystem::path& logs, bool unpack) {
  std::filesystem::create_directories(out);
  RunCost cost = measured({"curl", "-sS", "--fail", "--cacert", ca_file.string(), "-o", (out / "full.zip").string(), url},
                          logs);
  if (unpack) {
    cost += run_timed({"unzip", "-q", (out / "full.zip").string(), "-d", (out / "files").string()}, logs);
    cost += run_timed({"sync"}, logs);
  }
  std::filesystem::remove_all(out);
  return cost;
}

// Pair i: which of the two runs first alternates, so neither always meets the other's
// leftovers (a warm cache, write-back still going).
template <class Subject, class Tool>
Pair run_pair(int i, const std::string& subject_name, Subject subject, Tool tool) {
  Pair p;
  if (i % 2 == 0) {
    p.subject = subject();
    p.tool = tool();
  } else {
    p.tool = tool();
    p.subject = subject();
  }
  std::cerr << "  pair " << i << ": " << subject_name << " " << p.subject.seconds << " s, tool " << p.tool.seconds
            << " s (load " << load_average() << ")\n";
  return p;
}

}  // namespace patchbench
