// The channel window's status reads never hold the window thread: opening the window again
// or leaving the field while a status host keeps its answer returns at once, and only the
// batch the window waits for is ever shown.
#include "game/field/hud/ChannelStatusReads.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Status hosts that answer only once the test lets them, read by a worker that does not look
// at its stop flag before the answer: the longest a real read can keep a worker.
class HeldHosts {
public:
  ChannelStatusReads::ReadDocument Reader() const {
    return [state = state_](const std::string& address, long, const std::atomic<bool>&) -> std::optional<std::string> {
      std::unique_lock<std::mutex> lock(state->mutex);
      ++state->begun;
      state->changed.notify_all();
      state->changed.wait(lock, [&] { return state->released; });
      ++state->ended;
      state->changed.notify_all();
      return "document of " + address;
    };
  }
  bool WaitUntilBegun(int reads) const { return Wait([&] { return state_->begun >= reads; }); }
  bool WaitUntilEnded(int reads) const { return Wait([&] { return state_->ended >= reads; }); }
  void Release() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->released = true;
    state_->changed.notify_all();
  }
  // Runs `action` and tells whether it returned while the hosts still held their answers.
  // The hosts answer in any case afterwards, so that an action that waits for them ends.
  bool ReturnsWhileHeld(const std::function<void()>& action) const {
    std::future<void> returned = std::async(std::launch::async, action);
    const bool whileHeld = returned.wait_for(60s) == std::future_status::ready;
    Release();
    returned.get();
    return whileHeld;
  }

private:
  struct State {
    std::mutex mutex;
    std::condition_variable changed;
    int begun = 0, ended = 0;
    bool released = false;
  };
  template <class Condition>
  bool Wait(Condition condition) const {
    std::unique_lock<std::mutex> lock(state_->mutex);
    return state_->changed.wait_for(lock, 60s, condition);
  }
  // Shared with the readers, which may outlive the test's own handle.
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

std::optional<ChannelStatusReads::Documents> WaitForDocuments(ChannelStatusReads& reads) {
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  while (std::chrono::steady_clock::now() < deadline) {
    if (auto documents = reads.TakeIfDone()) return documents;
    std::this_thread::yield();
  }
  return std::nullopt;
}

TEST(ChannelStatusReads, OpeningTheWindowAgainWhileAHostHoldsItsAnswerReturnsAtOnceAndShowsOnlyTheNewBatch) {
  HeldHosts hosts;
  ChannelStatusReads reads(hosts.Reader());
  reads.Start({"first"});
  ASSERT_TRUE(hosts.WaitUntilBegun(1));
  EXPECT_FALSE(reads.TakeIfDone()) << "nothing while the host holds its answer";
  EXPECT_TRUE(hosts.ReturnsWhileHeld([&] { reads.Start({"second"}); })) << "the second press waited for the first read";
  ASSERT_TRUE(hosts.WaitUntilEnded(2));
  const std::optional<ChannelStatusReads::Documents> documents = WaitForDocuments(reads);
  ASSERT_TRUE(documents);
  EXPECT_EQ(*documents, (ChannelStatusReads::Documents{{"second", "document of second"}}));
  EXPECT_FALSE(reads.TakeIfDone()) << "a batch is taken once";
}

TEST(ChannelStatusReads, LeavingTheFieldWhileAHostHoldsItsAnswerReturnsAtOnce) {
  HeldHosts hosts;
  auto reads = std::make_unique<ChannelStatusReads>(hosts.Reader());
  reads->Start({"first", "second"});
  ASSERT_TRUE(hosts.WaitUntilBegun(1));
  EXPECT_TRUE(hosts.ReturnsWhileHeld([&] { reads.reset(); })) << "leaving waited for the read";
  ASSERT_TRUE(hosts.WaitUntilEnded(1));
}

}  // namespace
