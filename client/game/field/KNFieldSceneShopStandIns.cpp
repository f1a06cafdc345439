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
// The trash cleanup's question: nothing is asked.
void KNFieldScene::PromptTrashCleanup() {}
