#include "patchcore/ignore/safe_path.h"

#include "patchcore/ignore/ignore_rules.h"

namespace patchcore::ignore {

namespace {

bool bad_character(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == U'"' || c == U'*' || c == U'<' || c == U'>' ||
         c == U'?' || c == U'|';
}

bool reserved_device(std::u32string_view component) {
  std::u32string base(component.substr(0, component.find(U'.')));
  while (!base.empty() && base.back() == U' ') base.pop_back();
  if (base.empty()) return false;
  for (char32_t& c : base) {
    if (c >= U'a' && c <= U'z') c -= 32;
  }
  if (base == U"CON" || base == U"PRN" || base == U"AUX" || base == U"NUL" || base == U"CONIN$" ||
      base == U"CONOUT$") {
    return true;
  }
  if (base.size() == 4 && (base.starts_with(U"COM") || base.starts_with(U"LPT"))) {
    const char32_t d = base[3];
    return (d >= U'0' && d <= U'9') || d == U'\u00B9' || d == U'\u00B2' || d == U'\u00B3';
  }
  return false;
}

}  // namespace

Result<SafePath> safe_relative_path(std::string_view input) {
  const auto refuse = [&] { return UpdateError::unsafe_path(std::string(input)); };
  if (input.empty()) return refuse();
  if (input.find('\0') != std::string_view::npos || input.find(':') != std::string_view::npos) {
    return refuse();
  }
  SafePath out;
  out.text.assign(input);
  for (char& c : out.text) {
    if (c == '\\') c = '/';
  }
  std::string_view rest = out.text;
  for (;;) {
    const std::size_t slash = rest.find('/');
    const std::string_view component = rest.substr(0, slash);
    if (component.empty() || component == "." || component == "..") return refuse();
    if (component.back() == ' ' || component.back() == '.') return refuse();
    const std::u32string wide = to_u32(component);
    for (char32_t c : wide) {
      if (bad_character(c)) return refuse();
    }
    if (reserved_device(wide)) return refuse();
    out.path /= std::string(component);
    if (slash == std::string_view::npos) break;
    rest = rest.substr(slash + 1);
  }
  return out;
}

}  // namespace patchcore::ignore
