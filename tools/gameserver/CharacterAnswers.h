#pragma once
// The server's answers to a creation (0x110) and a deletion (0x112) in the character scene:
// a 4-byte word, then the account's first roster page (which the client reads only when
// no character list came).
#include <cstdint>

#include "AccountDescription.h"
#include "Framing.h"

namespace gameserver {

inline constexpr uint16_t kCharacterCreatedType = 0x110;  // 920 bytes
inline constexpr uint16_t kCharacterDeletedType = 0x112;  // 920 bytes

Frame CharacterAnswer(uint16_t type, const AccountDescription& account);

}  // namespace gameserver
