#pragma once
// The eight chat channels of the chat panel: the name shown in the channel list, the short
// name on the channel button, and the prefix a line of the channel starts with.
#include <cstdint>
#include <string>

namespace chatchannels {

inline constexpr int kCount = 8;
inline constexpr int kWhisperChannel = 1, kShoutChannel = 7;
// The string-table entry of the shout command word.
inline constexpr int kShoutWordEntry = 389;
// The channel buttons of the list, in channel order.
inline constexpr uint32_t kFirstButton = 90129;
inline constexpr uint32_t kSelectedColour = 0xFFFFE8A0, kNormalColour = 0xFFE8DCC0;

struct Channel {
  const char* fullName;
  const char* shortName;
  const char* prefix;  // null: "/" + a word + " "
};

inline constexpr Channel kChannels[kCount] = {
    {"Comum", "Comum", ""},
    {"Mensagem Privada", "Privada", nullptr},
    {"Grupo", "Grupo", "="},
    {"Guilda", "Guilda", "-"},
    {"Guilda Aliada", "Aliada", "--"},
    {"Cidadão", "Cidadão", "@@"},
    {"Reino", "Reino", "@"},
    {"Gritar", "Gritar", nullptr},
};

inline uint32_t TextColour(bool selected) { return selected ? kSelectedColour : kNormalColour; }

// The prefix of a channel (at most 63 characters): the whisper channel addresses
// `whisperName`, the shout channel uses `shoutWord`; empty outside 0..7.
std::string Prefix(int channel, const char* whisperName, const char* shoutWord);

}  // namespace chatchannels
