#pragma once
// Clocks of the client: the wrapping millisecond system clock, the high-resolution
// counter, the wall clock and sleeping. Everything goes through one ClockSource so that
// tests can run the game's timing rules on a scripted clock.
#include <cstdint>

namespace platform {

struct LocalTime {
  int year = 0, month = 0, day = 0;
  int hour = 0, minute = 0, second = 0, milliseconds = 0;
};

class ClockSource {
public:
  virtual ~ClockSource() = default;
  virtual uint32_t Milliseconds() = 0;       // since an arbitrary start, wrapping at 2^32
  virtual int64_t Counter() = 0;             // high-resolution counter ticks
  virtual int64_t CounterFrequency() = 0;    // ticks per second
  virtual int64_t WallSeconds() = 0;         // seconds since 1970
  virtual LocalTime Local() = 0;             // local calendar time
  virtual void SleepMilliseconds(uint32_t ms) = 0;
};

// The clock in force; the system clock unless a test installed another.
ClockSource& Clock();
// Installs a clock (null restores the system clock). Not thread-safe: tests call it
// before the code under test runs.
void SetClock(ClockSource* clock);

inline uint32_t timeGetTime() { return Clock().Milliseconds(); }
inline int64_t QueryPerformanceCounter() { return Clock().Counter(); }
inline int64_t QueryPerformanceFrequency() { return Clock().CounterFrequency(); }
inline int64_t WallClockSeconds() { return Clock().WallSeconds(); }
inline LocalTime GetLocalTime() { return Clock().Local(); }
inline void Sleep(uint32_t ms) { Clock().SleepMilliseconds(ms); }

// The 1 ms timer-period request. Linux sleeps are already that fine, so these only
// report success.
bool timeBeginPeriod(uint32_t ms);
bool timeEndPeriod(uint32_t ms);

}  // namespace platform
