#pragma once
// A clock for tests: time moves only when the test says so; sleeping advances it.
#include "platform/Clock.h"

namespace platform::testing {

class ScriptedClock final : public ClockSource {
public:
  ScriptedClock() { SetClock(this); }
  ~ScriptedClock() override { SetClock(nullptr); }
  ScriptedClock(const ScriptedClock&) = delete;
  ScriptedClock& operator=(const ScriptedClock&) = delete;

  uint32_t Milliseconds() override { return ms; }
  int64_t Counter() override { return counter; }
  int64_t CounterFrequency() override { return frequency; }
  int64_t WallSeconds() override { return wall; }
  LocalTime Local() override { return local; }
  void SleepMilliseconds(uint32_t slept) override {
    Advance(slept);
    sleptTotal += slept;
  }

  // Moves every clock forward by the same span.
  void Advance(uint32_t elapsed) {
    ms += elapsed;
    counter += static_cast<int64_t>(elapsed) * frequency / 1000;
    wallMs += elapsed;
    wall += wallMs / 1000;
    wallMs %= 1000;
  }

  uint32_t ms = 0;
  int64_t counter = 0;
  int64_t frequency = 1'000'000;
  int64_t wall = 1'700'000'000;
  uint32_t wallMs = 0;
  LocalTime local{2026, 3, 7, 9, 5, 2, 0};
  uint64_t sleptTotal = 0;
};

}  // namespace platform::testing
