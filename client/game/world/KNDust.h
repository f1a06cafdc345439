#pragma once
// Stand-in for a dust emitter until ambient props are built (the emitter is never drawn).
#include <cstdint>

#include "game/world/UndrawnObject.h"

class KNDust : public UndrawnObject {
public:
  explicit KNDust(int32_t kind) : dustKind(kind) {}

  int32_t dustKind = 0;
  uint32_t lastBurstTime = 0;
  float size1 = 0, size2 = 0;
};
