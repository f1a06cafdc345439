#pragma once
// A building or large machine of a field: its main mesh and, by kind, a roof hidden while
// the followed character is indoors, turning sails, wheels, animated parts or a light
// overlay, with chimney smoke, smoke columns and sparkles from its frame step. Houses always
// take part in drawing.
#include <cstdint>

#include "game/world/KNObject.h"

class KNMesh;
class RenderDevice;

class KNHouse : public KNObject {
public:
  KNHouse() { areaCulled = 0; }

  int FrameMove(uint32_t time) override;
  int Render() override;
  int InitObject() override;
  void SetAngleAlias(float a, float yaw, float c) override;
  int IsInViewRange() override;

  uint8_t targetIndoors = 0;  // the followed object stands on roofed ground
  int32_t houseKind = 0;      // 0..11: which roofs, parts and smoke the house has
  int16_t lightMesh = 280;    // the light overlay of kinds 2 and 3
  float spinAngle = 0;        // turning parts: a turn every 20 s
  uint32_t lastPuffTime = 0;  // server time of the last effect burst
  float wheelOffsets[4] = {};  // x, z of wheel 1, then of wheel 2 (kind 5)

private:
  void PuffChimneys(uint32_t now);
  void PuffColumns(uint32_t now);
  void Sparkle(uint32_t now);
  // Draws the extra meshes of the kind; 0 when one is missing.
  int RenderParts();
  int RenderLightOverlay(RenderDevice& device);
  // Whether the followed object stands within 6 units on both axes.
  bool FollowedNear() const;
};
