// Stand-ins until the characters entering view, the world entry, the return to character
// selection and the server transfer are bound in the field: each consumes its record and
// changes nothing (the character list only in its one size, which the table checks).
#include "game/field/KNFieldScene.h"

int KNFieldScene::OnCreateHuman(const uint8_t*) { return 1; }
int KNFieldScene::OnLoginAcceptedPacket(const uint8_t*) { return 1; }
int KNFieldScene::OnEnterWorldResult(const uint8_t*) { return 1; }
int KNFieldScene::OnSaveCharacterPacket(const uint8_t*) { return 1; }
int KNFieldScene::OnCharacterListPacket(const uint8_t*) { return 1; }
int KNFieldScene::OnServerTransfer(const uint8_t*) { return 1; }
