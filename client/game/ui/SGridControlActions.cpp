// Stand-in for the item tooltip until it lands: nothing is shown.
#include "game/ui/SGridControl.h"

int SGridControl::BuildItemTooltip(int32_t, int32_t, bool) {
  return 0;
}
