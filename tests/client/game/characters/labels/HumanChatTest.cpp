// Chat records addressed to a character: the rows each puts into the chat lists, their
// colours, where long lines split, and the balloon over the speaker.
#include <gtest/gtest.h>

#include "../LabelFixture.h"
#include "game/ui/controls/SText.h"

namespace {

using character_testing::LabelFixture;

// The speaker is "Ana" with id 5, chat records carry the sender "Bia" and the own character is
// "Eu", so a row shows which of the three names its head was built from.
class HumanChat : public LabelFixture {
protected:
  void SetUp() override {
    LabelFixture::SetUp();
    BindChat();
    own = NewLocalPlayer();
    // A plain chat line puts this name into its head, as in "[Bia] : Eu> x".
    std::snprintf(objects->OwnCharacter.Name, sizeof objects->OwnCharacter.Name, "Eu");
    speaker = NewHuman(5);
    std::snprintf(speaker->Name, sizeof speaker->Name, "Ana");
  }
  // Gives back the handler's own result. The record is a temporary that lives until the call
  // returns, so its data() must not be kept.
  int Say(const std::string& text) { return speaker->OnSayPacket(LabelFixture::Say(5, text).data()); }
  int Chat(const std::string& text, int channel = 0, const char* sender = "Bia") {
    return speaker->OnChatPacket(LabelFixture::Chat(5, sender, text, channel).data());
  }
  // Needs at least one row: on an empty list the index would be -1. LastRow has the same
  // condition.
  uint32_t LastColor() const { return scene->chatList->GetItem(scene->chatList->rowCount - 1)->TextColor(); }
  std::string LastRow() const { return scene->chatList->GetItem(scene->chatList->rowCount - 1)->GetText(); }

