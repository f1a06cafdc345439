/*
 * Converts the header between packet bytes and struct one field at a time, so the struct's padding
 * and the packet's alignment do not matter. No length is checked here: Read and Write need 12
 * accessible bytes.
 */
#include "game/core/net/PacketHeader.h"

#include "game/core/data/LittleEndian.h"

PacketHeader PacketHeader::Read(const uint8_t* packet) {
  PacketHeader h;
  h.Size = ReadU16(packet);
  h.KeyIndex = packet[2];
  h.Checksum = packet[3];
  h.Type = ReadU16(packet + 4);
  h.ID = ReadU16(packet + 6);
  h.ClientTick = ReadU32(packet + 8);
  return h;
}

// Leaves the body from byte 12 untouched.
void PacketHeader::Write(uint8_t* packet) const {
  WriteU16(packet, Size);
  packet[2] = KeyIndex;
  packet[3] = Checksum;
  WriteU16(packet + 4, Type);
  WriteU16(packet + 6, ID);
  WriteU32(packet + 8, ClientTick);
}

uint16_t PacketSizeField(const uint8_t* packet) { return ReadU16(packet); }
void SetPacketSizeField(uint8_t* packet, uint16_t size) { WriteU16(packet, size); }
uint16_t PacketTypeField(const uint8_t* packet) { return ReadU16(packet + 4); }
