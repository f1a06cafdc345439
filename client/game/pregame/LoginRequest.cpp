/*
 * Builds the bytes of the login request, with no sending and no state of its own.
 * CurrentAdapterWords turns the network adapter's name into spaced hexadecimal text and reads that
 * back as four words, which the caller passes to BuildLoginRequest. MakeLoginTags separately
 * derives the two tags from the same account and password. Length limits are enforced by leaving a
 * field empty or by copying a bounded part, so callers check the lengths first.
 */
#include "game/pregame/LoginRequest.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "game/core/data/LittleEndian.h"
#include "platform/NetworkAdapter.h"

namespace {

// Copies a text into a zero-filled field when it fits with its terminator.
void PutText(uint8_t* field, size_t fieldSize, std::string_view text) {
  // The strict comparison leaves room for the terminator: a 12-byte field takes at most 11
  // characters.
  if (text.size() < fieldSize) std::memcpy(field, text.data(), text.size());
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

LoginRequestBytes BuildLoginRequest(std::string_view account, std::string_view password,
                                    uint32_t clientVersion, const uint32_t adapterWords[4],
                                    const uint8_t* transferTicket) {
  // The packet starts zeroed, so short texts end in a terminator and a missing ticket reads as
  // zeros.
  LoginRequestBytes packet{};
  WriteU16(packet.data(), kLoginRequestSize);
  WriteU16(packet.data() + 4, kLoginRequestType);
  if (password.size() <= static_cast<size_t>(kMaxPasswordLength)) PutText(packet.data() + 12, 12, password);
  PutText(packet.data() + 24, 16, account);
  // The 52 bytes fill offsets 40 to 91 and end right before the client version.
  if (transferTicket != nullptr) std::memcpy(packet.data() + 40, transferTicket, kTransferTicketSize);
  WriteU32(packet.data() + 92, clientVersion);
  WriteU32(packet.data() + 96, 1);
  for (int i = 0; i < 4; ++i) WriteU32(packet.data() + 100 + 4 * i, adapterWords[i]);
  return packet;
}

std::string AdapterText(std::string_view adapterName) {
  std::string text;
  int kept = 0;
  for (char c : adapterName) {
    if (c == '-' || c == '{' || c == '}') continue;
    if (text.size() >= 255) break;
    text += c;
    // Only kept characters are counted, so "{12345678-9ABC-DEF0" becomes "12345678 9ABCDEF0 ",
    // with a blank after the last full group too.
    if (++kept % 8 == 0 && text.size() < 255) text += ' ';
  }
  return text;
}

void ReadAdapterWords(std::string_view text, uint32_t out[4]) {
  for (int i = 0; i < 4; ++i) out[i] = 0;
  size_t pos = 0;
  for (int i = 0; i < 4; ++i) {
    while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos]))) ++pos;
    // The prefix is skipped only when a hexadecimal digit follows it. Otherwise the "0" is read as
    // the word itself and the "x" ends the reading.
    if (text.substr(pos, 2) == "0x" || text.substr(pos, 2) == "0X")
      if (pos + 2 < text.size() && HexValue(text[pos + 2]) >= 0) pos += 2;
    const size_t first = pos;
    uint32_t value = 0;
    // A word longer than eight digits keeps its last eight: "123456789" gives 0x23456789.
    for (; pos < text.size() && HexValue(text[pos]) >= 0; ++pos)
      value = value << 4 | static_cast<uint32_t>(HexValue(text[pos]));
    if (pos == first) return;
    out[i] = value;
  }
}

void CurrentAdapterWords(uint32_t out[4]) {
  ReadAdapterWords(AdapterText(platform::FirstNetworkAdapterName()), out);
}

// Letters wrap within A to Z and digits within 0 to 9: 'Z' at position 1 gives (25 + 7 + 3) % 26 =
// 9, which is 'J', and '9' at position 2 gives '6'. Other characters, lower case included, pass
// unchanged.
char ShiftTagCharacter(char c, int position) {
  if (c >= 'A' && c <= 'Z') return static_cast<char>('A' + (c - 'A' + 7 * position + 3) % 26);
  if (c >= '0' && c <= '9') return static_cast<char>('0' + (c - '0' + 3 * position + 1) % 10);
  return c;
}

LoginTags MakeLoginTags(std::string_view account, std::string_view password,
                        std::string_view thirteenDigits) {
  LoginTags tags;
  std::memcpy(tags.account, account.data(), std::min<size_t>(account.size(), 15));
  const size_t lead = std::min<size_t>(password.size(), 2);
  std::memcpy(tags.session, password.data(), lead);
  // At most 2 + 13 characters are written, so the 16th byte stays zero as the terminator.
  std::memcpy(tags.session + lead, thirteenDigits.data(), std::min<size_t>(thirteenDigits.size(), 13));
  const size_t shifted = std::min<size_t>(account.size(), 15);
  for (char* tag : {tags.account, tags.session}) {
    // Upper-casing has to come before the shift, which ignores lower-case letters. The account
    // "abcd" becomes "ABCD" and then "DLTB".
    for (size_t i = 0; i < 15; ++i) tag[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(tag[i])));
    for (size_t i = 0; i < shifted; ++i) tag[i] = ShiftTagCharacter(tag[i], static_cast<int>(i));
  }
  return tags;
}
