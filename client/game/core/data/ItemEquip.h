#pragma once
// Decisions about items beside their numbers: may a character wear one, which of its
// requirements are met, the colours of its name and ability lines, the weapon motion of
// its class and the model that shows it.
#include <cstdint>

#include "game/core/data/ItemData.h"

inline constexpr uint32_t kColorGreen = 0xff99ee99;
inline constexpr uint32_t kColorYellow = 0xffffffaa;
inline constexpr uint32_t kColorOrange = 0xffffaa00;
inline constexpr uint32_t kColorNeutral = 0xffaaaaff;

// `level` points at the character's i16 level; `equipment` is its 18 equipped items.
// Slot -1 means any slot; 15 is never allowed; 16 is the mount-equipment place.
bool CanEquipItem(const ItemData* item, const int16_t* level, int slot, int classValue,
                  const ItemData* equipment, int alternativeClassValue, uint8_t flag);
// [0] class allowed, [1] level reached, [2..5] attribute requirements (always 1).
int CheckItemRequirements(uint8_t* result, const ItemData* item, const int16_t* level,
                          int classValue, int alternativeClassValue);

// The ability codes an item's description lists, in their order (the name colour weighs
// the same codes).
inline constexpr int kAbilityRowCodeCount = 51;
inline constexpr int kAbilityRowCodes[kAbilityRowCodeCount] = {
    18, 1,  22, 23, 24, 25, 2,  3,  4,  5,  45, 46, 44, 42, 47, 48, 54, 40, 29, 49, 50, 51, 52, 11, 12, 13,
    14, 26, 74, 7,  8,  9,  10, 60, 62, 64, 65, 66, 53, 67, 68, 73, 78, 79, 80, 81, 82, 84, 83, 150, 154};

uint32_t GetItemNameColor(const ItemData* item);
uint32_t GetAbilityTextColor(uint32_t positionMask, int code, int32_t value);
// The weapon motion type 0..69; an unknown class is logged and gives 0.
int ItemClassToWeaponType(int itemClass);
int GetItemModelIndex(int itemIndex);
