/*
 * Checks the one-use file that carries a login across a restart: saved from the protected session
 * secret, read back once, and refused when it is old, altered or sealed under another key. A test
 * that touches the disk builds a ProfileFolder first, because that points to a key file and clears
 * the login globals, and then calls LogIn, because SaveRestartTicket fails without a session
 * secret. The current time is passed in as an argument, so age is tested by arithmetic instead of
 * waiting. Building and parsing are also tested on plain byte vectors, with no folder or key.
 */
#include "game/core/profile/RestartTicket.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "ProfileFolder.h"
#include "game/core/profile/SessionSecret.h"
#include "game/windows/FileIo.h"

namespace {

using testsupport::ProfileFolder;
// File times count units of 100 ns, so one second is 10,000,000 of them.
constexpr uint64_t kSecond = 10000000;

// What the login scenes leave behind: the account and both passwords, protected in memory.
void LogIn(const char* password, const char* numeric) {
  // The first 16 bytes hold the password and the numeric one starts at byte 16. Copying at most 15
  // characters into a zeroed buffer leaves byte 15 as the terminator.
  uint8_t secret[kSessionSecretSize] = {};
  std::strncpy(reinterpret_cast<char*>(secret), password, 15);
  ASSERT_TRUE(ProtectSecretBlob(secret, g_SessionSecret, false));
  std::strcpy(g_SessionAccount, "conta");
  // The flags must be set before the tail is added, since SetSessionSecretTail does nothing
  // without a login.
  SessionSecretSet = SessionSecretProtected = true;
  SetSessionSecretTail(numeric);
}

// Both password fields stay unset here: the ones a consumed ticket returns come from the session
// secret, not from this record.
AutoLoginRecord Record() {
  AutoLoginRecord r;
  std::strcpy(r.Account, "conta");
  std::strcpy(r.ServerAddress, "10.0.0.7");
  r.ServerGroup = 2;
  r.ServerChannel = 4;
  r.CharSlot = 9;
  return r;
}

std::vector<uint8_t> TicketBytes() {
  std::vector<uint8_t> bytes;
  ReadWholeFile(kRestartTicketFile, bytes);
  return bytes;
}

TEST(SessionSecretTest, HeldProtectedAndCleared) {
  ProfileFolder p;
  uint8_t out[kSessionSecretSize];
  EXPECT_FALSE(LoadSessionSecret(out));
  LogIn("senha", "98765432109876543");
  ASSERT_TRUE(LoadSessionSecret(out));
  EXPECT_STREQ(reinterpret_cast<char*>(out), "senha");
  EXPECT_STREQ(reinterpret_cast<char*>(out + 16), "987654321098765");  // cut to 15
  // The five plain bytes of "senha" must not appear anywhere in the protected blob.
  EXPECT_EQ(std::search(g_SessionSecret.begin(), g_SessionSecret.end(), out, out + 5), g_SessionSecret.end());
  ClearSessionSecret();
  EXPECT_FALSE(LoadSessionSecret(out));
  // The buffer still held 's' from the successful load, so a zero here shows that a failed load
  // wipes it.
  EXPECT_EQ(out[0], 0);
  EXPECT_STREQ(g_SessionAccount, "");
  SetSessionSecretTail("1234");  // nothing without a login
  EXPECT_TRUE(g_SessionSecret.empty());
}

TEST(RestartTicketTest, RoundTripsThroughProtection) {
  ProfileFolder p;
  LogIn("senha", "1234");
  const uint64_t now = CurrentFileTime();
  ASSERT_TRUE(SaveRestartTicket(Record(), now));
  const std::vector<uint8_t> bytes = TicketBytes();
  EXPECT_EQ(std::memcmp(bytes.data(), "WRT1", 4), 0);
  const std::string_view password = "senha";
  EXPECT_EQ(std::search(bytes.begin(), bytes.end(), password.begin(), password.end()), bytes.end());

  AutoLoginRecord out;
  ASSERT_TRUE(ConsumeRestartTicket(out, now + 5 * kSecond));
  EXPECT_STREQ(out.Account, "conta");
  EXPECT_STREQ(out.Password, "senha");
  EXPECT_STREQ(out.NumericPassword, "1234");
  EXPECT_STREQ(out.ServerAddress, "10.0.0.7");
  EXPECT_EQ(out.ServerGroup, 2);
  EXPECT_EQ(out.ServerChannel, 4);
  EXPECT_EQ(out.CharSlot, 9);
  EXPECT_FALSE(std::filesystem::exists(kRestartTicketFile));
  // The file is gone, so this call fails. It must also leave the record as it was, because the
  // apply step below still expects its password and slot.
  EXPECT_FALSE(ConsumeRestartTicket(out, now));  // used once only

  ApplyRestartTicket(out);
  EXPECT_TRUE(g_AutoLoginActive);
  EXPECT_EQ(g_AutoLogin.AutoLogin, 1);
  EXPECT_EQ(g_AutoLogin.AutoEnterChar, 1);
  EXPECT_EQ(g_AutoLogin.UseDirectIp, 1);
  EXPECT_STREQ(g_AutoLogin.Password, "senha");
  EXPECT_EQ(g_AutoLogin.CharSlot, 9);

  // A ticket's server choice is kept within the lists as the profile's is.
  out.ServerGroup = INT32_MIN;
  // Out-of-range values are clamped to the nearest end: INT32_MIN becomes group 0 and INT32_MAX
  // becomes channel 9.
  out.ServerChannel = INT32_MAX;
  ApplyRestartTicket(out);
  EXPECT_EQ(g_AutoLogin.ServerGroup, 0);
  EXPECT_EQ(g_AutoLogin.ServerChannel, 9);
}

TEST(RestartTicketTest, StaleFutureDamagedAndForeignTicketsAreRefusedAndDeleted) {
  struct Case {
    const char* what;
    int64_t ageSeconds;  // now - (expiry - 120 s)
    void (*spoil)(std::vector<uint8_t>&);
    const char* key;
  };
  const auto none = [](std::vector<uint8_t>&) {};
  // The ages sit just outside the 120 second life at both ends. Byte 4 follows the four magic
  // bytes and holds the version. Byte 108 opens the last four header bytes, and flipping 0x40
  // there changes the stored length by 64, so it no longer fits the bytes that follow.
  for (const Case& c : {Case{"121 seconds old", 121, none, "user.key"},
                        Case{"dated in the future", -1, none, "user.key"},
                        Case{"one byte too many", 5, [](std::vector<uint8_t>& b) { b.push_back(0); }, "user.key"},
                        Case{"secret changed", 5, [](std::vector<uint8_t>& b) { b.back() ^= 1; }, "user.key"},
                        Case{"wrong magic", 5, [](std::vector<uint8_t>& b) { b[0] = 'X'; }, "user.key"},
                        Case{"version 2", 5, [](std::vector<uint8_t>& b) { b[4] = 2; }, "user.key"},
                        Case{"length past the end", 5, [](std::vector<uint8_t>& b) { b[108] ^= 0x40; }, "user.key"},
                        Case{"another user", 5, none, "other.key"}}) {
    SCOPED_TRACE(c.what);
    ProfileFolder p;
    LogIn("senha", "1234");
    const uint64_t written = CurrentFileTime();
    ASSERT_TRUE(SaveRestartTicket(Record(), written));
    std::vector<uint8_t> bytes = TicketBytes();
    c.spoil(bytes);
    ASSERT_TRUE(WriteFileAtomic(kRestartTicketFile, bytes.data(), bytes.size()));
    // The key changes only after the ticket is saved, so "another user" tries to open a secret
    // sealed under user.key.
    p.UseKey(c.key);
    AutoLoginRecord out;
    // The sum is signed because an age may be negative: -1 gives a time 10,000,000 units before
    // the ticket was written.
    const uint64_t now = static_cast<uint64_t>(static_cast<int64_t>(written) + c.ageSeconds * static_cast<int64_t>(kSecond));
    EXPECT_FALSE(ConsumeRestartTicket(out, now));
    EXPECT_STREQ(out.Password, "");
    EXPECT_FALSE(std::filesystem::exists(kRestartTicketFile));
  }
  ProfileFolder fresh;
  LogIn("senha", "1234");
  const uint64_t written = CurrentFileTime();
  ASSERT_TRUE(SaveRestartTicket(Record(), written));
  AutoLoginRecord out;
  // 119 seconds is accepted where 121 was refused, which brackets the limit.
  EXPECT_TRUE(ConsumeRestartTicket(out, written + 119 * kSecond));
}

TEST(RestartTicketTest, ATicketThatCannotBeDeletedIsNeverUsed) {
  ProfileFolder p;
  LogIn("senha", "1234");
  const uint64_t now = CurrentFileTime();
  ASSERT_TRUE(SaveRestartTicket(Record(), now));
  const int fd = ::open(kRestartTicketFile, O_RDONLY);
  int flags = 0;
  // The comma operator sets the immutable bit in the flags just read, before the second ioctl
  // writes them back. Any failure in the chain leaves this false and selects the fallback.
  const bool immutable = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
                         (flags |= FS_IMMUTABLE_FL, ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
  // Deleting a file needs write permission on its folder, so a read-only folder blocks it for
  // ordinary users. Root is not bound by that, hence the skip below.
  if (!immutable && ::geteuid() != 0) std::filesystem::permissions(p.folder.Path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  if (!immutable && ::geteuid() == 0) {
    if (fd >= 0) ::close(fd);
    GTEST_SKIP() << "no way to make a file undeletable here";
  }
  AutoLoginRecord out;
  EXPECT_FALSE(ConsumeRestartTicket(out, now));
  EXPECT_TRUE(std::filesystem::exists(kRestartTicketFile));
  EXPECT_STREQ(out.Password, "");
  if (immutable) {
    // The protection has to be lifted before the folder goes out of scope, or its cleanup could
    // not delete the file. The checks above are EXPECT, not ASSERT, so a failure still reaches
    // this point.
    flags &= ~FS_IMMUTABLE_FL;
    ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
  } else {
    std::filesystem::permissions(p.folder.Path(), std::filesystem::perms::owner_all);
  }
  if (fd >= 0) ::close(fd);
}

TEST(RestartTicketTest, NoSecretMeansNoTicketAndALogLine) {
  ProfileFolder p;
  EXPECT_FALSE(SaveRestartTicket(Record(), CurrentFileTime()));
  EXPECT_FALSE(std::filesystem::exists(kRestartTicketFile));
  EXPECT_NE(p.Log().find("Restart ticket write failed\r\n"), std::string::npos);
}

TEST(RestartTicketTest, ParseChecksEveryPart) {
  std::vector<uint8_t> ticket;
  const std::vector<uint8_t> secret(40, 7);
  BuildRestartTicket(123, ticket, Record(), secret);
  // A 112 byte header, followed by the 40 sealed bytes.
  ASSERT_EQ(ticket.size(), 112u + 40u);
  AutoLoginRecord r;
  uint64_t expiry = 0;
  std::vector<uint8_t> sealed;
  ASSERT_TRUE(ParseRestartTicket(ticket, r, expiry, sealed));
  EXPECT_EQ(expiry, 123u);
  EXPECT_EQ(sealed, secret);
  // The cuts fall at nothing, inside the magic, inside the version, one byte short of the header
  // and one byte short of the sealed part.
  for (size_t size : {size_t{0}, size_t{3}, size_t{7}, size_t{111}, size_t{151}}) {
    EXPECT_FALSE(ParseRestartTicket(std::vector<uint8_t>(ticket.begin(), ticket.begin() + static_cast<long>(size)), r, expiry, sealed)) << size;
  }
  // This ticket is complete, yet it is refused: the sealed part has an upper bound below 4097
  // bytes.
  BuildRestartTicket(1, ticket, Record(), std::vector<uint8_t>(4097, 1));
  EXPECT_FALSE(ParseRestartTicket(ticket, r, expiry, sealed));
}

}  // namespace
