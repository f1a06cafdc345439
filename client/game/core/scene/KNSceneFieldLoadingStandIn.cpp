// Stand-in for field loading until it lands: no neighbouring field is ever loaded.
#include "game/core/scene/KNScene.h"

void KNScene::LoadField(int) {}
