/*
 * Compares, trims and interprets short setting texts without allocating: the flag parser runs its
 * word lists through the case-blind comparison, and trimming works inside the caller's buffer.
 */
#include "game/core/profile/ProfileText.h"

#include <cstring>

namespace {
int Lower(unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }
}  // namespace

int StrCmpNoCase(const char* a, const char* b) {
  for (;; ++a, ++b) {
    const int ca = Lower(static_cast<unsigned char>(*a));
    const int cb = Lower(static_cast<unsigned char>(*b));
    if (ca != cb || ca == 0) return ca - cb;
  }
}

void TrimInPlace(char* text) {
  if (!text) return;
  size_t start = std::strspn(text, " \t");
  size_t end = std::strlen(text);
  while (end > start && std::strchr(" \t\r\n", text[end - 1])) --end;
  // Source and destination overlap once leading blanks go, hence memmove; a text of blanks only
  // gives start == end and becomes empty.
  std::memmove(text, text + start, end - start);
  text[end - start] = '\0';
}

int ParseProfileFlag(const char* text, int defaultValue) {
  if (!text || !*text) return defaultValue;
  for (const char* word : {"yes", "true", "1", "sim"})
    if (StrCmpNoCase(text, word) == 0) return 1;
  for (const char* word : {"no", "false", "0", "nao"})
    if (StrCmpNoCase(text, word) == 0) return 0;
  return defaultValue;
}
