// What a player pays, against the command-line tools doing the same work:
//   build/release/bench/patchcore/bench_player_cost [--case NAME]... [--pairs N] [--keep DIR]
// An install is a fresh update process bringing an empty folder to a release published
// by the project's publisher behind nginx over TLS, against `curl` fetching the same full
// archive (plus `unzip` into an empty folder and one `sync` for the small-file cases).
// A verify run is a fresh process checking an installed folder, against `openssl dgst
// -sha256` over the same files in one process per core. Engine and tool runs alternate,
// every run starts after a `sync`, and each case prints the median of the pairs' ratios.
// --keep DIR keeps the published releases (and the verified folder) in DIR for the next
// run, which then skips publishing them.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <thread>

#include "PairedRuns.h"
#include "ReleaseFolders.h"
#include "TlsServer.h"
#include "UpdateServerFixture.h"

namespace {

using namespace patchbench;

constexpr std::uint64_t kMiB = 1ull << 20;

enum class Work { InstallSmall, InstallLarge, Verify };

struct Case {
  std::string name;
  FolderShape shape;
  Work work;
};

const std::vector<Case>& all_cases() {
  static const std::vector<Case> cases = {
      {"install-72MiB-49-files", {48, 1 * kMiB, 24 * kMiB, 0}, Work::InstallLarge},
      {"install-720MiB-49-files", {48, 10 * kMiB, 240 * kMiB, 0}, Work::InstallLarge},
      {"install-2000-small-files", {0, 0, 0, 2000}, Work::InstallSmall},
      {"install-20000-small-files", {0, 0, 0, 20000}, Work::InstallSmall},
      {"verify-100000-small-files", {0, 0, 0, 100000}, Work::Verify},
  };
  return cases;
}

class Bench {
public:
  explicit Bench(const fs::path& keep)
      : keep_(!keep.empty()),
        root_(keep_ ? shared(keep) : patchtest::make_shared_folder("bench-player")),
        work_(root_ / "work"),
        server_(root_),
        publisher_(work_ / "publisher") {
    fs::create_directories(work_ / "logs");
  }
  ~Bench() {
    std::error_code ec;
    if (!keep_) fs::remove_all(root_, ec);
  }

  std::vector<Pair> run(const Case& c, int pairs) {
    const fs::path release = work_ / (c.name + "-release");
    const fs::path site = root_ / c.name;
    if (!fs::exists(site / "latest.json")) {
      fs::remove_all(release);
      const std::uint64_t bytes = make_release_folder(release, c.shape);
      publisher_.publish_folders(site, {"1=1.0.0=" + release.string()});
      std::cerr << c.name << ": " << bytes / kMiB << " MiB published\n";
    }
    const std::string base = server_.base_url(c.name);
    std::vector<Pair> out;
    if (c.work == Work::Verify) {
      const fs::path game = work_ / (c.name + "-game");
      if (!fs::exists(game / "version.ini")) {
        fs::create_directories(game);
        run_timed(engine_command(game, base, false), work_ / "logs");
      }
      const auto lists = balanced_lists(release, game, std::thread::hardware_concurrency());
      for (int i = 0; i < pairs; ++i) {
        out.push_back(run_pair(i, "engine", [&] { return measured(engine_command(game, base, true)); },
                               [&] { return openssl_together(lists); }));
      }
      if (!keep_) fs::remove_all(game);
    } else {
      for (int i = 0; i < pairs; ++i) {
        out.push_back(run_pair(i, "engine", [&] { return install_once(base); }, [&] { return tools_once(c); }));
      }
    }
    if (!keep_) {
      fs::remove_all(release);
      fs::remove_all(site);
    }
    return out;
  }

private:
  RunCost measured(const std::vector<std::string>& argv) { return patchbench::measured(argv, work_ / "logs"); }

