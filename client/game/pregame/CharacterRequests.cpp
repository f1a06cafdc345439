/*
 * Builds the character scene's outgoing records as byte vectors and passes them on to be sent.
 * Record makes the zero-filled buffer with its header, and each builder then writes its fields at
 * fixed offsets, so bytes it does not write go out as zero. Building sends nothing; SendRequest
 * does that with a finished vector, which it takes by value so that the sending works on its own
 * bytes.
 */
#include "game/pregame/CharacterRequests.h"

#include <algorithm>
#include <cstring>

#include "game/core/data/LittleEndian.h"
#include "game/core/net/PacketHeader.h"
#include "game/core/net/SendPacket.h"
#include "game/core/scene/ObjectManager.h"

namespace {

constexpr size_t kNameField = 16;

std::vector<uint8_t> Record(uint16_t type, int size) {
  std::vector<uint8_t> packet(static_cast<size_t>(size), 0);
  PacketHeader header;
  header.Size = static_cast<uint16_t>(size);
  header.Type = type;
  // Without an object manager the sender's id is 0.
  header.ID = g_ObjectManager != nullptr ? static_cast<uint16_t>(g_ObjectManager->OwnObjectId) : 0;
  header.Write(packet.data());
  return packet;
}

// A name field: at most 15 bytes and a NUL.
void PutName(std::vector<uint8_t>& packet, size_t offset, std::string_view text) {
  // The terminator comes from the record's zero fill, so PutName needs a fresh record; a text of
  // 16 bytes loses its last one.
  std::memcpy(packet.data() + offset, text.data(), std::min(text.size(), kNameField - 1));
}

void PutI32(std::vector<uint8_t>& packet, size_t offset, int32_t value) {
  WriteU32(packet.data() + offset, static_cast<uint32_t>(value));
}

}  // namespace

std::vector<uint8_t> CharListAck() { return Record(kCharListAckType, kCharListAckSize); }

std::vector<uint8_t> NumericPasswordRequest(std::string_view text, uint8_t mode) {
  std::vector<uint8_t> packet = Record(kNumericPasswordType, kNumericPasswordSize);
  // Fourteen characters from 12 end at byte 25, so they cannot reach the mode at 28.
  std::memcpy(packet.data() + 12, text.data(), std::min<size_t>(text.size(), 14));
  packet[28] = mode;
  return packet;
}

std::vector<uint8_t> CreateCharacterRequest(int32_t index, std::string_view name, int32_t characterClass) {
  std::vector<uint8_t> packet = Record(kCreateCharacterType, kCreateCharacterSize);
  PutI32(packet, 12, index);
  PutName(packet, 16, name);
  PutI32(packet, 32, characterClass);
  return packet;
}

std::vector<uint8_t> DeleteCharacterRequest(int32_t index, std::string_view name, std::string_view typed) {
  std::vector<uint8_t> packet = Record(kDeleteCharacterType, kDeleteCharacterSize);
  PutI32(packet, 12, index);
  PutName(packet, 16, name);
  PutName(packet, 32, typed);
  return packet;
}

std::vector<uint8_t> EnterWorldRequest(int32_t index) {
  std::vector<uint8_t> packet = Record(kEnterWorldType, kEnterWorldSize);
  PutI32(packet, 12, index);
  return packet;
}

std::vector<uint8_t> CharSlotActionRequest(int32_t index, std::string_view name, std::string_view confirmation) {
  std::vector<uint8_t> packet = Record(kCharSlotActionType, kCharSlotActionSize);
  // The fields sit four bytes later than in DeleteCharacterRequest: the two names start at 20 and
  // 36, and the second ends at 52, the record's size.
  PutI32(packet, 16, index);
  PutName(packet, 20, name);
  PutName(packet, 36, confirmation);
  return packet;
}

std::vector<uint8_t> KeepAlive() { return Record(kKeepAliveType, kKeepAliveSize); }

void SendRequest(std::vector<uint8_t> packet) { SendPacket(packet.data(), static_cast<int>(packet.size())); }
