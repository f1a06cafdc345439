// The attack-chance table: 1..999 spread over 1024 entries so that neighbouring entries
// differ widely. The attack code reads it through g_ChanceCursor.
#include <algorithm>
#include <cstring>

#include "game/core/app/NewApp.h"

int32_t g_ChanceTable[1024];
uint16_t g_ChanceCursor = 0;

void FillChanceTable() {
  std::memset(g_ChanceTable, 0, sizeof g_ChanceTable);
  int low = 0, phase = 0;
  for (int step = 512; step != 0; step /= 2) {
    int high = 1024 - low;
    for (int p = 0; p < 1024; p += step) {
      if (g_ChanceTable[p] != 0) continue;
      const int values[4] = {low, high - 512, low + 512, high};
      g_ChanceTable[p] = std::min(values[phase], 999);
      phase = (phase + 1) % 4;
      if (phase == 0) ++low, --high;
    }
  }
  g_ChanceTable[0] = 512;
}
