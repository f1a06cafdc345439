#include "game/world/KNObject.h"

#include "game/core/scene/ObjectManager.h"

KNObject::~KNObject() {
  if (g_ObjectManager != nullptr && g_ObjectManager->PickedObject == this)
    g_ObjectManager->PickedObject = nullptr;
}
