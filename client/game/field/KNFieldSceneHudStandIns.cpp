// Stand-ins until the HUD's camera presets, menu column and minimap are bound: the keys
// and the re-layout reach them and nothing shows.
#include "game/field/KNFieldScene.h"

void KNFieldScene::CycleCameraView() {}
void KNFieldScene::CycleMinimapMode() {}
void KNFieldScene::LayoutHudMenu() {}
