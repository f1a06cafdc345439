/*
 * Tries find_process_named on real child processes. NamedSleeper copies sleep under its own name
 * and starts it, then kills and reaps it when the test ends. Lookups that depend on a start or a
 * kill go through eventually, since either may take a moment to show.
 */
#include "game_process.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "Eventually.h"
#include "TempFolder.h"

extern char** environ;

namespace launcher {
namespace {

using launchertest::eventually;

// A copy of sleep under a name of its own, so parallel tests never see each other's.
struct NamedSleeper {
  testsupport::TempFolder dir;
  // At most 2 + 7 + 4 = 13 characters, within the 15 that Linux keeps of a process name. The mixed
  // case gives the upper-case lookup something to ignore.
  std::string name = "zp" + std::to_string(::getpid()) + ".Exe";
  pid_t pid = -1;

  NamedSleeper() {
    const auto path = dir.Path() / name;
    std::filesystem::copy_file("/bin/sleep", path);
    // argv needs writable char pointers, so both strings live in locals until the spawn call is
    // done.
    std::string program = path.string(), seconds = "60";
    char* argv[] = {program.data(), seconds.data(), nullptr};
    ::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  }
  ~NamedSleeper() {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
  }
};

TEST(FindProcess, MatchesTheWholeNameIgnoringCase) {
  NamedSleeper sleeper;
  ASSERT_GT(sleeper.pid, 0);
  std::string upper = sleeper.name;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_TRUE(eventually([&] { return find_process_named(sleeper.name); }));
  EXPECT_TRUE(find_process_named(upper));
  // One extra character at either end rules out a match on part of the name.
  EXPECT_FALSE(find_process_named(sleeper.name + "x"));
  EXPECT_FALSE(find_process_named("x" + sleeper.name));
}

TEST(FindProcess, AZombieIsNotARunningProgram) {
  NamedSleeper sleeper;
  ASSERT_TRUE(eventually([&] { return find_process_named(sleeper.name); }));
  ::kill(sleeper.pid, SIGKILL);  // not waited for yet: a zombie
  EXPECT_TRUE(eventually([&] { return !find_process_named(sleeper.name); }));
}

}  // namespace
}  // namespace launcher
