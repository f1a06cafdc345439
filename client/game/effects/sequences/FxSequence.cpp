/*
 * Plays a table of timed steps as decals, flat quads and billboards around an origin, turned to a
 * facing. The constructor copies the definition and fixes the facing, the screen angle and the
 * reduction level. FrameMove then walks the steps in table order, Plays filters them, FxWarpStep
 * fits their timing to the flight, and Execute places them. The pieces then run on their own, and
 * the sequence ends once its steps and its sound are done.
 */
#include "game/effects/sequences/FxSequence.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "game/core/TruncInt32.h"
#include "game/effects/billboards/KNEffectBillBoard.h"
#include "game/effects/billboards/KNEffectBillBoard2.h"
#include "game/effects/decals/KNShade.h"
#include "game/effects/sequences/FxGeometry.h"
#include "game/render/RenderDevice.h"
#include "game/windows/options/OptionGlobals.h"

// Live sequences: raised in the constructor and lowered in the destructor, it sets how much a new
// sequence is thinned.
int32_t g_FxSequenceCount = 0;

namespace {

constexpr float kMinFacingLength = 0.0001f;
constexpr float kBehindOrigin = -0.3f;  // steps farther back than this stretch with the scale
constexpr int32_t kWarpSlack = 60;      // a step ending this far past R still counts as warped
constexpr float kSlowFrameRate = 30.0f;
constexpr uint32_t kOpaque = 0xFF000000u;

// std::less orders any two pointers, also those outside the table.
bool InTable(const FxSequenceDef* definition) {
  const std::less<const FxSequenceDef*> before;
  return definition != nullptr && !before(definition, g_FxSequenceDefs) &&
         before(definition, g_FxSequenceDefs + kFxSequenceDefCount);
}

// The count includes the new sequence, so thinning starts with the fourth and becomes heavy with
// the seventh.
int32_t ReductionLevel(int32_t live) {
  if (live > 6) return 2;
  if (live > 3) return 1;
  // The device measures its frame rate once a second; before that it reads 0, so the
  // sequences of the first second are thinned too.
  if (g_RenderDevice != nullptr && g_RenderDevice->measuredFrameRate < kSlowFrameRate) return 1;
  return 0;
}

// A period times the warp ratio. Periods run to 2^31 - 1 and a ratio can stretch, so the
// product saturates; the low end stays at -(2^31 - 1), since a spin's magnitude is taken.
int32_t WarpedPeriod(int32_t period, float ratio) {
  return std::max(TruncInt32(static_cast<float>(period) * ratio), -INT32_MAX);
}

}  // namespace

// Upright means clearly taller than wide as seen on screen; at a quarter turn the two sizes swap
// roles. A step 0.8 across and 1.4 up passes (1.4 is at least 1.2 and at least 1), while 1.0 by
// 1.4 does not.
bool FxIsUprightStep(const FxStep& s, int32_t flag) {
  if ((flag & 0xFF) == 0 || s.angleMode != 0) return false;
  const float across = std::fabs(s.sizeAcross), up = std::fabs(s.sizeUp);
  if (std::fabs(s.angle) < 0.001f) return up >= 1.5f * across && up >= 1.0f;
  if (std::fabs(s.angle - kEffectPi / 2) < 0.001f) return across >= 1.5f * up && across >= 1.0f;
  return false;
}

// Times before the reference are scaled and later ones shifted, so the two halves meet at the
// target. With reference 400 and target 100, 200 becomes 50 and 500 becomes 200. A reference of 0
// or less means no warp.
int32_t FxWarpTime(int32_t t, int32_t reference, int32_t target) {
  if (reference <= 0) return t;
  if (t < reference) return static_cast<int32_t>(int64_t{t} * target / reference);
  // Step times reach 2^31 - 1: the shift is taken wide and held at the ends of the range.
  return static_cast<int32_t>(std::clamp<int64_t>(int64_t{t} + target - reference, INT32_MIN, INT32_MAX));
}

