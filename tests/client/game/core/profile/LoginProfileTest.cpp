/*
 * Checks how the login profile and the last character slot per account are read from text files
 * and written back. Each test first makes a ProfileFolder for its files. LoadFrom writes a profile
 * text, loads it into the global g_LoginProfile and returns a copy; save tests change the global,
 * call SaveLoginProfile and look at the file itself. Passwords pass through the encoder on the way
 * out and the decoder on the way in, so a round trip needs the same key.
 */
#include "game/core/profile/LoginProfile.h"

#include <gtest/gtest.h>

#include <cstring>

#include "ProfileFolder.h"
#include "game/core/data/DataFormat.h"
#include "game/core/profile/CharacterSlots.h"
#include "game/core/profile/ProfileText.h"

namespace {

using testsupport::ProfileFolder;

LoginProfile LoadFrom(const ProfileFolder& p, const std::string& text) {
  p.folder.Write(kLoginProfileFile, text);
  // The flag is cleared so that the new text is read; the returned copy keeps its values when a
  // later load overwrites the global.
  g_LoginProfileLoaded = false;
  LoadLoginProfile();
  return g_LoginProfile;
}

TEST(ProfileTextTest, FlagsTrimAndCompare) {
  struct Case {
    const char* text;
    int expected;
  };
  // The default 7 is no flag value, so getting it back shows that the word was not recognised.
  for (const Case& c : {Case{"yes", 1}, Case{"SIM", 1}, Case{"True", 1}, Case{"1", 1}, Case{"nao", 0},
                        Case{"NO", 0}, Case{"false", 0}, Case{"0", 0}, Case{"talvez", 7}, Case{"", 7}}) {
    EXPECT_EQ(ParseProfileFlag(c.text, 7), c.expected) << c.text;
  }
  EXPECT_EQ(ParseProfileFlag(nullptr, 3), 3);
  char text[] = " \t valor \t\r\n";
  TrimInPlace(text);
  EXPECT_STREQ(text, "valor");
  EXPECT_EQ(StrCmpNoCase("Account", "aCCOUNT"), 0);
  EXPECT_LT(StrCmpNoCase("abc", "abd"), 0);
  // A text that is the beginning of another sorts before it.
  EXPECT_GT(StrCmpNoCase("abc", "ab"), 0);
}

TEST(LoginProfileTest, TheServerChoiceIsClampedToTheListsWhenRead) {
  ProfileFolder p;
  const struct {
    const char* group;
    const char* channel;
    int32_t expectedGroup, expectedChannel;
  } cases[] = {{"2147483647", "2147483647", 9, 9}, {"-2147483648", "-7", 0, 0},
               {"99999999999999999999", "9", 9, 9}, {"3", "4", 3, 4}};
  for (const auto& c : cases) {
    const LoginProfile a = LoadFrom(p, std::string("server_group=") + c.group + "\nserver_channel=" + c.channel + "\n");
    EXPECT_EQ(a.ServerGroup, c.expectedGroup) << c.group;
    EXPECT_EQ(a.ServerChannel, c.expectedChannel) << c.channel;
  }
}

TEST(LoginProfileTest, ReadsKeysAliasesAndLimits) {
  ProfileFolder p;
  // Keys match in either case, with spaces around them, and by short names such as user, slot and
  // ip. Comment lines, unknown keys and a line without an equals sign change nothing.
  const LoginProfile a = LoadFrom(p,
                                  "# comment=yes\n"
                                  "; other=1\n"
                                  "REMEMBER_USER = Sim\n"
                                  "auto_char=yes\n"
                                  "user= jogador \n"
                                  "slot=40\n"
                                  "server_group=-2\n"
                                  "channel=3\n"
                                  "ip=10.0.0.5\n"
                                  "unknown=1\n"
                                  "no equals sign\n");
  EXPECT_EQ(a.RememberUser, 1);
  EXPECT_EQ(a.AutoEnterChar, 1);
  // No line sets this, so it shows the default.
  EXPECT_EQ(a.SaveCredentials, 1);
  EXPECT_STREQ(a.Account, "jogador");
  EXPECT_EQ(a.CharSlot, 15);
  EXPECT_EQ(a.ServerGroup, 0);
  EXPECT_EQ(a.ServerChannel, 3);
  EXPECT_STREQ(a.ServerIp, "10.0.0.5");
  EXPECT_TRUE(g_LoginProfileLoaded);

  const LoginProfile b = LoadFrom(p, "remember_user=talvez\nchar_slot=-3\naccount=" + std::string(20, 'a') + "\n");
  EXPECT_EQ(b.RememberUser, 0);  // not a flag word: the default stays
  EXPECT_EQ(b.CharSlot, 0);
  // Twenty letters are cut to fifteen.
  EXPECT_EQ(std::string(b.Account), std::string(15, 'a'));

  const LoginProfile c = LoadFrom(p, "account=alguem\nchar_slot=\n");
  EXPECT_EQ(c.RememberUser, 1);  // no remember_user line but an account
  EXPECT_EQ(c.CharSlot, 0);

  p.folder.Write(kLoginProfileFile, "");
  // The file is removed again, so this load finds none and must fall back to the defaults.
  std::remove(kLoginProfileFile);
  g_LoginProfileLoaded = false;
  LoadLoginProfile();
  EXPECT_EQ(g_LoginProfile.SaveCredentials, 1);
}

TEST(LoginProfileTest, PasswordsAreSavedProtectedAndLoadBack) {
  ProfileFolder p;
  LoadLoginProfile();
  g_LoginProfile.AutoEnterChar = 1;
  std::strcpy(g_LoginProfile.Account, "conta");
  std::strcpy(g_LoginProfile.Password, "segredo");
  std::strcpy(g_LoginProfile.NumericPassword, "1234");
  SaveLoginProfile();
  std::string file = p.folder.Read(kLoginProfileFile);
  EXPECT_NE(file.find("password=\r\n"), std::string::npos);  // auto_login off: not stored
  // The numeric password is stored because AutoEnterChar is on; each of the two secrets has its
  // own switch.
  EXPECT_NE(file.find("numeric=$p:"), std::string::npos);
  EXPECT_EQ(file.find("numeric=1234"), std::string::npos);  // hex digits may hold "1234" by chance
  EXPECT_NE(file.find("account=\r\n"), std::string::npos);  // neither remembered nor automatic

  g_LoginProfile.AutoLogin = 1;
  SaveLoginProfile();
  file = p.folder.Read(kLoginProfileFile);
  EXPECT_EQ(file.find("segredo"), std::string::npos);
  EXPECT_EQ(file.rfind("# Perfil de login do cliente RYN", 0), 0u);
  const LoginProfile back = LoadFrom(p, file);
  EXPECT_STREQ(back.Password, "segredo");
  EXPECT_STREQ(back.NumericPassword, "1234");
  EXPECT_STREQ(back.Account, "conta");

  // With another key the stored password cannot be opened: it loads empty and the log says so, and
  // the protected text is not taken for the password.
  p.UseKey("someone-else.key");
  const LoginProfile stranger = LoadFrom(p, file);
  EXPECT_STREQ(stranger.Password, "");
  EXPECT_NE(p.Log().find("does not open for this user"), std::string::npos);
}

TEST(LoginProfileTest, OldFormsStillLoadAndAreRewrittenProtected) {
  ProfileFolder p;
  std::string legacy = "$x:";
  const std::string secret = "velha";
  char hex[3];
  for (size_t j = 0; j < secret.size(); ++j) {
    // Builds the old form by hand: each byte is XORed with a key that repeats after 15 bytes and
    // is written as two hex digits.
    std::snprintf(hex, sizeof hex, "%02x", static_cast<uint8_t>(secret[j] ^ dataformat::kLegacyProfileKey[j % 15]));
    legacy += hex;
  }
  const LoginProfile a = LoadFrom(p, "auto_login=yes\npassword=" + legacy + "\nnumeric=$x:zz\n");
  EXPECT_STREQ(a.Password, "velha");
  // Text that does not decode is kept as typed, because a plain password may happen to begin with
  // the same prefix.
  EXPECT_STREQ(a.NumericPassword, "$x:zz");  // not hexadecimal: the text itself
  EXPECT_STREQ(LoadFrom(p, "password=$x:abc\n").Password, "$x:abc");  // odd: plain
  EXPECT_STREQ(LoadFrom(p, "password=$x:\n").Password, "");  // the prefix alone: nothing encoded
  EXPECT_STREQ(LoadFrom(p, "password=plain-text-longer-than-15\n").Password, "plain-text-long");

  // Loaded again because the loads above replaced the global; saving then has to turn the old form
  // into the new one.
  LoadFrom(p, "auto_login=yes\npassword=" + legacy + "\n");
  SaveLoginProfile();
  const std::string file = p.folder.Read(kLoginProfileFile);
  EXPECT_EQ(file.find("$x:"), std::string::npos);
  EXPECT_NE(file.find("password=$p:"), std::string::npos);
}

TEST(LoginProfileTest, NothingIsWrittenWithoutSaveCredentials) {
  ProfileFolder p;
  LoadFrom(p, "save_credentials=no\naccount=fica\n");
  std::strcpy(g_LoginProfile.Account, "mudou");
  SaveLoginProfile();
  // The text is compared whole, so even a rewrite with the same values would show.
  EXPECT_EQ(p.folder.Read(kLoginProfileFile), "save_credentials=no\naccount=fica\n");
}

TEST(LoginProfileTest, EncodeRefusesLongSecrets) {
  ProfileFolder p;
  // Thirty characters is the limit: 31 are refused as a whole and not cut short.
  EXPECT_EQ(EncodeProfileSecret(std::string(31, 'a')), "");
  EXPECT_EQ(EncodeProfileSecret(""), "");
  EXPECT_EQ(EncodeProfileSecret(std::string(30, 'a')).rfind("$p:", 0), 0u);
}

TEST(CharacterSlotsTest, KeysAndTheLastSlotPerAccount) {
  ProfileFolder p;
  // A fixed value pins the key calculation, since keys already written to slot files must go on
  // matching.
  EXPECT_EQ(AccountSlotKey("abc"), 0x1a47e90bu);
  EXPECT_EQ(AccountSlotKey("ABC"), AccountSlotKey("abc"));
  LastCharacterSlot slots[kLastSlotEntries];
  EXPECT_EQ(LoadLastCharacterSlots(slots), 0);

  std::string file;
  // The slots run from 0 to 19 twice, so 8 of the 40 lines hold 16 to 19 and drop out, which
  // leaves exactly 32.
  for (int i = 0; i < 40; ++i) file += "last_slot." + std::to_string(10000000 + i) + "=" + std::to_string(i % 20) + "\n";
  p.folder.Write(kCharacterSlotFile, file);
  const int count = LoadLastCharacterSlots(slots);
  EXPECT_EQ(count, 32);  // slots 16..19 are skipped, and 32 entries at most
  for (int i = 0; i < count; ++i) EXPECT_LE(slots[i].Slot, 15);

  SaveLastCharacterSlot("Conta", 3);
  SaveLastCharacterSlot("outra", 5);
  // The same account in other letters replaces its first entry and moves to the front, so the
  // order becomes conta, outra and then the older ones.
  SaveLastCharacterSlot("CONTA", 7);
  ASSERT_GT(LoadLastCharacterSlots(slots), 2);
  EXPECT_EQ(slots[0].Key, AccountSlotKey("conta"));
  EXPECT_EQ(slots[0].Slot, 7);
  EXPECT_EQ(slots[1].Key, AccountSlotKey("outra"));
  // Two accounts joined a full list, so the two entries at its end had to make room.
  EXPECT_EQ(LoadLastCharacterSlots(slots), 32);
  EXPECT_NE(slots[2].Key, AccountSlotKey("conta"));
}

}  // namespace
