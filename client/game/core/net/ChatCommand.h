#pragma once
// The slash-command record (type 0x334) as the client sends it: the sender's object id in
// the header, the command word at 12 (16 bytes, at most 15 characters and a NUL) and the
// command's text at 28, NUL-terminated. 128 bytes when the text is shorter than 100
// characters, else 288 (a text is cut to the 259 characters that fit).
#include <cstdint>
#include <string_view>
#include <vector>

inline constexpr uint16_t kChatCommandType = 0x334;
inline constexpr int kChatCommandWordOffset = 12, kChatCommandTextOffset = 28;
inline constexpr int kChatCommandShortSize = 128, kChatCommandLongSize = 288;

std::vector<uint8_t> BuildChatCommand(uint16_t senderId, std::string_view word, std::string_view text);
// Builds it from the own object and sends it with the next session key, flushed at once.
void SendChatCommand(std::string_view word, std::string_view text);
