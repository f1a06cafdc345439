#pragma once
// An ice spear that flies to its target in at most 125 ms over a glow of its own and
// leaves an ice blade where it lands, once purged from its own scene.
#include <cstdint>
#include <memory>

#include "game/effects/skills/KNSkillFlight.h"

class KNMesh;
class KNShade;

class KNSkillIceSpear : public KNSkillFlight {
public:
  // The two integers are not used.
  KNSkillIceSpear(const float startPoint[3], const float target[3], int32_t, int32_t);
  // Frees the decal and, while purged from its own scene with effects shown, leaves the
  // ice blade.
  ~KNSkillIceSpear() override;

  int FrameMove(uint32_t now) override;
  int Render() override;
  // The base rule with the spear mesh's extent as the scale.
  int IsVisible() override;

  std::unique_ptr<KNShade> decal;  // drawn by the spear, never in the effect layer
};

// Makes a shared mesh of the effects' own layout plain white with effect texture 19: the
// look of the ice spear and the kind-1 meteor.
void PaintIceMesh(KNMesh& mesh);
