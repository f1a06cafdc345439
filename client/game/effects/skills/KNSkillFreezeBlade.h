#pragma once
// An ice blade rising out of the ground (kinds 0 and 1), or a rock (kinds 2..8) that can
// start a row of rocks one step apart; variant 1 falls silently after a random delay.
// Frost and dust puffs of all blades share one 100 ms clock.
#include <cstdint>

#include "game/effects/KNEffect.h"

class KNMesh;

// Server time of the last puff any blade made.
extern uint32_t g_FreezeBladePuffTime;

class KNSkillFreezeBlade : public KNEffect {
public:
  KNSkillFreezeBlade(const float position[3], int32_t kind, int32_t variant, int32_t spinFlag);

  int FrameMove(uint32_t now) override;
  int Render() override;
  // The base rule with the mesh's extent as the scale.
  int IsVisible() override;

  uint32_t start = 0;
  uint32_t life = 2000;        // ms
  float stepX = 0, stepZ = 0;  // set by a creator: where the next rock of a row stands
  float progress = 0;
  int32_t kind = 0;
  int32_t variant = 0;
  int32_t spinFlag = 0;
  int32_t meshIndex = 706;
  int32_t chained = 0;  // 1 once the next rock is made (or for blades that make none)

private:
  bool IsRock() const { return kind >= 2 && kind <= 8; }
  KNMesh* Mesh() const;
  void Paint(KNMesh& mesh) const;
  void Shape(KNMesh& mesh) const;
  void Puff(uint32_t now) const;
  void Chain();
};