  KNHuman* own = nullptr;
  KNHuman* speaker = nullptr;
};

TEST_F(HumanChat, ASaidLineAddsAWhiteRowAndABalloon) {
  EXPECT_EQ(Say("Olá a todos"), 1);
  EXPECT_EQ(Rows(scene->chatList), std::vector<std::string>{"[Ana]> Olá a todos"});
  EXPECT_EQ(LastColor(), 0xFFFFFFFFu);
  EXPECT_STREQ(speaker->ChatBalloon->GetText(), "Olá a todos");
  EXPECT_EQ(speaker->ChatBalloonTime, character_testing::kStartTime);
  EXPECT_EQ(speaker->ChatBalloonDuration, 3000);
  EXPECT_EQ(scene->lastChatTime, character_testing::kStartTime);
}

// The star goes from both the row and the balloon, and the balloon's time rises from 3000 to 10000
// ms.
TEST_F(HumanChat, AStarDropsItselfAndKeepsTheBalloonTenSeconds) {
  Say("*hello");
  EXPECT_EQ(LastRow(), "[Ana]> hello");
  EXPECT_STREQ(speaker->ChatBalloon->GetText(), "hello");
  EXPECT_EQ(speaker->ChatBalloonDuration, 10000);
}

// Said lines keep their mark in the row, unlike most marked chat lines. A balloon time of 0 means
// that no balloon was set.
TEST_F(HumanChat, MarkedLinesShowNoBalloon) {
  for (const char* text : {"-guild", "=party", "@ally"}) {
    Say(text);
    EXPECT_EQ(LastRow(), std::string("[Ana]> ") + text);
  }
  EXPECT_EQ(speaker->ChatBalloonTime, 0u);
}

TEST_F(HumanChat, LongSaidLinesSplitAfterFortyBytesOnACharacterBoundary) {
  speaker->Name[0] = 0;
  std::snprintf(speaker->Name, sizeof speaker->Name, "Abcdef");
  const std::string text(45, 'x');
  Say(text);
  // The 40 bytes are counted after the head "[Abcdef]> ", so 45 letters split into 40 and 5.
  EXPECT_EQ(Rows(scene->chatList), (std::vector<std::string>{"[Abcdef]> " + std::string(40, 'x'), "xxxxx"}));

  scene->chatList->Clear();
  // The pair takes bytes 39 and 40, and a cut at 40 would part it. The cut moves back to 39 and
  // the pair opens the second row.
  const std::string wide = std::string(39, 'y') + "\x82\xA0" + std::string(9, 'z');  // byte 39 leads a character
  Say(wide);
  EXPECT_EQ(Rows(scene->chatList),
            (std::vector<std::string>{"[Abcdef]> " + std::string(39, 'y'), "\x82\xA0" + std::string(9, 'z')}));

  // The cut falls before a blank: the second row shows without it.
  scene->chatList->Clear();
  Say(std::string(40, 'x') + " procuro grupo");
  EXPECT_EQ(Rows(scene->chatList), (std::vector<std::string>{"[Abcdef]> " + std::string(40, 'x'), "procuro grupo"}));
}

// Said and chat lines are cut after their bytes, and a letter of several bytes at the cut
// moves whole to the second row.
TEST_F(HumanChat, LongLinesKeepALetterOfSeveralBytesWhole) {
  // The three-byte letter starts at byte 39, so the cut at 40 would fall inside it. The literal is
  // closed before the last "a" because a hex escape would take that letter as another digit.
  Say("Vamos juntos ate a ponte velha do riach\xE2\x80\xA6 e depois a pra\xC3\xA7" "a");
  EXPECT_EQ(Rows(scene->chatList), (std::vector<std::string>{"[Ana]> Vamos juntos ate a ponte velha do riach",
                                                             "\xE2\x80\xA6 e depois a pra\xC3\xA7" "a"}));
  scene->chatList->Clear();
  // In chat lines the head counts: 7 bytes of "[Bia]> " and 46 of text put the letter at bytes 53
  // to 55, across the cut at 55.
  Chat("Encontro voces na ponte velha depois da grande\xE2\x80\xA6 pra\xC3\xA7" "a", 7, "Bia");
  EXPECT_EQ(Rows(scene->chatList), (std::vector<std::string>{"[Bia]> Encontro voces na ponte velha depois da grande",
                                                             "\xE2\x80\xA6 pra\xC3\xA7" "a"}));
}

// A speaker in view saying or chatting a long line: every byte of it shows, in rows of at
// most the line's split bytes (40 said, 55 chat) broken at blanks after the first, each row
// short enough to be drawn whole.
TEST_F(HumanChat, ALongLineOfASpeakerInViewShowsWholeInRowsOfItsBytes) {
  std::string text;
  while (text.size() < 230) text += "vamos caçar na floresta escura ";
  // The phrase is 32 bytes long (ç takes two), so 230 bytes are seven phrases and "vamos ", with
  // no letter halved at the end.
  text.resize(230);
  const struct {
    bool said;
    std::string shown;  // the line as the rows join it: the text after the row's head
    size_t budget;
  } cases[] = {{true, text, 40}, {false, "[Bia] : Eu> " + text, 55}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.said ? "said" : "chat");
    scene->chatList->Clear();
    if (c.said) Say(text);
    else Chat(text);
    const std::vector<std::string> rows = Rows(scene->chatList);
    ASSERT_GT(rows.size(), 4u);
    // A said line's budget starts after its head, so the head is taken off before measuring; a
    // chat line's head is part of its 55 bytes.
    std::string joined = c.said ? rows[0].substr(std::string("[Ana]> ").size()) : rows[0];
    EXPECT_EQ(joined.size(), c.budget);
    for (size_t i = 1; i < rows.size(); ++i) {
      joined += rows[i];
      EXPECT_LE(rows[i].size(), c.budget) << rows[i];
      // The last row is exempt, as it ends where the text does. The first is cut at its full
      // budget, blank or not.
      EXPECT_TRUE(i + 1 == rows.size() || rows[i].back() == ' ') << "broken at a blank: " << rows[i];
    }
    EXPECT_EQ(joined, c.shown);
    // The font's text is what gets drawn; equal to the row, it has not been shortened to fit.
    for (int i = 0; i < scene->chatList->rowCount; ++i)
      EXPECT_EQ(scene->chatList->GetItem(i)->fonts[0].text, rows[static_cast<size_t>(i)]) << "drawn whole";
  }
}

// Switched off, the line still counts as handled (1) but leaves no row or balloon; without the
// button the handler returns 0.
TEST_F(HumanChat, TheWhisperSwitchGatesSaidLines) {
  scene->whisperButtons[0]->selected = 0;
  EXPECT_EQ(Say("hi"), 1);
  EXPECT_EQ(scene->chatList->rowCount, 0);
  EXPECT_EQ(speaker->ChatBalloonTime, 0u);
  scene->whisperButtons[0] = nullptr;
  EXPECT_EQ(Say("hi"), 0);
}

// One row in the party list is not enough for "=" to count as a party line: it keeps its mark and
// the plain colour, and two rows change both. "-" likewise depends on the channel, 3 against 7.
TEST_F(HumanChat, ChatLinesAreSortedByMarkAndChannel) {
  struct Case {
    const char* text;
    int channel;
    int partyRows;
    const char* row;
    uint32_t color;
  };
  const Case cases[] = {
      {"-x", 3, 0, "[Bia]> x", 0xFFAAFFFF},
      {"--x", 3, 0, "[Bia]> x", 0xFF00FFFF},
      {"-x", 7, 0, "[Bia]> -x", 0xFFBBBBBB},
      {"=x", 0, 1, "[Bia]> =x", 0xFFFFFF00},
      {"=x", 0, 2, "[Bia]> x", 0xFFFF99FF},
      {"@x", 0, 0, "[Bia]> x", 0xFF66CCFF},
      {"@@x", 0, 0, "[Bia]> x", 0xFFCC66FF},
      {"!x", 0, 0, "x", 0xFFFFFF00},
      {"x", 0, 0, "[Bia] : Eu> x", 0xFFFFFF00},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " on " + std::to_string(c.channel));
    scene->partyList = c.partyRows > 0 ? NewList() : nullptr;
    for (int i = 0; i < c.partyRows; ++i)
      scene->partyList->AddItem(new SListBoxItem("m", 0xFFFFFFFF, 0, 0, 10, 10, 0, 1));
    EXPECT_EQ(Chat(c.text, c.channel), 1);
    // The list is not cleared between cases, so the newest row is the one to compare.
    EXPECT_EQ(LastRow(), c.row);
    EXPECT_EQ(LastColor(), c.color);
  }
}

