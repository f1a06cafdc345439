#pragma once
// An invisible emitter that now and then puffs dust (kinds 0 and 1, every 10 s) or
// particles (kind 2, every 2.5 s), only on odd random draws.
#include <cstdint>

#include "game/world/KNObject.h"

class KNDust : public KNObject {
public:
  explicit KNDust(int32_t kind) : dustKind(kind) {}

  int FrameMove(uint32_t time) override;
  int Render() override { return 1; }

  int32_t dustKind = 0;
  uint32_t lastBurstTime = 0;
  float size1 = 0, size2 = 0;  // size2 is the puff size
};
