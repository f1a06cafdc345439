/*
 * Converts the move record between its fields and its fixed 56-byte layout, and turns coordinates
 * into the fine offsets it carries. Write and Read mirror each other offset by offset, so a change
 * to one needs the same change in the other. Cells and fine offsets are separate fields: packing
 * the offsets does not set the cells.
 */
#include "game/characters/movement/PacketMove.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "game/core/data/LittleEndian.h"
#include "game/core/net/PacketHeader.h"

void PacketMove::Write(uint8_t out[kPacketMoveSize]) const {
  // Clearing first makes sure that any byte not written below goes out as zero rather than as
  // leftover memory.
  std::memset(out, 0, kPacketMoveSize);
  PacketHeader header;
  header.Size = kPacketMoveSize;
  header.Type = Type;
  header.ID = ID;
  header.Write(out);
  WriteU16(out + 12, static_cast<uint16_t>(StartX));
  WriteU16(out + 14, static_cast<uint16_t>(StartZ));
  WriteU32(out + 16, static_cast<uint32_t>(MoveKind));
  WriteU32(out + 20, static_cast<uint32_t>(Speed));
  std::memcpy(out + 24, Digits, kPacketMoveDigits);
  // The last digit byte is forced to zero, so at most 23 digits travel and the text cannot run on
  // into the destination at byte 48.
  out[24 + kPacketMoveDigits - 1] = 0;
  WriteU16(out + 48, DestX);
  WriteU16(out + 50, DestZ);
  out[52] = static_cast<uint8_t>(StartOffsetX);
  out[53] = static_cast<uint8_t>(StartOffsetZ);
  out[54] = static_cast<uint8_t>(DestOffsetX);
  out[55] = static_cast<uint8_t>(DestOffsetZ);
}

// The caller must supply 56 readable bytes.
PacketMove PacketMove::Read(const uint8_t in[kPacketMoveSize]) {
  PacketMove r;
  const PacketHeader header = PacketHeader::Read(in);
  r.Type = header.Type, r.ID = header.ID;
  r.StartX = ReadI16(in + 12), r.StartZ = ReadI16(in + 14);
  r.MoveKind = ReadI32(in + 16), r.Speed = ReadI32(in + 20);
  std::memcpy(r.Digits, in + 24, kPacketMoveDigits);
  // Terminates the digits whatever the sender put there, so they can be read as a string.
  r.Digits[kPacketMoveDigits - 1] = 0;
  r.DestX = ReadU16(in + 48), r.DestZ = ReadU16(in + 50);
  r.StartOffsetX = static_cast<int8_t>(in[52]), r.StartOffsetZ = static_cast<int8_t>(in[53]);
  r.DestOffsetX = static_cast<int8_t>(in[54]), r.DestOffsetZ = static_cast<int8_t>(in[55]);
  return r;
}

int8_t SubCellOffset(float coordinate) {
  // Measured from the cell's centre: 10.75 gives 0.25 and so offset 64, which reads back as 10.75.
  // A point on the lower edge, 10.0, gives -128 and is held at -127.
  const float inCell = coordinate - std::floor(coordinate) - 0.5f;
  // -128 would read back as -127 anyway; keeping to +-127 makes the round trip exact.
  return static_cast<int8_t>(std::clamp(std::lround(inCell * 256.0f), -127L, 127L));
}

void PackRouteOffsets(PacketMove* record, const float start[2], const float end[2]) {
  record->StartOffsetX = SubCellOffset(start[0]);
  record->StartOffsetZ = SubCellOffset(start[1]);
  record->DestOffsetX = SubCellOffset(end[0]);
  record->DestOffsetZ = SubCellOffset(end[1]);
}
