// The water-scroll macro message: handled by the macros themselves, not by the scene.
#include "game/field/KNFieldScene.h"
#include "game/field/npc/MacroFactory.h"

int KNFieldScene::OnMacroMessagePacket(const uint8_t* packet) { return HandleMacroMessage(packet); }
