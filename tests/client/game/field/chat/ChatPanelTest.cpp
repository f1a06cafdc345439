// The chat panel's channels and the server's chat and notice records, in the test field
// with its chat list, channel list and message log.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "../FieldPacketsFixture.h"
#include "game/core/data/GameTables.h"
#include "game/core/net/PacketMinimumSize.h"
#include "game/field/chat/ChatChannelTable.h"
#include "game/ui/controls/SButton.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SEditableText.h"
#include "game/ui/controls/SListBox.h"
#include "game/ui/controls/SText.h"
#include "game/ui/text/CharSteps.h"
#include "Found.h"

namespace {

using testsupport::Found;

// Builds raw chat and notice records, hands them to the field scene and reads the outcome back as
// list rows, colours and control texts. The constructor empties the chat list, so row 0 is the
// first row a test adds. The string table is global: single entries are filled by the constructor
// and by tests, and the destructor zeroes the whole table so that none reaches the next test.
// Without a scene edit stays null, so tests assert the scene before they touch it.
class ChatPanel : public FieldPackets {
protected:
  ChatPanel() {
    // Entry 389 is the word of channel 7: it comes back in the prefix "/gritar " and, after a
    // layout, as channel7Command.
    std::snprintf(g_StrDef[389], sizeof g_StrDef[389], "gritar");
    if (scene == nullptr) return;
    edit = dynamic_cast<SEditableText*>(scene->control65671);
    if (scene->chatList != nullptr) scene->chatList->Clear();
  }
  ~ChatPanel() override { std::memset(g_StrDef, 0, sizeof g_StrDef); }
  std::vector<std::string> Rows(const SListBox* list) const {
    std::vector<std::string> rows;
    for (int i = 0; list != nullptr && i < list->rowCount; ++i) rows.push_back(list->GetItem(i)->GetText());
    return rows;
  }
  std::vector<std::string> ChatRows() const { return Rows(scene->chatList); }
  uint32_t ChatColour(int row) const { return scene->chatList->GetItem(row)->TextColor(); }
  SEditableText* edit = nullptr;
};

// Channels are selected through their control id, 90129 + channel, so channel 3 is control 90132.
// The selection changes the full name, the button's short caption and the row colours;
// SetChatPrefix() is called before the edit line is read.
TEST_F(ChatPanel, EachChannelHasItsNamesPrefixAndButton) {
  ASSERT_NE(Found(scene), nullptr);
  ASSERT_NE(edit, nullptr);
  auto* button = scene->As<SButton>(90114);
  ASSERT_NE(Found(button), nullptr);
  // Channel 1 puts this name in its prefix, "/Ana ", so it has to be set before the loop reaches
  // that channel.
  std::snprintf(scene->whisperName, sizeof scene->whisperName, "Ana");
  struct Case {
    const char* fullName;
    const char* shortName;
    const char* prefix;
  } const cases[] = {{"Comum", "Comum", ""},       {"Mensagem Privada", "Privada", "/Ana "},
                     {"Grupo", "Grupo", "="},      {"Guilda", "Guilda", "-"},
                     {"Guilda Aliada", "Aliada", "--"}, {"Cidadão", "Cidadão", "@@"},
                     {"Reino", "Reino", "@"},      {"Gritar", "Gritar", "/gritar "}};
  for (int channel = 0; channel < 8; ++channel) {
    const Case& c = cases[channel];
    SCOPED_TRACE(c.fullName);
    scene->SelectChatChannelByControl(90129 + static_cast<uint32_t>(channel));
    EXPECT_EQ(scene->selectedChatChannel, channel);
    EXPECT_STREQ(scene->chatChannelName, c.fullName);
    EXPECT_STREQ(button->sprite.caption, c.shortName);
    scene->SetChatPrefix();
    EXPECT_STREQ(edit->GetEditText(), c.prefix);
    EXPECT_EQ(scene->chatPrefix, c.prefix);
    for (int i = 0; i < 8; ++i) {
      SText* text = scene->chatChannelPanel.texts[i];
      ASSERT_NE(Found(text), nullptr);
      EXPECT_STREQ(text->GetText(), cases[i].fullName);
      EXPECT_EQ(text->TextColor(), i == channel ? 0xFFFFE8A0u : 0xFFE8DCC0u) << i;
    }
  }
  // The loop ended on channel 7, so that is the selection both refused calls must leave.
  scene->SelectChatChannel(8);
  scene->SelectChatChannel(-1);
  EXPECT_EQ(scene->selectedChatChannel, 7) << "outside 0..7 nothing changes";
  scene->whisperName[0] = '\0';
  scene->SelectChatChannel(1);
  scene->SetChatPrefix();
  EXPECT_STREQ(edit->GetEditText(), "/ ") << "no whisper name yet";
}

// The bottom edge is taken before the layout because y has to make up for a changed height. The
// second layout must find the hint and the rows already made, which is why pointers are compared
// and not texts.
TEST_F(ChatPanel, TheLayoutSizesTheListKeepingItsBottomAndAddsTheHintOnce) {
  ASSERT_NE(Found(scene), nullptr);
  SControl* list = scene->Control(90128);
  ASSERT_NE(Found(list), nullptr);
  const float bottom = list->y + list->height;
  scene->LayoutChatPanel();
  EXPECT_FLOAT_EQ(list->width, 132 * g_UIScale);
  EXPECT_FLOAT_EQ(list->height, 154 * g_UIScale);
  EXPECT_FLOAT_EQ(list->y + list->height, bottom);
  ASSERT_NE(Found(scene->chatChannelPanel.hint), nullptr);
  EXPECT_STREQ(scene->chatChannelPanel.hint->GetText(), "Enter para escrever");
  SText* hint = scene->chatChannelPanel.hint;
  SText* row = scene->chatChannelPanel.texts[3];
  scene->LayoutChatPanel();
  EXPECT_EQ(scene->chatChannelPanel.hint, hint) << "a second layout adds no second hint";
  EXPECT_EQ(scene->chatChannelPanel.texts[3], row);
  EXPECT_EQ(scene->chatChannelPanel.laidOut, 1);
  EXPECT_EQ(scene->channel7Command, "gritar");
  for (int i = 0; i < 8; ++i) {
    SButton* button = scene->chatChannelPanel.buttons[i];
    ASSERT_NE(Found(button), nullptr);
    // Rows are 18 units apart from an offset of 5, before scaling: button 0 starts at 5 and button
    // 7 at 18 * 7 + 5 = 131, inside the list's height of 154.
    EXPECT_FLOAT_EQ(button->y, (18.0f * static_cast<float>(i) + 5) * g_UIScale);
    EXPECT_FLOAT_EQ(button->width, 126 * g_UIScale);
  }
}

// A record of the chat types with its text fields.
std::vector<uint8_t> ChatLine(const char* name, const std::string& text, uint16_t channel, uint16_t size = 288,
                              uint16_t id = 500) {
  // The declared size and the buffer are separate: the buffer has 288 bytes whatever size says, so
  // a test can declare 128 and see whether bytes behind that are read. The name has 16 bytes at
  // 12, terminator included, the text 256 at 28 and the channel two at 284. A text of 256 bytes or
  // more leaves no terminator.
  auto p = Record(0x334, size, id);
  p.resize(288);
  std::snprintf(reinterpret_cast<char*>(p.data() + 12), 16, "%s", name);
  std::memcpy(p.data() + 28, text.data(), std::min<size_t>(text.size(), 256));
  WriteU16(p.data() + 284, channel);
  return p;
}

// The same text is shown differently by channel and by party size. "--hello" loses its mark on
// channel 3 but keeps it on channel 5, and "=x" counts as a party line with two party rows but not
// with one. A speaker out of view gets answer 1 and a row; once character 500 exists, its record
// answers 0.
TEST_F(ChatPanel, ChatLinesOfSpeakersOutOfViewAreStyledByMarkAndChannel) {
  ASSERT_NE(Found(scene), nullptr);
  auto* party = new SListBox(-2, 20, 5, 0, 0, 200, 80, 0, 4, 1, 0);
  scene->ControlContainer->AddControl(party);
  scene->partyList = party;
  party->AddItem(new SListBoxPartyItem("Ana", 0xFFFFFFFF, 0, 0, 100, 16, 600, 0, 0, 10, 10));
  struct Case {
    std::string text;
    uint16_t channel;
    int partyRows;
    const char* row;
    uint32_t colour;
  } const cases[] = {
      {"--hello", 3, 1, "[Bob]> hello", 0xFF00FFFF},   {"--hello", 5, 1, "[Bob]> --hello", 0xFFFFFF00},
      {"-guilda", 3, 1, "[Bob]> guilda", 0xFFAAFFFF},  {"=x", 0, 1, "[Bob]> =x", 0xFFFFFF00},
      {"=x", 0, 2, "[Bob]> x", 0xFFFF99FF},            {"@@cidade", 0, 1, "[Bob]> cidade", 0xFFCC66FF},
      {"@reino", 0, 1, "[Bob]> reino", 0xFF66CCFF},    {"-sistema", 7, 1, "[Bob]> -sistema", 0xFFBBBBBB},
      {"oi", 0, 1, "[Bob]> oi", 0xFFFFFF00},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + " channel " + std::to_string(c.channel));
    while (party->rowCount < c.partyRows) party->AddItem(new SListBoxPartyItem("Caio", 0xFFFFFFFF, 0, 0, 100, 16, 601, 0, 1, 10, 10));
    while (party->rowCount > c.partyRows) party->DeleteItemAt(party->rowCount - 1);
    scene->chatList->Clear();
    EXPECT_EQ(Send(ChatLine("Bob", c.text, c.channel)), 1);
    ASSERT_EQ(ChatRows(), std::vector<std::string>{c.row});
    EXPECT_EQ(ChatColour(0), c.colour);
    EXPECT_FLOAT_EQ(scene->chatList->GetItem(0)->width, 280);
  }
  // The filters of the chat window hide guild and kingdom lines.
  scene->chatList->Clear();
  // With both filter buttons released, the four marked lines are still answered with 1 although no
  // row appears.
  for (uint32_t id : {65678u, 65680u}) Found(scene->As<SButton>(id))->selected = 0;
  for (const char* text : {"-g", "--a", "@r", "@@c"}) EXPECT_EQ(Send(ChatLine("Bob", text, 3)), 1);
  EXPECT_TRUE(ChatRows().empty());
  // A speaker in view shows the line itself.
  AddCharacter(500);
  EXPECT_EQ(Send(ChatLine("Bob", "oi", 0)), 0);
}

