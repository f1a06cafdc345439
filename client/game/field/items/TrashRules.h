#pragma once
// Which inventory items the trash cleanup counts as junk: cheap, unrefined, ordinary items
// that are not kept for their use (quest, mount, currency and other kept numbers).
#include "game/core/data/ItemData.h"

bool IsTrashItem(const ItemData& item);
