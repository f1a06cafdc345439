// The chat line: browsing its history, the flood rule, the words the client handles itself,
// channel lines, said lines with their echo and the own speech bubble. Slash commands are in
// KNFieldSceneSlashCommands.cpp.
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "game/characters/KNHuman.h"
#include "game/core/TimerManager.h"
#include "game/core/data/GameTables.h"
#include "game/core/net/ChatCommand.h"
#include "game/core/net/SendPacket.h"
#include "game/core/scene/ObjectManager.h"
#include "game/field/KNFieldScene.h"
#include "game/field/chat/ChatChannelTable.h"
#include "game/field/chat/ChatLineRules.h"
#include "game/field/chat/ChatRows.h"
#include "game/render/RenderDevice.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SEditableText.h"
#include "game/ui/controls/SListBox.h"
#include "game/windows/options/ChatChannels.h"
#include "game/windows/options/OptionGlobals.h"

namespace {

constexpr uint32_t kLinePanel = 65670;
constexpr int kHistoryLimit = 127, kFloodEntry = 33, kLocalWordEntry = 191, kShoutWordEntry = 389;
constexpr uint32_t kFloodWindowMs = 4000;
constexpr uint32_t kSaidEchoColour = 0xFFFFAAAA, kSystemLineColour = 0xFFFFAAAA;
constexpr int kChannelEchoSplit = 55, kSaidEchoSplit = 40;
constexpr uint16_t kPartyCode = 1, kGuildCode = 3;

// Without a timer the time is 0, which the flood rule reads as an empty slot and lets pass.
uint32_t Now() { return g_TimerManager != nullptr ? g_TimerManager->GetServerTime() : 0; }

// Stops at the terminator or at `size`, so a field filled to its end is not read beyond it.
std::string Bounded(const char* text, size_t size) { return std::string(text, strnlen(text, size)); }

// How a line whose first characters name a channel travels.
struct ChannelPath {
  const char* mark;
  uint32_t colour;
  uint16_t code;
};
// Searched in order, so each doubled mark must stand before its single one; otherwise "--hi" would
// match "-" and be echoed as "-hi" in the wrong colour.
constexpr ChannelPath kChannelPaths[] = {{"--", 0xFF00FFFF, kGuildCode}, {"-", 0xFFAAFFFF, kGuildCode},
                                         {"=", 0xFFFF99FF, kPartyCode},  {"@@", 0xFFCC66FF, kGuildCode},
                                         {"@", 0xFF66CCFF, kGuildCode}};

}  // namespace

std::string KNFieldScene::OwnChatName() const {
  return g_ObjectManager != nullptr ? std::string(g_ObjectManager->OwnCharacter.NameText()) : std::string();
}

uint16_t KNFieldScene::OwnObjectId() const {
  return static_cast<uint16_t>(g_ObjectManager != nullptr ? g_ObjectManager->OwnObjectId : 0);
}

void KNFieldScene::ClearChatLine(bool dropFocus) {
  if (auto* edit = dynamic_cast<SEditableText*>(control65671)) edit->SetEditText("");
  if (dropFocus && ControlContainer != nullptr) ControlContainer->SetFocus(nullptr);
}

void KNFieldScene::ShowChatSystemLine(std::string_view text) {
  AddSystemTextToChat(text, kSystemLineColour);
  ClearChatLine(true);
}

// Returns 1 when the event is dealt with here and 0 to leave it to the edit control.
int KNFieldScene::OnChatLineEvent(int code) {
  auto* edit = dynamic_cast<SEditableText*>(control65671);
  if (edit == nullptr) return 1;
  switch (code) {
    case 0: EnterChatLine(Bounded(edit->GetEditText(), chatline::kTextLimit)); return 1;
    case 2:
    case 3: {
      // The double remainder brings even a negative index into 0..4: -1 becomes 4. The entry is
      // shown first and the index moved on afterwards, so 4 is followed by 0.
      const int at = ((chatHistoryIndex % 5) + 5) % 5;
      edit->SetEditText(Bounded(chatHistory[at], kHistoryLimit).c_str());
      chatHistoryIndex = static_cast<int16_t>((at + 1) % 5);
      return 1;
    }
    case 4:
    case 5: {
      // Steps through the five remembered words in the same way, but shows each as "/word " ready
      // for more text.
      const int at = ((slashWordIndex % 5) + 5) % 5;
      edit->SetEditText(chatline::SlashPrefix(Bounded(slashHistoryWords[at], chatline::kWordLimit)).c_str());
      slashWordIndex = static_cast<int16_t>((at + 1) % 5);
      return 1;
    }
    case 6: edit->SetEditText(""); return 1;
    case 1:
    case 7: return 0;  // Tab, and Backspace on an empty line: the default action
    default: return 1;
  }
}

