// Stand-ins until the item records are bound: each consumes its record and changes nothing.
#include "game/field/KNFieldScene.h"

int KNFieldScene::OnItemReceived(const uint8_t*) { return 1; }
int KNFieldScene::OnSetItemSlot(const uint8_t*) { return 1; }
int KNFieldScene::OnShopList(const uint8_t*) { return 1; }
int KNFieldScene::OnItemMove(const uint8_t*) { return 1; }
int KNFieldScene::OnItemSold(const uint8_t*) { return 1; }
