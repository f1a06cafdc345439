// An update killed at random moments leaves every file either old or new, never cut
// short, and the next run completes the update.
#include <chrono>
#include <random>
#include <set>
#include <thread>

#include "UpdateServerTest.h"

namespace patchtest {
namespace {

class PatchKilledUpdate : public UpdateServerTest {};

// Many files of a useful size, so that the kills land in every phase of the run.
std::vector<Publisher::ReleaseSpec> releases_for_kills() {
  Tree r1, r2;
  for (int i = 0; i < 40; ++i) {
    const std::string name = "data/file" + std::to_string(i) + ".bin";
    r1[name] = random_bytes(48 * 1024 + static_cast<std::size_t>(i), static_cast<unsigned>(100 + i));
    r2[name] = i % 3 == 0 ? r1[name] : random_bytes(48 * 1024 + static_cast<std::size_t>(i) * 7, static_cast<unsigned>(900 + i));
  }
  r1["only-in-1.dat"] = "removed by release 2";
  r2["only-in-2.dat"] = "added by release 2";
  return {{1, "1.0.0", r1}, {2, "2.0.0", r2}};
}

TEST_F(PatchKilledUpdate, EveryFileIsOldOrNewAfterAKillAndTheNextRunCompletes) {
  const auto releases = releases_for_kills();
  // The full plan over content objects: the case with the most files moved one by one.
  const std::string base = publish(releases, {"--no-full", "--no-patch", "2"});
  write_tree(game_, with_version(releases[0].files, "1.0.0", 1));
  const std::vector<std::string> argv = {ZEF_UPDATE_CHILD, game_.string(), base, publisher_->key_hex()};

  // How long a whole run takes here, on a copy of the folder.
  const fs::path timing_copy = scratch_ / "timing";
  fs::copy(game_, timing_copy, fs::copy_options::recursive);
  const auto started = std::chrono::steady_clock::now();
  {
    ChildProcess probe({argv[0], timing_copy.string(), base, argv[3]}, scratch_ / "probe.log");
    ASSERT_EQ(probe.wait(), 0) << read_file(scratch_ / "probe.log");
  }
  const auto run_ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);

  std::mt19937 gen(20261213);
  const Tree& old_files = releases[0].files;
  const Tree& new_files = releases[1].files;
  for (int round = 0; round < 8; ++round) {
    const auto delay = std::chrono::milliseconds(
        std::uniform_int_distribution<long>(0, std::max<long>(1, static_cast<long>(run_ms.count())))(gen));
    ChildProcess child(argv, scratch_ / "child.log");
    std::this_thread::sleep_for(delay);
    child.stop(SIGKILL);

    for (const auto& [path, bytes] : snapshot(game_)) {
      if (path.starts_with("launcher_cache/")) continue;  // the next run clears it
      const bool is_old = old_files.count(path) && old_files.at(path) == bytes;
      const bool is_new = new_files.count(path) && new_files.at(path) == bytes;
      const bool is_player = player_files().count(path) && player_files().at(path) == bytes;
      const bool is_version = path == "version.ini" && (bytes == version_ini("1.0.0", 1) || bytes == version_ini("2.0.0", 2));
      EXPECT_TRUE(is_old || is_new || is_player || is_version)
          << "round " << round << " after " << delay.count() << " ms: " << path << " is neither old nor new";
    }
  }

  ChildProcess finish(argv, scratch_ / "finish.log");
  ASSERT_EQ(finish.wait(), 0) << read_file(scratch_ / "finish.log");
  EXPECT_EQ(snapshot(game_), with_version(new_files, "2.0.0", 2));
}

}  // namespace
}  // namespace patchtest
