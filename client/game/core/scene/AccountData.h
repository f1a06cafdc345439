#pragma once
// The account data of an accepted login (type 0x10A, 1964 bytes): what it changes in the
// player data. The server-selection scene takes it after a login, the field scene after a
// server transfer; each then does its own part.
#include <cstdint>

class ObjectManager;

inline constexpr uint16_t kLoginAcceptedType = 0x10A;
inline constexpr uint16_t kLoginAcceptedSize = 1964;

// The roster page (+32), the storage (+936) and its gold (+1960); the letter lines of the
// last login are cleared. The caller checked the size.
void ApplyAccountData(const uint8_t* packet, ObjectManager& objects);
