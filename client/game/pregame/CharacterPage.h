#pragma once
// The roster page: four characters of an account side by side (904 bytes, each field an
// array of four), as the login acceptance, the character list and the create and delete
// answers carry it; and the rules the character scene reads from it.
#include <array>
#include <cstdint>
#include <string>

#include "game/core/data/CharacterStatus.h"
#include "game/core/data/ItemData.h"

inline constexpr int kCharacterPageSize = 904;
inline constexpr int kPageCharacters = 4;
inline constexpr int kRosterPages = 4;
inline constexpr int kRosterSlots = kRosterPages * kPageCharacters;
inline constexpr int kPageEquipmentSlots = 18;

// Roster slot r is character r mod 4 of page r div 4.
using RosterPages = std::array<std::array<uint8_t, kCharacterPageSize>, kRosterPages>;

namespace page {
uint16_t MapX(const uint8_t* page, int c);
uint16_t MapY(const uint8_t* page, int c);
// The name (at most 16 bytes; the field need not end with a NUL); empty = empty slot.
std::string Name(const uint8_t* page, int c);
CharacterStatus Status(const uint8_t* page, int c);
void SetStatus(uint8_t* page, int c, const CharacterStatus& status);
ItemData Equipment(const uint8_t* page, int c, int slot);
void SetEquipment(uint8_t* page, int c, int slot, const ItemData& item);
uint16_t Guild(const uint8_t* page, int c);
void SetGuild(uint8_t* page, int c, uint16_t guild);
int32_t Gold(const uint8_t* page, int c);
void SetGold(uint8_t* page, int c, int32_t gold);
int64_t Experience(const uint8_t* page, int c);
// True when name, status and equipment of character c are the same on both pages.
bool SameCharacter(const uint8_t* a, const uint8_t* b, int c);
// Clears the character's position, name, guild, gold, experience, status and equipment.
void Clear(uint8_t* page, int c);
}  // namespace page

// The class a face item shows: index g with g mod 10 = 1 gives g div 10, g mod 10 of 6 or
// more gives g mod 10 - 6, anything else 2; a class above 3 counts as 0.
int ClassOfFaceItem(int face);
// The face item kept for the field's level notice: the face when its class reads from it
// (g mod 10 of 1 or 6..9), else 0.
int16_t SelectedFaceValue(int face);

// The home zone whose rectangle holds (x, z), edges included: 0..4, or 5 for none.
int HomeZoneIndex(int x, int z);
