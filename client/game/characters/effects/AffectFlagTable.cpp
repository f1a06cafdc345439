/*
 * Maps each affect type to the character's byte flags it raises, as pointers to members, so that a
 * reader can set flags by looping instead of switching on the type. The table is built at compile
 * time and read through AffectFlagsOf. The separate flat list names each of those flags once for
 * clearing, so the two must be kept in step.
 */
#include "game/characters/effects/AffectFlagTable.h"

#include <array>

namespace {

using H = KNHuman;

// Types not assigned here keep an empty row with null member pointers, so a reader must test a
// pointer before using it.
constexpr std::array<AffectFlagRow, kAffectTypes> MakeTable() {
  std::array<AffectFlagRow, kAffectTypes> t{};
  t[1] = {{&H::AffectFlag1}};
  t[2] = {{&H::AffectFlag2}};
  t[3] = {{&H::AffectFlag3}};
  t[4] = {{&H::AffectFlag4}};
  t[5] = {{}, true};
  t[6] = {{&H::AffectFlag6}};
  t[7] = {{&H::AffectFlag7}};
  t[8] = {{&H::AffectFlag8}};  // only with bit 0 of the slot's detail byte 2
  t[9] = {{&H::AffectFlag9}};
  t[10] = {{&H::AffectFlag10}};
  t[11] = {{&H::AffectFlag11}};
  t[13] = {{&H::AffectFlag13}};
  t[15] = {{&H::AffectFlag15}};
  t[17] = {{&H::AffectFlag17}};
  t[18] = {{&H::AffectFlag18}};
  // Two types share one flag, so the flag alone does not tell which of them is active.
  t[19] = t[60] = {{&H::AffectFlag19}};
  t[20] = {{&H::AffectFlag20}};
  t[21] = {{&H::AffectFlag21}};
  t[22] = {{&H::AffectFlag22}};
  t[23] = {{&H::AffectFlag23}};
  t[24] = {{&H::AffectFlag24}};
  t[25] = {{&H::AffectFlag25}};
  t[26] = {{&H::AffectFlag26}};
  t[27] = {{&H::AffectFlag27}};
  t[28] = {{&H::Invisible}};
  t[29] = {{&H::AffectFlag29}};
  t[30] = {{&H::AffectFlag30}};
  t[31] = {{&H::AffectFlag31}};
  t[32] = {{&H::AffectFlag32}};
  t[37] = {{&H::AffectFlag37}};
  t[39] = {{&H::AffectFlag39}};
  // CannotMove is also raised by types 44 and 45, so the end of one type does not by itself mean
  // the flag should drop.
  t[40] = {{&H::CannotMove, &H::CannotAttack}, true};
  t[44] = {{&H::CannotMove}};
  t[45] = {{&H::CannotMove, &H::CannotAttack}};
  t[57] = {{&H::AffectFlag57}};
  t[58] = {{&H::AffectFlag58}};
  t[61] = {{&H::AffectFlag61}};
  return t;
}

constexpr std::array<AffectFlagRow, kAffectTypes> kTable = MakeTable();
constexpr AffectFlagRow kNone{};

}  // namespace

const AffectFlagRow& AffectFlagsOf(int type) {
  // The range test comes before the cast, so a negative type gets the empty row instead of a huge
  // index.
  return type >= 0 && type < kAffectTypes ? kTable[static_cast<size_t>(type)] : kNone;
}

// A flag added to the table must be added here as well, or it would stay set once raised.
// AffectFlag5 cannot be listed because it is not a byte.
uint8_t KNHuman::* const kAllAffectFlags[] = {
    &H::AffectFlag1,  &H::AffectFlag2,  &H::AffectFlag3,  &H::AffectFlag4,  &H::AffectFlag6,  &H::AffectFlag7,
    &H::AffectFlag8,  &H::AffectFlag9,  &H::AffectFlag10, &H::AffectFlag11, &H::AffectFlag13, &H::AffectFlag15,
    &H::AffectFlag17, &H::AffectFlag18, &H::AffectFlag19, &H::AffectFlag20, &H::AffectFlag21, &H::AffectFlag22,
    &H::AffectFlag23, &H::AffectFlag24, &H::AffectFlag25, &H::AffectFlag26, &H::AffectFlag27, &H::Invisible,
    &H::AffectFlag29, &H::AffectFlag30, &H::AffectFlag31, &H::AffectFlag32, &H::AffectFlag37, &H::AffectFlag39,
    &H::CannotMove,   &H::CannotAttack, &H::AffectFlag57, &H::AffectFlag58, &H::AffectFlag61, &H::AffectGlow};
const int kAllAffectFlagCount = static_cast<int>(sizeof kAllAffectFlags / sizeof kAllAffectFlags[0]);
