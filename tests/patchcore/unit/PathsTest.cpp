// Safe server paths and the ignore rules that keep the player's own files.
#include <gtest/gtest.h>

#include "patchcore/ignore/ignore_rules.h"
#include "patchcore/ignore/safe_path.h"

namespace {

using namespace patchcore::ignore;

std::u32string u(const char* s) { return to_u32(s); }

TEST(PatchSafePath, RefusesWhatCouldEscapeOrNameADevice) {
  for (const char* bad : {"", "/abs", "a//b", "a/", "./a", "a/../b", "..", "C:x", "a:stream", "name.", "name ", "a|b",
                          "a\"b", "a*b", "a<b", "a?b", "tab\tname", "con", "Con.txt", "nul .txt", "COM1", "lpt9.log",
                          "COM\xC2\xB9", "COM0", "CONIN$", "dir\\..\\x", "a\x7f", "a\xc2\x85"}) {
    auto r = safe_relative_path(bad);
    ASSERT_FALSE(r.ok()) << bad;
    EXPECT_EQ(r.error().display(), std::string("caminho inseguro: ") + bad);
  }
  EXPECT_FALSE(safe_relative_path(std::string("a\0b", 3)).ok());
}

TEST(PatchSafePath, NormalisesAndKeepsEverythingElse) {
  for (const char* good : {".hidden", "COM10", "CONSOLE.txt", "LPT", "com1x", "\xC3\xBC" "ber/a\xC3\xA7\xC3\xA3o.bin"}) {
    auto r = safe_relative_path(good);
    ASSERT_TRUE(r.ok()) << good;
    EXPECT_EQ(r->text, good);
  }
  auto back = safe_relative_path("data\\sub\\file.bin");
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(back->text, "data/sub/file.bin");
  EXPECT_EQ(back->path, std::filesystem::path("data") / "sub" / "file.bin");
}

TEST(PatchIgnore, DefaultRulesKeepThePlayersFiles) {
  const IgnoreRules rules = default_rules();
  struct Case {
    const char* path;
    bool dir;
    bool ignored;
  } cases[] = {
      {"Config.bin", false, true},          {"data/Config.bin", false, false},
      {"launcher_cache/notes.json", false, true}, {"launcher_cache", false, false},
      {"launcher_cache", true, true},       {"logs/game.log", false, true},
      {"game.LOG", false, false},           {"ZefLauncher.exe.old.3", false, true},
      {"ZefLauncher.exe", false, false},    {"version.ini", false, true},
      {"sub/Thumbs.db", false, true},       {"ScreenShot/a.bmp", false, true},
      {"RYN.exe", false, false},            {"data/x.pak.part", false, true},
  };
  for (const Case& c : cases) EXPECT_EQ(rules.is_ignored(c.path, c.dir), c.ignored) << c.path;
}

TEST(PatchIgnore, GlobMatching) {
  struct Case {
    const char* pattern;
    const char* text;
    bool match;
  } cases[] = {
      {"a/**/b", "a/b", true},   {"a/**/b", "a/x/b", true},  {"a/**/b", "a/x/y/b", true}, {"a/*/b", "a/x/b", true},
      {"a/*/b", "a/b", false},   {"a/*/b", "a/x/y/b", false}, {"?", "/", false},         {"a?c", "abc", true},
      {"*.log", "x.log", true},  {"*.log", "d/x.log", false}, {"[ab]", "[ab]", true},    {"[ab]", "a", false},
      {"A", "a", false},         {"**", "x/y/z", true},
  };
  for (const Case& c : cases) EXPECT_EQ(glob_match(u(c.pattern), u(c.text)), c.match) << c.pattern << " " << c.text;
}

TEST(PatchIgnore, RulesParseAndNegationsSave) {
  const IgnoreRules rules = IgnoreRules::parse("# c\r\n*.dat\r\n! /keep.dat\r\n!\r\n/cache/\r\n!/cache/keep/x\r\n");
  ASSERT_EQ(rules.negations().size(), 2u);
  EXPECT_TRUE(rules.negations()[0].anchored);
  EXPECT_TRUE(rules.negations()[0].pattern == U"keep.dat");
  EXPECT_FALSE(rules.is_ignored("keep.dat", false));
  EXPECT_TRUE(rules.is_ignored("sub/keep.dat", false));
  EXPECT_TRUE(rules.is_ignored("other.dat", false));
  EXPECT_FALSE(rules.is_ignored("cache", true)) << "an anchored negation below the folder saves it";
  EXPECT_TRUE(rules.is_ignored("cache/y", false));
}

}  // namespace
