/*
 * Stores the sky state as given and marks it set.
 */
#include "game/world/KNSky.h"

void KNSky::SetSkyState(int32_t state, uint32_t, int32_t) {
  skyState = state;
  stateWasSet = 1;
}
