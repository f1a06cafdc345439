// The chat line in the test field: local words and commands, the flood rule, channel lines,
// said lines and slash commands as the server receives them, and their echoes.
#include <cstring>
#include <string>
#include <vector>

#include "../FieldPacketsFixture.h"
#include "Found.h"
#include "game/core/data/GameTables.h"
#include "game/field/chat/ChatLineRules.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SEditableText.h"
#include "game/ui/controls/SListBox.h"
#include "game/windows/options/OptionGlobals.h"

namespace {

using testsupport::Found;

// Checks the chat line in two layers. The string rules are called directly with tables of sample
// lines, without a scene. The remaining tests type lines into the field scene's edit control, fire
// its Enter event, and compare what the recording socket queued with the rows added to the chat
// list. The clock moves only when a test advances it, so lines meant to pass the flood rule are
// typed seconds apart. Scene, history and queued packets carry over from line to line within a
// test, so the order of the lines matters.
TEST(ChatLineRules, ToggleWordsLocalCommandsAndBoundedSlashWords) {
  // The match is on the whole text: a second blank, a trailing letter, a capital or a cut-off "of"
  // makes it an ordinary line.
  struct Toggle {
    const char* text;
    bool toggle;
  } const toggles[] = {{"partychat", true}, {"guildchat on", true}, {"whisper off", true}, {"kingdomchat", true},
                       {"partychat  on", false}, {"partychats", false}, {"Partychat", false}, {"whisper of", false}};
  for (const Toggle& t : toggles) EXPECT_EQ(chatline::IsChannelToggleCommand(t.text), t.toggle) << t.text;

  // Leading '-', '@' and '=' signs and the blanks after them are skipped, and so is a slash word
  // equal to one of the two names passed in. "/ana /help" therefore yields "/help", while "/bia
  // /help" yields nothing. Case is ignored but the result keeps the typed letters. "/helpme" is no
  // command, yet "/LimparLixo" counts as one.
  struct Local {
    const char* line;
    const char* found;  // null: none
  } const locals[] = {{"/help", "/help"},         {"/HELP x", "/HELP x"},  {"/helpme", nullptr},
                      {"/limpar", "/limpar"},     {"/LimparLixo", "/LimparLixo"}, {"/efeito 2", "/efeito 2"},
                      {"-/help", "/help"},        {"--  /limpar", "/limpar"}, {"@@/help", "/help"},
                      {"=/help", "/help"},        {"-oi", nullptr},        {"/ana /help", "/help"},
                      {"/gritar   /help", "/help"}, {"/bia /help", nullptr}, {"/ana", nullptr}};
  for (const Local& l : locals) {
    const auto found = chatline::FindLocalCommand(l.line, "ana", "gritar");
    if (l.found == nullptr) EXPECT_FALSE(found.has_value()) << l.line;
    else EXPECT_EQ(found.value_or("?"), l.found) << l.line;
  }

  // The first word is cut to 15 bytes and the second to 255. The cut-off remainder is skipped
  // rather than spilling into the next word, so "third" still arrives as the third.
  const std::string longWord = std::string("/") + std::string(40, 'w') + " " + std::string(300, 't') + " third";
  const auto words = chatline::SlashWords(longWord, 3);
  ASSERT_EQ(words.size(), 3u);
  EXPECT_EQ(words[0], std::string(15, 'w'));
  EXPECT_EQ(words[1], std::string(255, 't'));
  EXPECT_EQ(words[2], "third");
  EXPECT_EQ(chatline::SlashWords("/r oi", 2), (std::vector<std::string>{"r", "oi"}));
  EXPECT_TRUE(chatline::SlashWords("/", 1).empty());
  // The 20-letter name is cut to 15, but the arguments start after the whole typed word and its
  // blanks. Blanks between the arguments stay as typed.
  const auto split = chatline::SplitSlashCommand(std::string("/") + std::string(20, 'n') + "   muitas   palavras", std::string(15, 'n'));
  EXPECT_EQ(split.name, std::string(15, 'n'));
  EXPECT_EQ(split.arguments, "muitas   palavras");
}

// Holds the field scene ready for typing. Sent() and ChatRows() read everything gathered since the
// last clear, so a test that wants one line's result clears the queue and the list first.
class ChatLine : public FieldPackets {
protected:
  ChatLine() {
    // Without a scene the edit pointer stays null, which is why the tests assert on the scene
    // before they type.
    if (scene == nullptr) return;
    std::snprintf(objects->OwnCharacter.Name, sizeof objects->OwnCharacter.Name, "Eu");
    std::snprintf(g_StrDef[33], sizeof g_StrDef[33], "Calma!");
    // This entry is the label in the echo of "/r", and entry 389 below is the typed word that goes
    // out as "spk". The expected texts depend on both.
    std::snprintf(g_StrDef[61], sizeof g_StrDef[61], "Resposta");
    std::snprintf(g_StrDef[389], sizeof g_StrDef[389], "gritar");
    edit = dynamic_cast<SEditableText*>(scene->control65671);
    scene->chatList->Clear();
    clock.Advance(100000);
    // Emptied last, so that packets queued up to this point do not enter the counts.
    socket.Queued.clear();
  }
  // The string table is global, so the texts set here would otherwise reach the tests that run
  // afterwards.
  ~ChatLine() override { std::memset(g_StrDef, 0, sizeof g_StrDef); }
  // Types a line and presses Enter.
  void Say(const std::string& line) {
    Found(edit)->SetEditText(line.c_str());
    // Event 0 is Enter. The tests also use 5 for the down arrow and 7 for Backspace.
    scene->OnControlEvent(65671, 0);
  }
  // Picks packets by the 16-bit type at byte 4: 0x333 for said lines, 0x334 for channel lines and
  // slash commands. The packets are copied, so the result stays valid after the queue is cleared.
  std::vector<std::vector<uint8_t>> Sent(uint16_t type) const {
    std::vector<std::vector<uint8_t>> sent;
    for (const auto& p : socket.Queued)
      if (ReadU16(p.data() + 4) == type) sent.push_back(p);
    return sent;
  }
  std::vector<std::string> ChatRows() const {
    std::vector<std::string> rows;
    for (int i = 0; i < scene->chatList->rowCount; ++i) rows.push_back(scene->chatList->GetItem(i)->GetText());
    return rows;
  }
  // Reads up to the terminating zero or the packet's end, whichever comes first. The offset must
  // not exceed the packet size, or the unsigned subtraction wraps.
  static std::string Text(const std::vector<uint8_t>& p, size_t at) {
    return std::string(reinterpret_cast<const char*>(p.data() + at), strnlen(reinterpret_cast<const char*>(p.data() + at), p.size() - at));
  }
  SEditableText* edit = nullptr;
};

TEST_F(ChatLine, TheFifthLineWithinFourSecondsIsRefusedAndLocalCommandsAreExempt) {
  ASSERT_NE(Found(scene), nullptr);
  for (int i = 0; i < 4; ++i) {
    Say("linha " + std::to_string(i));
    clock.Advance(500);
  }
  EXPECT_EQ(Sent(0x333).size(), 4u);
  // Typed at 2000 ms, after lines at 0, 500, 1000 and 1500.
  Say("quinta");
  EXPECT_EQ(Sent(0x333).size(), 4u) << "the fifth within 4000 ms";
  EXPECT_STREQ(edit->GetEditText(), "");
  clock.Advance(1500);
  Say("sexta");
  EXPECT_EQ(Sent(0x333).size(), 4u) << "refused lines count in the times";
  scene->SelectChatChannel(1);
  Say("-/help");
  EXPECT_EQ(scene->selectedChatChannel, 0) << "a local command leaves the whisper channel";
  EXPECT_STREQ(edit->GetEditText(), "") << "the local command inside a prefix ran";
  // Moves from 3500 to 7500 ms, so the four lines sent first have left the 4000 ms window.
  clock.Advance(4000);
  Say("de novo");
  EXPECT_EQ(Sent(0x333).size(), 5u);
  EXPECT_STREQ(scene->chatHistory[0], "de novo");
  // The history has the newest line first and keeps the local command without its '-' prefix.
  EXPECT_STREQ(scene->chatHistory[1], "/help");
}

TEST_F(ChatLine, SaidLinesAreSentEchoedAndShownInTheBubble) {
  ASSERT_NE(Found(scene), nullptr);
  KNHuman* own = Found(scene->Player);
  Say("partychat on");
  ASSERT_EQ(Sent(0x333).size(), 1u);
  // The short form is 16 bytes of header and 128 of text. The 143-byte line below needs the long
  // form, 16 + 256 = 272.
  EXPECT_EQ(Sent(0x333)[0].size(), 144u);
  EXPECT_EQ(Text(Sent(0x333)[0], 16), "partychat on ") << "a toggle word said aloud gets a blank";
  EXPECT_EQ(ReadU16(Sent(0x333)[0].data() + 6), 77);
  EXPECT_EQ(ChatRows(), std::vector<std::string>{"[Eu]> partychat on"});
  EXPECT_EQ(scene->chatList->GetItem(0)->TextColor(), 0xFFFFAAAAu);
  EXPECT_EQ(own->ChatBalloonDuration, 3000);
  // The byte 0xE9 at index 39 pairs with the 'x' after it. Cutting at 40 would split the pair, so
  // the first row ends after 39 bytes and the other 104 fill rows of 40, 40 and 24.
  const std::string longLine = std::string(39, 'a') + "\xE9" + "xyz" + std::string(100, 'b');
  clock.Advance(5000);
  Say(longLine);
  ASSERT_EQ(Sent(0x333).size(), 2u);
  EXPECT_EQ(Sent(0x333)[1].size(), 272u);
  const std::vector<std::string> rows = ChatRows();
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[1], "[Eu]> " + std::string(39, 'a')) << "a two-byte character at byte 40 moves whole";
  EXPECT_EQ(std::vector<std::string>(rows.begin() + 2, rows.end()),
            (std::vector<std::string>{longLine.substr(39, 40), longLine.substr(79, 40), longLine.substr(119)}))
      << "the rest in rows of 40 bytes";
  clock.Advance(5000);
  Say("*acena");
  EXPECT_EQ(own->ChatBalloonDuration, 10000);
  const uint32_t balloon = own->ChatBalloonTime;
  EXPECT_NE(balloon, 0u);
  // Time has to pass here, otherwise a bubble started anew could carry the same time and the
  // comparison would prove nothing.
  clock.Advance(5000);
  Say("+setup");
  EXPECT_EQ(own->ChatBalloonTime, balloon) << "a +set line shows no bubble";
  EXPECT_EQ(Sent(0x333).size(), 4u);
}

