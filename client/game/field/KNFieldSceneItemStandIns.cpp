// Stand-ins until the item records are bound: each consumes its record and changes nothing.
#include "game/field/KNFieldScene.h"

int KNFieldScene::OnItemReceived(const uint8_t*) { return 1; }
int KNFieldScene::OnSetItemSlot(const uint8_t*) { return 1; }
int KNFieldScene::OnShopList(const uint8_t*) { return 1; }
int KNFieldScene::OnItemMove(const uint8_t*) { return 1; }
int KNFieldScene::OnItemSold(const uint8_t*) { return 1; }
// Item keys: no item is used while item use is not bound, so the keys go on to the next
// hotkey.
int KNFieldScene::UseHotkeyItem(int) { return 0; }
int KNFieldScene::UseHpPotion() { return 0; }
int KNFieldScene::UseMpPotion() { return 0; }
int KNFieldScene::FeedMount() { return 0; }
