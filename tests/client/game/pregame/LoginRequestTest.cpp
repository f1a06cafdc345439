// The login request's bytes, the adapter words it carries and the login tags.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/core/data/LittleEndian.h"
#include "game/pregame/LoginRequest.h"
#include "platform/NetworkAdapter.h"

namespace {

// Checks the login request by fixed offsets, then the adapter text and words it carries, and last
// the tags made from account, password and digits. Field reads a fixed-size text up to its first
// zero or its end, so a text that fills its field cannot run the check into the next one.
std::string Field(const LoginRequestBytes& packet, size_t offset, size_t size) {
  const char* start = reinterpret_cast<const char*>(packet.data() + offset);
  return std::string(start, strnlen(start, size));
}

TEST(LoginRequest, FieldsSitWhereTheServerReadsThem) {
  // Four different words, so a swap or a wrong byte order would show.
  const uint32_t adapter[4] = {0x12345678, 0x9ABCDEF0, 1, 0xFFFFFFFF};
  const LoginRequestBytes p = BuildLoginRequest("jogador", "senha123", 4021, adapter);
  EXPECT_EQ(ReadU16(p.data()), kLoginRequestSize);
  EXPECT_EQ(ReadU16(p.data() + 4), 0x20D);
  EXPECT_EQ(ReadU16(p.data() + 6), 0) << "ID 0";
  EXPECT_EQ(Field(p, 12, 12), "senha123");
  EXPECT_EQ(Field(p, 24, 16), "jogador");
  for (int i = 40; i < 92; ++i) EXPECT_EQ(p[i], 0) << "no transfer ticket at " << i;
  EXPECT_EQ(ReadU32(p.data() + 92), 4021u);
  EXPECT_EQ(ReadU32(p.data() + 96), 1u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(ReadU32(p.data() + 100 + 4 * i), adapter[i]);
}

// The password field holds 12 bytes, 12 to 23, and one is kept for the terminator. Eleven
// characters fit, while twelve leave the field empty and the account still goes through.
TEST(LoginRequest, TextsNeverRunIntoTheNextField) {
  const uint32_t adapter[4] = {};
  struct Case {
    const char* account;
    const char* password;
    const char* sentAccount;
    const char* sentPassword;
  } cases[] = {
      {"abc", "abc", "abc", "abc"},
      {"abcd", "12345678901", "abcd", "12345678901"},     // 11: the most that fits
      {"abcdefghijkl", "123456789012", "abcdefghijkl", ""},  // 12: refused whole, never cut
      {"abcdefghijklm", "1234", "abcdefghijklm", "1234"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.account);
    const LoginRequestBytes p = BuildLoginRequest(c.account, c.password, 1, adapter);
    EXPECT_EQ(Field(p, 12, 12), c.sentPassword);
    EXPECT_EQ(p[23], 0) << "the password's terminator";
    EXPECT_EQ(Field(p, 24, 16), c.sentAccount);
  }
}

// The dashes go and the digits are regrouped by eight, so BFC1-0800 becomes the third word.
// Reading stops at the first character that is not a hex digit: eth0 gives 0xE from its first
// letter, and wlp2s0 gives nothing.
TEST(LoginRequest, AdapterNamesBecomeFourWords) {
  struct Case {
    const char* name;
    uint32_t words[4];
  } cases[] = {
      {"{4D36E972-E325-11CE-BFC1-08002BE10318}", {0x4D36E972, 0xE32511CE, 0xBFC10800, 0x2BE10318}},
      {"eth0", {0xE, 0, 0, 0}},
      {"", {0, 0, 0, 0}},
      {"wlp2s0", {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts from nines, so the zeros expected below prove that words without digits are written
    // too.
    uint32_t words[4] = {9, 9, 9, 9};
    ReadAdapterWords(AdapterText(c.name), words);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(words[i], c.words[i]) << i;
  }
  EXPECT_EQ(AdapterText("{4D36E972-E325-11CE-BFC1-08002BE10318}"), "4D36E972 E32511CE BFC10800 2BE10318 ");
  EXPECT_LE(AdapterText(std::string(600, 'a')).size(), 255u);
}

TEST(LoginRequest, TheCurrentAdapterCanBeSetByTests) {
  platform::SetNetworkAdapterNameForTesting("{00112233-4455-6677-8899-AABBCCDDEEFF}");
  uint32_t words[4];
  CurrentAdapterWords(words);
  // The override is global, so it is taken back before the checks and does not reach later tests.
  platform::SetNetworkAdapterNameForTesting(nullptr);
  EXPECT_EQ(words[0], 0x00112233u);
  EXPECT_EQ(words[1], 0x44556677u);
  EXPECT_EQ(words[2], 0x8899AABBu);
  EXPECT_EQ(words[3], 0xCCDDEEFFu);
}

TEST(LoginRequest, TagsAreUpperCasedShiftedAndDeterministic) {
  const LoginTags a = MakeLoginTags("jogador", "senha", "1234567890123");
  const LoginTags b = MakeLoginTags("JOGADOR", "SEnha", "1234567890123");
  EXPECT_EQ(std::memcmp(a.account, b.account, 16), 0) << "the case of the account does not matter";
  EXPECT_EQ(std::memcmp(a.session, b.session, 16), 0);
  std::string expected;
  // Each character is shifted by its own position, so equal letters at different places can give
  // different results.
  for (int i = 0; const char c : std::string("JOGADOR")) expected += ShiftTagCharacter(c, i++);
  EXPECT_EQ(std::string(a.account), expected);
  // The text before shifting is SE1234567890123. The account has 7 characters, so positions 0 to 6
  // are shifted and the digits from 6 onward stay readable.
  EXPECT_EQ(std::strlen(a.session), 15u) << "two password characters and 13 digits";
  EXPECT_EQ(a.session[15], 0);
  // Past the account's length the session tag is only upper-cased.
  EXPECT_STREQ(a.session + 7, "67890123");
  EXPECT_NE(ShiftTagCharacter('A', 0), ShiftTagCharacter('A', 1));
}

}  // namespace
