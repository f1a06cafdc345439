#include "platform/SingleInstanceLock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "TempFolder.h"

namespace {

class SingleInstanceLockTest : public ::testing::Test {
protected:
  void SetUp() override { setenv("XDG_RUNTIME_DIR", folder.Path().c_str(), 1); }
  testsupport::TempFolder folder;
};

// Whether another process could take the lock now.
bool OtherProcessAcquires(const char* name) {
  const pid_t pid = fork();
  if (pid == 0) _exit(platform::SingleInstanceLock::Acquire(name) ? 0 : 1);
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

TEST_F(SingleInstanceLockTest, TheLockLivesInTheUsersRuntimeFolder) {
  const std::string path = platform::SingleInstanceLock::PathFor("RYN");
  EXPECT_EQ(path.rfind(folder.Path().string(), 0), 0u);
  EXPECT_NE(path.find("RYN-" + std::to_string(getuid()) + ".lock"), std::string::npos);
}

}  // namespace
