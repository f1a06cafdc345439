// Safe server paths and the ignore rules that keep the player's own files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "patchcore/ignore/ignore_rules.h"
#include "patchcore/ignore/safe_path.h"

namespace {

using namespace patchcore::ignore;

// Converts test text to the UTF-32 that glob_match takes, for tests of which server paths are
// accepted and which local files the ignore rules protect. The matcher is tested in three ways: a
// table of chosen cases, a comparison with a slow recursive reference over a complete set of short
// strings, and long runs of stars that the reference could not finish in reasonable time. The rule
// tests go through IgnoreRules, where parsing, anchoring, folders and negations come on top of the
// matcher.
std::u32string u(const char* s) { return to_u32(s); }

TEST(PatchSafePath, RefusesWhatCouldEscapeOrNameADevice) {
  // Device names are refused in either case, with an extension, with a space before it, and with a
  // superscript digit. 0x7F and U+0085 are control characters. In dir\..\x the backslashes must
  // count as separators for the ".." to be seen.
  for (const char* bad : {"", "/abs", "a//b", "a/", "./a", "a/../b", "..", "C:x", "a:stream", "name.", "name ", "a|b",
                          "a\"b", "a*b", "a<b", "a?b", "tab\tname", "con", "Con.txt", "nul .txt", "COM1", "lpt9.log",
                          "COM\xC2\xB9", "COM0", "CONIN$", "dir\\..\\x", "a\x7f", "a\xc2\x85"}) {
    auto r = safe_relative_path(bad);
    ASSERT_FALSE(r.ok()) << bad;
    EXPECT_EQ(r.error().display(), std::string("caminho inseguro: ") + bad);
  }
  // Kept out of the loop, since a const char* would end at the NUL and leave a plain "a".
  EXPECT_FALSE(safe_relative_path(std::string("a\0b", 3)).ok());
}

TEST(PatchSafePath, NormalisesAndKeepsEverythingElse) {
  // COM10, CONSOLE.txt, LPT and com1x come close to device names without being one. The last
  // literal is split after \xBC because the b and e that follow are hex digits and would join the
  // escape.
  for (const char* good : {".hidden", "COM10", "CONSOLE.txt", "LPT", "com1x", "\xC3\xBC" "ber/a\xC3\xA7\xC3\xA3o.bin"}) {
    auto r = safe_relative_path(good);
    ASSERT_TRUE(r.ok()) << good;
    EXPECT_EQ(r->text, good);
  }
  auto back = safe_relative_path("data\\sub\\file.bin");
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(back->text, "data/sub/file.bin");
  EXPECT_EQ(back->path(), std::filesystem::path("data") / "sub" / "file.bin");
}

// Asked as a folder, launcher_cache is ignored; a file of that name is not, while a file inside it
// is. Config.bin is ignored at the root but not under data.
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
      // Fixed text before the first and after the last wildcard.
      {"ab*cd", "abcd", true},   {"ab*bc", "abc", false},     {"ab?cd", "abcd", false},  {"**/x.log", "x.log", true},
      {"d/**/x.log", "d/x.log", true}, {"d/**/x.log", "dx.log", false}, {"*.bak-*", "a.bak-1", true},
      // The longest literal between wildcards, which "**/" may leave without its "/".
      {"*.bak-*", "a.bak1", false}, {"ab*b*", "ab", false}, {"ab*b*", "abb", true}, {"x*/ab**/cd*e", "xq/abcde", true},
      {"x*/ab**/cd*e", "xq/abde", false}, {"*a**/bc*", "abcd", true},
  };
  for (const Case& c : cases) EXPECT_EQ(glob_match(u(c.pattern), u(c.text)), c.match) << c.pattern << " " << c.text;
}

// The matcher as first written, backtracking: the reference the linear one must agree with.
bool backtracking_match(std::u32string_view p, std::u32string_view t) {
  while (!p.empty()) {
    if (p[0] == U'*') {
      if (p.size() >= 2 && p[1] == U'*') {
        std::u32string_view rest = p.substr(2);
        // The case of zero folders: the slash after the stars is dropped with them.
        if (!rest.empty() && rest[0] == U'/' && backtracking_match(rest.substr(1), t)) return true;
        for (std::size_t i = 0; i <= t.size(); ++i)
          if (backtracking_match(rest, t.substr(i))) return true;
        return false;
      }
      std::u32string_view rest = p.substr(1);
      for (std::size_t i = 0; i <= t.size(); ++i) {
        if (backtracking_match(rest, t.substr(i))) return true;
        if (i < t.size() && t[i] == U'/') break;
      }
      return false;
    }
    // Stars were handled above and may match nothing; any other pattern character needs one
    // character of text.
    if (t.empty()) return false;
    if (p[0] == U'?' ? t[0] == U'/' : p[0] != t[0]) return false;
    p.remove_prefix(1);
    t.remove_prefix(1);
  }
  return t.empty();
}

