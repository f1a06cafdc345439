/*
 * Reads an account text, builds the login acceptance from it and compares login requests with it.
 * Parsing hands each line to Setting, which fills one part of the account and throws
 * std::invalid_argument for a bad word. The acceptance is appended field by field without offsets,
 * so the order of the writes is the packet's layout. The mismatch checks do not throw: they return
 * a reason, and an empty one means a match.
 */
#include "AccountDescription.h"

#include <cstring>
#include <stdexcept>

#include "CharacterRecords.h"
#include "LineWords.h"
#include "common/ByteWriter.h"

namespace gameserver {
namespace {

using Line = std::vector<std::string>;

// The count includes the setting's own word: "gold 5000" has 2.
void NeedCount(const Line& w, size_t low, size_t high) {
  if (w.size() < low || w.size() > high) throw std::invalid_argument("wrong count of words");
}

// The name is joined to the folder by path rules, so an absolute name replaces the folder.
CharacterDescription CharacterFromFile(const std::string& name, const std::filesystem::path& folder) {
  return ParseCharacterDescription(ReadTextFile(folder / name));
}

// A repeated setting overwrites the earlier one, and for characters and storage this holds slot by
// slot.
void Setting(AccountDescription& a, const Line& w, const std::filesystem::path& folder) {
  const std::string& key = w[0];
  if (key == "account" || key == "password") {
    NeedCount(w, 2, 2);
    // The limits leave a closing zero byte in the 16-byte account and 12-byte password fields of
    // the request. The message names the key and not the value, which may be a password.
    if (w[1].size() > (key == "account" ? 15u : 11u)) throw std::invalid_argument(key + " too long");
    (key == "account" ? a.account : a.password) = w[1];
  } else if (key == "keys") {
    NeedCount(w, 17, 17);
    for (size_t i = 0; i < 16; ++i) a.keys[i] = static_cast<uint8_t>(Number(w[i + 1], 0, 255));
  } else if (key == "character") {
    NeedCount(w, 3, 3);
    a.characters[static_cast<size_t>(Number(w[1], 0, 15))] = CharacterFromFile(w[2], folder);
  } else if (key == "storage") {
    // The setting, the cell and the item make 3 words, and three code and value pairs bring it to
    // 9. An even count passes here and is refused by ItemFromWords.
    NeedCount(w, 3, 9);
    a.storage[static_cast<size_t>(Number(w[1], 0, 127))] = ItemFromWords(w, 2);
  } else if (key == "gold") {
    NeedCount(w, 2, 2);
    a.gold = static_cast<int32_t>(Number(w[1], INT32_MIN, INT32_MAX));
  } else if (key == "refuse") {
    NeedCount(w, 2, 2);
    const long type = Number(w[1], 0, 0xFFFF);
    // Zero, which means accept, cannot be written here; leaving the line out keeps it.
    if (type != 0x11C && type != 0x11D) throw std::invalid_argument("a refusal is 0x11C or 0x11D");
    a.refuse = static_cast<uint16_t>(type);
  } else {
    throw std::invalid_argument("unknown setting: " + key);
  }
}

// The text ends at the first zero byte, or fills the whole field when there is none. A body too
// short for the field gives empty text instead of a read past its end.
std::string FieldText(const std::vector<uint8_t>& body, size_t offset, size_t size) {
  if (body.size() < offset + size) return {};
  const char* start = reinterpret_cast<const char*>(body.data() + offset);
  return std::string(start, strnlen(start, size));
}

}  // namespace

// `page` must be 0..3, as it is not checked before indexing the 16 slots; page 2 covers slots
// 8..11. An empty slot is written as a default character, so the page keeps its length.
void WriteCharacterPage(tools::ByteWriter& out, const AccountDescription& a, int page) {
  const auto each = [&](auto write) {
    for (size_t c = 0; c < 4; ++c) {
      const auto& slot = a.characters[static_cast<size_t>(page) * 4 + c];
      write(slot ? *slot : CharacterDescription{});
    }
  };
  each([&](const CharacterDescription& c) { out.U16(c.tileX); });
  each([&](const CharacterDescription& c) { out.U16(c.tileY); });
  each([&](const CharacterDescription& c) { out.Text(c.name, 16); });
  each([&](const CharacterDescription& c) { WriteCharacterStatus(out, c.status); });
  each([&](const CharacterDescription& c) {
    for (const ItemDescription& item : c.equipment) WriteItem(out, item);
  });
  each([&](const CharacterDescription& c) { out.U16(c.guild); });
  each([&](const CharacterDescription& c) { out.I32(c.gold); });
  // The 64-bit value goes out low half first: 0x100000002 is written as 2, then 1.
  each([&](const CharacterDescription& c) { out.U32(static_cast<uint32_t>(c.experience)).U32(static_cast<uint32_t>(c.experience >> 32)); });
}

AccountDescription ParseAccountDescription(std::string_view text, const std::filesystem::path& folder) {
  AccountDescription account;
  ForEachLine(text, [&](const Line& words, int) { Setting(account, words, folder); });
  return account;
}

Frame LoginAccepted(const AccountDescription& account) {
  tools::ByteWriter out;
  for (uint8_t key : account.keys) out.U8(key);
  // The keys fill packet bytes 12..27, and these zeros fill 28..31 so that the page starts at 32.
  out.Zeros(4);
  WriteCharacterPage(out, account, 0);
  for (const ItemDescription& item : account.storage) WriteItem(out, item);
  out.I32(account.gold);
  Frame frame;
  frame.type = kLoginAcceptedType;
  frame.body = out.Bytes();
  return frame;
}

std::string LoginMismatch(const Frame& request, const AccountDescription& account) {
  // Checked first: 116 bytes less the 12-byte header leave a body of 104, which holds all the
  // fields read here and in TransferLoginMismatch.
  if (request.Size() != 116) return "login request of " + std::to_string(request.Size()) + " bytes";
  // Body offsets: the password at 0 (packet 12), the account at 12 (packet 24).
  if (FieldText(request.body, 12, 16) != account.account)
    return "account \"" + FieldText(request.body, 12, 16) + "\", expected \"" + account.account + "\"";
  if (FieldText(request.body, 0, 12) != account.password) return "wrong password";
  return {};
}

std::string TransferLoginMismatch(const Frame& request, const AccountDescription& account, std::string_view ticket) {
  AccountDescription withoutPassword = account;
  // With the password cleared in the copy, LoginMismatch accepts nothing but an empty password
  // field.
  withoutPassword.password.clear();
  if (std::string why = LoginMismatch(request, withoutPassword); !why.empty()) return why;
  // The ticket at body 28 (packet 40).
  const std::string sent = FieldText(request.body, 28, 52);
  // A search from the back limited to position 0 can match only at the start, so "abc12" passes
  // for the ticket "abc".
  if (sent.rfind(ticket, 0) != 0) return "ticket \"" + sent + "\", expected \"" + std::string(ticket) + "\"";
  return {};
}

}  // namespace gameserver
