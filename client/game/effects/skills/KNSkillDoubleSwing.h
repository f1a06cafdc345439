#pragma once
// A weapon or blade thrown from the caster through the target: it reaches the target 125
// ms after the throw whatever the distance and flies on, with a trail and a glow on the
// ground; kind 4 stops half way and leaves a fire once purged from its own scene.
#include <cstdint>

#include "game/effects/EffectLink.h"
#include "game/effects/KNEffect.h"

class KNEffectBillBoard;
class KNMesh;
class KNShade;

class KNSkillDoubleSwing : public KNEffect {
public:
  // Kinds 0..4 pick the look; any other kind looks like kind 0. `followed`: the object the
  // target point stays on until half way.
  KNSkillDoubleSwing(const float from[3], const float to[3], int32_t kind, TreeNode* followed);
  // Ends its decal and billboards; kind 4 leaves a fire at the target.
  ~KNSkillDoubleSwing() override;

  int FrameMove(uint32_t now) override;
  int Render() override;
  // The base rule with the mesh's extent as the scale.
  int IsVisible() override;

  uint32_t start = 0;
  float from[3] = {};
  float target[3] = {};
  int32_t kind = 0;
  uint8_t trailOff = 0;  // set by a creator: no trail
  int32_t meshIndex = 702;
  float yaw = 0;
  float spin = 0;
  float progress = 0;
  uint32_t travelTime = 1;  // ms
  uint32_t lastTrailTime = 0;
  EffectLink<KNShade> decal;
  EffectLink<KNEffectBillBoard> billboards[3];

private:
  KNMesh* Mesh() const;
  float Progress(uint32_t now) const;
  void Follow();
  void SpawnTrail(uint32_t now);
};
