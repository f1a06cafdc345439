// The records that reach the field after a server transfer: the world entry builds the
// field anew for its slot, the login acceptance brings the account data without its keys,
// the character list is answered for pages 0..3 only, the saved character goes back into
// the roster, and the transfer connects to its channel and logs in with an empty password
// and the server's account and ticket, or returns to server selection.
#include <cstring>
#include <string>
#include <vector>

#include "../FieldPacketsFixture.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/PacketEnterWorldResult.h"
#include "game/pregame/CharacterPage.h"
#include "game/ui/controls/SMessagePanel.h"

namespace {

// Adds helpers to read what was sent and to build a transfer. Its Sent hides the fixture's
// function of that name in these tests.
class WorldEntry : public FieldPackets {
protected:
  // Returns copies in sending order, so a result stays valid after the queue is cleared.
  std::vector<std::vector<uint8_t>> Sent(uint16_t type) const {
    std::vector<std::vector<uint8_t>> found;
    for (const auto& p : socket.Queued)
      if (ReadU16(p.data() + 4) == type) found.push_back(p);
    return found;
  }
  // The account fills bytes 12 to 27 completely and the ticket starts at 28, so it must fit in the
  // remaining 52 bytes. strlen leaves out the terminator, and the rest of the record ends the
  // text.
  std::vector<uint8_t> Transfer(uint16_t id, const char* ticket) const {
    auto p = Record(0x52A, 80, id);
    std::memcpy(p.data() + 12, "jogadorconta1234", 16);  // 16 bytes, no terminator
    std::memcpy(p.data() + 28, ticket, std::strlen(ticket));
    return p;
  }
};

TEST_F(WorldEntry, AWorldEntryBuildsTheFieldAnewForItsSlot) {
  PacketEnterWorldResult entry;
  entry.Header.Size = kEnterWorldResultSize;
  entry.Header.Type = kEnterWorldResultType;
  entry.Header.ClientTick = 9990000;
  // The bad slot goes first, while scene, own id and time still have their old values. The record
  // is consumed, yet none of them may change.
  entry.SlotCode = 16;
  entry.OwnId = 88;
  // For class 3 a quick slot of 23 becomes 23 + 3 * 24 = 95, while 24 is already past the shifted
  // range and stays 24.
  entry.Record.Class = 3;
  entry.Record.QuickSlots0[0] = 23;
  entry.Record.QuickSlots0[1] = 24;
  std::vector<uint8_t> bytes(kEnterWorldResultSize);
  EncodeEnterWorldResult(entry, bytes.data());
  EXPECT_EQ(Send(bytes), 1);
  EXPECT_EQ(g_CurrentScene, scene) << "slot code 16 names no slot";
  EXPECT_EQ(objects->OwnObjectId, 77);
  EXPECT_NE(timer.LastSetTime, 9990000u) << "not even the server time";

  // The code packs page and place in fours: 13 / 4 gives page 3 and 13 % 4 gives place 1. The
  // largest valid code is 15, so 16 would be a fifth page.
  entry.SlotCode = 13;
  EncodeEnterWorldResult(entry, bytes.data());
  EXPECT_EQ(Send(bytes), 1);
  EXPECT_EQ(timer.LastSetTime, 9990000u);
  EXPECT_EQ(AskedScenes(), std::vector<int32_t>{kSceneRecreate}) << "the field is built anew";
  EXPECT_EQ(objects->SelectedSlotPage, 3);
  EXPECT_EQ(objects->SelectedSlotIndex, 1);
  EXPECT_EQ(objects->OwnObjectId, 88);
  EXPECT_EQ(objects->SkillBar[0], 95);
  EXPECT_EQ(objects->SkillBar[1], 24);
}

TEST_F(WorldEntry, TheAccountDataKeepsTheFirstLoginsKeys) {
  auto accepted = Record(0x10A, 1964);
  accepted[12] = 0xEE;  // a key byte the field does not take
  accepted[32] = 'A';
  accepted[936] = 0x12;
  WriteU32(accepted.data() + 1960, 777);
  // Keys of 5 and positions of 3 differ from what the record brings and from 0. Afterwards the
  // positions must be back at 0 while the keys are still 5, not 0xEE.
  std::memset(socket.SendKeys, 5, sizeof socket.SendKeys);
  socket.SendKeyPosition = socket.ReceiveKeyPosition = 3;
  std::strcpy(objects->PendingLetters[0].text, "carta");
  auto shortOne = accepted;
  // The size in the header is lowered along with the buffer, so the two agree and only the length
  // is at fault. This record must go before the full one, while the gold is still 0.
  WriteU16(shortOne.data(), 1963);
  shortOne.pop_back();
  EXPECT_EQ(Send(shortOne), 0);
  EXPECT_EQ(objects->storageGold, 0);
  EXPECT_EQ(Send(accepted), 1);
  EXPECT_EQ(objects->CharacterPage[0], 'A');
  EXPECT_EQ(objects->StorageItems[0][0], 0x12);
  EXPECT_EQ(objects->storageGold, 777);
  EXPECT_EQ(objects->PendingLetters[0].text[0], '\0');
  EXPECT_EQ(socket.SendKeyPosition, 0);
  EXPECT_EQ(socket.ReceiveKeyPosition, 0);
  EXPECT_EQ(socket.SendKeys[0], 5);
}

TEST_F(WorldEntry, TheCharacterListIsAnsweredForPagesZeroToThree) {
  auto list = Record(0x1E1, 3632);
  // Marks the first byte of page 2 within the list, so the check below proves that the chosen page
  // was copied and not the first one.
  list[16 + 2 * kCharacterPageSize] = 'P';
  WriteU32(list.data() + 12, 5);
  socket.Queued.clear();
  EXPECT_EQ(Send(list), 1) << "consumed";
  EXPECT_TRUE(Sent(0x1E0).empty());
  // The same record with a valid page is stored and answered with a single 16-byte 0x1E0; page 5
  // above got no answer.
  WriteU32(list.data() + 12, 2);
  EXPECT_EQ(Send(list), 1);
  EXPECT_EQ(objects->SelectedSlotPage, 2);
  EXPECT_EQ(objects->CharacterPage[0], 'P');
  const auto acks = Sent(0x1E0);
  ASSERT_EQ(acks.size(), 1u);
  EXPECT_EQ(acks[0].size(), 16u);
  auto longer = Record(0x1E1, 3633);
  EXPECT_EQ(Send(longer), 0);
}

TEST_F(WorldEntry, TheSavedCharacterGoesBackIntoItsRosterSlot) {
  scenefiles::SaveCharacterSet(folder.Path().string());
  objects->SelectedSlotIndex = 2;
  // The two values come from different places: equipment from OwnCharacter, the level from the
  // player in the scene. Both must end up in place 2 of the page.
  objects->OwnCharacter.Equipment[6].ItemIndex = 1;
  scene->Player->Status.Level = 41;
  // Only a save naming the own id, 77, counts. The one for 500 is consumed and leaves the level in
  // the roster at 0.
  EXPECT_EQ(Send(Record(0x116, 12, 500)), 1);
  EXPECT_EQ(g_CurrentScene, scene) << "another character's save changes nothing";
  EXPECT_EQ(page::Status(objects->CharacterPage, 2).Level, 0);
  EXPECT_EQ(Send(Record(0x116, 12, 77)), 1);
  EXPECT_EQ(page::Status(objects->CharacterPage, 2).Level, 41);
  EXPECT_EQ(page::Equipment(objects->CharacterPage, 2, 6).ItemIndex, 1);
  EXPECT_EQ(AskedScenes(), std::vector<int32_t>{kSceneSelectChar});
}

TEST_F(WorldEntry, ATransferLogsInOnItsChannelWithAnEmptyPassword) {
  objects->ServerGroup = 0;
  std::strcpy(g_ServerList[0][4], "127.0.0.9");
  socket.Queued.clear();
  EXPECT_EQ(Send(Transfer(77, "*4 canal")), 1);
  EXPECT_EQ(objects->ServerChannel, 4);
  EXPECT_EQ(socket.sockets.connectAddress, 0x7F000009u);
  const auto logins = Sent(0x20D);
  ASSERT_EQ(logins.size(), 1u);
  const std::vector<uint8_t>& login = logins[0];
  ASSERT_EQ(login.size(), 116u);
  // The login has the password in bytes 12 to 23, the account from 24 and the ticket from 40. The
  // account fills its 16 bytes without a terminator, so it is compared by length.
  EXPECT_EQ(std::vector<uint8_t>(login.begin() + 12, login.begin() + 24), std::vector<uint8_t>(12, 0)) << "no password";
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(login.data() + 24), 16), "jogadorconta1234");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(login.data() + 40)), "*4 canal");
  EXPECT_EQ(ReadU32(login.data() + 96), 1u);
  // The server list is global, and an address left here would give later tests a channel 4.
  g_ServerList[0][4][0] = '\0';
}

