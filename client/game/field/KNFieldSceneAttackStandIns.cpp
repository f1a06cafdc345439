// Stand-in until the attack results are bound: consumes the record, shows nothing.
#include "game/field/KNFieldScene.h"

int KNFieldScene::OnAttackResult(const uint8_t*) { return 1; }
