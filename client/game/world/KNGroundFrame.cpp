// The field's per-frame work.
#include "game/core/TimerManager.h"
#include "game/world/KNGround.h"

// Stamps the field with the server's clock, not the time passed in.
int KNGround::FrameMove(uint32_t) {
  frameTime = g_TimerManager != nullptr ? g_TimerManager->GetServerTime() : 0;
  return 1;
}
