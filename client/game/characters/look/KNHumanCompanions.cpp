// The companion model: an item in equipment slot 13 brings a small skinned creature that
// follows (or accompanies) its character. Made once while the slot holds a companion item,
// released when it holds another.
#include <algorithm>
#include <iterator>

#include "game/characters/KNHuman.h"
#include "game/characters/drawing/HumanAfterimage.h"
#include "game/characters/drawing/HumanSizeTable.h"
#include "game/characters/effects/AttachedEffects.h"
#include "game/effects/meshes/KNEffectSkinMesh.h"

namespace {

struct Companion {
  int32_t skin, kind;
  bool onGround;  // the start height leaves out the character's own height (item 753)
  uint16_t look, variant;
  float modelScale;
  bool follows;
  int32_t movement;
};

// The variant of the companions 3900..3916 and 4060; -1 for any other item.
int CompanionVariant(uint16_t item) {
  static constexpr uint16_t kItems[] = {3900, 3901, 3902, 3903, 3904, 3905, 3906, 3907, 3908,
                                        3911, 3912, 3913, 3914, 3915, 3916, 4060};
  static constexpr uint16_t kVariants[] = {0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 0, 0, 3, 4, 4, 1};
  const auto* at = std::find(std::begin(kItems), std::end(kItems), item);
  return at == std::end(kItems) ? -1 : kVariants[at - std::begin(kItems)];
}

// The companion of a slot-13 item; false for an item that brings none.
bool CompanionOf(uint16_t item, Companion* out) {
  switch (item) {
    case 753: *out = {20, 3, true, 2, 0, 0.09f, false, 7}; return true;
    case 769: *out = {32, 4, false, 1, 0, 1.2f, true, 5}; return true;
    case 1726: *out = {32, 5, false, 2, 0, 1.0f, false, 5}; return true;
    default: break;
  }
  const int variant = CompanionVariant(item);
  if (variant < 0) return false;
  *out = {32, 6, false, 3, static_cast<uint16_t>(variant), 1.0f, true, 5};
  return true;
}

}  // namespace

void KNHuman::StepCompanion() {
  Companion c{};
  if (!CompanionOf(Slot13Item, &c)) {
    ReleaseKept(CompanionEffect);
    return;
  }
  if (CompanionEffect) return;
  const float lift = (SkinSizeOf(skinType).Height + 0.3f) * scale;
  const float at[3] = {x, c.onGround ? lift : height + lift, z};
  auto* model = CreateEffect<KNEffectSkinMesh>(c.skin, at, at, c.kind, static_cast<TreeNode*>(this));
  if (model == nullptr) return;
  model->appearance[0] = model->appearance[1] = c.look;
  model->appearance[2] = model->appearance[3] = c.variant;
  model->CreateModels(0);
  model->travelTime = 0;
  model->blendMode = 1;
  model->yaw = angle;
  SetImageScale(*model, c.modelScale);
  if (!c.follows) model->Target = nullptr;
  model->movementType = c.movement;
  CompanionEffect = model;
}
