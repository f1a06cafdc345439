#pragma once
// Ground foliage: a tuft drawn only within the grass level's distance of the eye, faded out
// over the row's band, standing on the movement window's ground step.
#include <cstdint>

#include "game/world/scenery/SceneryModel.h"

// Distances (world units) of a grass level: fade start, fade end, farthest drawn.
struct GrassRow {
  int32_t fadeStart, fadeEnd, farthest;
};
// The row of the grass option (clamped to 0..3).
GrassRow GrassRowOf(int32_t level);

class KNLeaf : public SkinnedScenery {
public:
  // Part 0 of the look is (mesh, texture).
  KNLeaf(int32_t leafType, int32_t leafSkinType, int32_t mesh, int32_t texture);

  int FrameMove(uint32_t time) override;
  int Render() override;
  int InitObject() override;

  // The alpha the leaf is drawn with at squared distance `d2` in that row.
  static float FadeAlpha(const GrassRow& row, float d2);


private:
  // Whether a leaf outside the near area still answers 1 (within the view range + 46).
  int FarTest(float d2) const;
  float EyeDistanceSquared() const;
};
