#pragma once
// A textured quad in the world that faces the camera (or keeps an orientation of its own):
// its size grows with age, a colour curve shapes it over its life, its texture may animate,
// it can run one of seventeen motion paths and two pulse modes, and it may carry a ground
// shade under it. Most other effects are made of these.
#include <cstdint>

#include "game/effects/EffectDraw.h"
#include "game/effects/KNEffect.h"

class KNShade;

class KNEffectBillBoard : public KNEffect {
public:
  KNEffectBillBoard(int32_t texture, int32_t lifeMs, float sizeX, float sizeY, float sizeZ,
                    float growthPerMs, int32_t frameCount, int32_t frameMs);
  ~KNEffectBillBoard() override;

  int FrameMove(uint32_t now) override;
  int Render() override;
  virtual void SetColor(uint32_t argb);
  virtual void SetLifeTime(int32_t ms) { life = ms; }
  // Replaces the ground shade with a new one (effect texture 7, additive, that colour and
  // grid); the creator places it. A shade that cannot be linked into the effect layer is
  // kept and freed by the billboard itself.
  virtual void AttachShade(uint32_t argb, int32_t gridCells);
  // Called by the shade when it goes first, so the billboard never touches it again.
  void ForgetShade(const KNShade* shade);

  EffectVertex vertices[4];
  float size[3] = {};
  float growth[3] = {};  // size added per ms of age
  int32_t life = 0;      // ms; 0 = endless
  uint32_t start = 0;    // server time of the first update; 0 = not started
  int32_t anchorBottom = 0;  // 1: the lower edge stands at the position
  int32_t colourCurve = 1;
  int32_t facing = 1;      // 1: turned towards the camera every frame
  int32_t walkUpdate = 1;  // 0: the owner drives the updates through FrameMove(0)
  int32_t texture = 0;
  float spinAngle = 0;
  uint8_t scaleFirst = 0;
  uint8_t upright = 0;  // 1: a facing quad only turns about the vertical axis
  float progress = 0;
  float pulseFloor = 0.7f;
  int32_t frame = 0;
  int32_t frameCount = 0;
  int32_t frameDuration = 0;  // ms; 0 = no animation
  int32_t channels[4] = {255, 255, 255, 255};  // A, R, G, B
  float motionRadius = 1.0f, motionHeight = 2.0f, motionFrequency = 6.0f;
  int32_t motionMode = 0;  // 0 stays; 1..17 the motion paths
  float motionBase[3] = {};
  KNShade* attachedShade = nullptr;
  int32_t pulseMode = 0;  // 0 none, 1 small, 2 one large then small, 3 large
  float motionVelocity[3] = {};
  float spinAxis[3] = {};
  float axisAngle = 0;
  int32_t ready = 0;  // set by the first update that passes the distance gate
  int32_t drawWhenFaint = 0;
  // 0: drawn even while the effects are hidden (a field's lamps are scenery); otherwise
  // (1, or the 2 and 3 some owners set) the hide-effects rule applies.
  int32_t hideable = 1;

private:
  enum class Gate { Pass, Skip, Fail };
  Gate DistanceGate(bool forDrawing) const;
  void Follow();
  void ApplyColourCurve(uint32_t now);
  void ApplyMotion(uint32_t now, uint32_t age);
  void BuildWorld(uint32_t now, uint32_t age);
  bool ShownWhileEffectsHidden() const;
  void DropShade();
  bool ownsShade_ = false;  // the shade could not be linked into the effect layer
};

// The position an effect that follows `node` takes: a mounted character's seat, else the
// object's or effect's own place. False when the node is neither an object nor an effect.
bool FollowedPosition(const TreeNode* node, float* x, float* height, float* z);
// The object's or effect's own place, whether or not it is mounted; false as above.
bool NodePosition(const TreeNode* node, float* x, float* height, float* z);
