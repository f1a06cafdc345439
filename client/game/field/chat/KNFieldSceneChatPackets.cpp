// The server's chat and notice traffic the field scene shows itself: party members' lines,
// lines of speakers out of view, server notices, the notice panel and system texts.
// Speakers in view show their own lines (the dispatch hands them their records).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "game/core/TimerManager.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/TextLines.h"
#include "game/core/net/ChatRecords.h"
#include "game/core/net/PacketHeader.h"
#include "game/core/net/PlaySoundIndex.h"
#include "game/core/scene/ObjectManager.h"
#include "game/field/KNFieldScene.h"
#include "game/field/chat/ChatRows.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SButton.h"
#include "game/ui/controls/SEditableText.h"
#include "game/ui/controls/SListBox.h"
#include "game/ui/controls/SText.h"
#include "platform/Clock.h"

namespace {

constexpr uint32_t kPartyLineColour = 0xFFAAFFAA, kDefaultChatColour = 0xFFFFFF00;
constexpr uint32_t kAlliedGuildColour = 0xFF00FFFF, kGuildColour = 0xFFAAFFFF, kSystemGreyColour = 0xFFBBBBBB;
constexpr uint32_t kPartyChatColour = 0xFFFF99FF, kCitizenColour = 0xFFCC66FF, kKingdomColour = 0xFF66CCFF;
constexpr uint32_t kWhite = 0xFFFFFFFF, kNoticeTextColour = 0xFFFFFFCC, kNoticePanelColour = 0xFFCCAAFF;
constexpr uint32_t kGuildFilter = 65680, kKingdomFilter = 65678;
constexpr uint32_t kNoticeList = 65944, kNoticePanel = 880, kNoticeTitle = 6108, kFirstNoticeLine = 881;
constexpr uint32_t kNoticePanelMs = 5000;
constexpr uint32_t kSystemList = 5695;
constexpr int kChatSplit = 43, kMessageEntryLimit = 126, kNoticeSound = 33;
constexpr uint16_t kGuildChannel = 3, kGreyChannel = 7, kKeptNotice = 10;

uint32_t Now() { return g_TimerManager != nullptr ? g_TimerManager->GetServerTime() : 0; }

// Without an object manager nobody is in view, so the handlers below then show the lines
// themselves.
bool InView(uint16_t id) { return g_ObjectManager != nullptr && g_ObjectManager->FindNodeInGroup2(id) != nullptr; }

// A string-table message: the entry's text (126 characters at most), or the value itself
// when the entry is empty or lies outside the table.
std::string MessageText(int16_t entry) {
  // Entry 5 reads row 1005. An entry of -1001 gives row -1, outside the table, and shows as
  // "-1001".
  const int row = entry + 1000;
  const char* text = row >= 0 && row < kStrDefCount ? StrDef(row) : "";
  if (text[0] == '\0') return std::to_string(entry);
  return std::string(text, strnlen(text, kMessageEntryLimit));
}

std::string Bracketed(const std::string& name, const std::string& text) { return "[" + name + "]> " + text; }

// How a chat line of a speaker out of view shows: its colour, the mark characters left out
// and whether the chat window's filter lets it through.
struct ChatStyle {
  // These defaults serve a line without a recognised mark: yellow, nothing left out, no filter.
  uint32_t colour = kDefaultChatColour;
  size_t skip = 0;
  bool shown = true;
};

}  // namespace

// The name of the party row of a member (null when the party list or the row is missing).
const char* KNFieldScene::PartyRowName(uint16_t memberId) const {
  if (partyList == nullptr) return nullptr;
  // The text returned belongs to the list row, so use it before the party list changes.
  for (int i = 0; i < partyList->rowCount; ++i)
    if (const auto* row = dynamic_cast<const SListBoxPartyItem*>(partyList->GetItem(i)); row != nullptr && row->memberId == memberId)
      return row->GetText();
  return nullptr;
}