// 156 characters said, as a player types a long line: the whole line reaches the server and
// its echo shows all of it, the name and 40 bytes first, the rest in rows of at most 40 bytes
// broken at blanks, each row short enough for one rendered text to draw it whole.
TEST_F(ChatLine, ALongSaidLineIsEchoedWholeInRowsOfFortyBytes) {
  ASSERT_NE(Found(scene), nullptr);
  const std::string line =
      "Pessoal, alguem viu o mercador perto da ponte velha? Preciso vender estas pocoes antes que a caravana "
      "parta para o norte, e o bau da caixa de entrada encheu";
  ASSERT_EQ(line.size(), 156u);
  Say(line);
  ASSERT_EQ(Sent(0x333).size(), 1u);
  EXPECT_EQ(Text(Sent(0x333)[0], 16), line) << "what is sent does not change";
  const std::vector<std::string> rows = ChatRows();
  // The first 40 bytes happen to end at the blank after "da". Filling the others as far as blanks
  // allow gives 34, 39, 37 and 6 bytes, 156 in all.
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0], "[Eu]> " + line.substr(0, 40));
  // Drops the six bytes of "[Eu]> ". The joined rows must equal the line, so a blank at a break
  // stays at the end of its row and is neither lost nor doubled.
  std::string joined = rows[0].substr(6);
  for (size_t i = 1; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i]);
    joined += rows[i];
    EXPECT_LE(rows[i].size(), 40u);
    EXPECT_TRUE(i + 1 == rows.size() || rows[i].back() == ' ') << "broken at a blank";
  }
  EXPECT_EQ(joined, line);
  for (int i = 0; i < scene->chatList->rowCount; ++i)
    EXPECT_EQ(scene->chatList->GetItem(i)->fonts[0].text, rows[static_cast<size_t>(i)]) << "row " << i << " drawn whole";
}

