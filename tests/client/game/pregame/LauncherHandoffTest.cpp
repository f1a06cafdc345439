// The hand-off that puts a waiting launcher copy in place.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "TempFolder.h"
#include "game/pregame/KNSelectServerScene.h"

namespace {

namespace fs = std::filesystem;

// Runs the launcher hand-off on real files in a temporary folder and compares names and contents
// afterwards. Each test lays out a launcher, a waiting copy with the TMP prefix, or both, calls
// CompleteLauncherUpdate once and looks at what is left. Which of the two launcher names is served
// depends on the files present, so the layout is the only input.
std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// The unnamed stream closes at the end of the statement, so the bytes are on disk before the
// hand-off runs.
void Write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

class LauncherHandoff : public ::testing::Test {
protected:
  testsupport::TempFolder folder;
  // Paths start at the current folder, so these tests depend on TempFolder having made itself
  // current.
  fs::path At(const char* name) const { return fs::current_path() / name; }
};

TEST_F(LauncherHandoff, TheWaitingCopyReplacesTheLauncherAndGoes) {
  Write(At("RYNLauncher.exe"), "old launcher");
  Write(At("TMPRYNLauncher.exe"), "new launcher");
  // This replaces all permission bits, so no one keeps write access and the hand-off must cope
  // with that.
  fs::permissions(At("RYNLauncher.exe"), fs::perms::owner_read | fs::perms::group_read);  // read-only
  CompleteLauncherUpdate();
  EXPECT_EQ(Read(At("RYNLauncher.exe")), "new launcher");
  EXPECT_FALSE(fs::exists(At("TMPRYNLauncher.exe")));
  EXPECT_FALSE(fs::exists(At("RYNLauncher.exe.tmp")));
}

TEST_F(LauncherHandoff, WithoutTheCurrentNameTheOldNameIsServed) {
  Write(At("TMPRIZEVavidiru.exe"), "new launcher");
  CompleteLauncherUpdate();
  EXPECT_EQ(Read(At("RIZEVavidiru.exe")), "new launcher");
  EXPECT_FALSE(fs::exists(At("TMPRIZEVavidiru.exe")));
}

TEST_F(LauncherHandoff, AMissingCopyLeavesTheLauncherAlone) {
  Write(At("RYNLauncher.exe"), "old launcher");
  Write(At("TMPRIZEVavidiru.exe"), "copy of the other name");
  CompleteLauncherUpdate();
  EXPECT_EQ(Read(At("RYNLauncher.exe")), "old launcher");
  EXPECT_TRUE(fs::exists(At("TMPRIZEVavidiru.exe"))) << "the other name's copy is not this target's";
  EXPECT_FALSE(fs::exists(At("RIZEVavidiru.exe")));
}

TEST_F(LauncherHandoff, AFailedReplacementKeepsTheCopyAndTheTarget) {
  // A folder where the launcher should be: the rename cannot put a file over it.
  fs::create_directory(At("RIZEVavidiru.exe"));
  // The file inside keeps the folder from being removed as an empty one.
  Write(At("RIZEVavidiru.exe") / "inside", "x");
  Write(At("TMPRIZEVavidiru.exe"), "new launcher");
  CompleteLauncherUpdate();
  EXPECT_EQ(Read(At("TMPRIZEVavidiru.exe")), "new launcher");
  EXPECT_TRUE(fs::is_directory(At("RIZEVavidiru.exe")));
  EXPECT_FALSE(fs::exists(At("RIZEVavidiru.exe.tmp")));
}

}  // namespace