TEST_F(ChatPanel, LongChatLinesSplitAfter43BytesKeepingATwoByteCharacterWhole) {
  ASSERT_NE(Found(scene), nullptr);
  // 1 mark + 42 a + 7 b = 50 bytes. The cut counts the mark, so the first row takes 43 bytes and
  // shows 42 of them, and the b's make the second row.
  const std::string fifty = std::string("-") + std::string(42, 'a') + std::string(7, 'b');
  Send(ChatLine("Guilherme1", fifty, 3));
  EXPECT_EQ(ChatRows(), (std::vector<std::string>{"[Guilherme1]> " + std::string(42, 'a'), std::string(7, 'b')}))
      << "the mark is left out of the first row only";
  scene->chatList->Clear();
  Send(ChatLine("Guilherme1", std::string(40, 'c'), 0));
  EXPECT_EQ(ChatRows(), std::vector<std::string>{"[Guilherme1]> " + std::string(40, 'c')}) << "a second row needs more than 43";
  scene->chatList->Clear();
  // The two-byte character lies at offsets 42 and 43, so a cut at 43 would fall between its bytes;
  // the row ends at 42 instead.
  std::string wide = std::string(42, 'd') + "\xB0\xA1" + "tail";
  Send(ChatLine("Guilherme1", wide, 0));
  EXPECT_EQ(ChatRows(), (std::vector<std::string>{"[Guilherme1]> " + std::string(42, 'd'), "\xB0\xA1tail"}));
}

