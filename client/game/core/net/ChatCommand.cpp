/*
 * Builds a slash-command record in a zeroed buffer and passes it to SendPacket under the own
 * object's id, or 0 without an object manager. The key index, checksum and tick are still 0 when
 * the record is handed over.
 */
#include "game/core/net/ChatCommand.h"

#include <algorithm>
#include <cstring>

#include "game/core/net/PacketHeader.h"
#include "game/core/net/SendPacket.h"
#include "game/core/scene/ObjectManager.h"

namespace {

constexpr size_t kWordField = 16, kShortTextLimit = 100;

// Writes no NUL itself: the last byte of the field stays untouched, so the buffer must already be
// zeroed.
void CopyBounded(uint8_t* field, size_t capacity, std::string_view text) {
  std::memcpy(field, text.data(), std::min(text.size(), capacity - 1));
}

}  // namespace

std::vector<uint8_t> BuildChatCommand(uint16_t senderId, std::string_view word, std::string_view text) {
  // 99 characters and their NUL exactly fill the 100 bytes after offset 28 of the short form; 100
  // characters need the long one.
  const int size = text.size() < kShortTextLimit ? kChatCommandShortSize : kChatCommandLongSize;
  std::vector<uint8_t> packet(static_cast<size_t>(size), 0);
  PacketHeader header;
  header.Size = static_cast<uint16_t>(size);
  header.Type = kChatCommandType;
  header.ID = senderId;
  header.Write(packet.data());
  CopyBounded(packet.data() + kChatCommandWordOffset, kWordField, word);
  CopyBounded(packet.data() + kChatCommandTextOffset, static_cast<size_t>(size - kChatCommandTextOffset), text);
  return packet;
}

void SendChatCommand(std::string_view word, std::string_view text) {
  const uint16_t sender = g_ObjectManager != nullptr ? static_cast<uint16_t>(g_ObjectManager->OwnObjectId) : 0;
  std::vector<uint8_t> packet = BuildChatCommand(sender, word, text);
  SendPacket(packet.data(), static_cast<int>(packet.size()));
}
