#pragma once
// A magic arrow of six kinds: a mesh with an animated texture over a glow of its own,
// trailing sparkles or ground fires, and an impact where it lands once purged from its
// own scene. Kinds 3 and 4 drift slowly, pointing backwards, and leave nothing.
#include <cstdint>
#include <memory>

#include "game/effects/skills/KNSkillFlight.h"

class KNEffectMesh;
class KNShade;

// Server time of the last trail spawn of any magic arrow.
extern uint32_t g_MagicArrowTrailTime;

class KNSkillMagicArrow : public KNSkillFlight {
public:
  // The integer is not used.
  KNSkillMagicArrow(const float startPoint[3], const float target[3], int32_t kind, int32_t);
  // Frees the decal and mesh and, while purged from its own scene with effects shown,
  // builds the impact.
  ~KNSkillMagicArrow() override;

  int FrameMove(uint32_t now) override;
  int Render() override;
  // The base rule with scale 1.
  int IsVisible() override;

  std::unique_ptr<KNShade> decal;      // null for kinds 3..5; never in the effect layer
  std::unique_ptr<KNEffectMesh> mesh;  // never in the effect layer
  int32_t kind = 0;
  uint8_t noFireTrail = 0;  // set by a creator: no ground fires
  uint32_t meshColour = 0xFFAA88FF;
  uint32_t decalColour = 0xFF4422AA;

private:
  bool Drifts() const { return kind == 3 || kind == 4; }
  void AnimateTexture(uint32_t now) const;
  void SpawnTrail() const;
  void PlaceMesh(uint32_t now, float yaw) const;
  void BuildImpact() const;
};
