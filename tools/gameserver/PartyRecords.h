#pragma once
// The party, kill and friend records the server sends (the header ID is 0).
#include <cstdint>
#include <string_view>

#include "Framing.h"

namespace gameserver {

// 0x37D (a member) or 0x37F (an invitation or a join), 44 bytes: second id i8 at 12,
// present u8 at 13, index i16 at 14, maximum HP i16 at 16, HP i16 at 18, member id u16 at
// 20, name of 16 at 22.
struct PartyRowFields {
  uint16_t type = 0x37D;
  uint16_t memberId = 0;
  std::string_view name;
  uint8_t present = 1;
  int16_t index = 0, hp = 100, maxHp = 100;
};
Frame PartyRow(const PartyRowFields& fields);
// 0x37E, 16 bytes: the member id i32 at 12 (0: the party ends).
Frame PartyLeave(int32_t memberId);
// 0x338, 32 bytes: killer's CP i32 at 12, victim u16 at 16, killer u16 at 18, experience
// u32 low and high at 24 and 28.
Frame KillLog(uint16_t killer, uint16_t victim, uint64_t experience, int32_t cp);
// 0x90C, 36 bytes: requester id i32 at 12, name of 16 at 16.
Frame FriendRequest(int32_t requester, std::string_view name);

}  // namespace gameserver
