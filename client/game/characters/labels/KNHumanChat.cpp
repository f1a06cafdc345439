// Chat records addressed to a character: a line said by it (0x333), which also shows a
// balloon over its head, and a chat line sorted by its mark and channel (0x334).
#include <cstdio>
#include <cstring>
#include <string>

#include "game/characters/CurrentFieldScene.h"
#include "game/characters/labels/HumanLabelRules.h"
#include "game/characters/KNHuman.h"
#include "game/core/TimerManager.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/TextLines.h"
#include "game/core/net/ChatRecords.h"
#include "game/core/net/PacketMinimumSize.h"
#include "game/field/chat/ChatRows.h"
#include "game/ui/controls/SButton.h"
#include "game/ui/controls/SListBox.h"
#include "game/ui/text/MultiLineText.h"
#include "game/ui/controls/SText.h"
#include "game/ui/UIContext.h"
#include "platform/Clock.h"

namespace {

constexpr int kSaySplit = 40, kChatSplit = 55;
// Free rows above and below the lines of a grown balloon, in all.
constexpr float kBalloonPadding = 10;

uint32_t Now() { return g_TimerManager != nullptr ? g_TimerManager->GetServerTime() : 0; }

bool IsSwitchOn(const SButton* button) { return button != nullptr && button->selected != 0; }

void AddRow(SListBox* list, const std::string& text, uint32_t color) { chatrows::Add(list, text, color, chatrows::kSplitRow); }

std::string Format(const char* format, const std::string& a, const std::string& b) {
  char line[600];
  std::snprintf(line, sizeof line, format, a.c_str(), b.c_str());
  return line;
}

// A said line: one row "[name]> text" while name and text together fit 50 bytes, else the
// rows of `chatrows::AddRows`: the name before the text's first 40 bytes, the rest in rows of
// 40 bytes at most.
void AddSaidRows(SListBox* list, const std::string& name, const std::string& text, size_t skip) {
  constexpr uint32_t kWhite = 0xFFFFFFFF;
  if (name.size() + text.size() <= 50) {
    AddRow(list, Format("[%s]> %s", name, text.substr(skip)), kWhite);
    return;
  }
  chatrows::AddRows(list, "[" + name + "]> ", text, skip, kSaySplit, kWhite);
}

// A chat line: one row while sender and line fit 55 bytes, else rows of 55 bytes at most
// (`chatrows::AddRows`).
void AddChatRows(SListBox* list, const std::string& sender, const std::string& line, uint32_t color) {
  if (sender.size() + line.size() <= static_cast<size_t>(kChatSplit)) {
    AddRow(list, line, color);
    return;
  }
  chatrows::AddRows(list, "", line, 0, kChatSplit, color);
}

// The text after one mark, or after two of them; whether there were two.
std::string AfterMarks(const std::string& text, char mark, bool* twice) {
  *twice = text.size() > 1 && text[1] == mark;
  return text.substr(*twice ? 2 : 1);
}

struct ChatLine {
  std::string text;
  uint32_t color = 0xFFFFFF00;
  bool shown = true;
  bool isPrivate = false;
};

ChatLine SortChatLine(const KNFieldScene& field, const std::string& sender, const std::string& text, int channel) {
  ChatLine line;
  bool twice = false;
  const char mark = text.empty() ? '\0' : text[0];
  if (mark == '-' && channel == 3) {
    line.text = Format("[%s]> %s", sender, AfterMarks(text, '-', &twice));
    line.color = twice ? 0xFF00FFFF : 0xFFAAFFFF;
    line.shown = IsSwitchOn(field.guildButtons[0]);
  } else if (channel == 7) {
    line.text = Format("[%s]> %s", sender, text);
    line.color = 0xFFBBBBBB;
  } else if (mark == '=') {
    const bool party = field.partyList != nullptr && field.partyList->rowCount > 1;
    line.text = Format("[%s]> %s", sender, party ? text.substr(1) : text);
    line.color = party ? 0xFFFF99FF : 0xFFFFFF00;
  } else if (mark == '@') {
    line.text = Format("[%s]> %s", sender, AfterMarks(text, '@', &twice));
    line.color = twice ? 0xFFCC66FF : 0xFF66CCFF;
  } else if (mark == '!') {
    line.text = text.substr(1);
    line.shown = IsSwitchOn(field.citizenButtons[0]);
    line.isPrivate = true;
  } else {
    const std::string own(g_ObjectManager != nullptr ? g_ObjectManager->OwnCharacter.NameText() : "");
    line.text = Format("[%s] : %s> ", sender, own) + text;
    line.shown = IsSwitchOn(field.citizenButtons[0]);
  }
  return line;
}

// The three rows of a private message: a blank, who sent it at what local time, the text.
void AddPrivateRows(KNFieldScene& field, const std::string& sender, const std::string& text) {
  if (field.privateMessageList != nullptr) {
    const platform::LocalTime local = platform::GetLocalTime();
    char stamp[48];
    std::snprintf(stamp, sizeof stamp, " [%02d:%02d:%02d]", local.hour, local.minute, local.second);
    AddRow(field.privateMessageList, " ", 0xFFFFFFFF);
    AddRow(field.privateMessageList, FillPattern(StrDef(226), {sender}) + stamp, 0xFFFFFFFF);
    AddRow(field.privateMessageList, text, 0xFFFFFFCC);
  }
  if (field.privateMessageWindow != nullptr) field.privateMessageWindow->SetVisible(1);
}

}  // namespace

