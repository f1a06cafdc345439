// Updates killed in every phase of the batched writes: while files download and are
// staged, once the batch is staged (before and while it is made durable), in the middle of
// the renames, and around the writing of version.ini. After each kill every file of the
// folder is whole and belongs to a release, a version.ini never names a release whose files
// are not all in place, and the next run completes the update.
#include <chrono>
#include <random>
#include <set>
#include <thread>

#include "UpdateServerTest.h"

namespace patchtest {
namespace {

// Where the child stops itself before it is killed; the "after" points let it run on for
// a random moment first, into the sync of the batch or the writing of version.ini.
enum class KillPoint { DuringDownload, DownloadComplete, AfterDownload, DuringRenames, AfterRenames };

constexpr KillPoint kKillPoints[] = {KillPoint::DuringDownload, KillPoint::DownloadComplete, KillPoint::AfterDownload,
                                     KillPoint::DuringRenames, KillPoint::AfterRenames};

struct Scenario {
  const char* name;
  std::vector<Publisher::ReleaseSpec> releases;  // the first is installed before each run
  std::vector<std::string> publish_args;
};

// Small files that change from release to release, a larger one that never does (so that
// patches stay small) and one file each release removes.
std::vector<Publisher::ReleaseSpec> releases_for_kills(int count) {
  std::vector<Publisher::ReleaseSpec> out;
  const std::string unchanged = random_bytes(1024 * 1024, 77);
  for (int r = 1; r <= count; ++r) {
    Tree files;
    files["data/unchanged.pak"] = unchanged;
    for (int i = 0; i < 24; ++i) {
      const unsigned seed = static_cast<unsigned>(i % 3 != 0 ? 1000 * r + i : i);
      files["data/file" + std::to_string(i) + ".bin"] = random_bytes(12 * 1024 + static_cast<std::size_t>(i) * 97, seed);
    }
    files["only-in-" + std::to_string(r) + ".dat"] = "release " + std::to_string(r);
    out.push_back({r, std::to_string(r) + ".0.0", files});
  }
  return out;
}

class PatchKilledUpdate : public UpdateServerTest {
protected:
  // Puts the folder back at the first release, as a player's folder before the update.
  void install_first(const Scenario& s) {
    std::error_code ec;
    fs::remove_all(game_, ec);
    write_tree(game_, with_version(s.releases.front().files, s.releases.front().version, s.releases.front().cliver));
  }

  std::vector<std::string> child_args(const std::string& base, const std::string& stop_at) {
    return {ZEF_UPDATE_CHILD, "--stop-at", stop_at, game_.string(), base, publisher_->key_hex()};
  }

  // Every file is whole: a release's content, the player's own, version.ini, or the
  // temporary name of a version.ini being written. The recorded release and every later
  // one are the only releases its files may come from, and a file that all of those keep
  // is present. At the latest release the folder is exactly that release.
  void expect_sound_folder(const Scenario& s, const std::string& where) {
    const Tree files = snapshot(game_, "launcher_cache");
    ASSERT_TRUE(files.count("version.ini")) << where;
    std::size_t recorded = s.releases.size();
    for (std::size_t r = 0; r < s.releases.size(); ++r) {
      const auto& rel = s.releases[r];
      if (files.at("version.ini") == version_ini(rel.version, rel.cliver)) recorded = r;
    }
    ASSERT_LT(recorded, s.releases.size()) << where << ": version.ini is damaged";
    if (recorded + 1 == s.releases.size()) {
      EXPECT_EQ(files, with_version(s.releases.back().files, s.releases.back().version, s.releases.back().cliver))
          << where << ": version.ini names the latest release before all its files are in place";
      return;
    }
    for (const auto& [path, bytes] : files) {
      if (path == "version.ini" || path == "version.ini.tmp") continue;
      bool known = player_files().count(path) && player_files().at(path) == bytes;
      for (std::size_t r = recorded; r < s.releases.size() && !known; ++r) {
        known = s.releases[r].files.count(path) && s.releases[r].files.at(path) == bytes;
      }
      EXPECT_TRUE(known) << where << ": " << path << " is not whole content of release " << recorded + 1 << " or later";
    }
    for (const auto& [path, bytes] : s.releases[recorded].files) {
      bool kept = true;
      for (std::size_t r = recorded; r < s.releases.size(); ++r) kept = kept && s.releases[r].files.count(path);
      if (kept) {
        EXPECT_TRUE(files.count(path)) << where << ": " << path << " has gone missing";
      }
    }
  }

