// Stand-ins until the shop, market, macro, mission and resurrection records are bound:
// each consumes its record and changes nothing.
#include "game/field/KNFieldScene.h"

int KNFieldScene::OnDailyMissionPacket(const uint8_t*) { return 1; }
int KNFieldScene::OnSpecialShopList(const uint8_t*) { return 1; }
int KNFieldScene::OnMacroMessagePacket(const uint8_t*) { return 1; }
int KNFieldScene::OnMarketListPacket(const uint8_t*) { return 1; }
