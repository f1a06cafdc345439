#pragma once
// Writing JSON: a text as a JSON string, the escapes the document reader reads back.
#include <string>
#include <string_view>

namespace patchcore::json {

// The text between double quotes, with '"', '\\' and control characters escaped; other
// bytes, UTF-8 included, are written as they are.
std::string quote(std::string_view text);

}  // namespace patchcore::json
