#pragma once
// The data of the effect sequences: a definition is a timeline of steps, each of which
// creates one billboard, flat billboard or ground decal at an offset from the sequence's
// origin when its time comes. The 73 definitions are compiled into the client from
// FxSequenceDefs.fxs by tools/fxsequences.
#include <cstdint>

// One step: 28 words in this order. "Across" is a billboard's x and z, "up" its y;
// forward and side are measured in the sequence's facing frame.
struct FxStep {
  int32_t kind;     // 0 billboard, 1 flat billboard, 2 ground decal; others count as 0
  int32_t time;     // ms from the start of the sequence
  int32_t texture;  // effect texture 0..511
  int32_t life;     // ms
  float sizeAcross, sizeUp;
  float growthAcross, growthUp;  // units per ms
  float forward, height, side;
  int32_t motionMode;  // billboard motion path 0..17
  float motionHeight, motionRadius, motionFrequency;
  float motionForward, motionUp, motionSide;  // the motion velocity in the facing frame
  float angle;          // spin angle of a billboard, radians
  int32_t spinPeriod;   // ms per turn of a flat billboard, signed
  uint32_t colour;      // RGB in the low 24 bits; alpha is always 255
  int32_t colourCurve;  // billboard colour curve, decal fade curve
  int32_t anchorBottom;
  int32_t drawWhenFaint;
  int32_t angleMode;  // 0..3: how the spin angle is completed
  int32_t gridCells;  // decal grid size
  int32_t frameCount;
  int32_t frameDuration;  // ms
};
static_assert(sizeof(FxStep) == 28 * 4, "a step is 28 words");

// One definition: its steps in ascending time, their count and its flag (its low byte is
// the scale-first flag of its billboards and allows the upright rule).
struct FxSequenceDef {
  const FxStep* steps;
  int32_t count;
  int32_t flag;
};

enum { kStepBillboard = 0, kStepFlat = 1, kStepDecal = 2 };

inline constexpr int kFxSequenceDefCount = 73;

// Indexed by effect id 0..72.
extern const FxSequenceDef g_FxSequenceDefs[kFxSequenceDefCount];
