// Slash commands typed in the chat line: most go to the server as a command record, a few
// are renamed, kept for the frame step's delayed send, checked first or answered locally.
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "game/characters/KNHuman.h"
#include "game/core/TimerManager.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/SkillRules.h"
#include "game/core/net/ChatCommand.h"
#include "game/core/net/SendPacket.h"
#include "game/field/KNFieldScene.h"
#include "game/field/chat/ChatLineRules.h"
#include "game/field/chat/ChatRows.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SEditableText.h"

namespace {

// Turns a typed slash line into a command for the server. RunSlashCommand takes out the command
// word and compares it with fixed words and with localised ones from the string table, which are
// replaced by the fixed name that is sent. Relocation keeps its text, and the kingdom words keep a
// finished packet, for a delayed send; other commands go out throttled at once. Kept and sent
// packets are echoed in the chat list, while refused commands return before that point.
constexpr uint32_t kCommandEchoColour = 0xFFFFFF00;
constexpr int kCommandEchoSplit = 55, kReplyLabelEntry = 61;
constexpr int kRelocateEntry = 234, kShoutEntry = 389, kCreateEntry = 386, kHandOverEntry = 387;
constexpr int kKickEntry = 391, kWarEntry = 390, kLockEntry = 496, kUnlockEntry = 497;
constexpr int kCreateRefusedEntry = 370, kHandOverRefusedEntry = 373;
constexpr uint32_t kLinePanel = 65670;

uint32_t Now() { return g_TimerManager != nullptr ? g_TimerManager->GetServerTime() : 0; }

// An empty table entry matches nothing; without that test a line with no command word would equal
// it and run the command.
bool Is(const std::string& word, int entry) {
  const char* text = StrDef(entry);
  return text[0] != '\0' && word == text;
}

bool IsAnyOf(const std::string& word, std::initializer_list<const char*> words) {
  for (const char* w : words)
    if (word == w) return true;
  return false;
}

}  // namespace

// Mid-walk (its route between 0 and 0.9 done) the own character starts no summon, kingdom or
// title command.
bool KNFieldScene::OwnCharacterMidAction() const {
  // Both bounds are exclusive, so a route at 0.5 blocks and one at 0 or 0.9 does not. A null
  // player counts as not walking, so callers that use Player must still check it.
  return Player != nullptr && Player->RouteFraction > 0 && Player->RouteFraction < 0.9f;
}

void KNFieldScene::RememberSlashWord(std::string_view word) {
  // The first word ever stored fills all the slots, so going back through the history meets no
  // blank entry. Later, a word equal to the newest one is not stored again.
  if (slashHistoryWords[0][0] == '\0') {
    for (auto& entry : slashHistoryWords) std::snprintf(entry, sizeof entry, "%.*s", static_cast<int>(word.size()), word.data());
  } else if (word != std::string_view(slashHistoryWords[0], strnlen(slashHistoryWords[0], sizeof slashHistoryWords[0]))) {
    // Moves slots 0 to 3 into 1 to 4 and drops the oldest word. The ranges overlap, hence memmove,
    // and the array needs at least five slots.
    std::memmove(slashHistoryWords[1], slashHistoryWords[0], sizeof slashHistoryWords[0] * 4);
    std::snprintf(slashHistoryWords[0], sizeof slashHistoryWords[0], "%.*s", static_cast<int>(word.size()), word.data());
  }
  slashWordIndex = 0;
}

