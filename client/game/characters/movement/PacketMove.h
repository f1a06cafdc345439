#pragma once
// The 56-byte move record shared by the three move types (walk to, dash, walk): header,
// start cell, move kind, speed, up to 23 direction digits, destination cell and the fine
// offsets of the start and destination points inside their cells. The character's own
// walk planning builds one and hands it to the character as if the server had sent it.
#include <cstdint>

inline constexpr int kPacketMoveSize = 56;
inline constexpr int kPacketMoveDigits = 24;

struct PacketMove {
  uint16_t Type = 0;
  uint16_t ID = 0;
  int16_t StartX = 0, StartZ = 0;
  int32_t MoveKind = 0;  // 0 walk, 2 dash walk, 7 jump, others special moves
  int32_t Speed = 0;     // cells per second
  char Digits[kPacketMoveDigits] = {};  // zero-terminated
  uint16_t DestX = 0, DestZ = 0;
  int8_t StartOffsetX = 0, StartOffsetZ = 0, DestOffsetX = 0, DestOffsetZ = 0;

  // The wire bytes (the header's size set, key, checksum and time left for the sender).
  void Write(uint8_t out[kPacketMoveSize]) const;
  static PacketMove Read(const uint8_t in[kPacketMoveSize]);
};

// The fine offset of a coordinate inside its cell: the point is cell + 0.5 + offset / 256.
int8_t SubCellOffset(float coordinate);
// Writes the fine offsets of the start and end points into the record.
void PackRouteOffsets(PacketMove* record, const float start[2], const float end[2]);
