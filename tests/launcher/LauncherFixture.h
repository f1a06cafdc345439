#pragma once
// The real launcher (built with the test update key) against a publisher tree served by
// nginx over TLS, in a private game folder, runtime folder and home, on the test's X
// display. Each test runs in its own process (ctest), so environment changes stay local.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <optional>
#include <thread>

#include "ChildProcess.h"
#include "Eventually.h"
#include "TlsServer.h"
#include "UpdateServerFixture.h"
#include "patchcore/release/version_ini.h"

namespace launchertest {

namespace fs = std::filesystem;
using patchtest::ChildProcess;
using patchtest::Tree;


// How long one launcher run may take before the test gives up on it. A run takes seconds,
// but on a machine loaded many times over its cores the window and the web view alone have
// taken over a minute to come up, and the sanitizers' exit another twenty seconds: the limit
// only has to catch a launcher that never ends, and leaves the test time to show its log
// before the test's own time-out.
inline constexpr std::chrono::seconds kLauncherRunLimit{400};

struct Release {
  int cliver;
  std::string version;
  Tree files;
};

class LauncherTest : public ::testing::Test {
protected:
  fs::path scratch = patchtest::make_shared_folder("launcher");
  fs::path server_root = scratch / "server";
  fs::path game = scratch / "game";
  fs::path runtime = scratch / "run";
  // When set, `publish` takes each release's notes and date from "<cliver>.md" in it.
  std::optional<fs::path> notes_folder;

  LauncherTest() {
    fs::create_directories(runtime);
    fs::permissions(runtime, fs::perms::owner_all);
    fs::create_directories(scratch / "home");
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    setenv("HOME", (scratch / "home").c_str(), 1);
    setenv("XDG_DATA_HOME", (scratch / "home" / "data").c_str(), 1);
    setenv("ZEF_LAUNCHER_ERRORS", "stderr", 1);
  }
  ~LauncherTest() override {
    std::error_code ec;
    fs::remove_all(scratch, ec);
  }

  // Writes the server tree for the releases, signed with `key` (the launcher's test key
  // unless another is given).
  void publish(const std::vector<Release>& releases, const fs::path& key = ZEF_TEST_KEY) {
    fs::create_directories(server_root);
    std::vector<std::string> argv = {ZEF_PUBLISHER, "publish", "--key", key.string(), "--out", server_root.string()};
    if (notes_folder) argv.insert(argv.end(), {"--notes", notes_folder->string()});
    int n = 0;
    for (const auto& r : releases) {
      const fs::path folder = scratch / ("release-" + std::to_string(n++));
      patchtest::write_tree(folder, r.files);
      argv.push_back(std::to_string(r.cliver) + "=" + r.version + "=" + folder.string());
    }
    patchtest::run_tool(argv, scratch);
    share_server_tree();
  }

  // Publishes the posts of a news folder (Markdown files with headers, images beside).
  void publish_news(const fs::path& folder) {
    patchtest::run_tool({ZEF_PUBLISHER, "news", "--key", ZEF_TEST_KEY, "--out", server_root.string(), folder.string()},
                        scratch);
    share_server_tree();
  }

  void share_server_tree() {
    for (const auto& entry : fs::recursive_directory_iterator(server_root))
      fs::permissions(entry.path(), fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
  }

  // Started in the scratch folder, so a relative "--client-dir game" names `game`.
  ChildProcess start_launcher(const std::vector<std::string>& args, const fs::path& program = ZEF_TEST_LAUNCHER) {
    std::vector<std::string> argv{program.string()};
    argv.insert(argv.end(), args.begin(), args.end());
    return ChildProcess(argv, scratch / "launcher-output.txt", scratch);
  }

  // Runs the launcher to its end; the exit code.
  int run_launcher(const std::vector<std::string>& args) {
    auto launcher = start_launcher(args);
    int code = 0;
    if (!eventually([&] { return launcher.try_wait(code); }, kLauncherRunLimit)) return -1000;
    return code;
  }

  std::string log() const { return patchtest::read_file(game / "launcher.log"); }
  std::string output() const { return patchtest::read_file(scratch / "launcher-output.txt"); }

  // The game folder without the launcher's own files (the notes cache comes from a thread
  // of its own, at any time).
  Tree game_files() const {
    Tree files = patchtest::snapshot(game);
    for (const char* own : {"launcher.log", "launcher.log.1", "version.ini", "launcher_cache/notes.json"})
      files.erase(own);
    return files;
  }
};

inline void make_executable(const fs::path& file) { ::chmod(file.c_str(), 0755); }

}  // namespace launchertest