// The fifth line within four seconds is refused; refused lines count too.
bool KNFieldScene::PassesChatFloodRule(uint32_t now, bool localCommand) {
  // Read before the shift below overwrites it. With lines at 1000, 1500, 2000 and 2500, a fifth at
  // 4900 is refused (3900 ms after the first) and one at 5000 passes.
  const uint32_t fourBack = chatFloodTimes[3];
  for (int i = 3; i > 0; --i) chatFloodTimes[i] = chatFloodTimes[i - 1];
  chatFloodTimes[0] = now;
  // Local commands always pass, though they have taken a slot above. A zero slot means fewer than
  // four earlier lines, and the unsigned difference stays right when the clock wraps.
  return localCommand || fourBack == 0 || now - fourBack >= kFloodWindowMs;
}

// The first line fills all five entries, so browsing never meets an empty one. Later a line equal
// to the newest entry is not stored again; any other pushes the entries down by one and the oldest
// drops out.
void KNFieldScene::RememberChatLine(const std::string& line) {
  if (chatHistory[0][0] == '\0') {
    for (auto& entry : chatHistory) std::snprintf(entry, sizeof entry, "%s", line.c_str());
  } else if (line != Bounded(chatHistory[0], sizeof chatHistory[0])) {
    std::memmove(chatHistory[1], chatHistory[0], sizeof chatHistory[0] * 4);
    std::snprintf(chatHistory[0], sizeof chatHistory[0], "%s", line.c_str());
  }
  // The next browse starts at the newest line again.
  chatHistoryIndex = 0;
}

// The order of the steps decides what a line means: local commands are unwrapped first, then come
// the flood rule, the history, the client's own words, the channel marks and slash commands. What
// is left is said aloud.
void KNFieldScene::EnterChatLine(std::string line) {
  if (line.empty()) {
    // Entering an empty line closes the line panel and shows control65672 in its place, unless
    // g_FocusEditOnly is set.
    if (g_FocusEditOnly == 0) {
      if (SControl* panel = Control(kLinePanel)) panel->SetVisible(0);
      if (control65672 != nullptr) control65672->SetVisible(1);
      if (ControlContainer != nullptr) ControlContainer->SetFocus(nullptr);
    }
    return;
  }
  const std::optional<std::string> local = chatline::FindLocalCommand(line, whisperName, StrDef(kShoutWordEntry));
  if (local.has_value()) {
    // A command behind a channel prefix replaces the whole line: "=/help" becomes "/help" and is
    // not sent to the party.
    if (*local != line) {
      line = local->substr(0, kHistoryLimit);
      if (auto* edit = dynamic_cast<SEditableText*>(control65671)) edit->SetEditText(line.c_str());
    }
    if (selectedChatChannel == chatchannels::kWhisperChannel) SelectChatChannel(0);
  }
  const uint32_t now = Now();
  // Checked before the line is remembered, so a refused line is cleared and does not enter the
  // history.
  if (!PassesChatFloodRule(now, local.has_value())) {
    ShowNoticeBar(StrDef(kFloodEntry), 2000);
    ClearChatLine(true);
    return;
  }
  RememberChatLine(line);
  if (RunLocalChatWord(line)) return;
  for (const ChannelPath& path : kChannelPaths) {
    if (line.compare(0, std::strlen(path.mark), path.mark) != 0) continue;
    // Without a party row the line is dropped: it is cleared but neither sent nor echoed.
    if (path.code == kPartyCode && (partyList == nullptr || partyList->rowCount < 1)) {
      ClearChatLine(false);
      return;
    }
    SendChannelChatLine(line, path.colour, path.code, static_cast<int>(std::strlen(path.mark)));
    return;
  }
  if (line[0] == '/') {
    RunSlashCommand(line);
  } else {
    SendSaidChatLine(line);
  }
}

