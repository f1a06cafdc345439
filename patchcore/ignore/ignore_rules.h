#pragma once
// The ignore rules name the player's own files and folders, which no update touches.
// They are written like .gitignore lines: "*", "**", "?", a leading "/" anchors, a
// trailing "/" means folders only, "!" saves a path.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace patchcore::ignore {

// A glob pattern compiled once: '?' one character but '/', '*' any run without '/', '**'
// any run (and "**/" also none), every other character itself. Matching walks the text
// once, so no pattern makes it backtrack; the literal characters the pattern starts and
// ends with are compared first, and the longest literal between wildcards is looked for,
// which settles most texts without walking them.
class Glob {
public:
  enum class StepKind : std::uint8_t { Char, AnyChar, Run, DeepRun };
  struct Step {
    StepKind kind;
    char32_t c = 0;
  };

  Glob() = default;
  explicit Glob(std::u32string_view pattern);
  bool matches(std::u32string_view text) const;
  // How many '/' every text it matches holds; -1 when a "**" lets that vary.
  int slashes() const { return slashes_; }

private:
  std::vector<Step> steps_;
  std::u32string head_, tail_;  // the literal characters before the first and after the last wildcard
  std::u32string middle_;       // the longest run of literal characters between wildcards
  bool literal_ = true;         // no wildcard at all: head_ is the whole pattern
  int slashes_ = 0;
};

struct IgnoreRule {
  std::u32string pattern;
  bool anchored = false;
  bool dir_only = false;
  Glob glob;  // the compiled pattern
};

class IgnoreRules {
public:
  static IgnoreRules parse(std::string_view rules_text);
  // `path` uses '/' separators (the text of a SafePath).
  bool is_ignored(std::string_view path, bool is_dir) const;

  const std::vector<IgnoreRule>& rules() const { return rules_; }
  const std::vector<IgnoreRule>& negations() const { return negations_; }

private:
  std::vector<IgnoreRule> rules_;
  std::vector<IgnoreRule> negations_;
};

// The built-in rules text and its parsed rules.
std::string_view default_rules_text();
IgnoreRules default_rules();

// Whole-text match of a pattern, compiled for the one call (see Glob).
bool glob_match(std::u32string_view pattern, std::u32string_view text);

// UTF-8 to code points (invalid sequences become U+FFFD).
std::u32string to_u32(std::string_view text);

}  // namespace patchcore::ignore
