#pragma once
// Stand-in for the scene camera until the world subsystem lands: the members the scene
// tree, the camera paths and the frame renderer use.
#include "game/core/scene/TreeNode.h"

class KNObject;

class KNCamera : public TreeNode {
public:
  KNCamera() { Reset(); }

  // Mode 1, nothing followed, angles and the timed view cleared.
  void Reset();
  void SetMode(int newMode);
  // The eye kept above the ground; without terrain, the eye behind the look-at point.
  void GetEyeAboveGround(float out[3]) const;
  KNObject* GetTarget() const { return target; }
  // (cos yaw cos pitch, sin pitch, sin yaw cos pitch), also kept as the last view direction.
  void GetViewDirection(float out[3]);

  int32_t mode = 1;
  float yaw = 0, pitch = 0;
  float distance = 0, distance2 = 0, maxDistance = 0;
  float lookAt[3] = {0, 0, 0};
  float viewDirection[3] = {0, 0, 0};  // the last one computed
  float savedYaw = 0, savedPitch = 0;
  uint32_t timedViewStart = 0;
  int32_t timedViewKind = 0;
  float farValue = 0;
  KNObject* target = nullptr;
  int32_t resetCount = 0;
};
