// What a player waits for while the launcher installs a release, against the command-line
// tools doing the same work:
//   scripts/with-display build/release/bench/launcher/bench_launcher_install [--case NAME]... [--pairs N]
// The launcher (the build that trusts the test update key) brings an empty game folder to a
// release published with its full archive and served by nginx over TLS on loopback, and
// exits by itself (--exit-when-ready); the same launcher run again on the folder it made
// (up to date: start, check, exit) is subtracted, so only the install counts. Against curl
// of the full archive, unzip into an empty folder and sync. Launcher and tool runs
// alternate, every run starts after a sync, and each case prints the medians, the median
// of the pairs' ratios and the load average before and after it. On a busy machine the
// launcher's start-up (window and web view) varies by seconds from run to run, more than a
// small install takes; the last column, the install's own span in the launcher's log (from
// "atualizacao: inicio" to "fase ready"), shows the engine's part without that noise.
#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <iostream>
#include <string_view>

#include "PairedRuns.h"
#include "ReleaseFolders.h"
#include "TlsServer.h"
#include "UpdateServerFixture.h"

namespace {

using namespace patchbench;

constexpr std::uint64_t kMiB = 1ull << 20;

struct Case {
  std::string name;
  FolderShape shape;
};

const std::vector<Case>& all_cases() {
  static const std::vector<Case> cases = {
      {"install-2000-small-files", {0, 0, 0, 2000, 2048}},
      {"install-200MiB-6-files", {6, 200 * kMiB / 6, 0, 0}},
  };
  return cases;
}

struct LauncherCost {
  RunCost install;
  RunCost up_to_date;
};

// Seconds since the epoch of a log line's UTC time ("2026-12-14T10:36:04.337817754Z ...").
double log_time(const char* line) {
  std::tm tm{};
  const char* rest = strptime(line, "%Y-%m-%dT%H:%M:%S", &tm);
  if (!rest) return 0;
  return static_cast<double>(timegm(&tm)) + (*rest == '.' ? std::strtod(rest, nullptr) : 0.0);
}

// The span of the last update run in the log: its start to its "ready" phase.
double install_span(const fs::path& log) {
  const std::string text = patchtest::read_file(log);
  double start = 0, ready = 0;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    const std::string_view line(text.data() + at, end - at);
    if (line.find(" atualizacao: inicio") != std::string_view::npos) start = log_time(text.c_str() + at);
    if (line.find(" fase ready: ") != std::string_view::npos) ready = log_time(text.c_str() + at);
    at = end + 1;
  }
  return ready - start;
}

class Bench {
public:
  Bench()
      : root_(patchtest::make_shared_folder("bench-launcher")),
        work_(root_ / "work"),
        server_(root_),
        publisher_(prepared_publisher(work_ / "publisher")) {
    fs::create_directories(work_ / "logs");
    // The launcher's own folders, as a player's account has them: kept between runs.
    for (const char* dir : {"home", "run"}) fs::create_directories(work_ / dir);
    fs::permissions(work_ / "run", fs::perms::owner_all);
    setenv("HOME", (work_ / "home").c_str(), 1);
    setenv("XDG_DATA_HOME", (work_ / "home" / "data").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (work_ / "run").c_str(), 1);
    setenv("ZEF_LAUNCHER_ERRORS", "stderr", 1);
  }
  ~Bench() {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  std::vector<Pair> run(const Case& c, int pairs) {
    const fs::path release = work_ / (c.name + "-release");
    const std::uint64_t bytes = make_release_folder(release, c.shape);
    publisher_.publish_folders(root_ / c.name, {"1=1.0.0=" + release.string()});
    std::cerr << c.name << ": " << bytes / kMiB << " MiB published\n";
    std::vector<Pair> out;
    spans_.clear();
    for (int i = 0; i < pairs; ++i) {
      out.push_back(run_pair(
          i, "launcher", [&] { return launcher_install(c); },
          [&] {
            return tools_install(server_.base_url(c.name + "/full/full-1.zip"), server_.ca_file(), work_ / "tool",
                                 work_ / "logs", true);
          }));
    }
    fs::remove_all(release);
    fs::remove_all(root_ / c.name);
    return out;
  }

  // Each install's span in the launcher's log, in the order of the pairs.
  const std::vector<double>& install_spans() const { return spans_; }

private:
  // The publisher signs with the key the test launcher trusts.
  static patchtest::Publisher prepared_publisher(const fs::path& dir) {
    fs::create_directories(dir);
    fs::copy_file(ZEF_TEST_KEY, dir / "publisher-key.pem", fs::copy_options::overwrite_existing);
    return patchtest::Publisher(dir);
  }

  RunCost launcher_run(const fs::path& game, const Case& c) {
    return measured({ZEF_TEST_LAUNCHER, "--client-dir", game.string(), "--base-url", server_.base_url(c.name),
                     "--exit-when-ready"},
                    work_ / "logs");
  }

  // The install less the run that finds the folder up to date.
  RunCost launcher_install(const Case& c) {
    const fs::path game = work_ / "game";
    fs::create_directories(game);
    const RunCost install = launcher_run(game, c);
    spans_.push_back(install_span(game / "launcher.log"));
    const LauncherCost cost{install, launcher_run(game, c)};
    fs::remove_all(game);
    std::cerr << "    launcher " << cost.install.seconds << " s, up to date " << cost.up_to_date.seconds
              << " s, install in the log " << spans_.back() << " s\n";
    RunCost difference = cost.install;
    difference.seconds -= cost.up_to_date.seconds;
    return difference;
  }

  fs::path root_;
  fs::path work_;
  patchtest::TlsServer server_;
  patchtest::Publisher publisher_;
  std::vector<double> spans_;
};

const char* goal_of(const Case& c) { return c.shape.small_files > 0 ? "1.5 x tools" : "1.2 x tools"; }

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> wanted;
  int pairs = 5;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--case") wanted.push_back(argv[i + 1]);
    else if (flag == "--pairs") pairs = std::max(1, std::atoi(argv[i + 1]));
  }
  Bench bench;
  std::printf("%-26s %11s %9s %7s  %-12s %-34s %s\n", "case", "launcher s", "tools s", "ratio", "goal",
              "load before / after", "in-log s");
  for (const Case& c : all_cases()) {
    if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), c.name) == wanted.end()) continue;
    const std::string before = load_average();
    const std::vector<Pair> runs = bench.run(c, pairs);
    std::vector<double> launcher, tools, ratio;
    for (const Pair& p : runs) {
      launcher.push_back(p.subject.seconds);
      tools.push_back(p.tool.seconds);
      ratio.push_back(p.subject.seconds / p.tool.seconds);
    }
    std::printf("%-26s %11.3f %9.3f %7.2f  %-12s %-34s %.3f\n", c.name.c_str(), median(launcher), median(tools),
                median(ratio), goal_of(c), (before + " / " + load_average()).c_str(), median(bench.install_spans()));
    std::fflush(stdout);
  }
  return 0;
}
