/*
 * Converts the world-entry record between bytes and struct, running the same VisitBody list for
 * reading and writing.
 */
#include "game/core/data/PacketEnterWorldResult.h"

#include "game/core/data/RecordCodec.h"

std::optional<PacketEnterWorldResult> DecodeEnterWorldResult(std::span<const uint8_t> packet) {
  // The span's length is tested first, so the Size field is read only when its bytes exist.
  if (packet.size() < kEnterWorldResultSize || PacketSizeField(packet.data()) < kEnterWorldResultSize)
    return std::nullopt;
  PacketEnterWorldResult result;
  result.Header = PacketHeader::Read(packet.data());
  RecordReader body(packet.data() + kPacketHeaderSize);
  VisitBody(body, result);
  return result;
}

void EncodeEnterWorldResult(const PacketEnterWorldResult& packet, uint8_t* bytes) {
  packet.Header.Write(bytes);
  RecordWriter body(bytes + kPacketHeaderSize);
  VisitBody(body, packet);
}
