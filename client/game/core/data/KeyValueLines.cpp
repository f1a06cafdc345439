#include "game/core/data/KeyValueLines.h"

#include <algorithm>
#include <cctype>

namespace {

// A line is read in pieces of at most 255 characters, as the files were always read.
constexpr size_t kLineLimit = 255;

std::string_view Trim(std::string_view s) {
  constexpr std::string_view kBlanks = " \t\r\n";
  const size_t first = s.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

}  // namespace

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

void ForEachKeyValue(std::string_view text, const std::function<void(std::string_view, std::string_view)>& pair) {
  while (!text.empty()) {
    const size_t end = std::min(text.find('\n'), kLineLimit - 1);
    const size_t length = std::min(end + 1, text.size());
    std::string_view line = text.substr(0, length);
    text.remove_prefix(length);
    line = line.substr(0, line.find('\0'));  // the line ends at a NUL, as a C string does
    if (line.empty() || line[0] == '#' || line[0] == ';' || line[0] == '\n' || line[0] == '\r') continue;
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    const std::string_view value = Trim(line.substr(eq + 1));
    if (!value.empty()) pair(Trim(line.substr(0, eq)), value);
  }
}
