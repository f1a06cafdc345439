// Stand-ins until the HUD's camera presets and menu column are bound: the keys
// and the re-layout reach them and nothing shows.
#include "game/field/KNFieldScene.h"
#include "game/ui/TouchHud.h"

void KNFieldScene::CycleCameraView() {}
void KNFieldScene::LayoutHudMenu() {}
// The touch HUD's buttons: no touch HUD is made on the desktop.
void TouchHud::OnAction(int) {}
