#pragma once
// Plain and enciphered packets for the connection tests.
#include <cstdint>
#include <vector>

#include "game/core/net/CipherPacket.h"
#include "game/core/net/PacketHeader.h"

namespace nettest {

// A plain packet of `size` bytes: the header (Size filled in) and a body counting up.
inline std::vector<uint8_t> Plain(uint16_t type, int size, uint16_t id = 0, uint8_t key = 0) {
  std::vector<uint8_t> p(static_cast<size_t>(size));
  for (int i = 12; i < size; ++i) p[static_cast<size_t>(i)] = static_cast<uint8_t>(i * 3 + type);
  PacketHeader h;
  h.Size = static_cast<uint16_t>(size);
  h.KeyIndex = key;
  h.Type = type;
  h.ID = id;
  h.ClientTick = 0x01020304;
  h.Write(p.data());
  return p;
}

// The same packet as it travels on the wire.
inline std::vector<uint8_t> Wire(uint16_t type, int size, uint16_t id = 0, uint8_t key = 7) {
  std::vector<uint8_t> p = Plain(type, size, id, key);
  CipherPacket(p.data(), size, true);
  return p;
}

inline std::vector<uint8_t> Concat(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

}  // namespace nettest
