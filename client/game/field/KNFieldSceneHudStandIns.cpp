// Stand-ins until the HUD's camera presets and minimap are bound: the keys reach them and
// nothing shows.
#include "game/field/KNFieldScene.h"

void KNFieldScene::CycleCameraView() {}
void KNFieldScene::CycleMinimapMode() {}
