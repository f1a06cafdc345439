#pragma once
// A short glow of two spinning meshes (704 and 705) around a character: the field scene
// puts one on the killer a kill notice names. It follows its character every frame.
#include <cstdint>

#include "game/effects/KNEffect.h"

class KNEffectCharge : public KNEffect {
public:
  // Placed on `character` (or nothing), for one 1000 ms cycle. A mode of 2 repeats for
  // ever, starting a random part of a cycle late.
  explicit KNEffectCharge(TreeNode* character, int32_t mode = 0);

  int FrameMove(uint32_t now) override;
  int Render() override;
  // The scale is mesh 704's extent, then the base rule.
  int IsVisible() override;
  virtual void SetColor(uint32_t argb);

  uint32_t start = 0;
  uint32_t life = 1000;  // ms of one cycle
  int32_t channels[4] = {255, 255, 255, 255};  // A, R, G, B
  float spinAngle = 0;
  float progress = 0;  // of the cycle
  int32_t mode = 0;  // 0 normal; 1 rises with its progress; 2 repeats; 3 bobs and is larger
  int32_t seed = 0;
};
