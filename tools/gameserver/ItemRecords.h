#pragma once
// The item requests a client sends from its item grids, read and checked as the server
// reads them: the skill-bar slots (0x378), the move of an item between equipment,
// inventory and storage (0x376) and a purchase at an NPC's shop (0x379).
#include <array>
#include <cstdint>
#include <string>

#include "Framing.h"

namespace gameserver {

inline constexpr uint16_t kQuickSlotType = 0x378;  // 32 bytes: 20 slot bytes at 12
inline constexpr uint16_t kItemMoveType = 0x376;   // 20 bytes
inline constexpr uint16_t kBuyType = 0x379;        // 24 bytes

struct QuickSlots {
  std::array<uint8_t, 20> slots{};  // the server's numbering; 255 empty
  std::string problem;              // empty when well formed
};
QuickSlots ReadQuickSlots(const Frame& frame);

// Kinds: 0 equipment (slots 0..17), 1 inventory (0..63), 2 storage (0..127).
struct ItemMove {
  uint8_t destKind = 0, destSlot = 0, srcKind = 0, srcSlot = 0;
  uint16_t npcId = 0;
  std::string problem;
};
ItemMove ReadItemMove(const Frame& frame);

// A purchase: the merchant, the shop's slot of the item and the inventory slot it is to
// come into (0..63); the six bytes after them are zero.
struct Buy {
  uint16_t npcId = 0, shopSlot = 0, destSlot = 0;
  std::string problem;
};
Buy ReadBuy(const Frame& frame);

// The record as script text: the 20 slots, "destKind destSlot srcKind srcSlot npcId" or
// "npcId shopSlot destSlot", separated by blanks; `problem` tells why the frame is not such
// a record.
std::string ItemRecordText(const Frame& frame, std::string& problem);

}  // namespace gameserver
