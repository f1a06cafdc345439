#pragma once
// Where the daily missions' monsters are hunted: the region and a cell near them there.
// The table is the client's own game data; the names are looked up without regard to
// case and, failing that, with their blanks tidied.
#include <cstdint>
#include <span>
#include <string_view>

struct HuntLocation {
  const char* monster;
  const char* region;
  int32_t x, y;  // cells
};

// The built-in table (58 rows).
std::span<const HuntLocation> HuntLocationTable();
// The row of a monster name in `table` (the built-in one when not given); null for an
// empty name or one that matches no row.
const HuntLocation* FindHuntLocation(std::string_view monster);
const HuntLocation* FindHuntLocation(std::string_view monster, std::span<const HuntLocation> table);
