#pragma once
// The pure rules behind a character's look: how an item shows as a look part, which
// items are costumes and mounts, the mount item's model and look, and the mount gauge.
#include <cstdint>

#include "game/characters/look/HumanLook.h"
#include "game/core/data/ItemData.h"

inline constexpr int kSpecialMount = 2387;

// The item-list kind byte (byte 142) of an item index; 0 for no item.
uint8_t ItemKindByte(int item);
// The look part of an item index by the part rule; (0, 0) for no item.
LookPart ItemLookPart(int item);
// Helm items whose look leaves the helm part alone (3500, 3501, 3502, 3507).
bool KeepsHelmPart(int item);
// The item of an equipment entry of the own record: 0 for an empty entry (index 0 or
// negative) and for an index beyond the item list (logged once).
int RecordItem(const ItemData& entry);

// A costume in the look words: the whole word in 4150..4200 or 4300..4420.
bool IsLookWordCostume(int word);
// Costumes that the skin build draws through the costume skin (range 4300..4420 not for
// class 29).
bool UsesCostumeSkin(int costume, int32_t classCode);
// The costume ranges 4150..4199 and 4300..4420.
bool IsCostumeRange(int costume);

// 2382 and 2383 are mounted as 2387.
int MountAlias(int item);
bool IsMountItem(int item);
// The item whose model and abilities show a mount item.
int MountModelItem(int item);

// What a mount item sets beside its model's two parts; -1 leaves a value as it is.
struct MountPartRule {
  int part2Mesh = 0;
  uint8_t grades[3] = {};
  int part01Mesh = -1, part01Texture = -1;
  int mountType = -1;
};
MountPartRule MountPartRuleOf(int item, int modelItem, bool special, int grade, uint16_t part0Mesh,
                              uint16_t modelMesh);
float MountScaleOf(int32_t mountType, uint16_t part0Mesh, int modelItem);

// The mount gauge's row for a mount item and its model item, and the gauge maximum of a
// row; a row beyond the 28-entry table reads its last entry (no capacity), logged once.
int MountCapacityIndex(int item, int modelItem);
int32_t MountCapacity(int row);

// The variant a body model is drawn with: 2 for the classes 4, 8, 36, 39, 40, 60 and 63
// unless they wear a costume of the costume ranges; `value` otherwise.
int GetCostumeSkinVariant(int value, int16_t costume, int32_t classCode);
