#pragma once
// A fuzz input cut into plain packets as the packet targets read it: each as long as its
// own size field says, at least a header and at most what is left (a last piece shorter
// than a header is padded with zeros to one).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/core/data/LittleEndian.h"
#include "game/core/net/ProtocolConstants.h"

namespace fuzz {

inline std::vector<std::vector<uint8_t>> PlainPackets(const uint8_t* data, std::size_t size) {
  std::vector<std::vector<uint8_t>> packets;
  std::size_t at = 0;
  while (at < size) {
    const std::size_t left = size - at;
    std::size_t n = left >= 2 ? ReadU16(data + at) : left;
    n = std::clamp<std::size_t>(n, std::min<std::size_t>(left, kPacketHeaderSize), left);
    std::vector<uint8_t> packet(data + at, data + at + n);
    packet.resize(std::max<std::size_t>(n, kPacketHeaderSize), 0);
    packets.push_back(std::move(packet));
    at += n;
  }
  return packets;
}

}  // namespace fuzz
