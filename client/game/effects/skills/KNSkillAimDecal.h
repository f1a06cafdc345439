#pragma once
// The marker on the ground where an area skill will land while the player aims it: a disc
// sector or a strip from the caster to the target, built of triangles that follow the
// terrain, green-blue for a valid target and red for an invalid one. The field scene keeps
// one and rebuilds it every frame; an empty line hides it.
#include <cstdint>
#include <vector>

#include "game/effects/EffectDraw.h"
#include "game/effects/KNEffect.h"

class KNSkillAimDecal : public KNEffect {
public:
  static constexpr int kMaxRings = 16;
  static constexpr int kMaxSegments = 40;

  KNSkillAimDecal();

  int FrameMove(uint32_t now) override;
  int Render() override;

  // A disc sector of `radius` around (cx, cz) from `startAngle` to `endAngle` (radians,
  // measured from +z towards +x) in `segments` steps, of min(2 + 2 radius, 16) rings.
  void BuildCircle(float cx, float cz, float radius, float startAngle, float endAngle,
                   int32_t segments, bool valid);
  // A strip of `width` from (x0, z0) to (x1, z1) in min(1 + 2 length, 40) segments; one
  // shorter than 0.01 hides the decal.
  void BuildLine(float x0, float z0, float x1, float z1, float width, bool valid);

  int32_t ready = 0;  // 1: the last build made geometry; nothing is drawn while 0
  float centreHeight = 0;
  float animationAngle = 0;  // turns the disc's fill, scrolls the strip's
  // Emptied, never freed, by each build: the field scene rebuilds every frame.
  std::vector<EffectVertex> outline, fill;

private:
  struct Colours {
    uint32_t outline, fill;
  };
  static Colours ColoursFor(bool valid);
  // The ground height at a point lifted off it, the centre's where no ground is.
  float VertexHeight(float px, float pz) const;
  void AddVertex(float px, float pz, Colours colours, float u, float v);
};
