// The packets every scene handles: notices, string-table messages, letters, chat-channel
// confirmations, the server's box, the start time, the closed connection.
#include <cstring>
#include <string>

#include "SceneFileWriters.h"
#include "SceneFixture.h"
#include "game/core/Log.h"
#include "game/core/app/NewApp.h"
#include "game/core/data/DataFile.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/LittleEndian.h"
#include "game/characters/KNHuman.h"
#include "game/effects/bursts/KNEffectFireWork.h"
#include "game/field/KNFieldScene.h"
#include "game/pregame/KNSelectCharScene.h"
#include "game/ui/controls/SButton.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SListBox.h"
#include "game/ui/controls/SMessageBox.h"
#include "game/ui/controls/SMessagePanel.h"

namespace {

// Builds raw packets by hand and feeds them to whichever scene is current, then checks what became
// visible: the notice panel, chat rows, letters, countdowns, log file or queued sends. Packet lays
// out the shared header, with the total size at offset 0, the type at 4 and the ID at 6, and
// StringMessage adds a number on top. Buffers start zeroed and have one spare byte, so the text
// always ends in a zero. Each test must call ChangeScene before Send or Notice, because both go
// through g_CurrentScene.
std::vector<uint8_t> Packet(uint16_t type, const std::string& text = "", size_t textAt = 12,
                            uint16_t id = 0) {
  std::vector<uint8_t> p(textAt + text.size() + 1);
  std::memcpy(p.data() + textAt, text.data(), text.size());
  WriteU16(p.data(), static_cast<uint16_t>(p.size()));
  WriteU16(p.data() + 4, type);
  WriteU16(p.data() + 6, id);
  return p;
}

// The number sits at offset 18, just before the words at 20. It travels as 16 raw bits, so -535 is
// written as 65001 and has to be read back as signed.
std::vector<uint8_t> StringMessage(uint16_t type, int16_t n, const std::string& words = "") {
  auto p = Packet(type, words, 20);
  WriteU16(p.data() + 18, static_cast<uint16_t>(n));
  return p;
}

void SetStrDef(int n, const char* text) { CopyBounded(g_StrDef[n], kStrDefEntrySize, text); }

// Copies the texts out as strings, so that comparisons go by content and not by pointer.
std::vector<std::string> Rows(const SListBox* list) {
  std::vector<std::string> rows;
  for (int i = 0; i < list->rowCount; ++i) rows.push_back(list->rows[i]->GetText());
  return rows;
}

// The character set and the field layout are written in the constructor, so they are in the fresh
// folder before a test body makes its first scene.
class ScenePackets : public SceneFixture {
protected:
  ScenePackets() {
    scenefiles::SaveCharacterSet(folder.Path().string());
    scenefiles::SaveFieldSceneLayout(folder.Path().string());
  }
  // Takes the type from the packet's own bytes, so the two cannot disagree. The result is the
  // scene's answer: 1 for a consumed packet, 0 for one passed on. A null packet cannot go through
  // here, since its type is read first.
  int Send(const std::vector<uint8_t>& packet) {
    return g_CurrentScene->OnPacketEvent(ReadU16(packet.data() + 4), packet.data());
  }
  // Looked up anew on each call, so after a scene change it gives the new scene's panel.
  SMessagePanel& Notice() { return *g_CurrentScene->NoticePanel; }
};

TEST_F(ScenePackets, NoticesGoToTheNoticeBarAndTheChat) {
  objects->ChangeScene(kSceneSelectServer);
  auto* chat = dynamic_cast<SListBox*>(g_CurrentScene->ControlContainer->FindControl(65667));
  ASSERT_NE(chat, nullptr);
  EXPECT_EQ(Send(Packet(0x101, "Bem-vindos ao servidor")), 1);
  EXPECT_STREQ(Notice().label->GetText(), "Bem-vindos ao servidor");
  EXPECT_EQ(Notice().duration, 4000);
  EXPECT_EQ(Notice().visible, 1);
  EXPECT_EQ(Rows(chat), (std::vector<std::string>{"Bem-vindos ao servidor"}));

  // Longer than 50: two rows, never splitting a double-byte character.
  const std::string longText = std::string(49, 'a') + "\xB0\xA1" + "tail";
  // The double-byte character takes bytes 49 and 50 (counted from 0), so a cut after 50 bytes
  // would halve it. The first row therefore stops at 49 bytes and the whole character opens the
  // next row.
  Send(Packet(0x101, longText));
  EXPECT_EQ(chat->rows[1]->GetText(), std::string(49, 'a'));
  EXPECT_STREQ(chat->rows[2]->GetText(), "\xB0\xA1tail");

  // With an ID the packet is not a notice and goes on to the scene's own handler.
  EXPECT_EQ(Send(Packet(0x101, "x", 12, 5)), 0);
}

// The caret selects the box and is stripped from the box's line, while the chat row keeps it.
TEST_F(ScenePackets, ACaretNoticeInCharacterSelectionOpensTheOkBox) {
  objects->ChangeScene(kSceneSelectChar);
  Send(Packet(0x101, "^Back soon"));
  EXPECT_EQ(g_CurrentScene->InfoBox->visible, 1);
  EXPECT_STREQ(g_CurrentScene->InfoBox->line1->GetText(), "Back soon");
  auto* chat = dynamic_cast<SListBox*>(g_CurrentScene->ControlContainer->FindControl(65667));
  EXPECT_EQ(Rows(chat), (std::vector<std::string>{"^Back soon"}));
}

TEST_F(ScenePackets, FieldNoticesSetCountdownsTimersAndLetters) {
  objects->ChangeScene(kSceneField);
  auto& field = *dynamic_cast<KNFieldScene*>(g_CurrentScene);
  // Set before the letter is sent, because the letter's heading shows this local time.
  clock.local.hour = 9, clock.local.minute = 5, clock.local.second = 2;

  // The digits are read in pairs: "12" gives 12, and "34" gives 340, ten times its value. The
  // trailing "x" changes neither.
  Send(Packet(0x101, "!#1234x"));
  EXPECT_EQ(field.countdowns[0], 12);
  EXPECT_EQ(field.countdowns[1], 340);

  // Three pairs of digits: 01 hours, 30 minutes, 05 seconds.
  Send(Packet(0x101, "!!013005"));
  EXPECT_EQ(field.itemTimerHours, 1);
  EXPECT_EQ(field.itemTimerMinutes, 30);
  EXPECT_EQ(field.itemTimerSeconds, 5);

  // The six hex digits between the angle brackets colour the text, with full alpha added: FF0000
  // becomes 0xFFFF0000. One letter makes three rows: a blank, the heading with the time, and the
  // text.
  Send(Packet(0x101, "!<FF0000>hello"));
  EXPECT_EQ(Rows(field.messageLogList),
            (std::vector<std::string>{"", "Carta [09:05:02]", "hello"}));  // " " shows as a blank row
  EXPECT_EQ(field.messageLogList->rows[2]->TextColor(), 0xFFFF0000u);
  EXPECT_STREQ(Notice().label->GetText(), "hello");
  EXPECT_EQ(Notice().duration, 6000);
  EXPECT_EQ(field.messageLogNotice->visible, 1);

  // A marker text, so that a notice wrongly shown by the next packet would be noticed.
  Notice().SetText("unchanged", 1);
  Send(Packet(0x101, "!>more"));
  EXPECT_STREQ(field.messageLogList->rows[field.messageLogList->rowCount - 1]->GetText(), "more");
  EXPECT_EQ(field.messageLogList->rows[field.messageLogList->rowCount - 1]->TextColor(), 0xFFBBFFCCu);
  EXPECT_STREQ(Notice().label->GetText(), "unchanged") << "a continuation shows no notice";
}

TEST_F(ScenePackets, LettersOutsideTheFieldNeverOverwriteStoredOnes) {
  objects->ChangeScene(kSceneSelectServer);
  PendingLetter* lines = objects->PendingLetters;
  std::strcpy(lines[2].text, "stored letter");
  Send(Packet(0x101, "!<00FF00>oi"));
  EXPECT_STREQ(lines[2].text, "stored letter");
  EXPECT_EQ(lines[0].text[0], '\0');
  EXPECT_STREQ(lines[4].text, "Carta [09:05:02]");
  EXPECT_STREQ(lines[5].text, "oi");
  EXPECT_EQ(lines[5].color, 0xFF00FF00u);
}

TEST_F(ScenePackets, StringTableMessagesPickTheirEntryAndTime) {
  objects->ChangeScene(kSceneSelectServer);
  SetStrDef(465, "Evento comeca agora");
  // A negative number counts back from 1000, so -535 picks entry 465. This message also stays far
  // longer, 600000 against the 4000 of the plain number below.
  Send(StringMessage(0x105, -535));
  EXPECT_STREQ(Notice().label->GetText(), "Evento comeca agora");
  EXPECT_EQ(Notice().duration, 600000);

  Send(StringMessage(0x105, 12));  // an empty entry shows the number
  EXPECT_STREQ(Notice().label->GetText(), "12");
  EXPECT_EQ(Notice().duration, 4000);

  Notice().SetText("before", 1);
  Send(StringMessage(0x105, 1000));  // outside the table: consumed, nothing shown
  EXPECT_STREQ(Notice().label->GetText(), "before");
}

TEST_F(ScenePackets, FormattedMessagesFillOnlyTheirTextSlots) {
  objects->ChangeScene(kSceneSelectServer);
  // Number 5 of this packet type reads entry 1005. The words are split at the comma and put into
  // the %s slots in order. Everything else, even "%%", must come out as written, because the text
  // is not handed to a real formatter that would look for arguments for %d and %n.
  SetStrDef(1005, "%s venceu %s com 100%% %d %n");
  Send(StringMessage(0x106, 5, "Ana,Bia"));
  EXPECT_STREQ(Notice().label->GetText(), "Ana venceu Bia com 100%% %d %n");
  // With one word for three slots, the missing ones become empty and just the two blanks between
  // them remain.
  SetStrDef(1006, "%s %s %s");
  Send(StringMessage(0x106, 6, "um"));
  EXPECT_STREQ(Notice().label->GetText(), "um  ");
}

TEST_F(ScenePackets, ShortPacketsAreDroppedUnread) {
  objects->ChangeScene(kSceneSelectServer);
  SetStrDef(1007, "never shown");
  Notice().SetText("before", 1);
  // The full packet is 21 bytes. Cut to 16, with the header saying the same, it ends before the
  // number at offset 18, so it is consumed without being shown.
  auto truncated = StringMessage(0x105, 7);
  truncated.resize(16);
  WriteU16(truncated.data(), 16);
  EXPECT_EQ(Send(truncated), 1);
  EXPECT_STREQ(Notice().label->GetText(), "before");

  // A notice text is cut where the packet ends, whatever follows in memory.
  auto notice = Packet(0x101, "abcdefgh");
  // The header now claims 15 bytes: 12 before the text and 3 of text. The other letters are still
  // in the buffer, which proves that the header's size is what limits the read.
  WriteU16(notice.data(), 12 + 3);
  Send(notice);
  EXPECT_STREQ(Notice().label->GetText(), "abc");
}

TEST_F(ScenePackets, ChatChannelConfirmationsInTheField) {
  objects->ChangeScene(kSceneField);
  auto& field = *dynamic_cast<KNFieldScene*>(g_CurrentScene);
  // These buttons live on the stack, while the scene lives until the fixture is destroyed, so the
  // scene's pointers to them must be cleared before the test returns.
  SButton whisperOn(-1, 0, 0, 1, 1, 0, 0, nullptr), whisperOff(-1, 0, 0, 1, 1, 0, 0, nullptr);
  whisperOn.selected = 0;
  field.whisperButtons[0] = &whisperOn;
  field.whisperButtons[1] = &whisperOff;
  field.whisperFlag = 0;
  // The confirmation is joined from two entries, 448 for the channel and 446 for the state. The
  // blank between the words comes from the end of the first entry.
  SetStrDef(448, "Sussurro ");
  SetStrDef(446, "ligado");
  Send(Packet(0x101, "Whisper : On"));
  // A system text in the chat carries the server's mark.
  EXPECT_STREQ(field.chatList->rows[field.chatList->rowCount - 1]->GetText(), "[Zef]> Sussurro ligado");
  EXPECT_EQ(field.whisperFlag, 1);
  EXPECT_EQ(whisperOn.selected, 1);
  EXPECT_EQ(whisperOff.selected, 0);
  EXPECT_EQ(whisperOn.sprite.setEntry, 3) << "the selected look";

  // Only texts of at most 50 characters are confirmations (the shown line loses its
  // trailing blanks).
  const std::string fifty = "Whisper : On" + std::string(38, ' ');
  Send(Packet(0x101, fifty));
  EXPECT_STREQ(field.chatList->rows[field.chatList->rowCount - 1]->GetText(), "[Zef]> Whisper : On");
  field.whisperButtons[0] = field.whisperButtons[1] = nullptr;
}

TEST_F(ScenePackets, ServerBoxChallengeStartTimeAndChatNotice) {
  objects->ChangeScene(kSceneSelectServer);
  SetStrDef(132, "Desconectado pelo servidor");
  EXPECT_EQ(Send(Packet(0x194, "", 12, 9)), 1);
  EXPECT_EQ(g_CurrentScene->QuestionBox->visible, 1);
  EXPECT_EQ(g_CurrentScene->QuestionBox->GetContext(), 65875);
  EXPECT_EQ(objects->LoginSceneFlag, 1);
  EXPECT_EQ(Send(Packet(0xBFF, "", 12, 3)), 1);
  EXPECT_EQ(Send(Packet(0xD1D, "fora do campo")), 1);

  LogOpen();
  auto start = Packet(0x7DB, "", 16);
  // The start time is sent in seconds and kept in whole minutes: 7260 / 60 = 121. Starting the
  // text at 16 leaves room for these four bytes.
  WriteU32(start.data() + 12, 7260);
  Send(start);
  EXPECT_EQ(g_ServerStartMinutes, 121);
  // Closed before the file is read back, so the line is sure to be on disk.
  LogClose();
  EXPECT_NE(folder.Read("clientlogs.log").find("get start Time : 121 \r\n"), std::string::npos);

  objects->ChangeScene(kSceneField);
  objects->PurgeRemovedNodes();
  auto& field = *dynamic_cast<KNFieldScene*>(g_CurrentScene);
  Send(Packet(0xD1D, "pregao no mercado"));
  EXPECT_STREQ(field.chatList->rows[field.chatList->rowCount - 1]->GetText(), "pregao no mercado");
  EXPECT_EQ(field.chatList->rows[field.chatList->rowCount - 1]->TextColor(), 0xFF00CD00u);
}

TEST_F(ScenePackets, ALostConnectionReturnsToAFreshServerSelection) {
  objects->ChangeScene(kSceneSelectChar);
  KNScene* before = g_CurrentScene;
  SetStrDef(13, "Conexao perdida");
  // A type of 0 with no data stands for the lost connection. It is passed straight to the scene
  // because Send would read through the null pointer.
  EXPECT_EQ(before->OnPacketEvent(0, nullptr), 1);
  EXPECT_NE(g_CurrentScene, before);
  EXPECT_EQ(g_CurrentScene->Kind, kKindSelectServer);
  EXPECT_STREQ(g_CurrentScene->NoticePanel->label->GetText(), "Conexao perdida");
  // The panel belongs to the new scene, so the text must be set after the change. It stays for
  // 10000, longer than an ordinary notice.
  EXPECT_EQ(g_CurrentScene->NoticePanel->duration, 4000 + 6000);
}

// A "!!!" notice in the festival tile sets a grid of 25 fireworks that never end: repeated
// notices show again, but the scene keeps its one grid.
TEST_F(ScenePackets, RepeatedFestivalNoticesMakeOneGridOfFireworks) {
  objects->ChangeScene(kSceneField);
  KNScene* field = g_CurrentScene;
  auto* player = new KNHuman(field);
  player->SetPositionAlias(4000.5f, 0, 4000.5f);
  field->CharacterGroup->AddChild(player);
  field->Player = player;
  const auto fireworks = [&] {
    int n = 0;
    // Walks the scene's direct children only, so the fireworks are counted where they hang
    // directly under the field.
    for (TreeNode* node = field->FirstChild; node != nullptr; node = node->NextSibling)
      n += dynamic_cast<KNEffectFireWork*>(node) != nullptr ? 1 : 0;
    return n;
  };
  for (int i = 0; i < 3; ++i) {
    // The count is checked after every notice, since a second grid would raise it to 50.
    Send(Packet(0x101, "*!!!Festival"));
    EXPECT_EQ(fireworks(), 25) << "notice " << i + 1;
  }
  // Clears the pointer set by hand above before the fixture takes the scene down.
  field->Player = nullptr;
}

TEST_F(ScenePackets, TheCriticalDataReportCarriesThePlayersPlace) {
  objects->ChangeScene(kSceneSelectChar);
  // Drops whatever entering the scene may have queued, so that exactly one packet is expected
  // below.
  socket.Queued.clear();
  socket.SendKeys[0] = 0x0F;
  // The second argument opens the text as eight digits and the first one, 12, closes it. The two
  // zeros between 2 and 3 match no argument; no player is set in this test.
  g_CurrentScene->SendCriticalDataError(12, 1, 2, 3, 4);
  ASSERT_EQ(socket.Queued.size(), 1u);
  const auto& sent = socket.Queued[0];
  ASSERT_EQ(sent.size(), 140u);
  EXPECT_EQ(ReadU16(sent.data() + 4), 700);
  EXPECT_EQ(sent[2], 0xF0) << "keyed like any other send";
  EXPECT_STREQ(reinterpret_cast<const char*>(sent.data() + 12),
               "00000001 , Critical Data Err Cl,2,0,0,3,4, 12");
}

}  // namespace