// Also stamps lastChatTime, as the other ways of adding to the chat list here do, even when there
// is no list to add to.
void KNFieldScene::AddChatListRow(std::string_view text, uint32_t colour, float width) {
  chatrows::Add(chatList, text, colour, width);
  lastChatTime = Now();
}

// Shows the message only for a kind of 1 and a sender who is out of view and has a party row,
// since the name comes from that row. The result is 0 whether or not a row was added.
int KNFieldScene::OnPartyMessageLine(const uint8_t* packet) {
  const ReceivedMessage message = ReadMessage(packet);
  if (message.kind != 1) return 0;
  const std::string text = MessageText(message.entry);
  const uint16_t sender = PacketHeader::Read(packet).ID;
  if (partyList == nullptr || partyList->rowCount == 0 || InView(sender)) return 0;
  if (const char* name = PartyRowName(sender)) AddChatListRow(Bracketed(name, text), kPartyLineColour, chatrows::kWideRow);
  return 0;
}

// A party member out of view said something; a speaker in view says it itself.
int KNFieldScene::OnWhisperPacket(const uint8_t* packet) {
  const uint16_t speaker = PacketHeader::Read(packet).ID;
  if (partyList == nullptr || partyList->rowCount == 0 || InView(speaker)) return 0;
  if (const char* name = PartyRowName(speaker))
    AddChatListRow(Bracketed(name, ReadSaidLine(packet).text), kPartyLineColour, chatrows::kWideRow);
  return 0;
}

// Returns 0 only for a speaker in view, whose line is left to others; a line shown, filtered out
// or turned into a notice gives 1.
int KNFieldScene::OnChatMessage(const uint8_t* packet) {
  if (InView(PacketHeader::Read(packet).ID)) return 0;
  const ReceivedChatLine line = ReadChatLine(packet);
  const std::string& text = line.text;
  // An empty text gives a zero character, which matches none of the marks below.
  const char first = text.empty() ? '\0' : text[0];
  const bool doubled = text.size() > 1 && text[1] == first;
  // A missing filter button counts as switched on, so its lines are shown.
  const auto filterOff = [this](uint32_t id) {
    const auto* box = As<SButton>(id);
    return box != nullptr && box->selected == 0;
  };
  ChatStyle style;
  // The order matters: a '-' counts as a guild mark only on the guild channel, and the grey
  // channel is tested before the other marks, so "!text" there is a grey row and not a notice.
  if (first == '-' && line.channel == kGuildChannel) {
    style = {doubled ? kAlliedGuildColour : kGuildColour, doubled ? 2u : 1u, !filterOff(kGuildFilter)};
  } else if (line.channel == kGreyChannel) {
    style.colour = kSystemGreyColour;
  } else if (first == '=') {
    // With fewer than two party rows the line keeps the default colour and its '='.
    if (partyList != nullptr && partyList->rowCount > 1) style = {kPartyChatColour, 1, true};
  } else if (first == '@') {
    style = {doubled ? kCitizenColour : kKingdomColour, doubled ? 2u : 1u, !filterOff(kKingdomFilter)};
  } else if (first == '!') {
    ShowServerNotice(line.name, text.substr(1));
    return 1;
  }
  if (!style.shown) return 1;
  // "@@hi" shows as "[name]> hi", yet the mark still counts towards the 43 bytes that name and
  // text share.
  chatrows::AddSplit(chatList, "[" + line.name + "]> ", line.name, text, style.skip, kChatSplit, style.colour,
                     chatrows::kSplitRow);
  lastChatTime = Now();
  return 1;
}

// A server notice goes to the message log: a blank, who sent it at what local time, the text.
void KNFieldScene::ShowServerNotice(const std::string& sender, const std::string& text) {
  const platform::LocalTime local = platform::GetLocalTime();
  char stamp[32];
  // The time is the client's own clock, padded to two digits, such as " [09:05:03]".
  std::snprintf(stamp, sizeof stamp, " [%02d:%02d:%02d]", local.hour, local.minute, local.second);
  chatrows::Add(messageLogList, " ", kWhite);
  chatrows::Add(messageLogList, FillPattern(StrDef(226), {sender}) + stamp, kWhite);
  chatrows::Add(messageLogList, text, kNoticeTextColour);
  if (messageLogNotice != nullptr) messageLogNotice->SetVisible(1);
}

