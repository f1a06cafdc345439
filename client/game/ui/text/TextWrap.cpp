#include "game/ui/text/TextWrap.h"

namespace {

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The longest start of `text` (at least one character) that fits, ending at a blank when
// one lies inside it.
size_t LineEnd(std::string_view text, float width, size_t maxBytes,
               const std::function<float(std::string_view)>& measure) {
  size_t fits = 0;
  for (size_t end = 1; end <= text.size() && end <= maxBytes; ++end) {
    if (end < text.size() && IsContinuation(text[end])) continue;
    if (measure(text.substr(0, end)) > width) break;
    fits = end;
  }
  if (fits == text.size()) return fits;
  if (fits == 0) {  // not even one character fits: it goes alone
    fits = 1;
    while (fits < text.size() && IsContinuation(text[fits])) ++fits;
    return fits;
  }
  if (text[fits] == ' ') return fits;
  const size_t blank = text.substr(0, fits).rfind(' ');
  return blank == std::string_view::npos || blank == 0 ? fits : blank;
}

}  // namespace

std::vector<std::string> WrapText(std::string_view text, float width, size_t maxBytes,
                                  const std::function<float(std::string_view)>& measure) {
  std::vector<std::string> lines;
  while (true) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    if (text.empty()) return lines;
    const size_t end = LineEnd(text, width, maxBytes, measure);
    std::string_view line = text.substr(0, end);
    while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
    lines.emplace_back(line);
    text.remove_prefix(end);
  }
}
