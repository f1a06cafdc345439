/*
 * Finds letter boundaries by walking forward from the start of the text, since a byte of 0x80 or
 * above may lead a pair or end one, and only the walk tells which.
 */
#include "game/ui/text/CharSteps.h"

#include "platform/Cp1252.h"

namespace {

bool ContinuesASequence(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

// For bytes 41 C3 A9 42 and end 3, the walk starts letters at 0 and 1, then steps to 3 and returns
// 1.
int PreviousCharStart(const char* text, int end) {
  int start = 0;
  for (int i = 0; i < end && text[i] != '\0';) {
    start = i;
    // A high byte right before the terminator counts alone, so the walk cannot step over the
    // terminator.
    const bool pair = static_cast<unsigned char>(text[i]) >= 0x80 && text[i + 1] != '\0';
    i += pair ? 2 : 1;
  }
  return start;
}

std::vector<size_t> LetterStarts(std::string_view text) {
  const bool utf8 = platform::IsWellFormedUtf8(text);
  std::vector<size_t> starts;
  for (size_t i = 0; i < text.size();) {
    starts.push_back(i);
    if (utf8) {
      for (++i; i < text.size() && ContinuesASequence(text[i]);) ++i;
    } else {
      i += static_cast<unsigned char>(text[i]) >= 0x80 && i + 1 < text.size() ? 2 : 1;
    }
  }
  starts.push_back(text.size());
  return starts;
}