// A received line of 250 bytes, Korean-style two-byte characters among words: the name and
// the first 42 bytes (43 would split the character there), then the rest in rows of at most
// 43 bytes, each ending at a blank and none splitting a character; joined, the rows give the
// line, and each is drawn whole (one rendered text holds 82 bytes, none from 120 on).
TEST_F(ChatPanel, AReceivedLineOf250BytesShowsWholeInRowsBrokenAtBlanks) {
  ASSERT_NE(Found(scene), nullptr);
  // The opening has 8 bytes and each pair of words 7 + 8 = 15, so 16 pairs reach 248 and one more
  // word passes 250. Cutting back to 250 keeps the first two bytes of that word, which are one
  // whole character.
  std::string text = "Bom dia ";
  for (int word = 0; text.size() < 250; ++word) text += word % 2 == 0 ? "\xC7\xD1\xB1\xB9\xBE\xEE " : "palavra ";
  text.resize(250);
  ASSERT_EQ(Send(ChatLine("Guilherme1", text, 0)), 1);
  const std::vector<std::string> rows = ChatRows();
  // 42 bytes go to the first row; the other 208 need at least five rows of 43.
  ASSERT_GE(rows.size(), 6u);
  const std::string head = "[Guilherme1]> ";
  ASSERT_EQ(rows[0].substr(0, head.size()), head);
  EXPECT_EQ(rows[0].substr(head.size()), text.substr(0, 42));
  // Offsets at which a character begins, in ascending order as binary_search needs. Before row i
  // is appended, the size of joined is the offset at which that row starts in the line.
  const std::vector<size_t> characters = LetterStarts(text);
  std::string joined = rows[0].substr(head.size());
  for (size_t i = 1; i < rows.size(); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    EXPECT_TRUE(std::binary_search(characters.begin(), characters.end(), joined.size())) << "starts inside a character";
    EXPECT_LE(rows[i].size(), 43u);
    EXPECT_TRUE(i + 1 == rows.size() || rows[i].back() == ' ') << "broken at a blank";
    joined += rows[i];
  }
  EXPECT_EQ(joined, text);
  for (size_t i = 0; i < rows.size(); ++i)
    EXPECT_EQ(scene->chatList->GetItem(static_cast<int>(i))->fonts[0].text, rows[i]) << "row " << i << " drawn whole";
}

