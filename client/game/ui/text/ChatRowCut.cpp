#include "game/ui/text/ChatRowCut.h"

#include "game/core/data/SkillRules.h"
#include "platform/Cp1252.h"

namespace {

bool ContinuesALetter(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The hard cut after `budget` bytes of a longer text, moved back to the start of the letter
// it would split: a UTF-8 sequence in a text that is UTF-8 (as the text layer draws it),
// otherwise a two-byte character by the lead-byte rule.
size_t LetterBoundary(const std::string& text, size_t budget, size_t from) {
  if (platform::IsWellFormedUtf8(text)) {
    size_t end = budget;
    while (end > from && ContinuesALetter(text[end])) --end;
    return end;
  }
  return budget > 0 && !IsDbcsBoundary(text.c_str(), static_cast<int>(budget) - 1) ? budget - 1 : budget;
}

}  // namespace

ChatRowCut CutChatRow(const std::string& text, size_t budget, size_t from) {
  if (text.size() <= budget) return {text.size(), text.size()};
  size_t end = LetterBoundary(text, budget, from);
  if (text[end] != ' ') {
    const size_t blank = end > 0 ? text.rfind(' ', end - 1) : std::string::npos;
    if (blank != std::string::npos && blank > from) end = blank;
  }
  size_t firstEnd = end;
  while (firstEnd > from && text[firstEnd - 1] == ' ') --firstEnd;
  size_t restBegin = end;
  while (restBegin < text.size() && text[restBegin] == ' ') ++restBegin;
  return {firstEnd, restBegin};
}
