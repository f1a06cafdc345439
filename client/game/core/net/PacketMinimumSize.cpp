#include "game/core/net/PacketMinimumSize.h"

#include <algorithm>
#include <bitset>

#include "game/core/Log.h"
#include "game/core/net/PacketHeader.h"

namespace {

// Sorted by type. The login acceptance carries its storage gold at 1960. Character selection: the
// created and deleted answers carry a roster page at 16, the world entry its whole record, the slot
// record its value at 24, the card effect its card at 12 and the slot action its index at 16.
// Characters: the item slot its item at 16, the said line and the chat line a text's first byte
// (their texts are read as far as the record goes), the character update its effect variant at
// 148, the look its mount code at 62; the other character records (announcement, leave, points, inventory, heal, name colour,
// currency, record update, the three moves, motion, trade, challenge, mesh effect, gold, affects)
// their last field. The field: each record's last field read (the removed object's id, the storage
// gold, prices, the quiz's last answer, the leave code, the gate's value, the 20 quick slots, the
// counters, the named offer's name, the name-tag table, the friend list's second states, a slot
// record, the server values); the records of the ready check, resurrection, inspect, exchange and
// auction windows their windows' whole blocks; the item records their last field (the received
// item's data, the emptied slot, the moved slots, the shop's merchant id, the sold slot); the
// server transfer its ticket at 28. The party rows their name (to 38), the kill log its experience,
// the ground object its drop-sound byte, the explosion grid its kind, the friend request its
// second blink value. Chat and notices: the party message its entry at 18, the notice texts their
// four lines, the system text its colour at 140. The attack results: their last target entry (13,
// 1 or 2 entries from 60, 8 bytes each). The donate shop: the price record its slot at 36, the row
// list its count at 12 (the rows are read only as far as the size reaches); the market list the
// same; the special shop its ten entries, the macro message its point, the daily mission its
// whole 384-byte record.
constexpr PacketMinimum kMinimums[] = {
    {0x105, 20}, {0x10A, 1964}, {0x110, 920}, {0x112, 920}, {0x114, 1728}, {0x165, 16}, {0x16F, 16},
    {0x171, 28}, {0x175, 20}, {0x17C, 236}, {0x181, 28}, {0x182, 24}, {0x185, 528}, {0x18A, 18},
    {0x18B, 16}, {0x193, 16}, {0x1C2, 20}, {0x1C6, 268}, {0x1CF, 16}, {0x1D0, 236}, {0x1D6, 28},
    {0x1E1, 3632}, {0x26E, 30}, {0x292, 18}, {0x333, 17}, {0x334, 29}, {0x336, 149}, {0x337, 44},
    {0x338, 32}, {0x339, 16}, {0x347, 384}, {0x364, 237}, {0x366, 56}, {0x367, 164}, {0x368, 56}, {0x36A, 20},
    {0x36B, 63}, {0x36C, 56}, {0x374, 19}, {0x376, 16}, {0x378, 32}, {0x37A, 18}, {0x37D, 38},
    {0x37E, 16}, {0x37F, 38}, {0x383, 156}, {0x387, 16}, {0x388, 16}, {0x39D, 68}, {0x39E, 76},
    {0x39F, 20}, {0x3A1, 16}, {0x3A2, 22}, {0x3A3, 16}, {0x3A4, 16}, {0x3AC, 16}, {0x3AD, 16},
    {0x3AF, 16}, {0x3B0, 16}, {0x3B2, 32}, {0x3B4, 16}, {0x3B9, 268}, {0x3BB, 16}, {0x3CF, 16},
    {0x3D0, 20}, {0x3DB, 156}, {0x3DC, 16}, {0x3DD, 16}, {0x3DE, 24}, {0x3E1, 200}, {0x3E3, 836},
    {0x3E7, 36}, {0x3E8, 176}, {0x3F1, 908}, {0x3F7, 504}, {0x3F9, 28}, {0x3FA, 16}, {0x3FC, 24}, {0x457, 112},
    {0x52A, 80}, {0x755, 24}, {0x7B1, 528}, {0x905, 556}, {0x907, 33}, {0x90C, 36}, {0xA08, 16}, {0xAA1, 40}, {0xAA2, 16},
    {0xDC3, 56}, {0xFAA, 20}, {0x2132, 32}, {0x5000, 144},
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