  // How many files of the game folder hold content that differs from the first release's.
  std::size_t files_changed(const Scenario& s) {
    std::size_t changed = 0;
    for (const auto& [path, bytes] : snapshot(game_, "launcher_cache")) {
      if (path == "version.ini" || player_files().count(path)) continue;
      const Tree& first = s.releases.front().files;
      changed += !first.count(path) || first.at(path) != bytes;
    }
    return changed;
  }
};

TEST_F(PatchKilledUpdate, EveryPhaseKilledLeavesAWholeFolderAndTheNextRunCompletes) {
  const std::vector<Scenario> scenarios = {
      {"full archive", releases_for_kills(2), {"--no-patch", "2"}},
      {"content objects", releases_for_kills(2), {"--no-patch", "2", "--no-full"}},
      {"patch chain", releases_for_kills(3), {}},
  };
  constexpr int kRoundsPerPoint = 4;  // 3 scenarios x 5 points x 4 = 60 kills
  std::mt19937 gen(20261213);
  std::uniform_real_distribution<double> fraction(0.1, 0.9);
  std::uniform_int_distribution<int> delay_us(0, 30000);
  int kills = 0;
  for (const Scenario& s : scenarios) {
    const std::string base = publish(s.releases, s.publish_args);
    const auto remote = fast_remote({base});
    for (int round = 0; round < kRoundsPerPoint; ++round) {
      for (KillPoint point : kKillPoints) {
        install_first(s);
        std::string stop_at;
        switch (point) {
          case KillPoint::DuringDownload: stop_at = "downloading:" + std::to_string(fraction(gen)); break;
          case KillPoint::DownloadComplete:
          case KillPoint::AfterDownload: stop_at = "downloading:1"; break;
          case KillPoint::DuringRenames: stop_at = "applying:" + std::to_string(fraction(gen)); break;
          case KillPoint::AfterRenames: stop_at = "applying:1"; break;
        }
        const std::string where = std::string(s.name) + ", " + stop_at + ", round " + std::to_string(round);
        ChildProcess child(child_args(base, stop_at), scratch_ / "child.log");
        ASSERT_TRUE(child.wait_stopped()) << where << ": the run ended before its stop point\n"
                                          << read_file(scratch_ / "child.log");
        const std::size_t changed_at_stop = files_changed(s);
        if (point == KillPoint::AfterDownload || point == KillPoint::AfterRenames) {
          child.resume();
          std::this_thread::sleep_for(std::chrono::microseconds(delay_us(gen)));
        }
        child.stop(SIGKILL);
        ++kills;

        if (point == KillPoint::DuringDownload || point == KillPoint::DownloadComplete) {
          EXPECT_EQ(changed_at_stop, 0u) << where << ": the game folder changed before the batch was complete";
        }
        if (point == KillPoint::DuringRenames) {
          EXPECT_GT(changed_at_stop, 0u) << where;
        }
        expect_sound_folder(s, where);

        auto next = patchcore::update::run_update(context(*remote, publisher_->key()));
        ASSERT_TRUE(next.ok()) << where << ": " << next.error().debug();
        const auto& latest = s.releases.back();
        EXPECT_EQ(snapshot(game_), with_version(latest.files, latest.version, latest.cliver)) << where;
      }
    }
  }
  EXPECT_GE(kills, 50);
}

}  // namespace
}  // namespace patchtest
