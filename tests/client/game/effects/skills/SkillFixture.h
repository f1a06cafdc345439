#pragma once
// The effect fixture for the skill effects: 60 frames per second measured, the camera's
// view window around the origin, every point on screen (a level camera), and the meshes
// the skills draw placed as boxes.
#include <typeinfo>
#include <vector>

#include "../EffectFixture.h"
#include "game/core/data/ScreenProjection.h"
#include "game/effects/billboards/KNEffectBillBoard.h"
#include "game/effects/billboards/KNEffectBillBoard2.h"
#include "game/effects/decals/KNShade.h"

namespace effect_testing {

class SkillFixture : public EffectFixture {
protected:
  void SetUp() override {
    EffectFixture::SetUp();
    device->measuredFrameRate = 60;
    camera().viewIsCardinal = 0;
    camera().viewBox[0] = camera().viewBox[1] = -100;
    camera().viewBox[2] = camera().viewBox[3] = 100;
    g_ScreenView = &screen;
    for (int index : {8,   10,  12,  504, 505, 701, 702,  706,  707,  708,  712,
                      713, 714, 715, 716, 717, 718, 1608, 2816, 2817, 2818, 2840})
      PlaceMesh(index);
  }
  void TearDown() override {
    for (TreeNode* n : Layer()) n->Target = nullptr;
    g_ScreenView = nullptr;
    EffectFixture::TearDown();
  }

  // The effects of the layer of exactly that class, newest first.
  template <class T>
  std::vector<T*> Of() const {
    std::vector<T*> found;
    for (TreeNode* n : Layer())
      if (typeid(*n) == typeid(T)) found.push_back(static_cast<T*>(n));
    return found;
  }
  template <class T>
  size_t Count() const {
    return Of<T>().size();
  }
  // Billboards of that texture.
  std::vector<KNEffectBillBoard*> Boards(int texture) const {
    std::vector<KNEffectBillBoard*> found;
    for (KNEffectBillBoard* b : Of<KNEffectBillBoard>())
      if (b->texture == texture) found.push_back(b);
    return found;
  }
  // Steps every effect of the layer once (those made during the step wait for the next).
  void StepLayer() {
    for (TreeNode* n : Layer())
      if (n->Removed == 0) n->FrameMove(1);
  }
  // Ends everything in the layer and purges it, and what the purge left behind.
  void Clear() {
    for (int round = 0; round < 4 && !Layer().empty(); ++round) {
      for (TreeNode* n : Layer()) MarkRemoved(n);
      objects->PurgeRemovedNodes();
    }
    sounds.played.clear();
  }

  ScreenView screen;  // pitch 0: every box counts as on screen
};

}  // namespace effect_testing
