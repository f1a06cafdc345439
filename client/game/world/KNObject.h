#pragma once
// Stand-in for the world-object base until the world subsystem lands: the members other
// subsystems touch, under the world object's names.
#include <cstdint>

#include "game/core/scene/TreeNode.h"

class KNScene;
class KNSkinMesh;

// A point in world space (x east, y up, z north).
struct WorldPoint {
  float x = 0, y = 0, z = 0;
};

// Points of a body that its skinned model writes into the owner every frame: entries 0..9
// are the bone anchors, 10..12 the hand points A, B and C. Effects placed on a character
// index the first eleven; entry 0 is also the point hits are shown at.
inline constexpr int kBodyPoints = 13;
inline constexpr int kHandPointA = 10;

class KNObject : public TreeNode {
public:
  KNObject() = default;
  ~KNObject() override;

  // Bit 0 of the map grid at the object.
  virtual int GetCellBit0() const { return cellBit0; }

  int32_t type = -1;  // record type of the field-object file; for scenery also the mesh
  float x = 0, z = 0, height = 0;
  float angle = 0;  // yaw
  float scale = 1.0f;
  int32_t param1 = -1, param2 = -1;
  int32_t areaCulled = 1;  // 0: always active (houses)
  int32_t visible = 0;     // result of the last view-range test
  int32_t hidden = 0;      // 1: never drawn
  int32_t skinType = 0;
  KNSkinMesh* skinMesh = nullptr;
  // Written by the skinned model each frame.
  WorldPoint BodyPoints[kBodyPoints];
  float MountSeatX = 0, MountSeatY = 0, MountSeatZ = 0;  // where the body is drawn
  float fadeAlpha = 0;
  int32_t fadeState = 0;
  int32_t fadesWhenOccluding = 0;
  KNScene* scene = nullptr;  // the scene the object lives in
  int cellBit0 = 0;          // what the stand-in's GetCellBit0 answers
};
