#pragma once
// The item requests the grids send: moving an item between equipment, inventory and
// storage (held back when it repeats the last one within a second), and the skill-bar
// slots. Window thread only.
#include <cstdint>

inline constexpr uint16_t kPacketItemMove = 0x376;
inline constexpr int kPacketItemMoveSize = 20;
inline constexpr uint16_t kPacketQuickSlot = 0x378;
inline constexpr int kPacketQuickSlotSize = 32;
inline constexpr int kQuickSlotCount = 20;

// The wire record of a move; kinds are ItemSlotKind values (0 equipment, 1 inventory,
// 2 storage).
struct PacketItemMove {
  uint8_t DestKind = 0, DestSlot = 0, SrcKind = 0, SrcSlot = 0;
  uint16_t NpcId = 0;
};

// The NPC whose storage window was opened last (written by the field scene).
extern uint16_t g_StorageNpcId;
// 1 from a move request until the server's move answer (nothing waits on it yet).
extern uint8_t g_ItemMovePending;

// The 20 bytes of a move from the player `playerId`.
void EncodeItemMove(const PacketItemMove& move, uint16_t playerId, uint8_t* bytes);
// Sends the move unless its four slot bytes equal the last request's and less than
// 1000 ms of server time have passed since; true when it was sent.
bool SendItemRequestDedup(const PacketItemMove& move);
// Forgets the last request (a new session starts without one).
void ForgetLastItemRequest();

// A skill-bar byte as the server numbers it: class skills 0..95 and 105..127 are sent
// relative to the character's class; the rest as they are.
uint8_t QuickSlotWireValue(uint8_t slot, int32_t characterClass);
// The 32 bytes of the skill-bar record.
void EncodeQuickSlots(const uint8_t* slots, int32_t characterClass, uint16_t playerId,
                      uint8_t* bytes);
// Sends the player's 20 skill-bar slots through the send gate.
void SendQuickSlots();

// The grids' other requests. Each goes through the send gate with the own object id in
// its header; unlisted bytes are 0.
inline constexpr uint16_t kPacketItemUse = 0x373;
inline constexpr int kPacketItemUseSize = 36;
inline constexpr uint16_t kPacketBuyItem = 0x379;
inline constexpr int kPacketBuyItemSize = 24;
inline constexpr uint16_t kPacketSellItem = 0x37A;
inline constexpr int kPacketSellItemSize = 20;
inline constexpr uint16_t kPacketClickObject = 0x27B;
inline constexpr int kPacketClickObjectSize = 16;
inline constexpr uint16_t kPacketShopSpecialCell = 0x3E8;
inline constexpr int kPacketShopSpecialCellSize = 176;
inline constexpr uint16_t kPacketSpecialItemUse = 0xED7;
inline constexpr int kPacketSpecialItemUseSize = 16;
inline constexpr uint16_t kPacketQuit = 0x3AE;
inline constexpr int kPacketQuitSize = 16;

// An item used, alone (target kind and slot 0) or on another item; X and Y are the
// player's cell for a right-click use, else 0.
struct PacketItemUse {
  int32_t SrcKind = 0, SrcSlot = 0, DestKind = 0, DestSlot = 0;
  int16_t X = 0, Y = 0;
  int32_t ItemIndex = 0;
};
void EncodeItemUse(const PacketItemUse& use, uint16_t playerId, uint8_t* bytes);
void SendItemUse(const PacketItemUse& use);
// The use sent at once, past the send gate, and remembered as the last type sent: a use
// the player cannot repeat by holding a key needs no gate.
void SendItemUseNow(const PacketItemUse& use);
// The shop's numbering of a cell d = row x 5 + column: nine cells, then a gap of 18.
int32_t ShopSlotOf(int32_t cell);
// Buying from the NPC `npcId` the shop slot into inventory slot `destSlot`.
void EncodeBuyItem(uint16_t npcId, uint16_t shopSlot, uint16_t destSlot, uint16_t playerId, uint8_t* bytes);
// Selling to the merchant `merchantId` the item of kind `srcKind` at `srcSlot` (with its
// page offset, as the server's answer names it).
void SendSellItem(uint16_t merchantId, uint16_t srcKind, uint16_t srcSlot);
// A record whose only value is the u16 (0x27B) or u32 (0x3E8, 0xED7, 0x3AE) at +12.
void SendOwnValueRecord(uint16_t type, int size, uint32_t value);
