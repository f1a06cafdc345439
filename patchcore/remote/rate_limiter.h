#pragma once
// A token bucket shared by every transfer of one remote: the sum of their body reads stays
// at the player's limit. The bucket starts empty (no burst) and saves at most one second.
#include <chrono>
#include <cstdint>
#include <mutex>

namespace patchcore::remote {

class RateLimiter {
public:
  explicit RateLimiter(std::uint32_t kib_per_second);
  // The largest read that keeps sleeps short: an eighth of a second of budget, at least
  // 4096 bytes.
  std::uint64_t allowance();
  // Charges n bytes just read and sleeps off the debt they leave.
  void throttle(std::uint64_t n);
  // The wait that charging n bytes at `now` would need, in milliseconds (for tests).
  std::uint64_t charge(std::uint64_t n, std::chrono::steady_clock::time_point now);

private:
  std::mutex lock_;
  double rate_;
  double capacity_;
  double tokens_ = 0;
  std::chrono::steady_clock::time_point last_;
};

}  // namespace patchcore::remote
