#pragma once
// One item definition of "ItemList.bin", decoded from its 156-byte file record.
#include <cstdint>

struct ItemTableEffect {
  int16_t Code = 0;
  int16_t Value = 0;
};

struct ItemListEntry {
  char Name[64] = {};
  int16_t MeshIndex = 0;
  int16_t TextureIndex = 0;
  int16_t RequiredLevel = 0;  // ability 1
  int16_t Requirement22 = 0;
  int16_t Requirement23 = 0;
  int16_t Requirement24 = 0;
  int16_t Requirement25 = 0;
  ItemTableEffect Effects[12];
  int32_t Price = 0;
  int16_t Class = 0;
  uint32_t PositionMask = 0;  // ability 17: bit k allows equipment slot k
  int16_t Look = 0;
};

inline constexpr int kItemListRecordSize = 156;

// Decodes one unmasked file record.
ItemListEntry DecodeItemListEntry(const uint8_t* record);
