/*
 * Copies the account part of a login packet from fixed offsets into the player data; the
 * destination arrays set the lengths, so resizing one changes how much is read.
 */
#include "game/core/scene/AccountData.h"

#include <cstring>

#include "game/core/data/LittleEndian.h"
#include "game/core/scene/ObjectManager.h"

void ApplyAccountData(const uint8_t* packet, ObjectManager& objects) {
  std::memcpy(objects.CharacterPage, packet + 32, sizeof objects.CharacterPage);
  std::memcpy(objects.StorageItems, packet + 936, sizeof objects.StorageItems);
  objects.storageGold = ReadI32(packet + 1960);
  std::memset(objects.PendingLetters, 0, sizeof objects.PendingLetters);
}
