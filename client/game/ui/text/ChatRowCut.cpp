#include "game/ui/text/ChatRowCut.h"

#include "game/core/data/SkillRules.h"
#include "platform/Cp1252.h"

namespace {

bool ContinuesALetter(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

size_t ChatRowEnd(const std::string& text, size_t budget) {
  if (text.size() <= budget) return text.size();
  // A text the text layer draws as UTF-8 is cut before the letter it would split; the
  // lead-byte rule alone cut a three-byte letter ("…") in two.
  if (platform::IsWellFormedUtf8(text)) {
    size_t end = budget;
    while (end > 0 && ContinuesALetter(text[end])) --end;
    return end;
  }
  return budget > 0 && !IsDbcsBoundary(text.c_str(), static_cast<int>(budget) - 1) ? budget - 1 : budget;
}
