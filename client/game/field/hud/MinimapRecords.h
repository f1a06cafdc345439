#pragma once
// The minimap's fixed places: up to 256 records of "minimap.dat", each a point of the world
// map with its label and the offset of the label from the point. Records not read stay all
// zero.
#include <cstdint>

inline constexpr int kMinimapRecords = 256;

struct MinimapRecord {
  int32_t x = 0, z = 0;
  int32_t labelOffsetX = 0, labelOffsetZ = 0;
  uint32_t colour = 0;  // ARGB from the record's kind; 0 for an unknown kind
  char label[32] = {};
};

extern MinimapRecord g_MinimapRecords[kMinimapRecords];

// Reads "minimap.dat" into the records, one line each (once, at set-up, after the terrain).
void LoadMinimapData();
// One line of "minimap.dat": the values it gives, the rest zero.
MinimapRecord ParseMinimapLine(const char* line);