// The words the client answers itself; true when the line was one of them.
bool KNFieldScene::RunLocalChatWord(const std::string& line) {
  // Words are compared with the whole line, most in exact case. A line such as "/efeito" counts as
  // local for the flood rule but is not answered here, so it goes on to RunSlashCommand.
  const char* hidden = StrDef(kLocalWordEntry);
  if (hidden[0] != '\0' && line == hidden) {
    ClearChatLine(true);
  } else if (line == "/help") {
    ToggleHelpWindow('h');
    ClearChatLine(false);
  } else if (chatline::EqualsNoCase(line, "/limparlixo") || chatline::EqualsNoCase(line, "/limpar")) {
    PromptTrashCleanup();
    ClearChatLine(true);
  } else if (line == "effects") {
    // All three flags get the inverse of g_HideEffects, so they agree again even after "effectold"
    // has switched one alone.
    g_HideSkillEffects2 = g_HideSkillEffects = g_HideEffects = g_HideEffects == 0 ? 1 : 0;
    ClearChatLine(true);
  } else if (line == "fps") {
    if (g_RenderDevice != nullptr) g_RenderDevice->showFrameRate = g_RenderDevice->showFrameRate == 0 ? 1 : 0;
    ClearChatLine(true);
    RefreshStatusDisplay(0);
  } else if (line == "effects2") {
    if (g_RenderDevice != nullptr)
      g_RenderDevice->nodeStatisticsRequest = g_RenderDevice->nodeStatisticsRequest == 0 ? 1 : 0;
    ClearChatLine(true);
  } else if (line == "effectold") {
    g_HideSkillEffects = g_HideSkillEffects == 0 ? 1 : 0;
    ClearChatLine(true);
  } else if (line == "exp") {
    expDisplayHidden = expDisplayHidden == 0 ? 1 : 0;
    ShowChatSystemLine(expDisplayHidden != 0 ? "Show Exp : OFF" : "Show Exp : ON");
  } else {
    return false;
  }
  return true;
}

// The mark stays in the text that is sent; only the echo leaves out its `prefixLength` characters.
void KNFieldScene::SendChannelChatLine(const std::string& line, uint32_t colour, uint16_t channelCode,
                                       int prefixLength) {
  constexpr int kChannelAt = 284;
  const std::string text = line.substr(0, chatline::kTextLimit);
  std::vector<uint8_t> packet = BuildChatCommand(OwnObjectId(), "", text);
  if (packet.size() > static_cast<size_t>(kChannelAt + 1)) {
    // The channel code goes into the finished packet low byte first, and only when the packet
    // reaches that far.
    packet[kChannelAt] = static_cast<uint8_t>(channelCode);
    packet[kChannelAt + 1] = static_cast<uint8_t>(channelCode >> 8);
  }
  ClearChatLine(false);
  SendPacketThrottled(packet.data(), static_cast<int>(packet.size()));
  const std::string name = OwnChatName();
  // Name and text, mark included, share the 55 bytes: a name of 10 with a text of 45 keeps one
  // row, with 46 it takes the split path.
  chatrows::AddSplit(chatList, "[" + name + "]> ", name, text, static_cast<size_t>(prefixLength), kChannelEchoSplit,
                     colour, chatrows::kWideRow);
  lastChatTime = Now();
}

void KNFieldScene::SendSaidChatLine(const std::string& line) {
  std::string text = line.substr(0, chatline::kTextLimit);
  // A toggle word said aloud gets a blank, so the server does not switch a channel.
  std::string sent = text;
  // Only the sent copy gets the blank; the echo and the balloon show the line as typed.
  if (chatline::IsChannelToggleCommand(text) && text.size() < chatline::kTextLimit) sent += ' ';
  ClearChatLine(false);
  SendSaidLine(sent);
  const std::string name = OwnChatName();
  chatrows::AddSplit(chatList, "[" + name + "]> ", name, text, 0, kSaidEchoSplit, kSaidEchoColour, chatrows::kWideRow);
  const uint32_t now = Now();
  lastChatTime = now;
  if (Player == nullptr) return;
  // A leading '*' keeps the balloon up for 10000 instead of 3000 and is itself left out of it. A
  // line starting with "+set" is sent and echoed but puts up no balloon.
  const bool emote = text[0] == '*';
  Player->ChatBalloonDuration = emote ? 10000 : 3000;
  if (text.compare(0, 4, "+set") != 0) Player->SetChatBalloon(text.c_str() + (emote ? 1 : 0));
}
