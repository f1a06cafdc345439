#include "platform/SingleInstanceLock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "TempFolder.h"

namespace {

// Sets an environment variable for one test and puts the old value back after it.
class LockTestEnvVariable {
public:
  LockTestEnvVariable(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    Set(value);
  }
  ~LockTestEnvVariable() { Set(old_ ? old_->c_str() : nullptr); }
  LockTestEnvVariable(const LockTestEnvVariable&) = delete;
  LockTestEnvVariable& operator=(const LockTestEnvVariable&) = delete;

private:
  void Set(const char* value) {
    if (value != nullptr) setenv(name_, value, 1);
    else unsetenv(name_);
  }
  const char* name_;
  std::optional<std::string> old_;
};

class SingleInstanceLockTest : public ::testing::Test {
protected:
  testsupport::TempFolder folder;
  LockTestEnvVariable runtime{"XDG_RUNTIME_DIR", folder.Path().c_str()};
  LockTestEnvVariable display{"DISPLAY", ":7"};
  LockTestEnvVariable wayland{"WAYLAND_DISPLAY", nullptr};
};

// Whether another process could take the lock now, from the desktop `desktop` (an X
// display; null: this process's).
bool OtherProcessAcquires(const char* name, const char* desktop = nullptr) {
  const pid_t pid = fork();
  if (pid == 0) {
    if (desktop != nullptr) setenv("DISPLAY", desktop, 1);
    _exit(platform::SingleInstanceLock::Acquire(name) ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(SingleInstanceLockTest, OneHolderPerUserUntilReleased) {
  auto first = platform::SingleInstanceLock::Acquire("RYN");
  ASSERT_TRUE(first);
  EXPECT_FALSE(platform::SingleInstanceLock::Acquire("RYN"));
  EXPECT_FALSE(OtherProcessAcquires("RYN"));
  EXPECT_TRUE(OtherProcessAcquires("ZefLauncher"));  // other names are other locks

  first->Release();
  EXPECT_TRUE(OtherProcessAcquires("RYN"));
  EXPECT_TRUE(platform::SingleInstanceLock::Acquire("RYN"));
}

// A copy on another desktop (another X display) is a client of its own; another screen
// of the same display is the same desktop.
TEST_F(SingleInstanceLockTest, EachDesktopHasItsOwnHolder) {
  auto first = platform::SingleInstanceLock::Acquire("RYN");
  ASSERT_TRUE(first);
  EXPECT_FALSE(OtherProcessAcquires("RYN", ":7.0"));
  EXPECT_TRUE(OtherProcessAcquires("RYN", ":8"));
}

TEST_F(SingleInstanceLockTest, AHolderThatDiesFreesTheLock) {
  const pid_t pid = fork();
  if (pid == 0) {
    auto held = platform::SingleInstanceLock::Acquire("RYN");
    _exit(held ? 0 : 1);  // ends without releasing
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(platform::SingleInstanceLock::Acquire("RYN"));
}

// A lock file that cannot be made is no other running copy: the program may start, and
// learns why it runs unguarded.
TEST_F(SingleInstanceLockTest, AnUnusableLockFileGuardsNothingAndSaysWhy) {
  const std::string path = platform::SingleInstanceLock::PathFor("RYN");
  std::filesystem::create_directory(path);
  std::string problem;
  EXPECT_TRUE(platform::SingleInstanceLock::Acquire("RYN", &problem));
  EXPECT_NE(problem.find(path), std::string::npos) << problem;
  EXPECT_TRUE(OtherProcessAcquires("RYN"));
}

TEST_F(SingleInstanceLockTest, TheLockLivesInTheUsersRuntimeFolder) {
  const std::string path = platform::SingleInstanceLock::PathFor("RYN");
  EXPECT_EQ(path.rfind(folder.Path().string(), 0), 0u);
  EXPECT_NE(path.find("RYN-" + std::to_string(getuid()) + "-_7.lock"), std::string::npos) << path;
}

}  // namespace
