#pragma once
// The effect that plays one sequence definition: it draws nothing itself and, frame by
// frame, creates the billboards, flat billboards and ground decals of the steps whose time
// has come, at offsets from its origin measured along its facing. It thins itself out when
// many sequences run or the frame rate is low, and ends once its last step and its sound
// are due.
#include <cstdint>

#include "game/effects/KNEffect.h"
#include "game/effects/sequences/FxSequenceDef.h"
#include "platform/d3dx/D3DXMath.h"

// Live sequences; the spawners start none while it is kMaxLiveFxSequences or more.
extern int32_t g_FxSequenceCount;
inline constexpr int32_t kMaxLiveFxSequences = 12;
// A window end that never ends.
inline constexpr int32_t kFxNoWindowEnd = 0x7FFFFFFF;

// The time warp: with reference R > 0 the first R ms of a timeline take W ms and the rest
// is shifted by W - R; t itself when R <= 0.
int32_t FxWarpTime(int32_t t, int32_t reference, int32_t target);
// A step as a warped sequence plays it: its due time, and when it lies inside the warped
// part its life, growth, spin period and frame duration scaled by W / R.
FxStep FxWarpStep(const FxStep& step, int32_t reference, int32_t target);

// The upright rule: in a definition with its flag set, a billboard step of angle mode 0
// that is a tall quad standing (angle 0) or a wide one turned a quarter (angle pi/2)
// turns only about the vertical axis.
bool FxIsUprightStep(const FxStep& step, int32_t flag);

class FxSequence : public KNEffect {
public:
  // A definition outside g_FxSequenceDefs is refused: the sequence plays nothing and ends
  // on its first update. Times in ms; the facing need not be of unit length.
  FxSequence(const FxSequenceDef* definition, const D3DXVECTOR3& origin, int32_t windowStart, int32_t windowEnd,
             int32_t sound, int32_t soundTime, int32_t warpReference, int32_t warpTarget, float scale, float facingX,
             float facingZ);
  ~FxSequence() override;
  FxSequence(const FxSequence&) = delete;
  FxSequence& operator=(const FxSequence&) = delete;

  int FrameMove(uint32_t now) override;

  FxSequenceDef definition{};
  int32_t windowStart = 0;
  int32_t windowEnd = kFxNoWindowEnd;
  int32_t pendingSound = 0;  // 0: none, or played
  int32_t soundTime = 0;     // ms after the creation time, already warped
  int32_t warpReference = 0;
  int32_t warpTarget = 0;
  float facingX = 0, facingZ = 1;
  uint32_t creationTime = 0;  // server time; a spawner may push it into the future
  int32_t nextStep = 0;
  uint8_t finished = 0;
  int32_t reductionLevel = 0;  // 0 all steps; 1 every second moving billboard dropped; 2 no billboards
  float screenAngle = 0;       // the facing's direction on the screen at the origin
  float sequenceScale = 1.0f;  // stretch of the steps lying behind the origin

private:
  bool Plays(const FxStep& step, int32_t index) const;
  void Execute(const FxStep& step) const;
  void PlaceDecal(const FxStep& step, float px, float pz) const;
  void PlaceFlat(const FxStep& step, float px, float pz) const;
  void PlaceBillboard(const FxStep& step, float px, float pz, float motionForward) const;
};
