/*
 * Reads and writes one character's fields in the roster page, a flat byte block where a field's
 * address is its base plus the element size times the character number. Numbers pass through the
 * little-endian helpers and status and equipment through their own codecs, so no struct is laid
 * over the bytes. Character numbers must be 0..3 and slots 0..17, since the accessors compute the
 * address without testing them. The last functions work without a page: they turn a face item into
 * a class and a position into a home zone.
 */
#include "game/pregame/CharacterPage.h"

#include <cstring>

#include "game/core/data/LittleEndian.h"

namespace {

// Each base is the previous one plus four elements: names at 16 take 4 * 16 bytes, so the status
// starts at 80.
constexpr int kX = 0, kY = 8, kNames = 16, kStatus = 80, kEquipment = 272, kGuild = 848, kGold = 856,
              kExperience = 872;
constexpr int kNameSize = 16, kEquipmentSize = kPageEquipmentSlots * kItemDataSize;

// Zone rectangles: left x, top z, right x, bottom z.
constexpr int kHomeZones[5][4] = {
    {2052, 2052, 2171, 2163}, {2432, 1672, 2675, 1767}, {2448, 1966, 2476, 2024},
    {3605, 3090, 3690, 3260}, {1036, 1700, 1072, 1760},
};

}  // namespace

namespace page {

uint16_t MapX(const uint8_t* page, int c) { return ReadU16(page + kX + 2 * c); }
uint16_t MapY(const uint8_t* page, int c) { return ReadU16(page + kY + 2 * c); }

std::string Name(const uint8_t* page, int c) {
  const char* name = reinterpret_cast<const char*>(page + kNames + kNameSize * c);
  return std::string(name, strnlen(name, kNameSize));
}

CharacterStatus Status(const uint8_t* page, int c) { return DecodeCharacterStatus(page + kStatus + kCharacterStatusSize * c); }

void SetStatus(uint8_t* page, int c, const CharacterStatus& status) {
  EncodeCharacterStatus(status, page + kStatus + kCharacterStatusSize * c);
}

ItemData Equipment(const uint8_t* page, int c, int slot) {
  return DecodeItemData(page + kEquipment + kEquipmentSize * c + kItemDataSize * slot);
}

void SetEquipment(uint8_t* page, int c, int slot, const ItemData& item) {
  EncodeItemData(item, page + kEquipment + kEquipmentSize * c + kItemDataSize * slot);
}

uint16_t Guild(const uint8_t* page, int c) { return ReadU16(page + kGuild + 2 * c); }
void SetGuild(uint8_t* page, int c, uint16_t guild) { WriteU16(page + kGuild + 2 * c, guild); }
int32_t Gold(const uint8_t* page, int c) { return ReadI32(page + kGold + 4 * c); }
void SetGold(uint8_t* page, int c, int32_t gold) { WriteU32(page + kGold + 4 * c, static_cast<uint32_t>(gold)); }
int64_t Experience(const uint8_t* page, int c) { return static_cast<int64_t>(ReadU64(page + kExperience + 8 * c)); }

// Position, guild, gold and experience may differ and the characters still count as the same.
bool SameCharacter(const uint8_t* a, const uint8_t* b, int c) {
  const auto same = [&](int offset, int size) { return std::memcmp(a + offset + size * c, b + offset + size * c, size) == 0; };
  return same(kNames, kNameSize) && same(kStatus, kCharacterStatusSize) && same(kEquipment, kEquipmentSize);
}

void Clear(uint8_t* page, int c) {
  // The size is that of one character's element, so the other three characters keep their data.
  const auto clear = [&](int offset, int size) { std::memset(page + offset + size * c, 0, size); };
  clear(kX, 2), clear(kY, 2), clear(kNames, kNameSize), clear(kGuild, 2), clear(kGold, 4), clear(kExperience, 8);
  clear(kStatus, kCharacterStatusSize), clear(kEquipment, kEquipmentSize);
}

}  // namespace page

int ClassOfFaceItem(int face) {
  const int digit = face % 10;
  // Face 21 gives 2, face 37 gives 7 - 6 = 1, face 15 gives 2, and face 41 gives 4, which the next
  // line turns into 0.
  int characterClass = digit == 1 ? face / 10 : digit >= 6 ? digit - 6 : 2;
  return characterClass > 3 || characterClass < 0 ? 0 : characterClass;
}

int16_t SelectedFaceValue(int face) {
  const int digit = face % 10;
  return static_cast<int16_t>(digit == 1 || digit >= 6 ? face : 0);
}

int HomeZoneIndex(int x, int z) {
  for (int i = 0; i < 5; ++i) {
    const int* r = kHomeZones[i];
    if (x >= r[0] && x <= r[2] && z >= r[1] && z <= r[3]) return i;
  }
  return 5;
}
