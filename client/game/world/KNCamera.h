#pragma once
// The client's one camera: follows an object (or a stored point, or stays fixed) at a
// yaw, pitch and distance, keeps its eye above the ground, knows whether the eye is under
// water, and works out the view window and the nine active map areas of the frame.
#include <cstdint>

#include "game/core/scene/TreeNode.h"

class KNObject;

// Block keys (32-unit blocks: x + z * 65536) of the nine map areas around the camera, the
// four nearest first; all -1 until the camera has placed its eye once.
inline constexpr int kShownAreas = 9;
extern int32_t g_ShownAreaIds[kShownAreas];

class KNCamera : public TreeNode {
public:
  KNCamera();

  virtual const float* GetEye();
  // The look-at point (eye + view direction), after keeping the eye above the ground.
  virtual void GetEyeAboveGround(float out[3]);
  // (cos yaw cos pitch, sin pitch, sin yaw cos pitch), also kept in viewDir.
  virtual void GetViewDirection(float out[3]);
  virtual void Rotate(float dYaw, float dPitch);
  virtual void SetTarget(KNObject* object) { target = object; }
  virtual KNObject* GetTarget() const { return target; }
  virtual void SetMode(int newMode);

  // Mode 1, nothing followed, timed view and corrections cleared.
  void Reset();
  // Whether a ground point lies in this frame's view window: within 18 units (x + z
  // distance) of the point ahead when the view runs along an axis, else strictly inside
  // the view box. Effects that spawn many pieces skip what the player cannot see.
  bool PassesViewTest(float x, float z) const;
  // A temporary view that ends by itself (1 s, or 5 s for kind 10); the caller sets the
  // angles and savedYaw/savedPitch.
  void StartTimedView(int32_t kind);

  int32_t mode = 0;
  float yaw = 0, pitch = 0;
  float baseHeight = 3.0f;
  float distance = 0, presetDistance = 0;
  float heightOffset = 0;
  float eye[3] = {};
  KNObject* target = nullptr;
  float viewDir[3] = {};
  uint32_t timedViewStart = 0;
  int32_t timedViewKind = 0;
  float savedYaw = 0, savedPitch = 0;
  float followX = 0, followZ = 0;
  int32_t lockMode = 0;  // 0 follow the target, 1 fixed eye, 2+ follow (followX, followZ)
  int32_t eyeUnderWater = 0;
  int32_t viewIsCardinal = 0;
  float viewBox[4] = {};   // min x, min z, max x, max z (diagonal octants)
  float viewAhead[2] = {};  // x, z ahead (cardinal octants)
  float groundPull = 0;
  float areaPull = 0;
  float lookHeight = 0;
  float zoom = 20.0f;

private:
  void EndTimedView();
  void PlaceEye();
  void UpdateActiveAreas();
  void FollowPlayerBody();
};
