#pragma once
// A walk over the characters of a scene's character group, bounded so that a damaged list
// cannot hold the frame.
#include "game/characters/KNHuman.h"
#include "game/core/scene/KNScene.h"

inline constexpr int kMaxHumansExamined = 1000;

// Calls `visit` for each character of the scene, at most 1000; it answers false to stop.
template <class Visit>
void ForEachHuman(KNScene& scene, Visit visit) {
  if (scene.CharacterGroup == nullptr) return;
  int examined = 0;
  for (TreeNode* node = scene.CharacterGroup->FirstChild; node != nullptr && examined < kMaxHumansExamined;
       node = node->NextSibling, ++examined)
    if (auto* h = dynamic_cast<KNHuman*>(node); h != nullptr && !visit(*h)) return;
}