// The ally line at the end also shows that the list still takes rows, so the zero before it comes
// from the switches.
TEST_F(HumanChat, SwitchedOffChannelsShowNothing) {
  scene->guildButtons[0]->selected = 0;
  scene->citizenButtons[0]->selected = 0;
  Chat("-x", 3);
  Chat("plain");
  Chat("!private");
  EXPECT_EQ(scene->chatList->rowCount, 0);
  Chat("@x");
  EXPECT_EQ(scene->chatList->rowCount, 1) << "ally lines are always shown";
}

TEST_F(HumanChat, APrivateLineGoesIntoThePrivateListWithTheTime) {
  scene->privateMessageList = NewList();
  scene->privateMessageWindow = NewSwitch(0);
  // Hidden beforehand, so that the visible window checked at the end is the private line's doing.
  scene->privateMessageWindow->SetVisible(0);
  Chat("!segredo");
  const auto rows = Rows(scene->privateMessageList);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].find_first_not_of(' '), std::string::npos) << "a blank row";
  EXPECT_NE(rows[1].find(" ["), std::string::npos);
  // Two bytes of " [", eight of the time and the closing bracket make 11.
  EXPECT_EQ(rows[1].size() - rows[1].find(" [") , 11u) << "\" [hh:mm:ss]\"";
  EXPECT_EQ(rows[2], "segredo");
  EXPECT_EQ(scene->privateMessageList->GetItem(2)->TextColor(), 0xFFFFFFCCu);
  EXPECT_EQ(scene->privateMessageWindow->visible, 1);
}

TEST_F(HumanChat, LongChatLinesSplitAfterFiftyFiveBytes) {
  const std::string text(60, 'x');
  Chat(text, 7, "Bia");
  const std::string line = "[Bia]> " + text;
  EXPECT_EQ(Rows(scene->chatList), (std::vector<std::string>{line.substr(0, 55), line.substr(55)}));
  // The cut falls before a blank: the second row shows without it (one blank only).
  scene->chatList->Clear();
  Chat(std::string(48, 'x') + "  procuro", 7, "Bia");
  EXPECT_EQ(Rows(scene->chatList), (std::vector<std::string>{"[Bia]> " + std::string(48, 'x'), " procuro"}));
}

// The size changes between 40 and 41 characters: the longer text gets a slightly narrower but
// taller balloon.
TEST_F(HumanChat, ABalloonIsSizedByItsText) {
  speaker->SetChatBalloon(std::string(40, 'a').c_str());
  EXPECT_FLOAT_EQ(speaker->ChatBalloon->width, 260);
  EXPECT_FLOAT_EQ(speaker->ChatBalloon->height, 40);
  speaker->SetChatBalloon(std::string(41, 'a').c_str());
  EXPECT_FLOAT_EQ(speaker->ChatBalloon->width, 256);
  EXPECT_FLOAT_EQ(speaker->ChatBalloon->height, 50);
}

TEST_F(HumanChat, TextsWithoutTerminatorsAreCutAtTheirFields) {
  auto say = LabelFixture::Say(5, "");
  // Fills the text field to the record's end, leaving no zero byte to stop at; the text must end
  // at 255 bytes.
  std::fill(say.begin() + 16, say.end(), 'q');
  speaker->OnSayPacket(say.data());
  EXPECT_EQ(std::string(speaker->ChatBalloon->GetText()).size(), 255u);
  auto chat = LabelFixture::Chat(5, "", "", 7);
  // Fills the sender's name and the text together, so neither field has a terminator and the name
  // must not run on into the text.
  std::fill(chat.begin() + 12, chat.begin() + 284, 'n');
  speaker->OnChatPacket(chat.data());
  ASSERT_EQ(scene->chatList->rowCount, 12) << "the name and 40 bytes, then 215 in rows of 40; 274 bytes in rows of 55";
  // Appended rather than "[" + std::string: GCC 12 at -O2 reports a false memcpy overlap there.
  std::string cut = "[";
  cut.append(15, 'n').append("]> ");
  // The name is cut to 15 letters, so the head is 1 + 15 + 3 = 19 bytes.
  EXPECT_EQ(std::string(scene->chatList->GetItem(7)->GetText()).substr(0, 19), cut);
}

}  // namespace
