// The peer's login: the account description, the acceptance it answers with and the
// check of the client's request.
#include "AccountDescription.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "Framing.h"

namespace {

using namespace gameserver;

// Little-endian. The top byte is widened to unsigned before its shift, because a promoted int
// shifted by 24 could run into the sign bit.
uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

// The password starts at body offset 0 and the account at 12. The zero fill ends whichever text is
// shorter than its field.
Frame Request(const char* account, const char* password) {
  Frame f;
  f.type = kLoginRequestType;
  f.body.assign(104, 0);
  std::memcpy(f.body.data(), password, std::strlen(password));
  std::memcpy(f.body.data() + 12, account, std::strlen(account));
  return f;
}

TEST(AccountDescription, TheAcceptanceCarriesKeysRosterStorageAndGold) {
  const auto folder = std::filesystem::temp_directory_path() / "account-description-test";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "ana.character") << "name \"Ana\"\nlevel 40\ngold 77\nequip 2 1\n";
  const AccountDescription account = ParseAccountDescription(R"(account "jogador"
password "senha"
keys 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 0x10
character 1 ana.character
storage 5 412 61 3
gold 4242
)", folder);
  // The character file is already gone when the acceptance is built, so parsing must have read all
  // it needs.
  std::filesystem::remove_all(folder);
  const Frame f = LoginAccepted(account);
  // 1964 is the 12-byte header and 1952 bytes of body; the storage gold at 1948 fills the last
  // four.
  ASSERT_EQ(f.Size(), 1964u);
  EXPECT_EQ(f.type, 0x10A);
  const auto& b = f.body;  // packet offset - 12
  EXPECT_EQ(b[0], 1);
  // The sixteenth key is written 0x10 in the description, so this also shows that hex numbers are
  // read.
  EXPECT_EQ(b[15], 16);
  EXPECT_STREQ(reinterpret_cast<const char*>(b.data() + 20 + 16 + 16), "Ana") << "name of slot 1";
  EXPECT_EQ(b[20 + 80 + 48], 40) << "slot 1's status block starts with its level";
  // Equipment takes 8 bytes a slot: slot 2 lies 16 bytes into the character's block, and each
  // character's block is 144 bytes.
  EXPECT_EQ(b[20 + 272 + 144 + 16], 1) << "slot 1's equipment slot 2";
  EXPECT_EQ(U32(b, 20 + 856 + 4), 77u) << "slot 1's gold";
  // Cells are 8 bytes, so cell 5 starts 40 bytes in. Item 412 is 0x19C: low byte 0x9C, then 1.
  EXPECT_EQ(b[924 + 40], 0x9C) << "storage cell 5 holds item 412";
  EXPECT_EQ(b[924 + 41], 1);
  EXPECT_EQ(b[924 + 42], 61);
  EXPECT_EQ(U32(b, 1948), 4242u);
}

TEST(AccountDescription, RequestsAreCheckedAndPasswordsNeverDescribed) {
  AccountDescription account = ParseAccountDescription("account \"jogador\"\npassword \"senha\"\nrefuse 0x11C\n");
  EXPECT_EQ(account.refuse, 0x11C);
  // An empty string means the request matches; otherwise the text says what differs.
  EXPECT_EQ(LoginMismatch(Request("jogador", "senha"), account), "");
  EXPECT_EQ(LoginMismatch(Request("jogador", "outra"), account), "wrong password");
  EXPECT_NE(LoginMismatch(Request("outro", "senha"), account), "");
  const std::string line = Describe(Request("jogador", "senha"));
  EXPECT_EQ(line.find("73656e6861"), std::string::npos) << line;  // "senha" in hex
  EXPECT_NE(line.find("6a6f6761646f72"), std::string::npos) << "the account is shown";
}

TEST(AccountDescription, BadDescriptionsNameTheirLine) {
  // Twelve characters would fill the 12 bytes before the account and leave no room for a closing
  // zero. 0x10A is the acceptance's own type, so it cannot serve as a refusal. The leading blank
  // line shows that empty lines are counted.
  const std::pair<const char*, const char*> cases[] = {
      {"password \"123456789012\"", "line 1: password too long"},
      {"\nrefuse 0x10A", "line 2: a refusal is 0x11C or 0x11D"},
      {"keys 1 2", "line 1: wrong count of words"},
      {"storage 128 1", "line 1: out of range: 128"},
      {"colour 3", "line 1: unknown setting: colour"},
      {"character 0 missing.character", "line 1: cannot read missing.character"},
  };
  for (const auto& [text, message] : cases) {
    try {
      ParseAccountDescription(text);
      // Reached only when the parse did not throw, which would otherwise pass unnoticed.
      ADD_FAILURE() << text;
    } catch (const std::invalid_argument& e) {
      EXPECT_EQ(std::string(e.what()), message);
    }
  }
}

}  // namespace
