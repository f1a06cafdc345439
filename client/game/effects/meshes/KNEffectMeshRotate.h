#pragma once
// A mesh that circles a point or a followed object (or stays on it), optionally with a
// glow billboard that goes with it and a trail of billboards it leaves every update.
// Characters wear them as body effects.
#include <cstdint>

#include "game/effects/EffectLink.h"
#include "game/effects/KNEffect.h"

class KNEffectBillBoard;

class KNEffectMeshRotate : public KNEffect {
public:
  // Kind 0 carries a red glow of texture 11, kind 1 a blue one of texture 56; kinds 2 and 3
  // end once their duration has passed. The last two arguments are not used.
  KNEffectMeshRotate(float x, float y, float z, int32_t kind, TreeNode* followed, int32_t, int32_t);
  // Ends the glow with it.
  ~KNEffectMeshRotate() override;

  int FrameMove(uint32_t now) override;
  int Render() override;

  EffectLink<KNEffectBillBoard> glow;
  float base[3] = {};
  uint32_t start = 0;
  uint32_t cycle = 1000;   // ms of one turn
  uint32_t duration = 0;   // ms, kind 2: set by its creator
  int32_t fixed = 0;       // 1: stays on the point or object instead of circling
  int32_t pulse = 0;       // 1: the size pulses with the turn
  float yaw = 0, pitch = 0;
  int32_t kind = 0;
  int32_t meshIndex = -1;  // set by the creator
  float size = 1.0f;
  int32_t channels[4] = {255, 255, 255, 255};  // A, R, G, B

private:
  void Place(float turn);
  // Leaves this update's trail billboard; false when a kind 2 or 3 is over.
  bool LeaveTrail(float progress);
};
