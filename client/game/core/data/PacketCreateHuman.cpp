/*
 * Turns the announcement's bytes into a struct and back, with VisitBody as the one field list for
 * both directions.
 */
#include "game/core/data/PacketCreateHuman.h"

#include "game/core/data/RecordCodec.h"

std::optional<PacketCreateHuman> DecodeCreateHuman(std::span<const uint8_t> packet) {
  if (packet.size() < kCreateHumanSize || PacketSizeField(packet.data()) < kCreateHumanSize) return std::nullopt;
  PacketCreateHuman result;
  result.Header = PacketHeader::Read(packet.data());
  RecordReader body(packet.data() + kPacketHeaderSize);
  VisitBody(body, result);
  return result;
}

void EncodeCreateHuman(const PacketCreateHuman& packet, uint8_t* bytes) {
  packet.Header.Write(bytes);
  RecordWriter body(bytes + kPacketHeaderSize);
  VisitBody(body, packet);
}

// An offset of 64 gives 0.25, and both extremes end at 127/256, short of half a cell.
float SubCellOffset(int8_t offset) { return static_cast<float>(offset == -128 ? -127 : offset) / 256.0f; }
