#pragma once
// A jagged lightning bolt of five ribbons from a point to a target point or a character;
// its inner points jump every frame. On a character it also lays a glow decal under each
// ribbon and crackles. The bolt draws nothing itself: its ribbons do.
#include <cstdint>

#include "game/effects/EffectLink.h"
#include "game/effects/KNEffect.h"

class KNEffectBillBoard3;
class KNShade;

inline constexpr int kSparkSegments = 5;
using SparkRibbons = EffectLink<KNEffectBillBoard3>[kSparkSegments];

// The six points of a jagged line from `from` to `to`: the four inner points moved by
// random steps of -5..3 (x, y, then z) times their amplitude and `jitter`, the last point
// the exact end.
void JaggedPoints(const float from[3], const float to[3], float jitter, float points[kSparkSegments + 1][3]);
// Ribbon i from point i to point i + 1; a ribbon that has gone is skipped.
void SetRibbons(SparkRibbons& ribbons, const float points[kSparkSegments + 1][3]);

class KNEffectSpark : public KNEffect {
public:
  // From `start` to `end`, or to the followed character's chest. The first ribbon ends at
  // `firstFraction` of the way until the first update. Two arguments are not used.
  KNEffectSpark(const float start[3], TreeNode* followed, const float end[3], uint32_t ribbonColour,
                uint32_t decalColour, int32_t, float width, int32_t, float firstFraction = 0.2f);

  int FrameMove(uint32_t now) override;

  float width = 0;
  float jitter = 1.0f;
  SparkRibbons ribbons;
  EffectLink<KNShade> decals[kSparkSegments];  // only with a followed character
  uint32_t ribbonColour = 0, decalColour = 0;
  uint32_t start = 0;
  uint32_t life = 900;  // ms
  float startPoint[3] = {};
  float endPoint[3] = {};
  int32_t segmentCount = kSparkSegments;

private:
  void FollowEnd();
};
