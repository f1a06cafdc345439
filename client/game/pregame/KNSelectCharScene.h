#pragma once
// Stand-in for the character-selection scene until the pre-game scenes land.
#include "game/core/scene/KNScene.h"

class KNSelectCharScene : public KNScene {
public:
  KNSelectCharScene();
  int InitializeScene() override;
};