TEST_F(WorldEntry, ATransferToNoChannelReturnsToServerSelection) {
  objects->ServerGroup = 0;
  std::strcpy(g_ServerList[0][0], "127.0.0.8");  // slot 0 is the status address, never a channel
  // Four ways to name no channel: a number without its star, the status slot 0, the number 11, and
  // entry 3, which gets no address here. Each must end without a login and with channel 0.
  for (const char* ticket : {"4", "*0", "*11", "*3"}) {
    SCOPED_TRACE(ticket);
    AskedScenes().clear();  // each failure asks for server selection anew
    socket.Queued.clear();
    EXPECT_EQ(Send(Transfer(500, ticket)), 1);
    EXPECT_TRUE(Sent(0x20D).empty());
    EXPECT_EQ(objects->ServerChannel, 0);
    EXPECT_EQ(AskedScenes(), std::vector<int32_t>{kSceneSelectServer});
    EXPECT_STREQ(scene->NoticePanel->label->GetText(), StrDef(8));
  }
  g_ServerList[0][0][0] = '\0';
}

TEST_F(WorldEntry, ATransferNamingTheOwnCharacterWithoutAConnectionIsIgnored) {
  // With the socket closed, the transfer that logs in above is consumed without effect: the scene
  // stays the field and the channel keeps its -1, not the 0 of a failed transfer.
  socket.Close();
  EXPECT_EQ(Send(Transfer(77, "*4")), 1);
  EXPECT_EQ(objects->SceneNumber, kSceneField);
  EXPECT_EQ(objects->ServerChannel, -1);
}

}  // namespace
