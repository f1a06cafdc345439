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
