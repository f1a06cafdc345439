// The characters the scene acts on by id: a character that left is simply not found.
#include "game/characters/KNHuman.h"
#include "game/core/scene/ObjectManager.h"
#include "game/field/KNFieldScene.h"

KNHuman* KNFieldScene::AutoAttackHuman() const {
  if (autoAttackTarget == 0 || g_ObjectManager == nullptr) return nullptr;
  return dynamic_cast<KNHuman*>(g_ObjectManager->FindNodeInGroup2(autoAttackTarget));
}
