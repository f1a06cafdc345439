/*
 * Bounds a count taken from a packet, so that it can serve as a loop limit over the records that
 * follow.
 */
#include "game/field/scene/ServerListCount.h"

#include <algorithm>

#include "game/core/data/LittleEndian.h"
#include "game/core/net/PacketHeader.h"

namespace {

constexpr int32_t kCountAt = 12, kRecordsAt = 16;

}  // namespace

int32_t ServerListCount(const uint8_t* packet, int32_t recordSize, int32_t cap) {
  const int32_t held = (PacketHeader::Read(packet).Size - kRecordsAt) / recordSize;
  // With a size of 116 and 20-byte records, a count of 9 becomes 5; a negative count becomes 0.
  return std::clamp(std::min(ReadI32(packet + kCountAt), held), 0, cap);
}
