#include "game/core/net/PacketHeader.h"

namespace {

uint16_t Load16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Load32(const uint8_t* p) {
  return static_cast<uint32_t>(Load16(p)) | (static_cast<uint32_t>(Load16(p + 2)) << 16);
}
void Store16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
void Store32(uint8_t* p, uint32_t v) {
  Store16(p, static_cast<uint16_t>(v));
  Store16(p + 2, static_cast<uint16_t>(v >> 16));
}

}  // namespace

PacketHeader PacketHeader::Read(const uint8_t* packet) {
  PacketHeader h;
  h.Size = Load16(packet);
  h.KeyIndex = packet[2];
  h.Checksum = packet[3];
  h.Type = Load16(packet + 4);
  h.ID = Load16(packet + 6);
  h.ClientTick = Load32(packet + 8);
  return h;
}

void PacketHeader::Write(uint8_t* packet) const {
  Store16(packet, Size);
  packet[2] = KeyIndex;
  packet[3] = Checksum;
  Store16(packet + 4, Type);
  Store16(packet + 6, ID);
  Store32(packet + 8, ClientTick);
}

uint16_t PacketSizeField(const uint8_t* packet) { return Load16(packet); }
void SetPacketSizeField(uint8_t* packet, uint16_t size) { Store16(packet, size); }
uint16_t PacketTypeField(const uint8_t* packet) { return Load16(packet + 4); }
uint32_t PacketU32At(const uint8_t* packet, int offset) { return Load32(packet + offset); }