// The cut after 43 bytes never splits a letter: a three-byte "…" there moves whole to the
// second row (the two-byte rule alone left its first two bytes on the first row).
TEST_F(ChatPanel, LongChatLinesKeepAThreeByteLetterWhole) {
  ASSERT_NE(Found(scene), nullptr);
  // The letter begins at offset 41 and takes three bytes, so the row ends at 41. The literal is
  // broken after \xA7 because the following a would otherwise be read as another hex digit.
  Send(ChatLine("Caio", "Bem-vindo! Estou longe, mas te vejo na pr\xE2\x80\xA6 a\xC3\xA7" "a.", 0));
  EXPECT_EQ(ChatRows(), (std::vector<std::string>{"[Caio]> Bem-vindo! Estou longe, mas te vejo na pr",
                                                  "\xE2\x80\xA6 a\xC3\xA7" "a."}));
}

TEST_F(ChatPanel, ShortAndUnterminatedChatRecordsAreReadOnlyAsFarAsTheyGo) {
  ASSERT_NE(Found(scene), nullptr);
  // The 128-byte form senders use: its text ends with the record and there is no channel.
  auto shortForm = ChatLine("Bob", std::string("-") + std::string(120, 'x'), 3, 128);
  // Fills everything behind the declared end, the channel field included, so a read too far shows
  // up as Z. The text is then bytes 28 to 127, the dash and 99 x, which gives rows of 43, 43 and
  // 14.
  std::memset(shortForm.data() + 128, 'Z', 160);
  Send(shortForm);
  const std::vector<std::string> rows = ChatRows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], "[Bob]> -" + std::string(42, 'x')) << "channel 0: the dash is not a guild mark";
  EXPECT_EQ(rows[1], std::string(43, 'x'));
  EXPECT_EQ(rows[2], std::string(14, 'x'));
  // Unterminated fields stop at their own ends and the record is left as it came.
  scene->chatList->Clear();
  auto full = ChatLine("", "", 0);
  // Covers the name and text fields, 16 + 256 bytes, without a terminator, and leaves the channel
  // at 0. The name is read as 15 bytes and the text as 255.
  std::memset(full.data() + 12, 'N', 272);
  const std::vector<uint8_t> before = full;
  Send(full);
  const std::vector<std::string> fullRows = ChatRows();
  ASSERT_EQ(fullRows.size(), 6u) << "43 bytes after the name, then 212 in rows of 43";
  EXPECT_EQ(fullRows[0], std::string("[") + std::string(15, 'N') + "]> " + std::string(43, 'N'));
  for (size_t i = 1; i < 5; ++i) EXPECT_EQ(fullRows[i], std::string(43, 'N'));
  EXPECT_EQ(fullRows[5], std::string(40, 'N'));
  EXPECT_EQ(full, before);
  // Below the minimum nothing happens.
  scene->chatList->Clear();
  for (uint16_t type : {0x105, 0x333, 0x334, 0x7B1, 0x5000}) {
    // Each type declares one byte less than its own minimum while the buffer really has 600 bytes,
    // so a read past the declared size would meet text and not the end of the buffer.
    auto tooShort = Record(type, static_cast<uint16_t>(MinimumPacketSize(type) - 1), 600);
    tooShort.resize(600, '!');
    WriteU16(tooShort.data() + 16, 1);
    EXPECT_EQ(Send(tooShort), 0) << type;
  }
  EXPECT_TRUE(ChatRows().empty());
}

