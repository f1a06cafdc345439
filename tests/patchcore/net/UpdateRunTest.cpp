// Update and verify runs against nginx over TLS, with trees written by the publisher.
#include "UpdateServerTest.h"

namespace patchtest {
namespace {

using patchcore::Progress;

// Matches the whole file name against Downloading reports only, so a test can tell which archive a
// run fetched when several routes would leave the same tree behind.
bool saw_download_of(const std::vector<Progress>& reports, const std::string& file) {
  for (const Progress& p : reports) {
    if (p.kind == Progress::Kind::Downloading && p.file == file) return true;
  }
  return false;
}

// Checks the order and counts that a successful run's reports must keep. The ASSERT returns from
// this helper alone, so the calling test goes on after it fails, but front() and back() are never
// reached on an empty list.
void expect_run_shape(const std::vector<Progress>& reports, std::uint32_t cliver) {
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.front().kind, Progress::Kind::Checking);
  EXPECT_EQ(reports.back().kind, Progress::Kind::Done);
  EXPECT_EQ(reports.back().cliver, cliver);
  int done = 0;
  std::uint64_t last_bytes = 0;
  for (const Progress& p : reports) {
    done += p.kind == Progress::Kind::Done;
    if (p.kind == Progress::Kind::Downloading) {
      EXPECT_LE(p.done, p.total);
      // A report without a file name starts a new count, and the reset comes before the comparison
      // so that this report may itself begin at 0. Counts of 10, 40, then an unnamed 0 and 5 pass;
      // 10, 40, 5 with names throughout fail.
      if (p.file.empty()) last_bytes = 0;
      EXPECT_GE(p.done, last_bytes) << "progress went backwards";
      last_bytes = p.done;
    }
  }
  // The last report is known to be Done, so a count of one rules out an earlier Done in the middle
  // of the run.
  EXPECT_EQ(done, 1);
}

// Adds nothing to the fixture, but its name becomes part of each test's folder on the shared
// nginx, which keeps the published sites apart.
class PatchUpdateRun : public UpdateServerTest {};

TEST_F(PatchUpdateRun, FreshInstallTakesEveryFileFromTheFullArchive) {
  const auto releases = three_releases();
  const auto remote = patchcore::remote::HttpRemote::make({publish(releases)}, "ZefLauncher/1.0.0");
  // With the player's files but no version.ini, the folder names no installed release. The
  // comparison below expects these same bytes again, so an update that touched them would fail.
  write_tree(game_, player_files());

  auto result = patchcore::update::run_update(context(*remote, publisher_->key()));

  ASSERT_TRUE(result.ok()) << result.error().debug();
  EXPECT_EQ(result->to_string(), "1.2.0");
  EXPECT_EQ(snapshot(game_), with_version(releases[2].files, "1.2.0", 3));
  expect_run_shape(reports_, 3);
  EXPECT_FALSE(fs::exists(game_ / "launcher_cache"));
}

TEST_F(PatchUpdateRun, FreshInstallFromContentObjectsWhenNoFullArchiveIsPublished) {
  const auto releases = three_releases();
  const auto remote = patchcore::remote::HttpRemote::make({publish(releases, {"--no-full"})}, "ZefLauncher/1.0.0");
  write_tree(game_, player_files());

  auto result = patchcore::update::run_update(context(*remote, publisher_->key()));

  ASSERT_TRUE(result.ok()) << result.error().debug();
  EXPECT_EQ(snapshot(game_), with_version(releases[2].files, "1.2.0", 3));
  expect_run_shape(reports_, 3);
}

// Release 1's archive matches release 3 only in data/big.pak and Env/Field0101.dat. Its RYN.exe is
// outdated, data/old.dat must not turn up, and the two files it lacks have to come from elsewhere.
TEST_F(PatchUpdateRun, OlderFullArchiveServesOnlyTheFilesItHoldsUnchanged) {
  const auto releases = three_releases();
  const auto remote =
      patchcore::remote::HttpRemote::make({publish(releases, {"--full-cliver", "1"})}, "ZefLauncher/1.0.0");

  auto result = patchcore::update::run_update(context(*remote, publisher_->key()));

  ASSERT_TRUE(result.ok()) << result.error().debug();
  // Built by hand because with_version would add the player's files, which this test never writes.
  Tree expected = releases[2].files;
  expected["version.ini"] = version_ini("1.2.0", 3);
  EXPECT_EQ(snapshot(game_), expected);
}

TEST_F(PatchUpdateRun, FolderTwoReleasesBehindIsUpdatedByThePatchChain) {
  const auto releases = three_releases();
  const auto remote = patchcore::remote::HttpRemote::make({publish(releases)}, "ZefLauncher/1.0.0");
  write_tree(game_, with_version(releases[0].files, "1.0.0", 1));

  auto result = patchcore::update::run_update(context(*remote, publisher_->key()));

  ASSERT_TRUE(result.ok()) << result.error().debug();
  EXPECT_EQ(snapshot(game_), with_version(releases[2].files, "1.2.0", 3));
  // The final tree would be the same after a full download; only the two patch names show that the
  // chain from release 1 was used. The tree check covers the removal of data/old.dat.
  EXPECT_TRUE(saw_download_of(reports_, "patch-2.zip"));
  EXPECT_TRUE(saw_download_of(reports_, "patch-3.zip"));
  expect_run_shape(reports_, 3);
}

TEST_F(PatchUpdateRun, PatchLackingAChangedFileFallsBackToTheFullPlan) {
  const auto releases = three_releases();
  const auto remote = patchcore::remote::HttpRemote::make({publish(releases)}, "ZefLauncher/1.0.0");
  Tree incomplete = releases[2].files;
  // What remains is data/new.dat and "texto com espaco.txt". Leaving out the two .pak and Env
  // files is normal for a patch, since they are the same in releases 2 and 3.
  for (const char* unchanged : {"data/big.pak", "Env/Field0101.dat", "RYN.exe"}) incomplete.erase(unchanged);
  replace_patch(3, incomplete);  // RYN.exe changed in release 3 but is missing
  write_tree(game_, with_version(releases[0].files, "1.0.0", 1));

  auto result = patchcore::update::run_update(context(*remote, publisher_->key()));

  ASSERT_TRUE(result.ok()) << result.error().debug();
  // Shows that the patch was fetched before the run fell back, not passed over from the start.
  EXPECT_TRUE(saw_download_of(reports_, "patch-3.zip"));
  EXPECT_EQ(snapshot(game_), with_version(releases[2].files, "1.2.0", 3));
}

TEST_F(PatchUpdateRun, PatchWithAFileItsReleaseDoesNotListIsRefused) {
  const auto releases = three_releases();
  const auto remote = patchcore::remote::HttpRemote::make({publish(releases)}, "ZefLauncher/1.0.0");
  // The first three entries are release 3's real changes. The next test shows that version.ini and
  // Config.bin do not fail a run, which leaves data/stowaway.bin as the cause of the refusal.
  Tree extra = {{"RYN.exe", "exe v3"}, {"data/new.dat", "new in 3"}, {"texto com espaco.txt", "ola"},
                {"version.ini", "[client]\r\nversion=9.9.9\r\ncliver=99\r\n"}, {"Config.bin", "theirs"},
                {"data/stowaway.bin", "not in the manifest"}};
  // Has to follow publish, as it rewrites the archive and release document already on the site.
  // The new size, digest and signature match, so the run gets as far as judging the contents.
  replace_patch(3, extra);
  write_tree(game_, with_version(releases[0].files, "1.0.0", 1));
  const Tree before = snapshot(game_);

  auto result = patchcore::update::run_update(context(*remote, publisher_->key()));

  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error().display(), "hash nao confere: data/stowaway.bin");
  // The folder must still be at release 1: even patch 2, which is sound, may leave no trace when
  // patch 3 is refused.
  EXPECT_EQ(snapshot(game_), before);
}

