/*
 * Answers every clock question through Clock(), which picks the installed source or, without one,
 * the system's. The choice is made anew on each call, so SetClock takes effect at the next read.
 * The installed clock is only pointed to, never freed here, and must outlive its use.
 */
#include "platform/Clock.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace platform {
namespace {

class SystemClock final : public ClockSource {
public:
  uint32_t Milliseconds() override {
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    // Keeps the low 32 bits. Differences taken in uint32_t stay right across the wrap: 5 -
    // 0xFFFFFFFB is 10.
    return static_cast<uint32_t>(ms);
  }
  int64_t Counter() override {
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
  }
  // Must match the unit of Counter(), which counts nanoseconds.
  int64_t CounterFrequency() override { return 1'000'000'000; }
  int64_t WallSeconds() override { return static_cast<int64_t>(std::time(nullptr)); }
  LocalTime Local() override {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&t, &tm);
    // Taken from the same reading as the calendar fields, so the two cannot fall in different
    // seconds.
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
            static_cast<int>(ms)};
  }
  void SleepMilliseconds(uint32_t ms) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }
};

// Never destroyed: a thread or a static object's destructor that reads the clock while the
// process exits would otherwise call into a clock already destroyed.
SystemClock& SystemInstance() {
  static SystemClock* const clock = new SystemClock;
  return *clock;
}

ClockSource* g_clock = nullptr;  // null: the system clock

}  // namespace

ClockSource& Clock() { return g_clock != nullptr ? *g_clock : SystemInstance(); }

void SetClock(ClockSource* clock) { g_clock = clock; }

bool timeBeginPeriod(uint32_t) { return true; }
bool timeEndPeriod(uint32_t) { return true; }

}  // namespace platform