// The record carries an id but no name, so the name comes from the party list's item; without a
// party, with an id outside it or with the character in view no row is added. Entry n is looked up
// as string 1000 + n: 5 finds entry 1005, and 7, whose string is empty, is shown as its number.
// The answer is 0 in all these cases, shown or not.
TEST_F(ChatPanel, PartyMessagesOfMembersOutOfViewShowTheirEntryOrItsNumber) {
  ASSERT_NE(Found(scene), nullptr);
  auto message = [](uint8_t kind, int16_t entry, uint16_t id) {
    auto p = Record(0x105, 20, id);
    p[16] = kind;
    WriteU16(p.data() + 18, static_cast<uint16_t>(entry));
    return p;
  };
  auto said = [](const std::string& text, uint16_t size) {
    auto p = Record(0x333, size, 600);
    p.resize(272);
    std::memcpy(p.data() + 16, text.data(), text.size());
    return p;
  };
  EXPECT_EQ(Send(message(1, 5, 600)), 0);
  EXPECT_TRUE(ChatRows().empty()) << "no party";
  auto* party = new SListBox(-2, 20, 5, 0, 0, 200, 80, 0, 4, 1, 0);
  scene->ControlContainer->AddControl(party);
  scene->partyList = party;
  party->AddItem(new SListBoxPartyItem("Ana", 0xFFFFFFFF, 0, 0, 100, 16, 600, 0, 0, 10, 10));
  std::snprintf(g_StrDef[1005], sizeof g_StrDef[1005], "Preciso de cura");
  EXPECT_EQ(Send(message(1, 5, 600)), 0);
  EXPECT_EQ(Send(message(1, 7, 600)), 0);
  EXPECT_EQ(Send(message(1, 5, 601)), 0) << "not a member";
  EXPECT_EQ(Send(message(2, 5, 600)), 0) << "another kind";
  EXPECT_EQ(Send(said("vamos", 144)), 0);
  EXPECT_EQ(ChatRows(), (std::vector<std::string>{"[Ana]> Preciso de cura", "[Ana]> 7", "[Ana]> vamos"}));
  EXPECT_EQ(ChatColour(0), 0xFFAAFFAAu);
  EXPECT_FLOAT_EQ(scene->chatList->GetItem(0)->width, 300);
  scene->chatList->Clear();
  AddCharacter(600);
  EXPECT_EQ(Send(message(1, 5, 600)), 0);
  EXPECT_TRUE(ChatRows().empty()) << "a member in view shows it itself";
  // Entries outside the string table show their number.
  party->AddItem(new SListBoxPartyItem("Bia", 0xFFFFFFFF, 0, 0, 100, 16, 602, 0, 1, 10, 10));
  // 1000 + entry gives -1, 2000 and 33767 here, one index below the table and two past its end.
  for (int16_t entry : {int16_t{-1001}, int16_t{1000}, int16_t{32767}}) EXPECT_EQ(Send(message(1, entry, 602)), 0);
  EXPECT_EQ(ChatRows(), (std::vector<std::string>{"[Bia]> -1001", "[Bia]> 1000", "[Bia]> 32767"}));
}