TEST_F(PatchUpdateRun, PatchCarryingVersionFileAndPlayersFilesNeverPutsThemInPlace) {
  const auto releases = three_releases();
  const auto remote = patchcore::remote::HttpRemote::make({publish(releases)}, "ZefLauncher/1.0.0");
  // The false version 9.9.9 would show in the final version.ini if it were put in place, and
  // "theirs" would replace the player's Config.bin. Unlike an unlisted game file, these entries
  // are left out without failing the run.
  replace_patch(3, {{"RYN.exe", "exe v3"}, {"data/new.dat", "new in 3"}, {"texto com espaco.txt", "ola"},
                    {"version.ini", "[client]\r\nversion=9.9.9\r\ncliver=99\r\n"}, {"Config.bin", "theirs"},
                    {"launcher_cache/x.bin", "x"}});
  write_tree(game_, with_version(releases[0].files, "1.0.0", 1));

  auto result = patchcore::update::run_update(context(*remote, publisher_->key()));

  ASSERT_TRUE(result.ok()) << result.error().debug();
  EXPECT_EQ(snapshot(game_), with_version(releases[2].files, "1.2.0", 3));
}

TEST_F(PatchUpdateRun, CurrentFolderIsLeftAloneAndReportsItsRelease) {
  const auto releases = three_releases();
  const auto remote = patchcore::remote::HttpRemote::make({publish(releases)}, "ZefLauncher/1.0.0");
  write_tree(game_, with_version(releases[2].files, "1.2.0", 3));
  const Tree before = snapshot(game_);

  auto result = patchcore::update::run_update(context(*remote, publisher_->key()));

  ASSERT_TRUE(result.ok()) << result.error().debug();
  EXPECT_EQ(snapshot(game_), before);
  // An ASSERT, since the next line reads index 1. Two reports leave no room for a download or
  // apply step.
  ASSERT_EQ(reports_.size(), 2u);
  EXPECT_EQ(reports_[1], Progress::finished(3, {1, 2, 0}));
}