std::string ascii(std::u32string_view s) {
  std::string out;
  for (char32_t c : s) out += static_cast<char>(c);
  return out;
}

// Every string of up to `max_len` characters over `alphabet`.
std::vector<std::u32string> all_strings(std::u32string_view alphabet, std::size_t max_len) {
  std::vector<std::u32string> out{U""};
  // Goes by index because out grows inside the loop and its elements may move. Shorter strings
  // come first, and each gives one longer string per character: four characters and length 5 make
  // 1+4+16+64+256+1024 = 1365.
  for (std::size_t begin = 0; begin < out.size(); ++begin) {
    if (out[begin].size() == max_len) continue;
    for (char32_t c : alphabet) out.push_back(out[begin] + c);
  }
  return out;
}

TEST(PatchIgnore, GlobMatchingAgreesWithTheBacktrackingMatcher) {
  // Every pattern of up to five of "*?/a" against every text of up to five of "/ab": stars
  // next to stars and slashes, "**/" at the start, middle and end, and mismatches.
  const auto patterns = all_strings(U"*?/a", 5);
  const auto texts = all_strings(U"/ab", 5);
  std::size_t disagreements = 0;
  // 1365 patterns against 364 texts, about half a million pairs. The counter goes up for each
  // difference, but just the first five are printed.
  for (const auto& pattern : patterns)
    for (const auto& text : texts)
      if (glob_match(pattern, text) != backtracking_match(pattern, text) && ++disagreements <= 5)
        ADD_FAILURE() << ascii(pattern) << " against " << ascii(text);
  EXPECT_EQ(disagreements, 0u);
}

TEST(PatchIgnore, ManyStarsMatchWithoutBacktracking) {
  // Thirty stars against a 24-character path took the backtracking matcher over a minute.
  const std::u32string path = u("aaaaaaaaaa/aaaaaaaaaaaab");
  EXPECT_FALSE(glob_match(std::u32string(30, U'*') + U"c", path));
  EXPECT_FALSE(glob_match(std::u32string(60, U'*') + U"c", path));
  EXPECT_TRUE(glob_match(std::u32string(60, U'*') + U"b", path));
  std::u32string runs;
  // The path has 22 letters a, and this pattern needs 30.
  for (int i = 0; i < 30; ++i) runs += U"*a";
  EXPECT_FALSE(glob_match(runs, path));
  const IgnoreRules rules = IgnoreRules::parse(std::string(30, '*') + "c\r\n" + std::string(30, '*') + "/x/\r\n");
  EXPECT_FALSE(rules.is_ignored("aaaa/aaaa/aaaa/aaaa/aaaa/aaab", false));
}

TEST(PatchIgnore, RulesParseAndNegationsSave) {
  // The space after "!" is dropped and a lone "!" makes no rule, so two negations are left.
  const IgnoreRules rules = IgnoreRules::parse("# c\r\n*.dat\r\n! /keep.dat\r\n!\r\n/cache/\r\n!/cache/keep/x\r\n");
  ASSERT_EQ(rules.negations().size(), 2u);
  EXPECT_TRUE(rules.negations()[0].anchored);
  EXPECT_TRUE(rules.negations()[0].pattern == U"keep.dat");
  EXPECT_FALSE(rules.is_ignored("keep.dat", false));
  // The negation is anchored: it saves the file at the root, not the one in sub.
  EXPECT_TRUE(rules.is_ignored("sub/keep.dat", false));
  EXPECT_TRUE(rules.is_ignored("other.dat", false));
  EXPECT_FALSE(rules.is_ignored("cache", true)) << "an anchored negation below the folder saves it";
  EXPECT_TRUE(rules.is_ignored("cache/y", false));
}

TEST(PatchIgnore, AnchoredRulesMatchThePrefixOfTheirOwnDepth) {
  // An anchored rule is tried only against the prefix with as many folders as it names,
  // unless a "**" lets their number vary; an unanchored one against every name.
  const IgnoreRules rules = IgnoreRules::parse("/top\n/a/b.txt\n/x/*/y\n/d/**/z\n*.bak-*\n");
  struct Case {
    const char* path;
    bool ignored;
  } cases[] = {
      {"top", true},        {"top/f", true},       {"s/top", false},       {"a/b.txt", true},
      {"q/a/b.txt", false}, {"a/b.txt/c", true},   {"x/1/y", true},        {"x/1/y/f", true},
      {"x/y", false},       {"x/1/2/y", false},    {"d/z", true},          {"d/1/2/z", true},
      {"d/1/2/z/f", true},  {"e/d/z", false},      {"f/g.bak-1/h", true},  {"f/g.bak1", false},
  };
  for (const Case& c : cases) EXPECT_EQ(rules.is_ignored(c.path, false), c.ignored) << c.path;
}

}  // namespace
