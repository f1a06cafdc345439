#pragma once
// Stand-in for the world-object base until the world subsystem lands.
#include "game/core/scene/TreeNode.h"

class KNScene;

class KNObject : public TreeNode {
public:
  KNObject() = default;
  ~KNObject() override;

  // Bit 0 of the map grid at the object.
  virtual int GetCellBit0() const { return cellBit0; }

  float x = 0, height = 0, z = 0;
  float angle = 0;  // facing (yaw)
  KNScene* scene = nullptr;
  int cellBit0 = 0;
};
