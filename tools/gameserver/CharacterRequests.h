#pragma once
// The character scene's requests, read and checked as the server reads them: the world
// entry (0x213), the creation (0x20F) and the slash command (0x334) the scene sends for
// Insert; the field's request for a character it does not know (0x369) and its report of
// the home zone entered (0x291); and the character list (0x1E1) the peer answers with.
#include <cstdint>
#include <string>

#include "AccountDescription.h"
#include "Framing.h"

namespace gameserver {

inline constexpr uint16_t kEnterWorldRequestType = 0x213;     // 32 bytes: roster index at 12
inline constexpr uint16_t kCreateCharacterType = 0x20F;       // 36 bytes: index, name, class
inline constexpr uint16_t kChatCommandType = 0x334;           // 128 or 288 bytes
inline constexpr uint16_t kCharacterListType = 0x1E1;         // 3632 bytes
inline constexpr uint16_t kRequestObjectType = 0x369;         // 16 bytes: the object id at 12
inline constexpr uint16_t kZoneReportType = 0x291;            // 16 bytes: the zone (i32) at 12

// The request as script text: "SLOT" for an entry, "ID" for a character request, "ZONE"
// for a zone report, "NAME CLASS SLOT" for a creation and
// the word and the text on two lines for a command; `problem` tells why the frame is not
// such a record (a wrong size, an unterminated name or text).
std::string CharacterRequestText(const Frame& frame, std::string& problem);

// The list of the account's 16 slots: the page index at 12, then four roster pages.
Frame CharacterList(const AccountDescription& account, int32_t pageIndex);

}  // namespace gameserver