FxStep FxWarpStep(const FxStep& step, int32_t reference, int32_t target) {
  FxStep copy = step;
  if (reference <= 0) return copy;
  copy.time = FxWarpTime(step.time, reference, target);
  // Steps that start after the reference, or run more than the slack past it, are only moved in
  // time and keep their own life.
  if (step.time >= reference || int64_t{step.time} + step.life > int64_t{reference} + kWarpSlack) return copy;
  const float x = static_cast<float>(target) / static_cast<float>(reference);
  copy.life = static_cast<int32_t>(std::max<int64_t>(1, int64_t{target} * step.life / reference));
  // Growth is divided by the ratio that shortens the life, so growth times life stays the same. At
  // a ratio of 0.25, a life of 200 becomes 50 and the growth is four times as fast.
  copy.growthAcross /= x;
  copy.growthUp /= x;
  if (step.spinPeriod != 0) {
    copy.spinPeriod = WarpedPeriod(step.spinPeriod, x);
    // A spin never stops from the warp: it keeps turning, fastest, its own way.
    if (copy.spinPeriod == 0) copy.spinPeriod = step.spinPeriod < 0 ? -1 : 1;
  }
  if (step.frameCount > 1)
    copy.frameDuration = std::max(1, WarpedPeriod(step.frameDuration, x));
  return copy;
}

FxSequence::FxSequence(const FxSequenceDef* definition_, const D3DXVECTOR3& origin, int32_t windowStart_,
                       int32_t windowEnd_, int32_t sound, int32_t soundTime_, int32_t warpReference_,
                       int32_t warpTarget_, float scale_, float facingX_, float facingZ_)
    : windowStart(windowStart_),
      windowEnd(windowEnd_),
      pendingSound(sound),
      soundTime(FxWarpTime(soundTime_, warpReference_, warpTarget_)),
      warpReference(warpReference_),
      warpTarget(warpTarget_),
      sequenceScale(scale_) {
  // Ids come from attack records and character states: a definition outside the table
  // plays nothing rather than reading beside it.
  if (InTable(definition_)) definition = *definition_;
  x = origin.x, height = origin.y, z = origin.z;
  const float length = std::sqrt(facingX_ * facingX_ + facingZ_ * facingZ_);
  // A facing too short to normalise keeps the member's default, which avoids a division by zero.
  if (length > kMinFacingLength) facingX = facingX_ / length, facingZ = facingZ_ / length;
  creationTime = EffectClock();
  reductionLevel = ReductionLevel(++g_FxSequenceCount);
  // Projects a one-unit step along the facing, raised by 1, to get its direction on screen. It is
  // taken once, so later camera turns do not change it.
  const D3DXVECTOR3 behind(x - facingX, height + 1, z - facingZ), at(x, height + 1, z);
  screenAngle = GetScreenAngleBetween(behind, at);
}

FxSequence::~FxSequence() { --g_FxSequenceCount; }

int FxSequence::FrameMove(uint32_t) {
  const auto elapsed = static_cast<int32_t>(EffectClock() - creationTime);
  if (elapsed < 0) return 1;
  if (pendingSound != 0 && elapsed >= soundTime) {
    PlayEffectSound(pendingSound);
    pendingSound = 0;
  }
  // Catches up on every step due since the last update. The loop stops at the first one not yet
  // due, so the steps must be in order of time; an early step behind a late one would wait for it.
  while (nextStep < definition.count) {
    const FxStep& step = definition.steps[nextStep];
    const int32_t due = FxWarpTime(step.time, warpReference, warpTarget);
    // With windowStart 300, a step due at 500 plays 200 ms after creation. Steps before the window
    // come out as due at once and are then dropped by Plays.
    if (int64_t{due} - windowStart > elapsed) break;
    if (Plays(step, nextStep)) Execute(FxWarpStep(step, warpReference, warpTarget));
    ++nextStep;
  }
  // A sound later than the last step keeps the sequence alive until it has played.
  if (nextStep < definition.count || pendingSound != 0 || finished != 0) return 1;
  finished = 1;
  EndEffect(this);
  return 1;
}

// The window includes its start but not its end, and is compared with the step's unwarped time.
// Level 2 drops every billboard; level 1 drops only moving ones at odd indexes. With effects
// hidden, just the decals remain.
bool FxSequence::Plays(const FxStep& step, int32_t index) const {
  if (step.time < windowStart || step.time >= windowEnd) return false;
  if (g_HideEffects != 0 && step.kind != kStepDecal) return false;
  const bool billboard = step.kind != kStepFlat && step.kind != kStepDecal;
  if (reductionLevel >= 2) return !billboard;
  if (reductionLevel == 1) return !(billboard && step.motionMode != 0 && index % 2 == 1);
  return true;
}

void FxSequence::Execute(const FxStep& step) const {
  float forward = step.forward, motionForward = step.motionForward;
  // At scale 2, a step 1 behind the origin moves to 2 behind, while one 0.2 behind stays put.
  if (sequenceScale != 1.0f && forward < kBehindOrigin) forward *= sequenceScale, motionForward *= sequenceScale;
  // Side runs at right angles to the facing: facing (0, 1), a step with forward 2 and side 1 lands
  // at x + 1, z + 2.
  const float px = x + forward * facingX + step.side * facingZ;
  const float pz = z + forward * facingZ - step.side * facingX;
  if (step.kind == kStepDecal)
    PlaceDecal(step, px, pz);
  else if (step.kind == kStepFlat)
    PlaceFlat(step, px, pz);
  else
    PlaceBillboard(step, px, pz, motionForward);
}

