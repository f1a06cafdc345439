#pragma once
// Stand-in for a tree until trees are built: SetTreeType chooses its animation set.
#include <cstdint>

#include "game/world/UndrawnObject.h"

class KNTree : public UndrawnObject {
public:
  // Not virtual: the loader calls it on a newly made tree.
  void SetTreeType(int32_t treeType) {
    type = treeType;
    lastSpark = 0;
    if (treeType >= 331 && treeType <= 342) skinType = (treeType - 331) / 2 + 63;
    if (treeType >= 351 && treeType <= 400) skinType = (treeType - 351) / 2 + 71;
  }

  uint32_t lastSpark = 0;  // server time of the last spark billboard
};
