#pragma once
// "ryn_charsel.ini": the character slot last used, per account.
#include <cstdint>

struct LastCharacterSlot {
  uint32_t Key = 0;  // AccountSlotKey of the account
  int32_t Slot = 0;  // 0..15
};

inline constexpr int kLastSlotEntries = 32;
inline constexpr const char* kCharacterSlotFile = "ryn_charsel.ini";

// 32-bit FNV-1a of the account name in lower case.
uint32_t AccountSlotKey(const char* account);
// Reads up to 32 entries; the count (0 without the file).
int LoadLastCharacterSlots(LastCharacterSlot out[kLastSlotEntries]);
// Writes the account's slot first, then the other accounts' entries, at most 32 lines.
void SaveLastCharacterSlot(const char* account, int slot);
