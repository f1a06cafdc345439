#pragma once
// The ignore rules name the player's own files and folders, which no update touches.
// They are written like .gitignore lines: "*", "**", "?", a leading "/" anchors, a
// trailing "/" means folders only, "!" saves a path.
#include <string>
#include <string_view>
#include <vector>

namespace patchcore::ignore {

struct IgnoreRule {
  std::u32string pattern;
  bool anchored = false;
  bool dir_only = false;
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

// Whole-text match of a pattern: '?' one character but '/', '*' any run without '/',
// '**' any run (and "**/" also none), every other character itself.
bool glob_match(std::u32string_view pattern, std::u32string_view text);

// UTF-8 to code points (invalid sequences become U+FFFD).
std::u32string to_u32(std::string_view text);

}  // namespace patchcore::ignore
