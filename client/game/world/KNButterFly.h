#pragma once
// Stand-in for a butterfly until ambient creatures are built. The constructor draws its
// random numbers in the creature's own order, so the loader's scatter sees the same
// sequence.
#include <cstdint>
#include <cstdlib>

#include "game/world/UndrawnObject.h"

class KNButterFly : public UndrawnObject {
public:
  KNButterFly(int32_t flyType, int32_t kind, KNObject* owner) : flyKind(kind), flyOwner(owner) {
    const int r = std::rand() % 100;
    type = flyType;
    skinType = flyType == 7 ? 24 : 69;
    pathVariant = flyType == 7 ? 3 : r % 3;
    partTexture = kind == 0 ? std::rand() % 3 : kind == 1 ? std::rand() % 2 + 3 : kind == 2 ? 2 : kind == 3 ? 5 : 6;
    swingRadius = 0.05f * static_cast<float>(r) + 0.2f;
    waveRate = 0.1f * static_cast<float>(r) + 1.0f;
  }

  int32_t flyKind = 0;
  KNObject* flyOwner = nullptr;
  int32_t pathVariant = 0;
  int32_t partTexture = 0;
  float waveRate = 0, bobAmplitude = 0, swingRadius = 0;
  uint32_t startTime = 0;
};
