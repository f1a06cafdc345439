// A server group's status document, as the channel list reads it: whatever the bytes,
// every value is a number read from them or -1, reading never passes the end, and the
// channel rules (the day, the channel of the day and the weekly badge) take every value
// the reader gives.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/pregame/ServerLists.h"
#include "game/pregame/ServerStatus.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const ServerStatus status = ReadServerStatus(std::string_view(reinterpret_cast<const char*>(data), size));
  const int day = StatusDay(status.day, 14);
  volatile uint32_t sink = static_cast<uint32_t>(status.mode) + static_cast<uint32_t>(day);
  for (int32_t count : status.counts) sink = sink + static_cast<uint32_t>(count);
  for (int channel = 1; channel <= 10; ++channel) {
    sink = sink + (ChannelBadge(channel, status.mode, day, 1700000000) ? 1u : 0u);
    sink = sink + static_cast<uint32_t>(ChannelOfTheDay(channel, day));
  }
  (void)sink;
  return 0;
}