  // PATCH_BENCH_WRAP puts a profiler in front of the engine, e.g. "perf record -g -o f --".
  std::vector<std::string> engine_command(const fs::path& game, const std::string& base, bool verify) {
    std::vector<std::string> argv;
    if (const char* wrap = std::getenv("PATCH_BENCH_WRAP")) {
      std::istringstream words(wrap);
      for (std::string w; words >> w;) argv.push_back(w);
    }
    argv.push_back(ZEF_UPDATE_CHILD);
    if (verify) argv.push_back("--verify");
    argv.insert(argv.end(), {game.string(), base, publisher_.key_hex()});
    return argv;
  }

  RunCost install_once(const std::string& base) {
    const fs::path game = work_ / "game";
    fs::create_directories(game);
    const RunCost cost = measured(engine_command(game, base, false));
    fs::remove_all(game);
    return cost;
  }

  // curl alone for large files; curl, unzip and sync for small ones.
  RunCost tools_once(const Case& c) {
    return tools_install(server_.base_url(c.name + "/full/full-1.zip"), server_.ca_file(), work_ / "tool",
                         work_ / "logs", c.work == Work::InstallSmall);
  }

  // The installed files split into lists of about equal bytes, one per core.
  static std::vector<std::vector<std::string>> balanced_lists(const fs::path& release, const fs::path& game,
                                                              unsigned count) {
    std::vector<std::pair<std::uintmax_t, fs::path>> files;
    for (const fs::path& f : files_below(release)) {
      files.emplace_back(fs::file_size(f), game / fs::relative(f, release));
    }
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::vector<std::string>> lists(count, {"openssl", "dgst", "-sha256"});
    std::vector<std::uintmax_t> sizes(count, 0);
    for (const auto& [size, path] : files) {
      const std::size_t k = static_cast<std::size_t>(std::min_element(sizes.begin(), sizes.end()) - sizes.begin());
      lists[k].push_back(path.string());
      sizes[k] += size;
    }
    return lists;
  }

  RunCost openssl_together(const std::vector<std::vector<std::string>>& lists) {
    sync_all();
    return run_together(lists, work_ / "logs");
  }

  static fs::path shared(const fs::path& dir) {
    fs::create_directories(dir);
    fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec);
    return fs::absolute(dir);
  }

  bool keep_;
  fs::path root_;
  fs::path work_;
  patchtest::TlsServer server_;
  patchtest::Publisher publisher_;
};

const char* goal_of(Work w) {
  switch (w) {
    case Work::InstallLarge: return "1.2 x curl";
    case Work::InstallSmall: return "1.5 x curl+unzip+sync";
    case Work::Verify: return "1.2 x openssl";
  }
  return "";
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> wanted;
  int pairs = 5;
  fs::path keep;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--case") wanted.push_back(argv[i + 1]);
    else if (flag == "--pairs") pairs = std::max(1, std::atoi(argv[i + 1]));
    else if (flag == "--keep") keep = argv[i + 1];
  }
  std::cout << "load before: " << load_average() << std::endl;
  Bench bench(keep);
  std::printf("%-27s %9s %9s %7s  %-22s %9s %9s\n", "case", "engine s", "tool s", "ratio", "goal", "eng. MiB",
              "tool MiB");
  for (const Case& c : all_cases()) {
    if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), c.name) == wanted.end()) continue;
    const std::vector<Pair> runs = bench.run(c, pairs);
    std::vector<double> engine, tool, ratio;
    long engine_peak = 0, tool_peak = 0;
    for (const Pair& p : runs) {
      engine.push_back(p.subject.seconds);
      tool.push_back(p.tool.seconds);
      ratio.push_back(p.subject.seconds / p.tool.seconds);
      engine_peak = std::max(engine_peak, p.subject.peak_kib);
      tool_peak = std::max(tool_peak, p.tool.peak_kib);
    }
    std::printf("%-27s %9.3f %9.3f %7.2f  %-22s %9.1f %9.1f\n", c.name.c_str(), median(engine), median(tool),
                median(ratio), goal_of(c.work), engine_peak / 1024.0, tool_peak / 1024.0);
    std::fflush(stdout);
  }
  std::cout << "load after: " << load_average() << "\n";
  return 0;
}
