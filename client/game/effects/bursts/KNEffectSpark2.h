#pragma once
// The jagged bolt of a spark held by one bone of a character's skinned model, between two
// points of the bone's own space, so it moves with the animation: the weapon trails run
// one along a weapon.
#include <cstdint>

#include "game/effects/bursts/KNEffectSpark.h"

class KNEffectSpark2 : public KNEffect {
public:
  // From (0, 0, -reachA) to (0, 0, reachB) on bone `boneId` of the followed object's
  // model. The second bone id is not used.
  KNEffectSpark2(TreeNode* followed, int32_t boneId, float reachB, uint32_t ribbonColour, int32_t secondBoneId,
                 float width, float reachA);

  int FrameMove(uint32_t now) override;

  float width = 0;
  float jitter = 1.0f;
  SparkRibbons ribbons;
  int32_t boneId = 0;
  float reach = 0;
  uint32_t ribbonColour = 0;
  uint32_t start = 0;
  uint32_t life = 900;  // ms
  float pointA[3] = {};  // in the bone's space
  float pointB[3] = {};
};
