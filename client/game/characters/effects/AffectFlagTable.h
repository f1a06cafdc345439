#pragma once
// Which of the character's affect flags each affect type (1..61) sets. Types 5 and 40 also
// set the 32-bit AffectFlag5, which the table leaves to its reader.
#include <cstdint>

#include "game/characters/KNHuman.h"

inline constexpr int kAffectTypes = 62;
inline constexpr int kFlagsPerAffect = 2;

struct AffectFlagRow {
  uint8_t KNHuman::* Flags[kFlagsPerAffect] = {};
  bool SetsFlag5 = false;
};

// The row of a type; an empty row for types that set nothing or lie outside the table.
const AffectFlagRow& AffectFlagsOf(int type);
// Every byte flag the table can set, with AffectGlow: what ApplyAffects clears.
extern uint8_t KNHuman::* const kAllAffectFlags[];
extern const int kAllAffectFlagCount;
