/*
 * Fixes the exact texts that versions, errors, times and version.ini have when they are read or
 * written, mostly through tables of input and expected result. The version parser also decides
 * about version.ini, where a bad version makes the whole section count as not found. Error
 * messages are compared in full, so rewording one in the library means changing it here too. Tests
 * that touch the disk each use a temporary folder of their own.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "TempFolder.h"
#include "patchcore/release/version.h"
#include "patchcore/release/version_ini.h"

namespace {

using patchcore::UpdateError;
using patchcore::UpdateErrorKind;
using patchcore::Version;

// Each part may go up to 4294967295, the largest unsigned 32-bit number. Leading zeros are
// accepted but not kept, so 01.002.3 prints as 1.2.3.
TEST(PatchVersion, ParsesThreeDecimalNumbers) {
  const std::pair<const char*, const char*> good[] = {
      {"1.2.3", "1.2.3"}, {"0.0.0", "0.0.0"}, {"4294967295.0.0", "4294967295.0.0"}, {"01.002.3", "1.2.3"}};
  for (const auto& [text, shown] : good) {
    auto v = Version::parse(text);
    ASSERT_TRUE(v.ok()) << text;
    EXPECT_EQ(v->to_string(), shown);
  }
}

// Signs, spaces, empty parts, a wrong number of parts and 4294967296 are all refused. The last
// text ends in a digit from outside ASCII, so a parser that takes any Unicode digit would fail.
TEST(PatchVersion, RefusesEverythingElseWithTheWholeText) {
  for (const char* text : {"1.2", "1.2.3.4", "1.2.3.", ".1.2", "1..3", "", "+1.2.3", "-1.2.3", " 1.2.3", "1.2.3 ",
                           "1.2.x", "4294967296.0.0", "1.2.\xd9\xa3"}) {
    auto v = Version::parse(text);
    ASSERT_FALSE(v.ok()) << text;
    EXPECT_EQ(v.error().kind(), UpdateErrorKind::BadVersion);
    // The message carries the complete input, not just the part that failed.
    EXPECT_EQ(v.error().display(), std::string("versao invalida: ") + text);
  }
}

// Display is the plain message, and debug names the variant with its payload quoted. Quotes inside
// the payload are escaped in the debug form only, as the last row shows.
TEST(PatchUpdateError, DisplayAndDebugForms) {
  struct Case {
    UpdateError error;
    const char* display;
    const char* debug;
  } cases[] = {
      {UpdateError::bad_version("1.2"), "versao invalida: 1.2", "BadVersion(\"1.2\")"},
      {UpdateError::not_found("latest.json"), "nao encontrado: latest.json", "NotFound(\"latest.json\")"},
      {UpdateError::bad_signature(), "assinatura invalida", "BadSignature"},
      {UpdateError::unsafe_path("../x"), "caminho inseguro: ../x", "UnsafePath(\"../x\")"},
      {UpdateError::hash_mismatch("data/a.bin"), "hash nao confere: data/a.bin", "HashMismatch { path: \"data/a.bin\" }"},
      {UpdateError::game_running(), "o jogo esta em execucao", "GameRunning"},
      {UpdateError::network("HTTP 503: u"), "erro de rede: HTTP 503: u", "Network(\"HTTP 503: u\")"},
      {UpdateError::injected(), "falha injetada (teste)", "Injected"},
      {UpdateError::other("x \"q\""), "x \"q\"", "Other(\"x \\\"q\\\"\")"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.error.display(), c.display);
    EXPECT_EQ(c.error.debug(), c.debug);
  }
  // The number and the wording both come from the system: ENOENT is 2, with the C library's own
  // text.
  const UpdateError io = UpdateError::io_errno(ENOENT);
  EXPECT_EQ(io.display(), "erro de E/S: No such file or directory");
  EXPECT_EQ(io.debug(), "Io(Os { code: 2, message: \"No such file or directory\" })");
}

// The argument is nanoseconds since 1970. In the second case the remainder 123456700 becomes
// .1234567, without its trailing zeros. Minus one second must round back into the previous day.
TEST(PatchRfc3339, WholeSecondsHaveNoFraction) {
  EXPECT_EQ(patchcore::release::format_rfc3339(0), "1970-01-01T00:00:00Z");
  EXPECT_EQ(patchcore::release::format_rfc3339(1796982955'123456700LL), "2026-12-11T09:55:55.1234567Z");
  EXPECT_EQ(patchcore::release::format_rfc3339(-1'000'000'000LL), "1969-12-31T23:59:59Z");
  const std::string now = patchcore::release::now_rfc3339();
  // The current time cannot be compared with a fixed text, so its shape is checked: a
  // ten-character date, then T, and Z at the end.
  EXPECT_EQ(now.back(), 'Z');
  EXPECT_EQ(now[10], 'T');
}

TEST(PatchClearReadonly, MissingPathSucceedsAndReadOnlyFileBecomesWritable) {
  testsupport::TempFolder dir;
  EXPECT_TRUE(patchcore::release::clear_readonly(dir.Path() / "missing").ok());
  dir.Write("ro.bin", "x");
  chmod((dir.Path() / "ro.bin").c_str(), 0444);
  ASSERT_TRUE(patchcore::release::clear_readonly(dir.Path() / "ro.bin").ok());
  struct stat st {};
  stat((dir.Path() / "ro.bin").c_str(), &st);
  // 0444 becomes 0644: the owner's write bit is added and nobody else's. The mask drops the file
  // type bits from st_mode.
  EXPECT_EQ(st.st_mode & 0777, 0644u);
}

// Either line ending, a byte order mark, any letter case, blanks around names and values, and a
// remark after the closing bracket are accepted. The first value of a key wins, so cliver=bad
// after cliver=37 does no harm. Keys ahead of the section do not count, and one missing or
// malformed value gives no result at all.
TEST(PatchVersionIni, ReadsTheClientSection) {
  const std::pair<const char*, bool> cases[] = {
      {"[client]\r\nversion=1.4.2\r\ncliver=37\r\n", true},
      {"\xEF\xBB\xBF[client]\nversion=1.4.2\ncliver=37\n", true},
      {"[Client]\nVERSION = 1.4.2\n  Cliver=37  \n", true},
      {"[ client ] remark\nversion=1.4.2\ncliver=37\n", true},
      {"; note\n[client]\n# c\nversion=1.4.2\ncliver=37\ncliver=bad\n", true},
      {"[clientx]\nversion=1.4.2\ncliver=37\n", false},
      {"[client\nversion=1.4.2\ncliver=37\n", false},
      {"version=1.4.2\ncliver=37\n[client]\n", false},
      {"[client]\nversion=1.4.2\n", false},
      {"[client]\ncliver=37\n", false},
      {"[client]\nversion=1.4\ncliver=37\n", false},
  };
  for (const auto& [text, found] : cases) {
    const auto v = patchcore::release::parse_version_ini(text);
    ASSERT_EQ(v.has_value(), found) << text;
    if (found) {
      EXPECT_EQ(v->version.to_string(), "1.4.2");
      EXPECT_EQ(v->cliver, 37u);
    }
  }
  // Zero, signs and an empty value are refused, and so is 2147483648, one past the largest signed
  // 32-bit number. 00000000001 fails although its value is 1, so the count of digits matters as
  // well.
  for (const char* cliver : {"0", "-1", "+5", "2147483648", "00000000001", ""}) {
    EXPECT_FALSE(patchcore::release::parse_version_ini(std::string("[client]\nversion=1.0.0\ncliver=") + cliver))
        << cliver;
  }
}

TEST(PatchVersionIni, WritesExactlyAndReplacesAReadOnlyFile) {
  testsupport::TempFolder dir;
  dir.Write("version.ini", "old");
  chmod((dir.Path() / "version.ini").c_str(), 0444);
  // The old file is read-only, so a write that does not deal with the mode first could fail here.
  // The result is compared byte for byte, CRLF included.
  ASSERT_TRUE(patchcore::release::write_version_ini(dir.Path(), {1, 4, 2}, 37).ok());
  EXPECT_EQ(dir.Read("version.ini"), "[client]\r\nversion=1.4.2\r\ncliver=37\r\n");
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "version.ini.tmp"));
  const auto back = patchcore::release::read_version_ini(dir.Path());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->cliver, 37u);
}

TEST(PatchVersionIni, FailedWriteLeavesTheOldFileAndNoTemporary) {
  testsupport::TempFolder dir;
  dir.Write("version.ini", "old");
  // A folder where the temporary file must go makes the write fail.
  std::filesystem::create_directories(dir.Path() / "version.ini.tmp/x");
  // The folder has something in it, so removing it like a plain file or an empty folder would not
  // clear the way either.
  EXPECT_FALSE(patchcore::release::write_version_ini(dir.Path(), {1, 0, 0}, 2).ok());
  EXPECT_EQ(dir.Read("version.ini"), "old");
}

}  // namespace
