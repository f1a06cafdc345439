/*
 * Tests how the launcher replaces its own running file. Before the engine writes a file it calls
 * before_file, which renames the running launcher to a side name if that file is the launcher in
 * the game folder. If no new launcher arrives, rollback or finish_on_exit puts the old one back;
 * if one did, it stays. The next start restores a launcher that is still missing and deletes the
 * leftovers.
 */
#include "self_update.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "TempFolder.h"

namespace launcher::update {
namespace {

class SelfUpdateTest : public ::testing::Test {
protected:
  testsupport::TempFolder dir;
  // Built from dir, so it has to be declared after it.
  std::filesystem::path launcher = dir.Path() / "ZefLauncher.exe";
  std::filesystem::path old = dir.Path() / "ZefLauncher.exe.old";

  SelfUpdateTest() { dir.Write("ZefLauncher.exe", "running"); }
  // canonical needs an existing file, so call this before the launcher is moved aside.
  SelfUpdate running_here() { return SelfUpdate(dir.Path(), std::filesystem::canonical(launcher)); }
};

TEST_F(SelfUpdateTest, TheRunningLauncherIsMovedAsideOnlyForTheRootFile) {
  auto self = running_here();
  // The same name in a subfolder, a side name and another program: none of them may move the
  // launcher.
  for (const char* other : {"data/ZefLauncher.exe", "ZefLauncher.exe.old", "RYN.exe"})
    EXPECT_TRUE(self.before_file(other).ok());
  EXPECT_FALSE(self.moved_to());
  // Names match in any case, as they do on Windows.
  EXPECT_TRUE(self.before_file("zeflauncher.EXE").ok());
  EXPECT_EQ(self.moved_to(), old);
  EXPECT_EQ(dir.Read("ZefLauncher.exe.old"), "running");
  EXPECT_FALSE(std::filesystem::exists(launcher));
  EXPECT_EQ(self.pending_launcher(), launcher);

  // The run failed before the new file came: the old one goes back.
  const auto result = self.rollback();
  ASSERT_TRUE(std::holds_alternative<Restored>(result));
  EXPECT_EQ(std::get<Restored>(result).from, old);
  EXPECT_EQ(dir.Read("ZefLauncher.exe"), "running");
  EXPECT_FALSE(self.pending_launcher());
}

TEST_F(SelfUpdateTest, ALauncherRunningFromElsewhereIsLeftToTheEngine) {
  testsupport::TempFolder elsewhere;
  elsewhere.Write("ZefLauncher.exe", "other");
  SelfUpdate self(dir.Path(), std::filesystem::canonical(elsewhere.Path() / "ZefLauncher.exe"));
  EXPECT_TRUE(self.before_file("ZefLauncher.exe").ok());
  EXPECT_FALSE(self.moved_to());
  EXPECT_EQ(dir.Read("ZefLauncher.exe"), "running");
}

TEST_F(SelfUpdateTest, ABusyOldFileMakesWayForOneWithTheProcessId) {
  // With the usual side name taken, the process id gives a second one.
  std::filesystem::create_directories(old / "in-use");  // cannot be deleted as a file
  auto self = running_here();
  ASSERT_TRUE(self.before_file("ZefLauncher.exe").ok());
  const auto side = dir.Path() / ("ZefLauncher.exe.old." + std::to_string(::getpid()));
  EXPECT_EQ(self.moved_to(), side);
  EXPECT_EQ(dir.Read(side.filename().string()), "running");

  // A new launcher written meanwhile stays in place, and stays pending.
  dir.Write("ZefLauncher.exe", "new");
  // Putting the old file back here would overwrite the new launcher.
  EXPECT_TRUE(std::holds_alternative<NothingToDo>(self.rollback()));
  EXPECT_EQ(self.pending_launcher(), launcher);
}

TEST_F(SelfUpdateTest, ExitingRefusesFilesAndPutsBackAMissingLauncher) {
  auto self = running_here();
  ASSERT_TRUE(self.before_file("ZefLauncher.exe").ok());
  const auto result = self.finish_on_exit(std::chrono::milliseconds(100), std::chrono::milliseconds(10));
  EXPECT_TRUE(std::holds_alternative<Restored>(result));
  EXPECT_EQ(dir.Read("ZefLauncher.exe"), "running");
  // After finish_on_exit no file is accepted, not even one that has nothing to do with the
  // launcher.
  const auto refused = self.before_file("data.bin");
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error().text(), "launcher saindo");
}

TEST_F(SelfUpdateTest, StartUpRestoresAMissingLauncherAndDeletesOldFiles) {
  // The side file is now the sole copy of the launcher, so restoring has to come before deleting.
  std::filesystem::rename(launcher, old);
  dir.Write("zeflauncher.exe.OLD.1234", "x");
  // The name ends at the dot with nothing after it, so it does not count as a leftover.
  dir.Write("ZefLauncher.exe.old.", "kept: too short a name");
  start_old_launcher_cleanup(dir.Path());
  EXPECT_EQ(dir.Read("ZefLauncher.exe"), "running");
  EXPECT_FALSE(std::filesystem::exists(old));
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "zeflauncher.exe.OLD.1234"));
  EXPECT_TRUE(std::filesystem::exists(dir.Path() / "ZefLauncher.exe.old."));
  EXPECT_EQ(remove_old_launchers(dir.Path() / "missing"), 0);
}

}  // namespace
}  // namespace launcher::update
