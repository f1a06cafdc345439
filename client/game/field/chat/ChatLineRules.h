#pragma once
// The rules of a typed chat line that need no scene: the channel toggle words, the local
// commands and the words of a slash command, each read no further than its field.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace chatline {

inline constexpr size_t kWordLimit = 15, kTextLimit = 255;

// "/" + word + " ": the start of a line addressed to a name or a command word.
std::string SlashPrefix(std::string_view word);
// Whether two texts are equal, ASCII letters in any case.
bool EqualsNoCase(std::string_view a, std::string_view b);
// Exactly "kingdomchat", "partychat", "whisper" or "guildchat", alone or with " on"/" off".
bool IsChannelToggleCommand(std::string_view text);
// Whether the line starts (ASCII letters in any case) with "/efeito", "/help", "/limparlixo"
// or "/limpar", followed by its end or a blank.
bool IsLocalCommand(std::string_view text);
// The local command a line holds: the line itself; the rest after a channel mark ("--", "-",
// "@@", "@", "=") and blanks; or, for "/" + one of the two words + " " + rest, the rest after
// its blanks. Nothing when none of them is a local command.
std::optional<std::string> FindLocalCommand(std::string_view text, std::string_view firstWord,
                                            std::string_view secondWord);
// The blank-separated words after a leading '/' (as "/%s %s %s" reads them), at most
// `count`; the first is cut to 15 characters, the others to 255.
std::vector<std::string> SlashWords(std::string_view line, size_t count);
// A slash command's name and arguments: with a blank after the word and text after it, the
// characters between '/' and that blank (15 at most) and the text after the blank and any
// further blanks (255 at most); else `word` and no arguments.
struct SlashCommand {
  std::string name;
  std::string arguments;
};
SlashCommand SplitSlashCommand(std::string_view line, const std::string& word);

}  // namespace chatline
