// Stand-ins until the HUD's switches and camera presets are bound: the keys reach
// them and nothing shows; the automatic attack's level is kept for when its pips are bound.
#include "game/field/KNFieldScene.h"

void KNFieldScene::TogglePkMode() {}
int KNFieldScene::ToggleNKeyOption() { return 1; }
int KNFieldScene::OnEscapeKey() { return 1; }
void KNFieldScene::CycleCameraView() {}
void KNFieldScene::SetAutoAttackLevel(int32_t level) { autoAttackLevel = level; }
