// Stand-ins until the own character's routes, the attack lock and the mouse actions are
// bound: the frame step calls them in their place in its order; they change nothing.
#include "game/field/KNFieldScene.h"

void KNFieldScene::UpdateAutoAttackState(uint32_t) {}
void KNFieldScene::SendMoveRoute(uint32_t) {}
void KNFieldScene::RequestResurrection(KNHuman*) {}
