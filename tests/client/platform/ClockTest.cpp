#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>

namespace {

std::atomic<bool> g_readAtTheVeryEnd{false};

// Runs after every static object of the process has been destroyed, as a thread still
// reading the clock at exit (a reaper, a socket's reader) may.
__attribute__((destructor)) void ReadTheClockAtTheVeryEnd() {
  if (g_readAtTheVeryEnd) static_cast<void>(platform::timeGetTime());
}

TEST(ClockDeathTest, TheClockStillReadsOnceTheExitHasDestroyedTheStatics) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        g_readAtTheVeryEnd = true;
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