// A leading "!" takes the line out of the chat list and into the message log as three rows: a
// blank one, a header made from string 226 with the sender's name and the time, and the text
// without its mark.
TEST_F(ChatPanel, ServerNoticesGoToTheMessageLogWithTheirTime) {
  ASSERT_NE(Found(scene), nullptr);
  std::snprintf(g_StrDef[226], sizeof g_StrDef[226], "%s", "Aviso de %s");
  SControl* marker = scene->messageLogNotice;
  ASSERT_NE(Found(marker), nullptr);
  marker->SetVisible(0);
  EXPECT_EQ(Send(ChatLine("GM", "!Manutencao as 10h", 0)), 1);
  EXPECT_TRUE(ChatRows().empty());
  const std::vector<std::string> log = Rows(scene->messageLogList);
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0], "") << "a blank row";
  EXPECT_EQ(log[1].rfind("Aviso de GM [", 0), 0u) << log[1];
  // The time differs from run to run, so the length is checked and not the digits.
  EXPECT_EQ(log[1].size(), std::string("Aviso de GM [00:00:00]").size());
  EXPECT_EQ(log[2], "Manutencao as 10h");
  EXPECT_EQ(scene->messageLogList->GetItem(2)->TextColor(), 0xFFFFFFCCu);
  EXPECT_EQ(marker->visible, 1);
}

std::vector<uint8_t> NoticeTexts(uint16_t kind, const std::vector<std::string>& lines) {
  // 528 bytes are a 16-byte start and four text fields of 128. The copy has no bound on the number
  // of lines, so callers must pass at most four; a line of 128 bytes fills its field without a
  // terminator.
  auto p = Record(0x7B1, 528);
  WriteU16(p.data() + 12, kind);
  for (size_t i = 0; i < lines.size(); ++i) std::memcpy(p.data() + 16 + 128 * i, lines[i].data(), std::min<size_t>(lines[i].size(), 128));
  return p;
}

