#pragma once
// Polls a condition until it holds or the time limit passes; the tests wait on states, not
// on sleeps.
#include <chrono>
#include <thread>

namespace launchertest {

template <typename Condition>
bool eventually(Condition condition, std::chrono::seconds limit = std::chrono::seconds(90)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return condition();
}

}  // namespace launchertest
