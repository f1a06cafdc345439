#include "game/core/net/CipherPacket.h"

#include <algorithm>
#include <array>
#include <memory>

#include "game/core/net/PacketHeader.h"
#include "game/core/net/ProtocolConstants.h"

namespace {

// The step added to the byte at position i (from 4) under key byte k, modulo 256.
constexpr uint8_t Step(int i, uint8_t k) {
  switch (i & 3) {
    case 0: return static_cast<uint8_t>(k * kCipherFactor0);
    case 1: return static_cast<uint8_t>(-(k >> kCipherShift1));
    case 2: return static_cast<uint8_t>(k * kCipherFactor2);
    default: return static_cast<uint8_t>(-(k >> kCipherShift3));
  }
}

// The steps of one key index. They repeat every 256 bytes (the table's row advances by
// one per byte and the step kind by one of four), so a packet is enciphered by adding
// this pattern over and over: a loop the compiler turns into vector code. The check
// byte, the sum of enciphered minus the sum of plain bytes, is the sum of the steps.
struct KeyStream {
  uint8_t step[256];    // step of byte 4 + j
  uint8_t prefix[257];  // prefix[n]: sum of the first n steps
};

const std::array<KeyStream, 256>& KeyStreams() {
  static const std::unique_ptr<std::array<KeyStream, 256>> streams = [] {
    auto all = std::make_unique<std::array<KeyStream, 256>>();
    for (int keyIndex = 0; keyIndex < 256; ++keyIndex) {
      KeyStream& ks = (*all)[static_cast<size_t>(keyIndex)];
      const uint8_t start = kCipherTable[static_cast<size_t>(keyIndex)].Start;
      ks.prefix[0] = 0;
      for (int j = 0; j < 256; ++j) {
        ks.step[j] = Step(kCipherStart + j, kCipherTable[static_cast<uint8_t>(start + j)].Key);
        ks.prefix[j + 1] = static_cast<uint8_t>(ks.prefix[j] + ks.step[j]);
      }
    }
    return all;
  }();
  return *streams;
}

}  // namespace

bool CipherPacket(uint8_t* packet, int size, bool encode) {
  if (!packet || size < kPacketHeaderSize || size > kMaxPacketSize) return false;
  if (PacketSizeField(packet) != size) return false;

  const KeyStream& ks = KeyStreams()[packet[2]];
  const int count = size - kCipherStart;
  uint8_t* bytes = packet + kCipherStart;
  for (int at = 0; at < count; at += 256) {
    uint8_t* p = bytes + at;
    const int n = std::min(256, count - at);
    if (encode) {
      for (int j = 0; j < n; ++j) p[j] = static_cast<uint8_t>(p[j] + ks.step[j]);
    } else {
      for (int j = 0; j < n; ++j) p[j] = static_cast<uint8_t>(p[j] - ks.step[j]);
    }
  }
  const uint8_t check =
      static_cast<uint8_t>((count / 256) * ks.prefix[256] + ks.prefix[count % 256]);
  if (encode) {
    packet[3] = check;
    return true;
  }
  return packet[3] == check;
}
