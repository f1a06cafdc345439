// Stand-ins until the shop, market, macro, mission and resurrection records are bound:
// each consumes its record and changes nothing.
#include "game/field/KNFieldScene.h"

int KNFieldScene::OnDailyMissionPacket(const uint8_t*) { return 1; }
int KNFieldScene::OnResurrectEnablePacket(const uint8_t*) { return 1; }
int KNFieldScene::OnResurrectOfferPacket(const uint8_t*) { return 1; }
int KNFieldScene::OnSpecialShopList(const uint8_t*) { return 1; }
int KNFieldScene::OnMacroMessagePacket(const uint8_t*) { return 1; }
int KNFieldScene::OnMarketListPacket(const uint8_t*) { return 1; }
int KNFieldScene::OnShopPrice(const uint8_t*) { return 1; }
int KNFieldScene::OnListRows28Packet(const uint8_t*) { return 1; }
// Item use from a grid and the typed-text prompt of an item: nothing is used or asked.
void KNFieldScene::UseItemFromGrid(SGridControlItem*, int32_t, int32_t, int32_t, int32_t) {}
void KNFieldScene::PromptItemTextInput(SGridControlItem*, int32_t, int32_t) {}
// The question box's OK, the donation shop's buttons, the trash and mission prompts, the
// market's tabs, the inspect request and the item's typed text: nothing is sent or shown.
int KNFieldScene::OnConfirmDialog(uint32_t) { return 1; }
int KNFieldScene::OnDonateShopControl(uint32_t) { return 1; }
void KNFieldScene::PromptTrashCleanup() {}
void KNFieldScene::ShowDailyMissionPanel(bool) {}
void KNFieldScene::ShowMarketTab(int) {}
void KNFieldScene::RequestInspect(int32_t) {}
void KNFieldScene::SubmitItemText() {}
