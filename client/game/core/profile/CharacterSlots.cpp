/*
 * Remembers each account's last character slot in a text file, keyed by a hash of the name so that
 * letter case does not matter. Saving reads the old entries and rewrites the whole file, newest
 * first.
 */
#include "game/core/profile/CharacterSlots.h"

#include <cstdio>

#include "game/core/data/DataFile.h"

uint32_t AccountSlotKey(const char* account) {
  uint32_t hash = 0x811c9dc5u;
  // A null account hashes like an empty name.
  for (const char* p = account; p && *p; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c + ('a' - 'A'));
    hash = (hash ^ c) * 16777619u;
  }
  return hash;
}

int LoadLastCharacterSlots(LastCharacterSlot out[kLastSlotEntries]) {
  DataFile file = OpenDataFile(kCharacterSlotFile, "r");
  if (!file) return 0;
  int count = 0;
  char line[128];
  while (count < kLastSlotEntries && std::fgets(line, sizeof line, file.get())) {
    unsigned key = 0;
    int slot = -1;
    // Malformed lines and slots outside 0..15 take up no entry.
    if (std::sscanf(line, "last_slot.%8x=%d", &key, &slot) == 2 && slot >= 0 && slot <= 15)
      out[count++] = {key, slot};
  }
  return count;
}

void SaveLastCharacterSlot(const char* account, int slot) {
  LastCharacterSlot entries[kLastSlotEntries];
  // Must come before the open below, since mode "w" empties the file.
  const int count = LoadLastCharacterSlots(entries);
  const uint32_t key = AccountSlotKey(account);
  DataFile file = OpenDataFile(kCharacterSlotFile, "w");
  if (!file) return;
  std::fprintf(file.get(), "last_slot.%08x=%d\n", key, slot);
  int written = 1;
  // The new line counts as one, so with 32 other accounts stored the last of them drops out.
  for (int i = 0; i < count && written < kLastSlotEntries; ++i) {
    if (entries[i].Key == key) continue;
    std::fprintf(file.get(), "last_slot.%08x=%d\n", entries[i].Key, entries[i].Slot);
    ++written;
  }
}
