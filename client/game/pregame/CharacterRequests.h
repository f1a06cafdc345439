#pragma once
// What the character scene sends: each record zero-filled, the header's Type and Size set
// and the own object id as its ID; texts are copied bounded into their fields.
#include <cstdint>
#include <string_view>
#include <vector>

inline constexpr uint16_t kCharListAckType = 0x1E0, kNumericPasswordType = 0xFDE, kCreateCharacterType = 0x20F,
                          kDeleteCharacterType = 0x211, kEnterWorldType = 0x213, kCharSlotActionType = 0xFAA,
                          kKeepAliveType = 0x3A0;
inline constexpr int kCharListAckSize = 16, kNumericPasswordSize = 32, kCreateCharacterSize = 36,
                     kDeleteCharacterSize = 48, kEnterWorldSize = 32, kCharSlotActionSize = 52, kKeepAliveSize = 12;

// Asks for the character list (a zero word at 12).
std::vector<uint8_t> CharListAck();
// The numeric password at 12 (at most 14 characters, a NUL only when shorter), the mode at
// 28: 0 check it, 1 set it as the new password.
std::vector<uint8_t> NumericPasswordRequest(std::string_view text, uint8_t mode);
// Roster index at 12, name at 16 (16 bytes), class 0..3 at 32.
std::vector<uint8_t> CreateCharacterRequest(int32_t index, std::string_view name, int32_t characterClass);
// Roster index at 12, the page's name at 16, the typed text at 32.
std::vector<uint8_t> DeleteCharacterRequest(int32_t index, std::string_view name, std::string_view typed);
// Roster index at 12.
std::vector<uint8_t> EnterWorldRequest(int32_t index);
// 0 at 12, roster index at 16, the page's name at 20, the confirmation name at 36.
std::vector<uint8_t> CharSlotActionRequest(int32_t index, std::string_view name, std::string_view confirmation);
std::vector<uint8_t> KeepAlive();

// Sends a record with the next session key and flushes.
void SendRequest(std::vector<uint8_t> packet);
