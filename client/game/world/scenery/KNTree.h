#pragma once
// A tree: a skinned model lit by the sun and the ground under it, the shade it leaves on the
// ground, a look that follows the side holding the field (types 354, 377 and 378), and
// sparks thrown by some kinds while their animation reaches its shaking frames.
#include <cstdint>

#include "game/world/scenery/SceneryModel.h"

class KNTree : public SkinnedScenery {
public:
  // Not virtual: the loader calls it on a newly made tree.
  void SetTreeType(int32_t treeType);

  int FrameMove(uint32_t time) override;
  int Render() override;
  void RestoreDeviceObjects() override { InitObject(); }
  int InitObject() override;
  void SetPositionAlias(float px, float pheight, float pz) override;

  uint32_t lastSpark = 0;  // server time of the last spark billboard

private:
  void FollowFieldSide();
  void ThrowSpark(uint32_t now);
};
