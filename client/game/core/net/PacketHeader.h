#pragma once
// The 12-byte header at the start of every packet in both directions (little-endian):
// Size u16 at 0, KeyIndex u8 at 2, Checksum u8 at 3, Type u16 at 4, ID u16 at 6,
// ClientTick u32 at 8. The body follows from byte 12.
#include <cstdint>

#include "game/core/net/ProtocolConstants.h"

struct PacketHeader {
  uint16_t Size = 0;        // the whole packet, header included: 12..65535
  uint8_t KeyIndex = 0;     // cipher-table row of this packet, sent in clear
  uint8_t Checksum = 0;     // check byte of the encoder, sent in clear
  uint16_t Type = 0;        // a PacketType code
  uint16_t ID = 0;          // object or sender chosen by the sender
  uint32_t ClientTick = 0;  // the sender's clock in milliseconds

  // Reads the first 12 bytes of `packet`.
  static PacketHeader Read(const uint8_t* packet);
  // Writes the 12 header bytes at the start of `packet`.
  void Write(uint8_t* packet) const;
};

// Single fields, for code that touches one of them in place.
uint16_t PacketSizeField(const uint8_t* packet);
void SetPacketSizeField(uint8_t* packet, uint16_t size);
uint16_t PacketTypeField(const uint8_t* packet);
