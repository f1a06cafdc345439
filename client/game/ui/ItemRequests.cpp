/*
 * Builds the item-move and skill-bar records byte by byte and hands them to SendPacketThrottled.
 * Both encoders clear the whole buffer, write a header with the player's id and fill the payload
 * from byte 12. A move is also compared with the last one let through, which is kept in one
 * file-wide record.
 */
#include "game/ui/ItemRequests.h"

#include <cstring>

#include "game/core/data/LittleEndian.h"
#include "game/core/net/PacketHeader.h"
#include "game/core/net/SendPacket.h"
#include "game/core/scene/ObjectManager.h"
#include "game/ui/UIContext.h"

uint16_t g_StorageNpcId = 0;

namespace {

constexpr uint32_t kRepeatWindowMs = 1000;

struct LastItemRequest {
  // Needed beside the key because four zero bytes are also a possible move.
  bool held = false;
  uint8_t key[4] = {};
  uint32_t time = 0;
};
LastItemRequest g_LastItemRequest;

uint16_t OwnId() {
  return g_ObjectManager != nullptr ? static_cast<uint16_t>(g_ObjectManager->OwnObjectId) : 0;
}

void WriteHeader(uint8_t* bytes, uint16_t type, uint16_t id) {
  PacketHeader header;
  header.Type = type;
  header.ID = id;
  header.Write(bytes);
}

}  // namespace

void EncodeItemMove(const PacketItemMove& move, uint16_t playerId, uint8_t* bytes) {
  std::memset(bytes, 0, kPacketItemMoveSize);
  WriteHeader(bytes, kPacketItemMove, playerId);
  bytes[12] = move.DestKind, bytes[13] = move.DestSlot;
  bytes[14] = move.SrcKind, bytes[15] = move.SrcSlot;
  WriteU16(bytes + 16, move.NpcId);
}

bool SendItemRequestDedup(const PacketItemMove& move) {
  uint8_t bytes[kPacketItemMoveSize];
  EncodeItemMove(move, OwnId(), bytes);
  const uint32_t now = UINow();
  // NpcId is not part of the key, so moves that differ only in it count as repeats. The unsigned
  // subtraction stays right when the clock wraps. A held-back repeat does not renew the time: of
  // equal requests at 0, 600 and 1100 ms, the first and third go out.
  if (g_LastItemRequest.held && std::memcmp(g_LastItemRequest.key, bytes + 12, 4) == 0 &&
      now - g_LastItemRequest.time < kRepeatWindowMs)
    return false;
  g_LastItemRequest.held = true;
  std::memcpy(g_LastItemRequest.key, bytes + 12, 4);
  g_LastItemRequest.time = now;
  SendPacketThrottled(bytes, kPacketItemMoveSize);
  return true;
}

void ForgetLastItemRequest() {
  g_LastItemRequest = {};
}

uint8_t QuickSlotWireValue(uint8_t slot, int32_t characterClass) {
  // For class 2, slot 50 becomes 50 - 48 = 2 and slot 110 becomes 110 - 24 = 86, while 96 to 104
  // and 128 upwards pass unchanged.
  if (slot <= 95) return static_cast<uint8_t>(slot - 24 * characterClass);
  if (slot >= 105 && slot <= 127) return static_cast<uint8_t>(slot - 12 * characterClass);
  return slot;
}

void EncodeQuickSlots(const uint8_t* slots, int32_t characterClass, uint16_t playerId,
                      uint8_t* bytes) {
  std::memset(bytes, 0, kPacketQuickSlotSize);
  WriteHeader(bytes, kPacketQuickSlot, playerId);
  for (int i = 0; i < kQuickSlotCount; ++i)
    bytes[12 + i] = QuickSlotWireValue(slots[i], characterClass);
}

void SendQuickSlots() {
  if (g_ObjectManager == nullptr) return;
  uint8_t bytes[kPacketQuickSlotSize];
  EncodeQuickSlots(g_ObjectManager->SkillBar, g_ObjectManager->OwnCharacter.Class, OwnId(), bytes);
  SendPacketThrottled(bytes, kPacketQuickSlotSize);
}
