#pragma once
// Stand-in for the server-selection scene until the pre-game scenes land.
#include "game/core/scene/KNScene.h"

class KNSelectServerScene : public KNScene {
public:
  KNSelectServerScene();
  int InitializeScene() override;

private:
  void LoadBackdrop();
};
