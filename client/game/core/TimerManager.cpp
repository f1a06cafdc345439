/*
 * Extrapolates the server's clock from the last time it was set, using the system millisecond
 * counter, and checks that counter against the wall clock as readings are taken.
 */
#include "game/core/TimerManager.h"

#include "game/core/Log.h"
#include "platform/Clock.h"

TimerManager* g_TimerManager = nullptr;
uint32_t g_ClientTick = 0;

void TimerManager::SetServerTime(uint32_t ms) {
  LastSetTime = ms;
  ServerTimeBase = ms;
  TickBase = platform::timeGetTime();
  WallBase = platform::WallClockSeconds();
}

uint32_t TimerManager::GetServerTime() {
  // The unsigned difference stays right when the counter itself wraps: a base of 0xFFFFFFF0 and a
  // reading of 0x10 give 32.
  const uint32_t elapsed = platform::timeGetTime() - TickBase;  // wraps after 49.7 days
  g_ClientTick = ServerTimeBase + elapsed;

  // Once a minute, compare the millisecond clock with the wall clock (reported only).
  const uint32_t minute = elapsed / 60000;
  if (minute != LastMinute) {
    const auto wall = static_cast<int32_t>(static_cast<uint32_t>(platform::WallClockSeconds()) -
                                           static_cast<uint32_t>(WallBase));
    // The first change away from minute 0 is recorded but not reported.
    if (static_cast<int64_t>(wall) != static_cast<int64_t>(elapsed / 1000) && LastMinute != 0)
      LogPrintf("Wrong Match Time Clock [%d] [%u]\n", wall, elapsed / 1000);
    LastMinute = minute;
  }
  return g_ClientTick + static_cast<uint32_t>(Offset);
}