TEST_F(ChatLine, ChannelLinesCarryTheirCodeOnlyInTheLongForm) {
  ASSERT_NE(Found(scene), nullptr);
  Say("--oi");
  clock.Advance(5000);
  // With its prefix the text is 121 bytes, too long for the 100 bytes after offset 28 in the
  // 128-byte form. The long form has 256 there, which puts the channel code at 284.
  Say(std::string("-") + std::string(120, 'g'));
  clock.Advance(5000);
  Say("=grupo");
  const auto sent = Sent(0x334);
  ASSERT_EQ(sent.size(), 2u) << "no party: the party line is dropped";
  EXPECT_EQ(sent[0].size(), 128u);
  EXPECT_EQ(Text(sent[0], 12), "");
  EXPECT_EQ(Text(sent[0], 28), "--oi");
  EXPECT_EQ(sent[1].size(), 288u);
  EXPECT_EQ(ReadU16(sent[1].data() + 284), 3);
  const std::vector<std::string> rows = ChatRows();
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0], "[Eu]> oi");
  EXPECT_EQ(scene->chatList->GetItem(0)->TextColor(), 0xFF00FFFFu);
  // The first 55 bytes include the '-', which the echo leaves out, so 54 letters show. The rows
  // hold 54 + 55 + 11 = 120.
  EXPECT_EQ(rows[1], "[Eu]> " + std::string(54, 'g'));
  EXPECT_EQ(rows[2], std::string(55, 'g'));
  EXPECT_EQ(rows[3], std::string(11, 'g'));
  EXPECT_STREQ(edit->GetEditText(), "");
}

