// Stand-ins until the HUD's camera presets and menu column are bound: the keys
// and the re-layout reach them and nothing shows.
#include "game/field/KNFieldScene.h"

void KNFieldScene::CycleCameraView() {}
void KNFieldScene::LayoutHudMenu() {}
