#pragma once
// The numbers of an item: its abilities, refine level and amount. Pure functions over the
// item, the item table and, for the equipment sum, the character's record.
#include <cstdint>

#include "game/core/data/CharacterRecord.h"
#include "game/core/data/ItemData.h"

// The item's value for an ability, with every rule.
int32_t GetItemAbility(const ItemData* item, int code);
// The kind's table value and effects, scaled by the item's refine; own pairs do not count.
int32_t GetItemListAbility(const ItemData* item, int code);
// Table value, table effects and own pairs, without refine scaling.
int32_t GetItemBaseAbility(const ItemData* item, int code);
// The item's own effect pairs only.
int32_t SumItemEffect(const ItemData* item, int code);
// The item's own effect pairs, scaled by refine.
int32_t GetItemEffectTotal(const ItemData* item, int code);
// Over the 18 equipped items of the record.
int32_t GetEquipAbility(const CharacterRecord* record, int code);

int32_t GetItemRefineLevel(const ItemData* item);  // 0..16; the raw value for 786, 1936, 1937
int32_t GetItemRefineValue(const ItemData* item);
int32_t GetItemRefineTier(const ItemData* item);
int32_t GetItemRefineVariant(const ItemData* item);
int32_t GetItemRefineCode(const ItemData* item);
bool ItemHasRefineEffect(const ItemData* item);

int32_t GetItemAmount(const ItemData* item);
void SetItemAmount(ItemData* item, int32_t amount);

// Stats of the mounts 2360..2389 (records 20..49) and of the items 3980..3999 (records
// 0..19): the values of abilities 2, 60, 40 and 54, then two unused words.
extern const int32_t g_MountStats[50][6];
