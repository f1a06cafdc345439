/*
 * Rewrites '\\' as '/', then walks the text one component at a time; the first component to fail a
 * test refuses the whole input. Tests on bytes come first, then the component is decoded so that
 * the character and device tests see code points. A refusal carries the input as it was given, not
 * the rewritten copy.
 */
#include "patchcore/ignore/safe_path.h"

#include "patchcore/ignore/ignore_rules.h"

namespace patchcore::ignore {

namespace {

bool bad_character(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == U'"' || c == U'*' || c == U'<' || c == U'>' ||
         c == U'?' || c == U'|';
}

bool equals_ascii_upper(std::u32string_view text, std::u32string_view upper) {
  if (text.size() != upper.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char32_t c = text[i] >= U'a' && text[i] <= U'z' ? text[i] - 32 : text[i];
    if (c != upper[i]) return false;
  }
  return true;
}

// The part of a component before its first '.', without trailing blanks, against the
// device names in ASCII upper case.
bool reserved_device(std::u32string_view component) {
  // With no '.', find gives npos and substr keeps the whole component. "nul.tar.gz" gives "nul"
  // and "con .txt" gives "con", so both are refused.
  std::u32string_view base = component.substr(0, component.find(U'.'));
  while (!base.empty() && base.back() == U' ') base.remove_suffix(1);
  for (std::u32string_view name : {U"CON", U"PRN", U"AUX", U"NUL", U"CONIN$", U"CONOUT$"}) {
    if (equals_ascii_upper(base, name)) return true;
  }
  if (base.size() == 4 && (equals_ascii_upper(base.substr(0, 3), U"COM") || equals_ascii_upper(base.substr(0, 3), U"LPT"))) {
    // The superscript digits ¹, ² and ³ count as well; each is one code point here but two bytes
    // in UTF-8, so the length test of 4 needs decoded text.
    const char32_t d = base[3];
    return (d >= U'0' && d <= U'9') || d == U'\u00B9' || d == U'\u00B2' || d == U'\u00B3';
  }
  return false;
}

// One component as code points; plain ASCII, the usual case, without the UTF-8 decoder.
void decode_component(std::string_view component, std::u32string& out) {
  out.clear();
  for (unsigned char c : component) {
    if (c >= 0x80) {
      out = to_u32(component);
      return;
    }
    out.push_back(c);
  }
}

}  // namespace

Result<SafePath> safe_relative_path(std::string_view input) {
  const auto refuse = [&] { return UpdateError::unsafe_path(std::string(input)); };
  if (input.empty()) return refuse();
  // bad_character does not list ':', so this is the one test that stops it.
  if (input.find('\0') != std::string_view::npos || input.find(':') != std::string_view::npos) {
    return refuse();
  }
  SafePath out;
  out.text.assign(input);
  for (char& c : out.text) {
    if (c == '\\') c = '/';
  }
  std::string_view rest = out.text;
  std::u32string wide;
  for (;;) {
    const std::size_t slash = rest.find('/');
    const std::string_view component = rest.substr(0, slash);
    // An empty component covers a leading, doubled or final slash: "/a", "a//b" and "a/".
    if (component.empty() || component == "." || component == "..") return refuse();
    // Windows drops trailing dots and blanks, so "a." would name the same file as "a".
    if (component.back() == ' ' || component.back() == '.') return refuse();
    decode_component(component, wide);
    for (char32_t c : wide) {
      if (bad_character(c)) return refuse();
    }
    if (reserved_device(wide)) return refuse();
    if (slash == std::string_view::npos) break;
    rest = rest.substr(slash + 1);
  }
  return out;
}

}  // namespace patchcore::ignore
