/*
 * Turns received records into structs that own their strings. Texts pass through a bounded copy,
 * while most numbers are read at fixed offsets without a check, so the caller must first ensure
 * the type's minimum size, as HasMinimumSize does.
 */
#include "game/core/net/ChatRecords.h"

#include <algorithm>
#include <cstring>

#include "game/core/data/LittleEndian.h"
#include "game/core/net/PacketHeader.h"

namespace {

constexpr int kSaidTextAt = 16, kChatNameAt = 12, kChatTextAt = 28, kChatChannelAt = 284;
constexpr int kNameField = 16, kTextField = 256, kNoticeLineField = 128;

// The field at `at` of `width` bytes, as far as the record holds it, up to its first NUL
// and at most width - 1 characters.
std::string Field(const uint8_t* packet, int at, int width) {
  const int size = PacketSizeField(packet);
  // A 40-byte chat line leaves min(255, 40 - 28) = 12 characters for its text; a field starting at
  // or past the end gives an empty string.
  const int room = std::min(width - 1, size - at);
  if (room <= 0) return {};
  const auto* text = reinterpret_cast<const char*>(packet + at);
  return std::string(text, strnlen(text, static_cast<size_t>(room)));
}

}  // namespace

ReceivedSaidLine ReadSaidLine(const uint8_t* packet) { return {Field(packet, kSaidTextAt, kTextField)}; }

ReceivedChatLine ReadChatLine(const uint8_t* packet) {
  ReceivedChatLine line{Field(packet, kChatNameAt, kNameField), Field(packet, kChatTextAt, kTextField), 0};
  // Both channel bytes, 284 and 285, must lie inside the record.
  if (PacketSizeField(packet) >= kChatChannelAt + 2) line.channel = ReadU16(packet + kChatChannelAt);
  return line;
}

ReceivedMessage ReadMessage(const uint8_t* packet) { return {packet[16], ReadI16(packet + 18)}; }

ReceivedNoticeTexts ReadNoticeTexts(const uint8_t* packet) {
  ReceivedNoticeTexts notice;
  notice.kind = ReadU16(packet + 12);
  // The lines start at 16, 144, 272 and 400.
  for (int i = 0; i < 4; ++i) notice.lines[static_cast<size_t>(i)] = Field(packet, 16 + kNoticeLineField * i, kNoticeLineField);
  return notice;
}

ReceivedChatText ReadChatText(const uint8_t* packet) { return {Field(packet, 12, 128), ReadU32(packet + 140)}; }
