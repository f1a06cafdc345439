#pragma once
// The fixed values of the game wire protocol. Client and game server must agree on each
// of them; docs/protocol.md describes them for anyone writing a server.
#include <array>
#include <cstdint>

inline constexpr uint16_t kGameServerPort = 8281;

// The 4-byte value the client sends first on a new connection ("RYN." on the wire).
inline constexpr uint32_t kConnectionHello = 0x2E4E5952;

inline constexpr int kPacketHeaderSize = 12;
inline constexpr int kMaxPacketSize = 65535;
// Bytes 0..3 of a packet (size, key index, check byte) travel in clear; the rest is enciphered.
inline constexpr int kCipherStart = 4;

// Both queues of the connection hold this many bytes.
inline constexpr int kSocketBufferSize = 131072;

// The cipher step at byte position i depends on i mod 4 and the key byte k:
// 0: +k*kCipherFactor0, 1: -(k >> kCipherShift1), 2: +k*kCipherFactor2, 3: -(k >> kCipherShift3).
inline constexpr uint8_t kCipherFactor0 = 7;
inline constexpr uint8_t kCipherFactor2 = 13;
inline constexpr int kCipherShift1 = 1;
inline constexpr int kCipherShift3 = 3;

struct CipherRow {
  uint8_t Start;  // first row of the key bytes for a packet sent with this key index
  uint8_t Key;    // key byte this row lends to the cipher step
};

// The table is the output of a 32-bit xorshift generator (shifts 13, 17, 5) started from
// kCipherTableSeed: row r takes the (r+1)-th output x, Start = bits 0..7, Key = bits 8..15.
inline constexpr uint32_t kCipherTableSeed = 0x5259'4E21;

constexpr std::array<CipherRow, 256> MakeCipherTable() {
  std::array<CipherRow, 256> table{};
  uint32_t x = kCipherTableSeed;
  for (CipherRow& row : table) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    row = CipherRow{static_cast<uint8_t>(x), static_cast<uint8_t>(x >> 8)};
  }
  return table;
}

inline constexpr std::array<CipherRow, 256> kCipherTable = MakeCipherTable();