// A notice takes one of two paths: the kept kind is only stored in noticeLines, any other is shown
// at once on the notice panel.
int KNFieldScene::OnNoticeTexts(const uint8_t* packet) {
  const ReceivedNoticeTexts notice = ReadNoticeTexts(packet);
  if (notice.kind == kKeptNotice) {
    for (size_t i = 0; i < notice.lines.size(); ++i)
      std::snprintf(noticeLines[i], sizeof noticeLines[i], "%s", notice.lines[i].c_str());
    // Resets the timer field along with the new lines; the panel, its list and its sound are left
    // alone.
    noticeTime = 0;
    return 1;
  }
  SControl* panel = Control(kNoticePanel);
  if (panel == nullptr) return 1;
  // Kind 0 takes entry 260 and kind 1 entry 259; a higher kind leaves the title as it was.
  if (auto* title = As<SText>(kNoticeTitle); title != nullptr && notice.kind <= 1)
    title->SetText(StrDef(notice.kind == 0 ? 260 : 259));
  auto* list = As<SListBox>(kNoticeList);
  for (size_t i = 0; i < notice.lines.size(); ++i) {
    chatrows::Add(list, notice.lines[i], kNoticePanelColour);
    // Each line goes both to the list and to its own text control, numbered from 881: the third
    // line goes to 883. Lines without a control appear in the list alone.
    if (auto* text = As<SText>(kFirstNoticeLine + static_cast<uint32_t>(i))) text->SetText(notice.lines[i]);
  }
  // Starts the five seconds that HideNoticePanelAfterItsTime measures.
  noticeTextTime = Now();
  panel->SetVisible(1);
  PlaySoundIndex(kNoticeSound);
  return 1;
}

// `now` must come from the same server clock as noticeTextTime. A panel shown at 10000 is still up
// at 15000 and goes at 15001.
void KNFieldScene::HideNoticePanelAfterItsTime(uint32_t now) {
  SControl* panel = Control(kNoticePanel);
  if (panel != nullptr && panel->visible != 0 && now - noticeTextTime > kNoticePanelMs) panel->SetVisible(0);
}

// Besides showing the text, this empties the chat line and drops the focus, so anything half typed
// is lost.
int KNFieldScene::OnChatTextPacket(const uint8_t* packet) {
  const ReceivedChatText text = ReadChatText(packet);
  AddSystemTextToChat(text.text, text.color);
  if (auto* edit = dynamic_cast<SEditableText*>(control65671)) edit->SetEditText("");
  if (ControlContainer != nullptr) ControlContainer->SetFocus(nullptr);
  return 1;
}

// Returns 0 only for a text that is empty or starts with a zero character; otherwise 1, even when
// neither list exists.
int KNFieldScene::AddSystemTextToChat(std::string_view text, uint32_t color) {
  constexpr size_t kLimit = 255;
  if (text.empty() || text[0] == '\0') return 0;
  // Cuts at the first zero character; without one the whole text is taken.
  std::string copy(text.substr(0, text.find('\0')));
  if (copy.size() > kLimit) copy.resize(kLimit);
  // Underscores stand for blanks in these texts, so "a_b" shows as "a b". This comes before
  // BuildNoticeLines, which therefore sees the blanks.
  std::replace(copy.begin(), copy.end(), '_', ' ');
  if (chatList != nullptr) {
    for (const std::string& line : BuildNoticeLines(copy)) chatrows::Add(chatList, line, color, chatrows::kSplitRow);
    lastChatTime = Now();
  } else if (auto* list = As<SListBox>(kSystemList)) {
    // The fallback list gets the text as a single row, as wide as the list, or 300 when the list
    // has no usable width.
    chatrows::Add(list, copy, color, list->width > 1 ? list->width : chatrows::kWideRow);
  }
  return 1;
}
