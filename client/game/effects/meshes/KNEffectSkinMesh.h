#pragma once
// An animated skinned model shown as a short-lived effect: a creature, a summoned figure or
// a ghost copy of a character that flies from a start point to a target, orbits or
// accompanies a character, rises, sinks or hovers, fades or cross-fades its colour and
// drops billboards or poison puffs behind it. Unlike the other effects it is a world
// object (its own position, yaw, scale and view-range test); it lives in the effect layer
// under the same rules. Purged from its own scene, kinds 0 and 1 leave a follow-up.
#include <cstdint>

#include "game/effects/EffectLink.h"
#include "game/world/KNObject.h"

inline constexpr int32_t kSkinMeshEffectType = 331;

class KNEffectSkinMesh : public KNObject, public LinkTarget {
public:
  // Points are (x, height, z). The travel time is 200 ms per whole unit from start to
  // target, 1..5000 ms.
  KNEffectSkinMesh(int32_t skinKind, const float start[3], const float target[3], int32_t kind,
                   TreeNode* followed);
  // Frees the second model and, purged from its own scene, leaves the follow-ups.
  ~KNEffectSkinMesh() override;

  int FrameMove(uint32_t now) override;
  int Render() override;
  // Builds the models that are missing (the second for a second skin kind of 0 or more).
  void RestoreDeviceObjects() override;
  void InvalidateDeviceObjects() override;
  // Keeps the point as the start position, then places the object there.
  void SetPositionAlias(float px, float pheight, float pz) override;
  // Builds the main model (and the second one when a second skin kind is set); 1.
  virtual int CreateModels(int32_t argument);

  uint16_t appearance[16] = {};
  uint8_t appearanceExtras[16] = {};
  uint32_t startTime = 0;   // server time of the first update; 0 = not started
  uint32_t travelTime = 0;  // ms; 0 = endless
  int32_t blendMode = 0;    // 0 opaque, 1 additive, 2 additive glowing in its colour, other modulating
  int32_t movementType = 0;
  float phase = 0;  // start angle of the orbits
  float colourA[3] = {1, 1, 1};
  float colourB[3] = {1, 1, 1};
  float currentColour[4] = {1, 1, 1, 0};
  int32_t colourMode = 0;  // 0 fixed, 1 fade out, 2 cross-fade from A to B
  float startPosition[3] = {};
  float targetPosition[3] = {};
  int32_t kind = 0;
  float yaw = 0;
  uint16_t secondAppearance[16] = {};
  KNSkinMesh* secondModel = nullptr;  // owned
  int32_t secondSkinKind = -1;        // below 0: none
  float secondModelScale = 1.0f;
  int32_t noTrail = 0;  // movement type 2 leaves no puffs and no fire

private:
  // e ms into the travel, with the progress p.
  void Move(uint32_t e, float p);
  void Fly(uint32_t e);
  void Orbit(uint32_t e);
  void Wobble(uint32_t now, float p);
  void Accompany(uint32_t now);
  void Swell(uint32_t e);
  // The yaw from the start towards the followed object (or the target).
  void FaceTarget();
  // The angle of the companions and the wobble: a per-start phase turning once a second.
  float CircleAngle(uint32_t now) const;
  // Frame time and motion slot of the main model, when it has one.
  void Animate(int32_t frameTime, int row) const;
  void Puff(uint32_t argb) const;
  void CompanionBoards(int32_t rand5) const;
  void Smoke() const;
  void LeaveFollowUps() const;
  void ApplyBlend() const;
};
