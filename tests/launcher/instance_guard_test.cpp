/*
 * Checks that a folder has one lock holder at a time and that a later launcher can ask the holder
 * to come forward. The lock is tried first in a given folder, then through ensure_single_instance,
 * which picks the folder from the environment.
 */
#include "instance_guard.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>

#include "TempFolder.h"

namespace launcher {
namespace {

TEST(InstanceLock, SecondLockFailsAndRaisesTheFirst) {
  testsupport::TempFolder dir;
  auto first = InstanceLock::acquire(dir.Path());
  ASSERT_TRUE(first);
  std::mutex m;
  std::condition_variable cv;
  int raised = 0;
  // The callback may run on another thread, so the count is changed under the mutex.
  first->on_raise([&] {
    std::lock_guard guard(m);
    ++raised;
    cv.notify_all();
  });
  EXPECT_FALSE(InstanceLock::acquire(dir.Path()));
  ASSERT_TRUE(main::ask_to_raise(dir.Path()));
  std::unique_lock lock(m);
  // The predicate also covers a raise that arrived before the wait began.
  EXPECT_TRUE(cv.wait_for(lock, std::chrono::seconds(20), [&] { return raised == 1; }));
  lock.unlock();

  first.reset();  // released: the next launcher takes it
  EXPECT_TRUE(InstanceLock::acquire(dir.Path()));
  EXPECT_FALSE(main::ask_to_raise(dir.Path() / "nobody"));
}

TEST(InstanceLock, EnsureSingleInstanceUsesTheRuntimeFolder) {
  testsupport::TempFolder dir;
  ::setenv("XDG_RUNTIME_DIR", dir.Path().c_str(), 1);
  ::chmod(dir.Path().c_str(), 0700);
  EXPECT_EQ(main::instance_folder(), dir.Path());
  auto first = main::ensure_single_instance();
  EXPECT_TRUE(first.first);
  ASSERT_TRUE(first.handle);
  auto second = main::ensure_single_instance();
  // The first result still owns its handle here, so the second gets neither the role nor a handle.
  EXPECT_FALSE(second.first);
  EXPECT_FALSE(second.handle);
}

}  // namespace
}  // namespace launcher