int KNHuman::OnSayPacket(const uint8_t* packet) {
  if (!HasMinimumSize(packet)) return 0;
  KNFieldScene* field = CurrentFieldScene();
  if (field == nullptr || field->whisperButtons[0] == nullptr) return 0;
  if (!IsSwitchOn(field->whisperButtons[0])) return 1;
  const std::string text = ReadSaidLine(packet).text;
  const size_t skip = !text.empty() && text[0] == '*' ? 1 : 0;
  ChatBalloonDuration = skip == 1 ? 10000 : 3000;
  AddSaidRows(field->chatList, std::string(Name, strnlen(Name, sizeof Name)), text, skip);
  field->lastChatTime = Now();
  if (text.empty() || (text[0] != '=' && text[0] != '-' && text[0] != '@')) SetChatBalloon(text.c_str() + skip);
  return 1;
}

int KNHuman::OnChatPacket(const uint8_t* packet) {
  if (!HasMinimumSize(packet)) return 0;
  KNFieldScene* field = CurrentFieldScene();
  if (field == nullptr) return 1;  // the chat lists are the field scene's
  const ReceivedChatLine received = ReadChatLine(packet);
  const std::string& sender = received.name;
  const ChatLine line = SortChatLine(*field, sender, received.text, received.channel);
  if (line.isPrivate) AddPrivateRows(*field, sender, line.text);
  if (line.shown) AddChatRows(field->chatList, sender, line.text, line.color);
  return 1;
}

void KNHuman::SetChatBalloon(const char* text) {
  if (IsRemoved() || ChatBalloon == nullptr) return;
  ChatBalloonTime = Now();
  char shown[256];
  std::snprintf(shown, sizeof shown, "%s", text);
  const BalloonSize size = ChatBalloonSize(static_cast<int>(std::strlen(shown)));
  ChatBalloon->SetSize(size.Width * g_UIScaleX, size.Height * g_UIScaleY);
  ChatBalloon->SetText(shown, 0);  // wraps at the width just set
  // The longest texts take more lines than 50 pixels hold: the balloon grows to hold them
  // (upward, see PlaceLabels) rather than letting them run out of it.
  const float needed = ChatBalloon->Lines()->Height() + kBalloonPadding * g_UIScaleY;
  if (needed > ChatBalloon->height) ChatBalloon->SetSize(ChatBalloon->width, needed);
}
