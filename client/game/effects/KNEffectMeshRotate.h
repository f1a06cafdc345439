#pragma once
// Stand-in for the orbiting mesh effect until the mesh effects are built: it keeps what
// its creators give it and draws nothing.
#include <cstdint>

#include "game/effects/KNEffect.h"

class KNEffectMeshRotate : public KNEffect {
public:
  // The position, the kind and the node it follows; the two trailing values are ignored.
  KNEffectMeshRotate(float px, float py, float pz, int32_t effectKind, TreeNode* followed, int32_t, int32_t)
      : base{px, py, pz}, startTime(EffectClock()), kind(effectKind) {
    x = px, height = py, z = pz;
    Target = followed;
  }

  int Render() override { return 1; }

  float base[3] = {};
  uint32_t startTime = 0;
  uint32_t lifeTime = 0;
  int32_t kind = 0;
  int32_t meshIndex = -1;
  float size = 1.0f;
  int32_t channels[4] = {255, 255, 255, 255};  // A, R, G, B
};
