#include "game/characters/KNHuman.h"

#include <initializer_list>

#include "game/core/scene/KNScene.h"

int32_t g_HumanCount = 0;

// The scenes' target slots must not outlive the character they point at.
KNHuman::~KNHuman() {
  for (KNScene* s : {scene, OwnerScene})
    if (s != nullptr)
      for (KNHuman*& target : s->Targets)
        if (target == this) target = nullptr;
}
