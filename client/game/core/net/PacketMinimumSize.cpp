#include "game/core/net/PacketMinimumSize.h"

#include <algorithm>
#include <bitset>

#include "game/core/Log.h"
#include "game/core/net/PacketHeader.h"

namespace {

// Sorted by type. Character selection: the created and deleted answers carry a roster page
// at 16, the world entry its whole record, the slot record its value at 24, the card
// effect its card at 12 and the slot action its index at 16. The field: the removed
// object's id and the storage gold, each at 12.
constexpr PacketMinimum kMinimums[] = {
    {0x110, 920}, {0x112, 920}, {0x114, 1728}, {0x16F, 16}, {0x1D6, 28},
    {0x1E1, 3632}, {0x339, 16}, {0x3B4, 16}, {0xFAA, 20},
};

std::bitset<65536>& LoggedTypes() {
  static std::bitset<65536> logged;
  return logged;
}

}  // namespace

std::span<const PacketMinimum> PacketMinimumSizes() { return kMinimums; }

uint16_t MinimumPacketSize(uint16_t type) {
  const auto* row = std::lower_bound(std::begin(kMinimums), std::end(kMinimums), type,
                                     [](const PacketMinimum& m, uint16_t t) { return m.type < t; });
  return row != std::end(kMinimums) && row->type == type ? row->size : kPacketHeaderSize;
}

bool HasMinimumSize(const uint8_t* packet) {
  const uint16_t type = PacketTypeField(packet), size = PacketSizeField(packet);
  const uint16_t minimum = MinimumPacketSize(type);
  if (size >= minimum) return true;
  if (!LoggedTypes().test(type)) {
    LoggedTypes().set(type);
    LogPrintf("Packet 0x%X of %d bytes ignored (at least %d expected)\r\n", type, size, minimum);
  }
  return false;
}
