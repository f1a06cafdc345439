// Which characters of the set the cursor may pick: the character picking asks the scene
// before it tests a character, so that hidden roster characters in the creation view, or
// anything under a panel, are never hovered or clicked.
#include "game/characters/SelectCharPicking.h"
#include "game/pregame/KNSelectCharScene.h"

bool SelectCharSceneAllowsPicking(const KNScene& scene, const KNHuman& human) {
  const auto* select = dynamic_cast<const KNSelectCharScene*>(&scene);
  return select != nullptr && select->AllowsPicking(human);
}

bool KNSelectCharScene::AllowsPicking(const KNHuman& human) const {
  if (AnyBlockingPanel() || DataErrorShown()) return false;
  if (ViewMode == 1) {
    for (int i = 0; i < ListedCount; ++i)
      if (Characters[ListedSlots[i]] == &human) return true;
    return false;
  }
  for (const KNHuman* figure : Showcase)
    if (figure == &human) return true;
  return false;
}
