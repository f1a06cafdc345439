/*
 * Paces reads after the fact: throttle charges bytes already read to one locked balance, then
 * sleeps outside the lock for as long as the deficit takes to refill.
 */
#include "patchcore/remote/rate_limiter.h"

#include <cmath>
#include <limits>
#include <thread>

namespace patchcore::remote {

RateLimiter::RateLimiter(std::uint32_t kib_per_second)
    : rate_(static_cast<double>(kib_per_second) * 1024.0),
      capacity_(rate_),
      last_(std::chrono::steady_clock::now()) {}

std::uint64_t RateLimiter::allowance() {
  std::lock_guard g(lock_);
  const double eighth = rate_ * 0.125;
  std::uint64_t allowance = 0;
  if (eighth >= static_cast<double>(std::numeric_limits<std::uint64_t>::max())) {
    allowance = std::numeric_limits<std::uint64_t>::max();
  } else if (eighth > 0) {
    allowance = static_cast<std::uint64_t>(eighth);
  }
  return allowance < 4096 ? 4096 : allowance;
}

std::uint64_t RateLimiter::charge(std::uint64_t n, std::chrono::steady_clock::time_point now) {
  std::lock_guard g(lock_);
  double elapsed = 0;
  // throttle reads the clock before the lock is taken, so times can arrive out of order; moving
  // last_ back would credit an interval twice.
  if (now > last_) {
    elapsed = std::chrono::duration<double>(now - last_).count();
    last_ = now;
  }
  // Debt carries over to the next charge: at 100 KiB/s, 12800 bytes from an empty bucket leave
  // -12800 and a 125 ms wait.
  tokens_ = std::min(tokens_ + elapsed * rate_, capacity_) - static_cast<double>(n);
  if (tokens_ >= 0) return 0;
  return static_cast<std::uint64_t>(std::llround(-tokens_ / rate_ * 1000.0));
}

void RateLimiter::throttle(std::uint64_t n) {
  const std::uint64_t wait = charge(n, std::chrono::steady_clock::now());
  if (wait > 0) std::this_thread::sleep_for(std::chrono::milliseconds(wait));
}

}  // namespace patchcore::remote
