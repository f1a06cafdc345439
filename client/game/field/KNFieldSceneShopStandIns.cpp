// Stand-ins until the shop, market, macro, mission and resurrection records are bound:
// each consumes its record and changes nothing.
#include "game/field/KNFieldScene.h"

int KNFieldScene::OnDailyMissionPacket(const uint8_t*) { return 1; }
int KNFieldScene::OnSpecialShopList(const uint8_t*) { return 1; }
int KNFieldScene::OnMacroMessagePacket(const uint8_t*) { return 1; }
int KNFieldScene::OnMarketListPacket(const uint8_t*) { return 1; }
// The donation shop's buttons, the trash and mission prompts and the market's tabs: nothing
// is sent or shown.
int KNFieldScene::OnDonateShopControl(uint32_t) { return 1; }
void KNFieldScene::PromptTrashCleanup() {}
void KNFieldScene::ShowDailyMissionPanel(bool) {}
void KNFieldScene::ShowMarketTab(int) {}
