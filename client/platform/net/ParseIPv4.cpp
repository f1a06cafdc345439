#include <charconv>

#include "platform/net/Sockets.h"

namespace platform {

bool ParseIPv4(std::string_view text, uint32_t& address) {
  uint32_t result = 0;
  const char* p = text.data();
  const char* end = text.data() + text.size();
  for (int part = 0; part < 4; ++part) {
    if (part > 0) {
      if (p == end || *p != '.') return false;
      ++p;
    }
    if (p == end || *p < '0' || *p > '9') return false;
    unsigned value = 0;
    const auto [next, error] = std::from_chars(p, end, value);
    // The length test stops leading zeros that the value test lets through: "0001" is 1 but has
    // four digits.
    if (error != std::errc() || value > 255 || next - p > 3) return false;
    result = (result << 8) | value;
    p = next;
  }
  if (p != end) return false;
  address = result;
  return true;
}

}  // namespace platform
