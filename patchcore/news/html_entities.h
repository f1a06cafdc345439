#pragma once
// HTML character references as the Markdown parser hands them over ("&amp;", "&#233;",
// "&#x1F600;"), decoded to UTF-8.
#include <cstddef>
#include <string>
#include <string_view>

namespace patchcore::news {

struct NamedEntity {
  std::string_view name;  // without '&' and ';'
  std::string_view utf8;
};

// HTML5's named references, sorted by name (generated at build time).
extern const NamedEntity kNamedEntities[];
extern const std::size_t kNamedEntityCount;

// A known name gives its characters, an unknown one stays as written; a numeric reference
// to no valid character (0, a surrogate, past U+10FFFF) gives U+FFFD.
std::string decode_entity(std::string_view reference);

}  // namespace patchcore::news