void FxSequence::PlaceDecal(const FxStep& step, float px, float pz) const {
  auto* decal = CreateEffect<KNShade>(step.gridCells, step.texture, 1.0f);
  if (decal == nullptr) return;
  decal->SetColor(step.colour | kOpaque);
  decal->life = step.life;
  decal->fadeCurve = step.colourCurve;
  decal->additiveBlend = 1;
  decal->SetPosition(px, pz);
}

void FxSequence::PlaceFlat(const FxStep& step, float px, float pz) const {
  auto* flat = CreateEffect<KNEffectBillBoard2>(step.texture, step.life, step.sizeAcross, step.sizeAcross,
                                                step.sizeAcross, step.growthAcross, step.spinPeriod);
  if (flat == nullptr) return;
  flat->x = px, flat->z = pz;
  // Uses the ground under the quad's own point, not the origin's, and lifts it slightly clear of
  // the surface.
  flat->height = GetSceneGridHeight(px, pz, height) + 0.05f;
  flat->colourCurve = step.colourCurve;
  flat->drawWhenFaint = step.drawWhenFaint;
  flat->additiveBlend = 1;
  flat->SetColor(step.colour | kOpaque);
}

void FxSequence::PlaceBillboard(const FxStep& step, float px, float pz, float motionForward) const {
  auto* b = CreateEffect<KNEffectBillBoard>(step.texture, step.life, step.sizeAcross, step.sizeUp, step.sizeAcross,
                                            step.growthAcross, step.frameCount, step.frameDuration);
  if (b == nullptr) return;
  b->growth[1] = step.growthUp;
  b->motionHeight = step.motionHeight, b->motionRadius = step.motionRadius;
  b->motionFrequency = step.motionFrequency, b->motionMode = step.motionMode;
  b->colourCurve = step.colourCurve;
  b->anchorBottom = step.anchorBottom;
  b->drawWhenFaint = step.drawWhenFaint;
  b->additiveBlend = 1;
  b->scaleFirst = static_cast<uint8_t>(definition.flag & 0xFF);

  float lift = step.height;
  const D3DXVECTOR3 velocity(motionForward * facingX + step.motionSide * facingZ, step.motionUp,
                             motionForward * facingZ - step.motionSide * facingX);
  // Mode 1 turns the step's angle by the facing's screen direction, mode 2 by the direction from
  // the origin to the piece, and mode 3 by that of its own motion.
  switch (step.angleMode) {
    case 1: b->spinAngle = step.angle + screenAngle; break;
    case 2:
      b->spinAngle = step.angle;
      // The facing is of unit length: this is side² + forward² of the step.
      if ((px - x) * (px - x) + (pz - z) * (pz - z) > 0.0001f)
        b->spinAngle += GetScreenAngleBetween({x, height + lift, z}, {px, height + lift, pz});
      break;
    case 3: {
      const D3DXVECTOR3 from(px, height + lift, pz);
      // A piece without motion has no direction to project, so straight down stands in for it.
      const bool still = velocity.x * velocity.x + velocity.y * velocity.y + velocity.z * velocity.z < 1e-8f;
      const D3DXVECTOR3 towards = still ? D3DXVECTOR3(from.x, from.y - 1, from.z)
                                        : D3DXVECTOR3(from.x + velocity.x, from.y + velocity.y, from.z + velocity.z);
      b->spinAngle = step.angle + GetScreenAngleBetween(from, towards);
      break;
    }
    default: b->spinAngle = step.angle; break;
  }
  b->upright = FxIsUprightStep(step, definition.flag) ? 1 : 0;
  // Keeps the foot of an upright, bottom-anchored piece from starting below the origin's height.
  if (b->upright != 0 && step.anchorBottom != 0) lift = std::max(lift, 0.0f);
  b->motionVelocity[0] = velocity.x, b->motionVelocity[1] = velocity.y, b->motionVelocity[2] = velocity.z;
  // The start point is stored as the motion base too, so both must be set from the same final
  // values.
  b->x = b->motionBase[0] = px;
  b->height = b->motionBase[1] = height + lift;
  b->z = b->motionBase[2] = pz;
  b->SetColor(step.colour | kOpaque);
}
