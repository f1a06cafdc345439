// The weapon trails a hand part gives its model.
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/effects/weapons/KNEffectSWSwing.h"
#include "game/render/skin/CMesh.h"
#include "game/render/skin/KNSkinMesh.h"

int CMesh::AttachSwingTrails() {
  KNSkinMesh* model = owner;
  if (model == nullptr || model->owner == nullptr || model->skinType >= 19) return 1;
  // A trail lives in the scene's effect group; without one it would belong to nobody.
  if (g_CurrentScene == nullptr || g_CurrentScene->EffectGroup == nullptr) return 1;
  for (auto [hand, trail] : {std::pair{RightHandBone(model->skinType), &model->rightTrail},
                             std::pair{LeftHandBone(model->skinType), &model->leftTrail}}) {
    if (hand != boneId) continue;
    auto* swing = new KNEffectSWSwing;
    swing->model = model;
    model->ReplaceTrail(*trail, swing);
    // The hand's ancestors up to the root (0); a bone under the root has parent -1.
    SkinFrame* node = model->FindNode(boneId);
    while (node != nullptr && swing->frameChainCount < kSwingKeys) {
      const int32_t parent = node->parentId == -1 ? 0 : node->parentId;
      swing->frameChain[swing->frameChainCount++] = parent;
      if (parent == 0) break;
      node = model->FindNode(parent);
    }
    g_CurrentScene->EffectGroup->AddChild(swing);
  }
  return 1;
}