TEST_F(ChatLine, SlashCommandsGoOutThroughTheCommandRecordWithTheirEchoes) {
  ASSERT_NE(Found(scene), nullptr);
  // A null word with an echo is the delayed kingdom command: its row appears at once though
  // nothing is queued yet. "/srv" gives neither packet nor row.
  struct Case {
    const char* line;
    const char* word;     // sent word; null: nothing sent
    const char* text;
    const char* echo;     // null: no echo
  } const cases[] = {
      {"/r oi", "r", "oi", "[Eu] [Resposta]> oi"},
      {"/ana tudo bem?", "ana", "tudo bem?", "[Eu] : ana> tudo bem?"},
      {"/gritar ola", "spk", "ola", "[Eu] : gritar> ola"},
      {"/srv 3", nullptr, nullptr, nullptr},
      {"/Kingdom avante", nullptr, nullptr, "[Eu] : Kingdom> avante"},
      {"/xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx y", "xxxxxxxxxxxxxxx", "y",
       "[Eu] : xxxxxxxxxxxxxxx> y"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    socket.Queued.clear();
    scene->chatList->Clear();
    clock.Advance(7000);  // past the 6000 ms the kingdom command's delayed send holds the controls
    Say(c.line);
    const auto sent = Sent(0x334);
    if (c.word == nullptr) {
      EXPECT_TRUE(sent.empty());
    } else {
      ASSERT_EQ(sent.size(), 1u);
      EXPECT_EQ(sent[0].size(), 128u);
      EXPECT_EQ(Text(sent[0], 12), c.word);
      EXPECT_EQ(Text(sent[0], 28), c.text);
    }
    if (c.echo == nullptr) EXPECT_TRUE(ChatRows().empty());
    else EXPECT_EQ(ChatRows(), std::vector<std::string>{c.echo});
    EXPECT_STREQ(edit->GetEditText(), c.line) << "the line keeps its text";
  }
  // The last case ran 7000 ms later and the command is still pending, so advancing the clock alone
  // does not send it.
  EXPECT_EQ(scene->delayedSendState[3], 1) << "the kingdom command waits for the frame step";
  EXPECT_EQ(Text(std::vector<uint8_t>(scene->delayedChatPacket, scene->delayedChatPacket + 288), 12), "Kingdom");
  EXPECT_STREQ(scene->whisperName, "xxxxxxxxxxxxxxx");
  // Newest first, and the name is remembered in its cut 15-byte form.
  EXPECT_STREQ(scene->slashHistoryWords[0], "xxxxxxxxxxxxxxx");
  EXPECT_STREQ(scene->slashHistoryWords[1], "Kingdom");
  // Down arrow recalls the remembered words in turn.
  scene->OnControlEvent(65671, 5);
  EXPECT_STREQ(edit->GetEditText(), "/xxxxxxxxxxxxxxx ");
  scene->OnControlEvent(65671, 5);
  EXPECT_STREQ(edit->GetEditText(), "/Kingdom ");
  // A long argument goes out in the long form and its echo splits after 55 bytes.
  socket.Queued.clear();
  scene->chatList->Clear();
  clock.Advance(5000);
  // The 120 letters split into 55 + 55 + 10. The label in front does not count towards the first
  // 55.
  Say("/r " + std::string(120, 'z'));
  ASSERT_EQ(Sent(0x334).size(), 1u);
  EXPECT_EQ(Sent(0x334)[0].size(), 288u);
  EXPECT_EQ(ChatRows(), (std::vector<std::string>{"[Eu] [Resposta]> " + std::string(55, 'z'), std::string(55, 'z'),
                                                  std::string(10, 'z')}));
}

TEST_F(ChatLine, LocalWordsAnswerOnTheClient) {
  ASSERT_NE(Found(scene), nullptr);
  // Mixed starting values tell setting all three flags together from flipping them one by one,
  // which would turn the middle one to 0.
  g_HideEffects = 0, g_HideSkillEffects = 1, g_HideSkillEffects2 = 0;
  Say("effects");
  EXPECT_EQ(g_HideEffects, 1);
  EXPECT_EQ(g_HideSkillEffects, 1);
  EXPECT_EQ(g_HideSkillEffects2, 1);
  clock.Advance(5000);
  Say("effectold");
  EXPECT_EQ(g_HideSkillEffects, 0);
  clock.Advance(5000);
  Say("exp");
  EXPECT_EQ(scene->expDisplayHidden, 1);
  // The list holds just this row, so the two effect words before it printed nothing.
  EXPECT_EQ(ChatRows(), std::vector<std::string>{"[Zef]> Show Exp : OFF"});
  clock.Advance(5000);
  Say("/help");
  EXPECT_TRUE(socket.Queued.empty()) << "nothing of these goes to the server";
  // These options are globals and would stay changed for later tests.
  g_HideEffects = g_HideSkillEffects = g_HideSkillEffects2 = 0;
  // Enter on an empty line closes the chat input.
  scene->ControlContainer->SetFocus(edit);
  Say("");
  EXPECT_EQ(scene->ControlContainer->focused, nullptr);
  EXPECT_EQ(scene->OnControlEvent(65671, 7), 0) << "Backspace on an empty line: the default action";
}

}  // namespace
