// Stand-ins until the field's text lists and minimap data are bound: the help, interface
// and quest lists stay empty, the quest tabs keep their layout captions, and the minimap
// has no fixed places.
#include <algorithm>

#include "game/field/KNFieldScene.h"
#include "game/field/MinimapRecords.h"

MinimapRecord g_MinimapRecords[kMinimapRecords];

void LoadMinimapData() { std::fill(std::begin(g_MinimapRecords), std::end(g_MinimapRecords), MinimapRecord{}); }

void KNFieldScene::BuildTextLists() {}

void KNFieldScene::ShowQuestTypeNames() {}

// The destination list of a portal item: nothing is shown.
void KNFieldScene::ShowPortalListWindow(bool, int32_t) {}
