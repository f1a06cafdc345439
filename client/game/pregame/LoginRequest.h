#pragma once
// The login request the server-selection scene sends, the network adapter words it
// carries, and the account and session tags kept for the scenes after the login.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr uint16_t kLoginRequestType = 0x20D;
inline constexpr int kLoginRequestSize = 116;
inline constexpr int kTransferTicketSize = 52;
// The password field is 12 bytes with its terminator: a longer password would run into
// the account, so 11 characters is the most a login takes.
inline constexpr int kMaxPasswordLength = 11;
inline constexpr int kMinAccountLength = 4, kMaxAccountLength = 12;
inline constexpr int kMinPasswordLength = 4;

using LoginRequestBytes = std::array<uint8_t, kLoginRequestSize>;

// The request with its header's Size and Type (the connection fills the rest): password
// at 12, account at 24, the transfer ticket (zero without one) at 40, the client version
// at 92, the constant 1 at 96 and the four adapter words at 100. The texts must fit their
// fields (the callers check the lengths); anything longer is never cut into them: the
// fields stay empty.
LoginRequestBytes BuildLoginRequest(std::string_view account, std::string_view password,
                                    uint32_t clientVersion, const uint32_t adapterWords[4],
                                    const uint8_t* transferTicket = nullptr);

// The adapter name as the login carries it: '-', '{' and '}' dropped and a blank after
// every 8th kept character, at most 255 characters; a GUID name gives its 128 bits as
// four groups of eight hexadecimal digits.
std::string AdapterText(std::string_view adapterName);
// Up to four hexadecimal words read from that text the way "%x %x %x %x" reads them;
// the words not read are 0.
void ReadAdapterWords(std::string_view text, uint32_t out[4]);
// The words of this machine's first network adapter (all 0 without one).
void CurrentAdapterWords(uint32_t out[4]);

// The 16-byte tags kept in the player block after a login request: the account tag is
// the account; the session tag the password's first two characters followed by 13 random
// decimal digits. Both are upper-cased and then shifted position by position over the
// first (account length) characters; docs/login.md gives the shift.
struct LoginTags {
  char account[16] = {};
  char session[16] = {};
};
LoginTags MakeLoginTags(std::string_view account, std::string_view password,
                        std::string_view thirteenDigits);
// The position-dependent shift of one tag character.
char ShiftTagCharacter(char c, int position);
