#pragma once
// The dungeon ready check as the server sends it. A check is described in a small text:
//
//   dungeon "Cripta"            at most 24 bytes
//   countdown 10                seconds
//   member ID STATE LEVEL "NAME"   up to five; state 1 ready, 2 refused, else waiting
//   count 9                     the member count as sent (default: the members given)
//
// Numbers are decimal or 0x-hexadecimal; '#' starts a comment.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Framing.h"

namespace gameserver {

struct DungeonMember {
  uint16_t id = 0;
  uint8_t state = 0;
  uint16_t level = 0;
  std::string name;  // at most 16 bytes
};

struct DungeonCheck {
  std::string dungeon;
  int32_t countdown = 0;
  std::vector<DungeonMember> members;  // at most 5
  int32_t count = -1;                  // -1: the number of members
};

// Throws std::invalid_argument naming the line of the first bad setting.
DungeonCheck ParseDungeonCheck(std::string_view text);

// 0x3DB, ID 0, 156 bytes: the name at 12 (24 bytes), countdown i32 at 36, member count i32
// at 40, five 22-byte members at 44 (id u16, state u8 at 3, level u16 at 4, name at 6).
Frame DungeonReady(const DungeonCheck& check);
// 0x3DC, ID 0, 16 bytes: the reason i32 at 12.
Frame DungeonRefused(int32_t reason);

// 0x3D8, client to server, 16 bytes: the answer u32 at 12 (1 ready, 0 refuse).
inline constexpr uint16_t kDungeonAnswerType = 0x3D8;

}  // namespace gameserver
