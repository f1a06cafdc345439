/*
 * Walks a text from its start, because a byte's role depends on those before it, to judge a cut.
 */
#include "game/core/app/PendingServicesStandIn.h"

bool IsDbcsBoundary(const char* text, int position) {
  for (int i = 0; text[i] != '\0' && i <= position;) {
    const bool wide = static_cast<uint8_t>(text[i]) >= 0x80 && text[i + 1] != '\0';
    if (wide && i == position) return false;
    i += wide ? 2 : 1;
  }
  return true;
}
