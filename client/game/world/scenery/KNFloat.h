#pragma once
// Something riding the water: a skinned model (type 3) or a flat board (type 5) that rises
// and falls with the wave, with a ripple ring under it. The float owns its boards, which
// live in the effect layer; it holds them through links, so a board the layer deleted
// first is simply gone.
#include <cstdint>

#include "game/effects/EffectLink.h"
#include "game/effects/billboards/KNEffectBillBoard2.h"
#include "game/world/scenery/SceneryModel.h"

class KNFloat : public SkinnedScenery {
public:
  KNFloat(int32_t floatType, int32_t floatSkinType);
  ~KNFloat() override;

  int FrameMove(uint32_t time) override;
  int Render() override;
  void RestoreDeviceObjects() override;
  void InvalidateDeviceObjects() override;
  int InitObject() override;
  void SetPositionAlias(float px, float pheight, float pz) override;

  EffectLink<KNEffectBillBoard2> floatBoard, rippleBoard;
};
