// Stand-ins until item use is bound.
#include "game/field/KNFieldScene.h"

// Item keys: no item is used while item use is not bound, so the keys go on to the next
// hotkey.
int KNFieldScene::UseHotkeyItem(int) { return 0; }
int KNFieldScene::UseHpPotion() { return 0; }
int KNFieldScene::UseMpPotion() { return 0; }
int KNFieldScene::FeedMount() { return 0; }
// The multi-selection panel's choices: nothing is chosen or used.
void KNFieldScene::ToggleItemChoice(int) {}
void KNFieldScene::ClearItemChoices() {}
void KNFieldScene::UseItemWithChoices() {}
