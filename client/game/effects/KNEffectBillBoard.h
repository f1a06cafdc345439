#pragma once
// Stand-in for the camera-facing billboard until the effects subsystem lands: the fields
// its creators set after construction.
#include <cstdint>

#include "game/effects/KNEffect.h"

class KNShade;

class KNEffectBillBoard : public KNEffect {
public:
  float size[3] = {};
  float growth[3] = {};  // size added per ms of age
  int32_t life = 0;      // ms; 0 = endless
  uint32_t start = 0;    // server time of the first update; 0 = not started
  int32_t anchorBottom = 0;  // 1: the lower edge stands at the position
  int32_t colourCurve = 1;
  int32_t facing = 1;    // 1: turned towards the camera every frame
  int32_t walkUpdate = 1;  // 0: the owner drives the updates
  int32_t texture = 0;
  float spinAngle = 0;
  float motionRadius = 1.0f, motionHeight = 2.0f, motionFrequency = 6.0f;
  int32_t motionMode = 0;  // 0 stays; 1..17 the motion paths
  float motionBase[3] = {};
  KNShade* attachedShade = nullptr;  // owned
  int32_t pulseMode = 0;
  float motionVelocity[3] = {};
};
