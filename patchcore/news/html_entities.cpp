/*
 * Numeric references are computed digit by digit and named ones are found by binary search in the
 * sorted table. Whatever cannot be read as either comes back unchanged.
 */
#include "patchcore/news/html_entities.h"

#include <algorithm>
#include <cstdint>

#include "patchcore/text/text.h"

namespace patchcore::news {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

int digit_value(char c, int base) {
  if (c >= '0' && c <= '9') return c - '0';
  if (base == 16 && c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (base == 16 && c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string decode_numeric(std::string_view digits, int base) {
  if (digits.empty()) return {};
  std::uint32_t value = 0;
  for (char c : digits) {
    const int d = digit_value(c, base);
    // Empty means "not a number", and decode_entity then returns the reference as written, as it
    // does for "&#x;".
    if (d < 0) return {};
    // Stops growing once past the last code point, so a long number cannot wrap into a valid one:
    // 4294967361 would otherwise end as 65, an 'A'.
    if (value <= 0x10FFFF) value = value * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(d);
  }
  const bool valid = value != 0 && value <= 0x10FFFF && !(value >= 0xD800 && value <= 0xDFFF);
  std::string out;
  text::append_utf8(out, valid ? static_cast<char32_t>(value) : kReplacement);
  return out;
}

}  // namespace

std::string decode_entity(std::string_view reference) {
  // Three bytes at least, so inner is never empty and front() may be called on it.
  if (reference.size() < 3 || reference.front() != '&' || reference.back() != ';') return std::string(reference);
  const auto inner = reference.substr(1, reference.size() - 2);
  if (inner.front() == '#') {
    const bool hex = inner.size() > 1 && (inner[1] == 'x' || inner[1] == 'X');
    auto decoded = decode_numeric(inner.substr(hex ? 2 : 1), hex ? 16 : 10);
    return decoded.empty() ? std::string(reference) : decoded;
  }
  const auto* end = kNamedEntities + kNamedEntityCount;
  const auto* found = std::lower_bound(kNamedEntities, end, inner,
                                       [](const NamedEntity& e, std::string_view name) { return e.name < name; });
  // lower_bound gives the first name not less than inner, which may be a different name or the
  // end.
  if (found != end && found->name == inner) return std::string(found->utf8);
  return std::string(reference);
}

}  // namespace patchcore::news
