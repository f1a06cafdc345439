/*
 * Gives the text a line of a chat channel starts with, from the fixed table or, where that holds
 * null, from a word of the caller.
 */
#include "game/field/chat/ChatChannelTable.h"

#include "game/field/chat/ChatLineRules.h"

namespace chatchannels {

std::string Prefix(int channel, const char* whisperName, const char* shoutWord) {
  constexpr size_t kLimit = 63;
  if (channel < 0 || channel >= kCount) return {};
  if (kChannels[channel].prefix != nullptr) return kChannels[channel].prefix;
  const char* word = channel == kWhisperChannel ? whisperName : shoutWord;
  std::string prefix = chatline::SlashPrefix(word != nullptr ? word : "");
  // Cutting a long word also drops its closing blank.
  if (prefix.size() > kLimit) prefix.resize(kLimit);
  return prefix;
}

}  // namespace chatchannels
