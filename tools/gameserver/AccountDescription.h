#pragma once
// An account as a small readable text, for the peer's login step. One setting a line:
//
//   account "jogador"          what the login request must carry (at most 15 bytes)
//   password "senha"           (at most 11 bytes; never written to a transcript)
//   keys 1 2 3 ... 16          the 16 session key bytes of the acceptance
//   character SLOT FILE        roster slot 0..15 from a character description
//                              (CharacterDescription.h), relative to this file's folder;
//                              the login carries slots 0..3, the character list all 16
//   storage CELL ITEM [CODE VALUE]...   storage cell 0..127
//   gold 5000                  gold kept in storage
//   refuse 0x11C               answer with this refusal (0x11C or 0x11D) instead
//
// Numbers are decimal or 0x-hexadecimal; '#' starts a comment; what is not given is 0.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "CharacterDescription.h"
#include "Framing.h"

namespace tools {
class ByteWriter;
}

namespace gameserver {

struct AccountDescription {
  std::string account;
  std::string password;
  std::array<uint8_t, 16> keys{};
  std::array<std::optional<CharacterDescription>, 16> characters;
  std::array<ItemDescription, 128> storage{};
  int32_t gold = 0;
  uint16_t refuse = 0;  // 0: accept
};

// Parses a description whose character files are looked for in `folder`; throws
// std::invalid_argument naming the line of the first error.
AccountDescription ParseAccountDescription(std::string_view text, const std::filesystem::path& folder = {});

inline constexpr uint16_t kLoginRequestType = 0x20D;
inline constexpr uint16_t kLoginAcceptedType = 0x10A;

// Roster page `page` (slots 4 page .. 4 page + 3): 904 bytes, the four characters side by
// side (positions, names, status blocks, equipment, guilds, gold, experience).
void WriteCharacterPage(tools::ByteWriter& out, const AccountDescription& account, int page);

// The 1964-byte acceptance (0x10A): key bytes at 12, the roster page at 32, the storage at
// 936 and the storage gold at 1960.
Frame LoginAccepted(const AccountDescription& account);
// Why a login request does not match the account, or empty.
std::string LoginMismatch(const Frame& request, const AccountDescription& account);
// Why the login after a server transfer does not match: the account's name, an empty
// password and a ticket (at packet 40) that begins with `ticket`; or empty.
std::string TransferLoginMismatch(const Frame& request, const AccountDescription& account, std::string_view ticket);

}  // namespace gameserver
