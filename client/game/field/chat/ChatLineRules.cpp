/*
 * Takes typed chat lines apart by plain text rules, without touching the scene or any shared
 * state. FindLocalCommand strips a channel mark or a "/word " head and lets IsLocalCommand judge
 * what remains, while SlashWords and SplitSlashCommand cut a slash line into bounded pieces. The
 * results are owned strings, so they outlive the views passed in.
 */
#include "game/field/chat/ChatLineRules.h"

#include <algorithm>
#include <cctype>

namespace chatline {

std::string SlashPrefix(std::string_view word) {
  std::string prefix;
  prefix.reserve(word.size() + 2);
  prefix.append(1, '/').append(word).append(1, ' ');
  return prefix;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // The cast matters: tolower is undefined for a negative char, which accented letters
           // can be.
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

namespace {

bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

bool StartsWithNoCase(std::string_view text, std::string_view start) {
  return text.size() >= start.size() && EqualsNoCase(text.substr(0, start.size()), start);
}

std::string_view SkipBlanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  return text;
}

}  // namespace

bool IsChannelToggleCommand(std::string_view text) {
  for (std::string_view word : {"kingdomchat", "partychat", "whisper", "guildchat"})
    if (text.substr(0, word.size()) == word) {
      const std::string_view rest = text.substr(word.size());
      if (rest.empty() || rest == " on" || rest == " off") return true;
    }
  return false;
}

bool IsLocalCommand(std::string_view text) {
  // The check of the next character keeps "/limpar" from matching "/limparty".
  for (std::string_view command : {"/efeito", "/help", "/limparlixo", "/limpar"})
    if (StartsWithNoCase(text, command) && (text.size() == command.size() || text[command.size()] == ' '))
      return true;
  return false;
}

std::optional<std::string> FindLocalCommand(std::string_view text, std::string_view firstWord,
                                            std::string_view secondWord) {
  if (IsLocalCommand(text)) return std::string(text);
  // Doubled marks must come before single ones: "--/help" tested against "-" first would leave
  // "-/help", which is no local command.
  for (std::string_view mark : {"--", "-", "@@", "@", "="})
    if (text.substr(0, mark.size()) == mark) {
      const std::string_view rest = SkipBlanks(text.substr(mark.size()));
      if (IsLocalCommand(rest)) return std::string(rest);
      return std::nullopt;
    }
  for (std::string_view word : {firstWord, secondWord}) {
    if (word.empty()) continue;
    const std::string head = SlashPrefix(word);
    // The head must match in exact case and have text after it; otherwise the second word gets its
    // turn.
    if (text.size() <= head.size() || text.substr(0, head.size()) != head) continue;
    const std::string_view rest = SkipBlanks(text.substr(head.size()));
    if (IsLocalCommand(rest)) return std::string(rest);
  }
  return std::nullopt;
}

std::vector<std::string> SlashWords(std::string_view line, size_t count) {
  std::vector<std::string> words;
  if (line.empty() || line.front() != '/') return words;
  size_t at = 1;
  while (words.size() < count) {
    while (at < line.size() && IsBlank(line[at])) ++at;
    if (at >= line.size()) break;
    const size_t end = std::find_if(line.begin() + static_cast<std::ptrdiff_t>(at), line.end(), IsBlank) - line.begin();
    const size_t limit = words.empty() ? kWordLimit : kTextLimit;
    words.emplace_back(line.substr(at, std::min(end - at, limit)));
    // Goes on from the word's real end, not from the cut, so the tail of an overlong word is not
    // read as the next word.
    at = end;
  }
  return words;
}

SlashCommand SplitSlashCommand(std::string_view line, const std::string& word) {
  const size_t blank = line.find(' ');
  if (blank == std::string_view::npos || blank + 1 >= line.size()) return {word, {}};
  const std::string_view arguments = SkipBlanks(line.substr(blank + 1));
  // The name starts after the slash, which the caller must have checked: in "/abc de" the blank is
  // at 4, so 3 characters are taken from 1.
  return {std::string(line.substr(1, std::min(blank - 1, kWordLimit))),
          std::string(arguments.substr(0, std::min(arguments.size(), kTextLimit)))};
}

}  // namespace chatline
