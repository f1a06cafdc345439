#include "game/core/net/CipherPacket.h"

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

}  // namespace

bool CipherPacket(uint8_t* packet, int size, bool encode) {
  if (!packet || size < kPacketHeaderSize || size > kMaxPacketSize) return false;
  if (PacketSizeField(packet) != size) return false;

  const uint8_t start = kCipherTable[packet[2]].Start;
  uint8_t plainSum = 0;
  uint8_t cipherSum = 0;
  for (int i = kCipherStart; i < size; ++i) {
    const uint8_t k = kCipherTable[static_cast<uint8_t>(start + i - kCipherStart)].Key;
    const uint8_t d = Step(i, k);
    const uint8_t before = packet[i];
    const uint8_t after = static_cast<uint8_t>(encode ? before + d : before - d);
    packet[i] = after;
    plainSum = static_cast<uint8_t>(plainSum + (encode ? before : after));
    cipherSum = static_cast<uint8_t>(cipherSum + (encode ? after : before));
  }
  const uint8_t check = static_cast<uint8_t>(cipherSum - plainSum);
  if (encode) {
    packet[3] = check;
    return true;
  }
  return packet[3] == check;
}
