#pragma once
// The projectile of the game: a mesh chosen by a kind and a sub-kind that flies straight
// from a start point to a target point in a fixed flight time, maybe trailing a ribbon and
// shedding sparks, and bursts on arrival (decals, billboards, particles, sequences and a
// sound), marking the character it strikes. A plain scene node in the effect layer, under
// the effects' timing, ending and purge rules.
#include <cstdint>
#include <memory>

#include "game/core/scene/TreeNode.h"
#include "game/effects/EffectLink.h"

class KNEffectBillBoard3;
class KNEffectMesh;
class RenderDevice;

class KNArrow : public TreeNode {
public:
  // The white flag's low byte makes the general burst white; a variant outside 5..8 is
  // kept as 0; the target id names the character struck (0: none).
  KNArrow(float fromX, float fromY, float fromZ, float toX, float toY, float toZ, int32_t subKind, int32_t kind,
          int32_t whiteFlag, int32_t variant, int32_t targetId);
  // Frees the mesh effect; the trail is the effect layer's.
  ~KNArrow() override;

  int FrameMove(uint32_t now) override;
  int Render() override;
  // Outside the field scene always; in it, the camera's view test and then the screen test.
  virtual int IsVisible();
  // Tint index `index` & 3 and its colour for the trail.
  void SetTint(int32_t index, uint8_t flag);

  uint32_t start = 0;
  float from[3] = {}, to[3] = {};
  float position[3] = {};
  int32_t subKind = 0;
  float heading = 0;  // ground direction plus pi/2 (kind 153: its spin)
  float tilt = 0;
  int32_t visible = 0;
  int32_t kind = 0;
  int32_t meshIndex = 0;
  uint32_t flightTime = 1;  // ms
  EffectLink<KNEffectBillBoard3> trail;
  std::unique_ptr<KNEffectMesh> meshEffect;  // drawn by the arrow, never in the layer
  int32_t variant = 0;
  int32_t targetId = 0;
  int32_t tintIndex = -1;
  uint8_t tintFlag = 0;
  uint8_t whiteFlag = 0;
  float pieceOffsets[3][2] = {};  // (dx, dz) of the three circling pieces of 10002 and 10003

private:
  bool Circles() const { return kind == 10002 || kind == 10003; }
  void SetUpKind(uint32_t units);
  void MakeTrail();
  void Arrive();
  void MoveCircling(float p);
  void Fly(uint32_t now, float p);
  void Shed(float p) const;
  void ImpactBurst();
  void SequenceBurst() const;
  void GeneralBurst();
  void MarkStruck() const;
  void DrawMesh(RenderDevice& device) const;
  void DrawCircling(RenderDevice& device) const;
};