void KNFieldScene::RunSlashCommand(const std::string& line) {
  const std::vector<std::string> words = chatline::SlashWords(line, 2);
  const std::string word = words.empty() ? std::string() : words[0];
  // Handled before whisperName and the history are written, so relocating changes neither. Without
  // a second word the kept text is empty.
  if (IsAnyOf(word, {"relo", "Relocate", "relocate"}) || Is(word, kRelocateEntry)) {
    std::snprintf(delayedText, sizeof delayedText, "%s", words.size() > 1 ? words[1].c_str() : "");
    delayedSendState[2] = 2;
    actionStamp6 = Now();
    ClearChatLine(true);
    if (SControl* panel = Control(kLinePanel)) panel->SetVisible(0);
    if (control65672 != nullptr) control65672->SetVisible(0);
    return;
  }
  // Written before the command is checked, so a refused command also changes whisperName and
  // enters the history.
  std::snprintf(whisperName, sizeof whisperName, "%s", word.c_str());
  RememberSlashWord(word);
  chatline::SlashCommand command = chatline::SplitSlashCommand(line, word);
  std::string sentName = command.name;
  // When true, the finished packet goes to the delayed slot instead of being sent here.
  bool keep = false;
  if (word == "summonguild") {
    if (OwnCharacterMidAction()) return;
  } else if (IsAnyOf(word, {"king", "kingdom", "King", "Kingdom"})) {
    if (OwnCharacterMidAction()) return;
    keep = true;
  } else if (Is(word, kShoutEntry)) {
    sentName = "spk";
    std::snprintf(whisperName, sizeof whisperName, "%s", StrDef(kShoutEntry));
  } else if (Is(word, kCreateEntry)) {
    // A missing player counts as having a guild, so creation is refused with the same notice as a
    // bad name.
    const bool guildless = Player != nullptr && Player->GuildRank == 0;
    if (!guildless || !IsValidInputText(command.arguments.c_str(), false)) {
      ShowNoticeBar(StrDef(kCreateRefusedEntry), 2000);
      return;
    }
    sentName = "create";
  } else if (Is(word, kHandOverEntry)) {
    // Ranks 3 to 9 pass; rank 2, rank 10 or a missing player gets the notice and nothing is sent.
    if (Player == nullptr || Player->GuildRank < 3 || Player->GuildRank > 9) {
      ShowNoticeBar(StrDef(kHandOverRefusedEntry), 2000);
      return;
    }
    sentName = "handover";
  } else if (Is(word, kKickEntry)) {
    sentName = "getout";
  } else if (Is(word, kWarEntry)) {
    sentName = "war";
  } else if (word == "srv") {
    // Swallowed: neither sent nor echoed, though the word is already in the history.
    return;
  } else if (Is(word, kLockEntry)) {
    sentName = "item_lock";
  } else if (Is(word, kUnlockEntry)) {
    sentName = "item_unlock";
  } else if (word == "tab") {
    if (OwnCharacterMidAction() || Player == nullptr) return;
    // A request for the guild name the player already has ends here. The length limit lets a name
    // that fills its array without a closing NUL be compared correctly.
    if (command.arguments == std::string(Player->GuildName, strnlen(Player->GuildName, sizeof Player->GuildName)))
      return;
    std::snprintf(g_TitleRequestText, sizeof g_TitleRequestText, "%s", command.arguments.c_str());
    std::snprintf(g_TitleRequestName, sizeof g_TitleRequestName, "%s", OwnChatName().c_str());
  } else if (word == "amigo" || word == "amigos") {
    // Gets the whole line, since the friend commands need a third word that was not split off
    // here.
    RunFriendCommand(line);
    return;
  }
  const std::vector<uint8_t> packet = BuildChatCommand(OwnObjectId(), sentName, command.arguments);
  if (keep) {
    // The whole packet is copied, so the buffer must hold the longest one that can be built. There
    // is a single slot: a second kingdom command before the delayed send replaces the first.
    std::memcpy(delayedChatPacket, packet.data(), packet.size());
    delayedSendState[3] = 1;
    actionStamp7 = Now();
  } else {
    // The send gets a writable copy, because the built packet is const.
    std::vector<uint8_t> sent = packet;
    SendPacketThrottled(sent.data(), static_cast<int>(sent.size()));
  }
  EchoSlashCommand(word, command.arguments);
}

// "/amigo" alone opens the friends panel; "/amigo add NAME" and "/amigo del NAME" ask the
// server to add or remove a friend.
void KNFieldScene::RunFriendCommand(const std::string& line) {
  const std::vector<std::string> words = chatline::SlashWords(line, 3);
  // A verb without a name, such as "/amigo add", also lands here and toggles the panel.
  if (words.size() < 3) {
    ToggleFriendsPanel();
  } else if (chatline::EqualsNoCase(words[1], "add") || chatline::EqualsNoCase(words[1], "adicionar")) {
    SendFriendRequest(1, words[2].c_str());
  } else if (chatline::EqualsNoCase(words[1], "del") || chatline::EqualsNoCase(words[1], "remover") || chatline::EqualsNoCase(words[1], "remove")) {
    SendFriendRequest(2, words[2].c_str());
  }
  // Reached on every path; an unknown verb followed by a name does nothing but clear the line.
  ClearChatLine(false);
}

void KNFieldScene::EchoSlashCommand(const std::string& word, const std::string& arguments) {
  const std::string name = OwnChatName();
  // Replies show the localised label in place of the typed word. Another command, such as war,
  // gives "[NAME] : war> " before its arguments.
  const std::string head = word == "r" || word == "re" ? "[" + name + "] [" + StrDef(kReplyLabelEntry) + "]> "
                                                       : "[" + name + "] : " + word + "> ";
  chatrows::AddSplit(chatList, head, name, arguments, 0, kCommandEchoSplit, kCommandEchoColour, chatrows::kWideRow);
  lastChatTime = Now();
}
