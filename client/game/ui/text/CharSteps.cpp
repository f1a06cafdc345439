#include "game/ui/text/CharSteps.h"

int PreviousCharStart(const char* text, int end) {
  int start = 0;
  for (int i = 0; i < end && text[i] != '\0';) {
    start = i;
    const bool pair = static_cast<unsigned char>(text[i]) >= 0x80 && text[i + 1] != '\0';
    i += pair ? 2 : 1;
  }
  return start;
}
