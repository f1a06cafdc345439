#pragma once
// The system clock with a hook: the client reads the counter at the start of every frame
// on its window thread, so the hook runs there once a frame (and at other counter reads).
#include <functional>
#include <utility>

#include "platform/Clock.h"

class FrameHookClock final : public platform::ClockSource {
public:
  FrameHookClock(platform::ClockSource& system, std::function<void()> hook)
      : system_(system), hook_(std::move(hook)) {}
  uint32_t Milliseconds() override { return system_.Milliseconds(); }
  int64_t Counter() override {
    hook_();
    return system_.Counter();
  }
  int64_t CounterFrequency() override { return system_.CounterFrequency(); }
  int64_t WallSeconds() override { return system_.WallSeconds(); }
  platform::LocalTime Local() override { return system_.Local(); }
  void SleepMilliseconds(uint32_t ms) override { system_.SleepMilliseconds(ms); }

private:
  platform::ClockSource& system_;
  std::function<void()> hook_;
};

// Runs `program` (the client's WinMain) with `hook` on every counter read; its result.
template <class Program>
int RunWithFrameHook(std::function<void()> hook, Program program) {
  FrameHookClock clock(platform::Clock(), std::move(hook));
  platform::SetClock(&clock);
  const int result = program();
  platform::SetClock(nullptr);
  return result;
}