TEST_F(ChatPanel, NoticeTextsFillThePanelOrWaitForTheFrameStep) {
  ASSERT_NE(Found(scene), nullptr);
  auto* notices = scene->As<SListBox>(65944);
  ASSERT_NE(Found(notices), nullptr);
  const int before = notices->rowCount;
  EXPECT_EQ(Send(NoticeTexts(10, {"Evento", "hoje", std::string(128, 'x'), ""})), 1);
  EXPECT_EQ(notices->rowCount, before) << "kind 10 shows nothing at once";
  EXPECT_STREQ(scene->noticeLines[0], "Evento");
  EXPECT_EQ(std::string(scene->noticeLines[2]), std::string(127, 'x'));
  EXPECT_EQ(scene->noticeTime, 0u);
  SControl* panel = scene->Control(880);
  ASSERT_NE(Found(panel), nullptr);
  panel->SetVisible(0);
  clock.Advance(5000);
  std::snprintf(g_StrDef[259], kStrDefEntrySize, "Aviso do reino");
  EXPECT_EQ(Send(NoticeTexts(1, {"Um", "Dois", "Tres", "Quatro"})), 1);
  EXPECT_EQ(notices->rowCount, before + 4);
  EXPECT_STREQ(notices->GetItem(notices->rowCount - 1)->GetText(), "Quatro");
  EXPECT_EQ(notices->GetItem(notices->rowCount - 1)->TextColor(), 0xFFCCAAFFu);
  EXPECT_EQ(panel->visible, 1);
  EXPECT_EQ(scene->noticeTextTime, timer.GetServerTime());
  EXPECT_STREQ(Found(dynamic_cast<SText*>(scene->Control(6108)))->GetText(), "Aviso do reino") << "kind 1's title";
  EXPECT_STREQ(Found(dynamic_cast<SText*>(scene->Control(883)))->GetText(), "Tres");
  // The frame step hides the panel five seconds later.
  clock.Advance(5000);
  // Exactly 5000 after noticeTextTime the panel still shows, and at 5001 it is hidden, so the
  // limit itself belongs to the visible time.
  scene->HideNoticePanelAfterItsTime(timer.GetServerTime());
  EXPECT_EQ(panel->visible, 1);
  clock.Advance(1);
  scene->HideNoticePanelAfterItsTime(timer.GetServerTime());
  EXPECT_EQ(panel->visible, 0);
}

std::vector<uint8_t> ChatText(const std::string& text, uint32_t colour) {
  auto p = Record(0x5000, 144);
  std::memcpy(p.data() + 12, text.data(), std::min<size_t>(text.size(), 128));
  WriteU32(p.data() + 140, colour);
  return p;
}

// Underscores are shown as blanks, and the one at the cut is dropped, so neither row begins or
// ends with a blank. Such a text also empties the edit line and takes its focus, which is why the
// test first fills and focuses it.
TEST_F(ChatPanel, SystemTextsAreCutIntoZefRowsAndEmptyTheChatLine) {
  ASSERT_NE(Found(scene), nullptr);
  ASSERT_NE(edit, nullptr);
  edit->SetEditText("meio escrito");
  scene->ControlContainer->SetFocus(edit);
  EXPECT_EQ(Send(ChatText("Bem_vindo_ao_servidor_de_teste,_boa_sorte_na_sua_jornada_heroi", 0xFF11EE22)), 1);
  EXPECT_EQ(ChatRows(), (std::vector<std::string>{"[Zef]> Bem vindo ao servidor de teste, boa sorte", "na sua jornada heroi"}));
  EXPECT_EQ(ChatColour(1), 0xFF11EE22u);
  EXPECT_FLOAT_EQ(scene->chatList->GetItem(0)->width, 280);
  EXPECT_STREQ(edit->GetEditText(), "");
  EXPECT_EQ(scene->ControlContainer->focused, nullptr);
  // An unterminated text stops at its field's end.
  scene->chatList->Clear();
  auto full = ChatText(std::string(128, 'y'), 0xFFFFFFFF);
  Send(full);
  // Counting the y's gives the bytes shown wherever the rows are cut; the prefix "[Zef]> " has no
  // y of its own.
  size_t shown = 0;
  for (const std::string& row : ChatRows()) shown += std::count(row.begin(), row.end(), 'y');
  EXPECT_EQ(shown, 127u);
  EXPECT_EQ(scene->AddSystemTextToChat("", 0xFFFFFFFF), 0);
}

}  // namespace
