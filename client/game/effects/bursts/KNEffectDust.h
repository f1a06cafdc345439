#pragma once
// A dust puff (kind 0) or four falling stones that burst into dust, or a splash where they
// land in water (kind 1). The world's dust emitters, the field scene and characters make
// them; the puffs are billboards that live on by themselves.
#include <cstdint>

#include "game/effects/KNEffect.h"

class KNMesh;

class KNEffectDust : public KNEffect {
public:
  static constexpr int kStones = 4;

  // The size is not used: the puffs' size is random.
  KNEffectDust(const float position[3], int32_t kind, float size);

  int FrameMove(uint32_t now) override;
  int Render() override;

  int32_t kind = 0;
  uint32_t start = 0;
  uint32_t life = 500;  // ms; kind 1: 2700
  float stones[kStones][3] = {};  // x, height, z
  uint8_t landed[kStones] = {};

private:
  // Stone i's mesh (40 + i of the model list) at its stone scales; null when it cannot load.
  static KNMesh* StoneMesh(int i);
  struct Point {
    float x, height, z;
  };
  // A puff of texture 119 at the point, moved sideways by `drift` steps of its random size;
  // it sinks by `sink` over its life, or with no sink rests on the ground.
  void Puff(Point at, int32_t lifeMs, float drift, float sink) const;
  void Impact(int i) const;
  void SetStoneMaterial(const class RenderDevice& device) const;
};
