// A server group's status document, as the channel list reads it: whatever the bytes,
// every value is a number read from them or -1, and reading never passes the end.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/pregame/ServerStatus.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const ServerStatus status = ReadServerStatus(std::string_view(reinterpret_cast<const char*>(data), size));
  volatile int32_t sink = status.mode + status.day;
  for (int32_t count : status.counts) sink = sink + count;
  (void)sink;
  return 0;
}
