// Starts "RYN.exe" stand-ins: these tests hold the "ryn_game" resource so no other test
// sees their game, and look only for games working in their own folders, as the launcher's
// test build does, since other checkouts' tests may run games on the same machine.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "Eventually.h"
#include "TempFolder.h"
#include "game_process.h"

namespace launcher {
namespace {

using launchertest::eventually;

TEST(SpawnGame, StartsInTheGameFolderAndLeavesNoZombie) {
  testsupport::TempFolder dir;
  dir.Write("RYN.exe", "#!/bin/sh\npwd > started.txt\nread line\necho \"$line\" >> started.txt\n");
  ::chmod((dir.Path() / "RYN.exe").c_str(), 0755);
  std::filesystem::current_path("/");
  const auto result = main::spawn_game(dir.Path());
  ASSERT_TRUE(std::holds_alternative<Spawned>(result));
  const auto spawned = std::get<Spawned>(result);
  EXPECT_EQ(spawned.executable, dir.Path() / "RYN.exe");
  // Standard input is the null device: the script's read ends at once.
  ASSERT_TRUE(eventually([&] { return dir.Read("started.txt").find("\n\n") != std::string::npos; }));
  EXPECT_EQ(dir.Read("started.txt"), dir.Path().string() + "\n\n");
  EXPECT_TRUE(eventually([&] { return !std::filesystem::exists("/proc/" + std::to_string(spawned.pid)); }));
  EXPECT_TRUE(eventually([&] { return !find_process_named(main::kGameExecutable, dir.Path()); }));
}

TEST(SpawnGame, MissingExecutableIsNotFoundWithTheFullPath) {
  testsupport::TempFolder dir;
  auto missing = main::spawn_game(dir.Path());
  ASSERT_TRUE(std::holds_alternative<SpawnError>(missing));
  EXPECT_TRUE(std::get<SpawnError>(missing).not_found());
  EXPECT_EQ(std::get<SpawnError>(missing).message, (dir.Path() / "RYN.exe").string() + " nao encontrado");

  std::filesystem::create_directory(dir.Path() / "RYN.exe");
  missing = main::spawn_game(dir.Path());
  ASSERT_TRUE(std::holds_alternative<SpawnError>(missing));
  EXPECT_TRUE(std::get<SpawnError>(missing).not_found());
}

TEST(SpawnGame, ARunningGameIsSeenInItsFolderUntilItEnds) {
  testsupport::TempFolder dir, other;
  dir.Write("RYN.exe", "#!/bin/sh\nsleep 30\n");
  ::chmod((dir.Path() / "RYN.exe").c_str(), 0755);
  const auto result = main::spawn_game(dir.Path());
  ASSERT_TRUE(std::holds_alternative<Spawned>(result));
  EXPECT_TRUE(eventually([&] { return find_process_named(main::kGameExecutable, dir.Path()); }));
  EXPECT_TRUE(main::find_game_process(other.Path())) << "the player's launcher sees a game started anywhere";
  EXPECT_FALSE(find_process_named(main::kGameExecutable, other.Path()));
  ::kill(-std::get<Spawned>(result).pid, SIGKILL);  // its own session and group
  EXPECT_TRUE(eventually([&] { return !find_process_named(main::kGameExecutable, dir.Path()); }));
}

}  // namespace
}  // namespace launcher
