#pragma once
// The records the server sends about a character in view (the header ID is the
// character's id).
#include <cstdint>
#include <string_view>

#include "CharacterDescription.h"
#include "Framing.h"

namespace gameserver {

// 0x36C (or 0x366, 0x368), 56 bytes: start cell i16 at 12 and 14, move kind i32 at 16,
// speed i32 at 20, up to 23 direction digits at 24 (24 bytes, zero-filled), destination
// cell u16 at 48 and 50, four fine offsets at 52..55 (0: the cell centres).
struct MoveRecordFields {
  uint16_t id = 0;
  int32_t kind = 0;
  int16_t startX = 0, startZ = 0;
  uint16_t destX = 0, destZ = 0;
  std::string_view digits;
  int32_t speed = 2;
  uint16_t type = 0x36C;
};
Frame MoveRecord(const MoveRecordFields& fields);
// 0x165, 16 bytes: the leave kind i32 at 12.
Frame HumanLeave(uint16_t id, int32_t kind);
// 0x181, 28 bytes: HP i32 at 12, MP i32 at 16; for the own character the same HP as u16
// at 20 and MP i32 at 24.
Frame HumanPoints(uint16_t id, int32_t hp, int32_t mp);
// 0x18A, 18 bytes: the new HP i32 at 12 and the change i16 at 16 (above 0 healed, shown
// rising over the character; 0 shows nothing).
Frame HumanHeal(uint16_t id, int32_t hp, int16_t change);
// 0x3AF, 16 bytes: the own character's carried gold i32 at 12, as it is after a purchase.
Frame GoldSet(uint16_t id, int32_t gold);
// 0x36A, 20 bytes: motion i16 at 12, mode u16 at 14, effect kind i32 at 16.
Frame MotionRecord(uint16_t id, int16_t motion, uint16_t mode, int32_t effect);

// 0x364, 237 bytes: the described character announced into view as `id` on cell (x, z)
// (i16 at 12 and 14, id u16 at 16), its name cut to 12 bytes at 18, label byte 75 at 30, its
// equipment's items as the 16 look words at 34, affects at 70, guild at 134, status block
// at 140, the arrival word at 188 (2 appearing, 3 through a portal) and zero sub-cell
// offsets. The header ID is the id too.
struct CreateHumanFields {
  uint16_t id = 0;
  int16_t tileX = 0, tileZ = 0;
  uint16_t arrival = 0;
};
Frame CreateHuman(const CharacterDescription& character, const CreateHumanFields& fields);
// 0x3E1, 200 bytes, header ID 0, the answer to an inspect request: the inspected id u32 at
// 12, the described character's name at 16 (16 bytes), `guild` at 32 (16 bytes; empty: no
// guild), its status level i32 at 48 (texts show it + 1) and its eighteen equipment items
// at 56.
Frame InspectRecord(const CharacterDescription& character, uint16_t id, std::string_view guild);
// 0x52A, 80 bytes, header ID `id`: the account at 12 (16 bytes) and the ticket ("*" and the
// channel number) at 28 (52 bytes).
Frame ServerTransfer(uint16_t id, std::string_view ticket, std::string_view account);

}  // namespace gameserver