TEST_F(PatchUpdateRun, VerifyRunRepairsDamagedAndMissingFiles) {
  const auto releases = three_releases();
  const auto remote = patchcore::remote::HttpRemote::make({publish(releases)}, "ZefLauncher/1.0.0");
  write_tree(game_, with_version(releases[2].files, "1.2.0", 3));
  // Damage and absence are the two cases to repair; version.ini still names release 3, so the
  // fault can only be found by looking at the files themselves.
  write_file(game_ / "RYN.exe", "exe v3 but damaged");
  fs::remove(game_ / "data/new.dat");
  write_file(game_ / "leftover.dat", "files the manifest does not list stay");

  auto report = patchcore::update::verify_and_repair(context(*remote, publisher_->key()));

  ASSERT_TRUE(report.ok()) << report.error().debug();
  // Compares order as well as names.
  EXPECT_EQ(report->repaired, (std::vector<std::string>{"RYN.exe", "data/new.dat"}));
  // Five files are listed in release 3, so checked is 5 with 2 repaired; leftover.dat, version.ini
  // and the player's files are not counted.
  EXPECT_EQ(report->checked, releases[2].files.size());
  Tree expected = with_version(releases[2].files, "1.2.0", 3);
  expected["leftover.dat"] = "files the manifest does not list stay";
  EXPECT_EQ(snapshot(game_), expected);
  expect_run_shape(reports_, 3);
}

TEST_F(PatchUpdateRun, VerifyRunOfAFolderWithoutVersionFileInstallsAndRecordsTheRelease) {
  const auto releases = three_releases();
  const auto remote = patchcore::remote::HttpRemote::make({publish(releases)}, "ZefLauncher/1.0.0");
  write_tree(game_, player_files());

  auto report = patchcore::update::verify_and_repair(context(*remote, publisher_->key()));

  ASSERT_TRUE(report.ok()) << report.error().debug();
  // None of the five listed files exists beforehand, so each counts as repaired; version.ini is
  // written too but is not in that number.
  EXPECT_EQ(report->repaired.size(), releases[2].files.size());
  EXPECT_EQ(snapshot(game_), with_version(releases[2].files, "1.2.0", 3));
}

}  // namespace
}  // namespace patchtest
