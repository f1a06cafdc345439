#pragma once
// The sky dome around the camera and keeper of the field's atmosphere: every frame it sets
// the render device's sun and ambient colours, fog colour and range from the zone, the
// scene, the camera's place and the sky state, blends between states over time, switches
// the field's lights for the night and shows twinkling stars and a moon with its glow.
#include <cstdint>

#include "game/world/KNObject.h"
#include "game/world/sky/KNSun.h"
#include "game/world/sky/SkyStars.h"

class KNEffectBillBoard;
class KNMesh;

inline constexpr int kSkyStates = 4;

class KNSky : public KNObject {
public:
  KNSky();
  ~KNSky() override;

  int FrameMove(uint32_t time) override;
  int Render() override;

  // 0..3 a steady sky; 10..13 a change toward the state mod 10 that starts at `startTime`
  // (0: now) from `fromState` (negative or after an earlier state: the current one).
  void SetSkyState(int32_t state, uint32_t startTime, int32_t fromState);
  // Elapsed share of a running change, else 1.
  float GetTransitionProgress() const;

  int32_t skyState = 0;
  int32_t fromState = 0;
  int32_t targetTexture = 0;
  uint32_t transitionStart = 0;
  uint32_t transitionTime = 2000;  // ms
  uint8_t stateWasSet = 0;
  int32_t skyColours[3][kSkyStates] = {{28, 51, 98, 19}, {120, 54, 47, 46}, {189, 42, 4, 51}};
  SkyStar starRecords[kSkyStars];
  KNEffectBillBoard* stars[kSkyStars] = {};
  int32_t starCount = kSkyStars;
  float starVisibility = 0;
  KNEffectBillBoard* moon = nullptr;
  KNEffectBillBoard* moonGlow = nullptr;

private:
  KNMesh* Dome() const;
  bool TransitionRunning() const;
  void ApplyZone(const float* eye, float* fogStart, float* fogEnd);
  void ApplyState();
  void ApplyUnderWater();
  void SwitchLights() const;
  void ColourDome(KNMesh& mesh) const;
  void StepStars(uint32_t time);
  KNSun* SceneSun() const;

  uint32_t vertexColour_ = 0x00808080;
};
