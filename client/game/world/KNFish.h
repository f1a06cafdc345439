#pragma once
// Stand-in for a fish until fish are built. The constructor already draws its random
// numbers in the fish's own order, so the loader's scatter sees the same sequence.
#include <cstdint>
#include <cstdlib>

#include "game/world/UndrawnObject.h"

class KNFish : public UndrawnObject {
public:
  KNFish(int32_t fishType, int32_t kind) : fishKind(kind) {
    type = fishType;
    skinType = 70;
    pathVariant = std::rand() % 3;
    scale = static_cast<float>(std::rand() % 10) * 0.1f + 1.0f;
    if (kind == 0) {
      partMesh = std::rand() % 3;
      partGrade = std::rand() % 3 + 7;
    } else {
      partMesh = kind % 3;
      partGrade = kind + 1;
    }
    waveRate = static_cast<float>(std::rand() % 10) * 0.1f + 0.7f;
    swingRadius = static_cast<float>(std::rand() % 7) * 0.5f + 3.0f;
  }

  int32_t fishKind = 0;
  int32_t pathVariant = 0;
  float waveRate = 0, swingRadius = 0;
  float anchorX = 0, anchorHeight = 0, anchorZ = 0;
  uint32_t startTime = 0;
  int32_t partMesh = 0, partGrade = 0;
};
