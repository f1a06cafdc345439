// Stand-ins until the HUD's camera presets and minimap are bound: the keys reach them and
// nothing shows; the automatic attack's level is kept for when its pips are bound.
#include "game/field/KNFieldScene.h"

void KNFieldScene::CycleCameraView() {}
void KNFieldScene::CycleMinimapMode() {}
void KNFieldScene::SetAutoAttackLevel(int32_t level) { autoAttackLevel = level; }
