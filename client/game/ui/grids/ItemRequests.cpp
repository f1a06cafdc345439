/*
 * Packs item, shop and quick-slot actions into byte records and hands them to the packet senders.
 * The encoders clear the caller's buffer, write the header, then place the fields at fixed offsets
 * from byte 12; the senders supply a local buffer and the player's own ID. Item moves also pass a
 * repeat check that remembers the last request sent, and raise g_ItemMovePending when they go out.
 */
#include "game/ui/grids/ItemRequests.h"

#include <cstring>

#include "game/core/data/LittleEndian.h"
#include "game/core/net/PacketHeader.h"
#include "game/core/net/SendPacket.h"
#include "game/core/scene/ObjectManager.h"
#include "game/ui/UIContext.h"

uint16_t g_StorageNpcId = 0;
uint8_t g_ItemMovePending = 0;

namespace {

constexpr uint32_t kRepeatWindowMs = 1000;

// The held flag is needed because an all-zero key is a real move, from equipment slot 0 to itself,
// and can't stand for no request.
struct LastItemRequest {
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
  // Clearing comes first, since doing it after WriteHeader would wipe the header. The caller's
  // buffer must hold kPacketItemMoveSize bytes.
  std::memset(bytes, 0, kPacketItemMoveSize);
  WriteHeader(bytes, kPacketItemMove, playerId);
  bytes[12] = move.DestKind, bytes[13] = move.DestSlot;
  bytes[14] = move.SrcKind, bytes[15] = move.SrcSlot;
  WriteU16(bytes + 16, move.NpcId);
}

// Two moves count as the same when kinds and slots match; the NPC ID is not compared. A suppressed
// repeat does not refresh the time, so after a send at 0 ms, tries at 400 and 800 return false and
// one at 1000 goes out. False means nothing was sent and the pending flag was left alone.
bool SendItemRequestDedup(const PacketItemMove& move) {
  uint8_t bytes[kPacketItemMoveSize];
  EncodeItemMove(move, OwnId(), bytes);
  const uint32_t now = UINow();
  if (g_LastItemRequest.held && std::memcmp(g_LastItemRequest.key, bytes + 12, 4) == 0 &&
      now - g_LastItemRequest.time < kRepeatWindowMs)
    return false;
  g_LastItemRequest.held = true;
  std::memcpy(g_LastItemRequest.key, bytes + 12, 4);
  g_LastItemRequest.time = now;
  g_ItemMovePending = 1;
  SendPacketThrottled(bytes, kPacketItemMoveSize);
  return true;
}

// Lets the same move go out again at once, without waiting for the window to end.
void ForgetLastItemRequest() {
  g_LastItemRequest = {};
}

// Takes the class's share off the number: for class 1, slot 30 becomes 6 and slot 110 becomes 98.
// Values 96..104 and those from 128 up pass unchanged.
uint8_t QuickSlotWireValue(uint8_t slot, int32_t characterClass) {
  if (slot <= 95) return static_cast<uint8_t>(slot - 24 * characterClass);
  if (slot >= 105 && slot <= 127) return static_cast<uint8_t>(slot - 12 * characterClass);
  return slot;
}

// Reads kQuickSlotCount bytes from slots and translates each on the way, leaving the source array
// as it was.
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

void EncodeItemUse(const PacketItemUse& use, uint16_t playerId, uint8_t* bytes) {
  std::memset(bytes, 0, kPacketItemUseSize);
  WriteHeader(bytes, kPacketItemUse, playerId);
  WriteU32(bytes + 12, static_cast<uint32_t>(use.SrcKind));
  WriteU32(bytes + 16, static_cast<uint32_t>(use.SrcSlot));
  WriteU32(bytes + 20, static_cast<uint32_t>(use.DestKind));
  WriteU32(bytes + 24, static_cast<uint32_t>(use.DestSlot));
  // X and Y keep just their low 16 bits, while the other fields take four bytes each.
  WriteU16(bytes + 28, static_cast<uint16_t>(use.X));
  WriteU16(bytes + 30, static_cast<uint16_t>(use.Y));
  WriteU32(bytes + 32, static_cast<uint32_t>(use.ItemIndex));
}

void SendItemUse(const PacketItemUse& use) {
  uint8_t bytes[kPacketItemUseSize];
  EncodeItemUse(use, OwnId(), bytes);
  SendPacketThrottled(bytes, kPacketItemUseSize);
}

// Calls SendPacket directly instead of the throttled sender, and records the type in
// g_LastSentType itself.
void SendItemUseNow(const PacketItemUse& use) {
  uint8_t bytes[kPacketItemUseSize];
  EncodeItemUse(use, OwnId(), bytes);
  SendPacket(bytes, kPacketItemUseSize);
  g_LastSentType = kPacketItemUse;
}

// Each row of nine cells starts 27 slots after the one before: cell 8 is slot 8, cell 9 is slot 27
// and cell 10 is slot 28.
int32_t ShopSlotOf(int32_t cell) {
  return cell + (cell / 9) * 18;
}

void EncodeBuyItem(uint16_t npcId, uint16_t shopSlot, uint16_t destSlot, uint16_t playerId, uint8_t* bytes) {
  std::memset(bytes, 0, kPacketBuyItemSize);
  WriteHeader(bytes, kPacketBuyItem, playerId);
  WriteU16(bytes + 12, npcId);
  WriteU16(bytes + 14, shopSlot);
  WriteU16(bytes + 16, destSlot);
}

void SendSellItem(uint16_t merchantId, uint16_t srcKind, uint16_t srcSlot) {
  uint8_t bytes[kPacketSellItemSize] = {};
  WriteHeader(bytes, kPacketSellItem, OwnId());
  WriteU16(bytes + 12, merchantId);
  WriteU16(bytes + 14, srcKind);
  WriteU16(bytes + 16, srcSlot);
  SendPacketThrottled(bytes, kPacketSellItemSize);
}

void SendOwnValueRecord(uint16_t type, int size, uint32_t value) {
  uint8_t bytes[kPacketShopSpecialCellSize] = {};
  // The upper limit is the size of the local buffer; the lower one leaves room for a four-byte
  // value at bytes 12..15. A size outside these limits sends nothing.
  if (size < 16 || size > kPacketShopSpecialCellSize) return;
  WriteHeader(bytes, type, OwnId());
  // This type carries a 16-bit value, so the high half is dropped and bytes 14 and 15 stay zero.
  if (type == kPacketClickObject) WriteU16(bytes + 12, static_cast<uint16_t>(value));
  else WriteU32(bytes + 12, value);
  SendPacketThrottled(bytes, size);
}
