#pragma once
// The 8-byte item value carried in equipment, inventory, storage, trade and packets.
#include <cstdint>

struct ItemEffect {
  uint8_t Code = 0;
  uint8_t Value = 0;
};

struct ItemData {
  int16_t ItemIndex = 0;  // 1..6499; 0 = no item
  ItemEffect Effects[3];
};

inline constexpr int kItemDataSize = 8;

// The record from its 8 wire bytes, and back.
ItemData DecodeItemData(const uint8_t* bytes);
void EncodeItemData(const ItemData& item, uint8_t* bytes);
