// The field's type table and the records it handles itself: every row one byte short
// changes nothing, exact sizes, and what each inline record writes.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "../FieldPacketsFixture.h"
#include "game/core/data/GameTables.h"
#include "game/field/npc/DonateShop.h"
#include "game/core/net/ChatCommand.h"
#include "game/core/net/PacketMinimumSize.h"
#include "game/core/sound/MusicStream.h"
#include "game/ui/controls/SButton.h"
#include "game/ui/controls/SMessageBox.h"
#include "game/ui/controls/SMessagePanel.h"
#include "game/ui/controls/SText.h"

namespace {

// Everything a field record may write, as bytes.
std::vector<uint8_t> Snapshot(const KNFieldScene& scene, const ObjectManager& objects) {
  // The result is raw memory in a fixed order, so two snapshots can be compared with one ==. Take
  // both from the same scene and manager, as another object would differ in its pointers alone.
  std::vector<uint8_t> out;
  const auto add = [&out](const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    out.insert(out.end(), b, b + n);
  };
  // sizeof covers only the object's own storage. A panel or character behind a pointer enters the
  // snapshot as its address, so a changed text inside it would not show up.
  add(&scene, sizeof(scene));
  add(&objects, sizeof(objects));
  add(g_ServerValues, sizeof(g_ServerValues));
  add(g_NameTagTable, sizeof(g_NameTagTable));
  add(&g_WarState, sizeof(g_WarState));
  add(&g_MusicState, sizeof(g_MusicState));
  // Two neighbouring entries, 412 and 413, because the price record 0x1C2 writes both.
  add(&g_ItemList[412], 2 * sizeof(g_ItemList[412]));
  return out;
}

TEST_F(FieldPackets, TheTableHoldsEightyOneTypesAndEveryRowOneByteShortChangesNothing) {
  ASSERT_NE(scene, nullptr);
  const auto rows = KNFieldScene::PacketRows();
  EXPECT_EQ(rows.size(), 81u);
  AddCharacter(9);
  // Emptied after the setup, so the check at the end counts only what the short records caused to
  // be sent.
  socket.Queued.clear();
  const std::vector<uint8_t> before = Snapshot(*scene, *objects);
  int shortened = 0;
  for (const KNFieldScene::PacketRow& row : rows) {
    // A row can be bounded by the shared minimum table, by its own exact size, or by both. Taking
    // the larger puts the cut record below the stricter one: with 0 and 3632 the record sent has
    // 3631 bytes.
    const uint16_t minimum = std::max<uint16_t>(MinimumPacketSize(row.type), row.exactSize);
    // Payload starts at byte 12, so a minimum of 12 leaves nothing to cut but the header. A row
    // with no minimum gives 0, and 0 - 1 as uint16_t would ask for a 65535-byte record.
    if (minimum <= 12) continue;
    SCOPED_TRACE(row.type);
    // Sent in the name of character 9, who was added above, so a handler that looks up its sender
    // would find one to change. The payload of ones makes a wrongly accepted record write
    // something other than zero.
    auto cut = Record(row.type, static_cast<uint16_t>(minimum - 1), 9);
    std::fill(cut.begin() + 12, cut.end(), uint8_t{1});
    EXPECT_EQ(Send(cut), 0);
    ++shortened;
  }
  // Guards the loop itself: if the minimums were lost, every row would be skipped and the checks
  // below would pass without testing anything.
  EXPECT_GE(shortened, 40);
  EXPECT_TRUE(Snapshot(*scene, *objects) == before) << "a short record changed the scene or the player's data";
  EXPECT_TRUE(socket.Queued.empty());
  EXPECT_TRUE(AskedScenes().empty());
}

TEST_F(FieldPackets, SizesTypesOutsideTheTableAndTheCharacterListsOneSize) {
  // One byte less and one byte more are both refused, so this type is held to an exact size and
  // not just a minimum.
  EXPECT_EQ(Send(Record(0x1E1, 3631)), 0);
  EXPECT_EQ(Send(Record(0x1E1, 3633)), 0);
  EXPECT_EQ(Send(Record(0x1E1, 3632)), 1);
  EXPECT_EQ(Send(Record(0x1C3, 64)), 0) << "between two rows";
  EXPECT_EQ(Send(Record(0x1C5, 12)), 1) << "consumed, nothing done";
}

TEST_F(FieldPackets, GuildInfoBySize) {
  // Each row holds the size sent, the raw war guild value, and the flag and ally expected
  // afterwards. Size 16 carries only the war guild, 20 adds the flag at byte 16, and 24 adds the
  // ally at byte 20.
  struct Case {
    uint16_t size;
    int32_t war;
    uint8_t flag;
    int16_t ally;
  } cases[] = {{16, 0x10005, 0xFF, 0}, {20, 7, 8, 0}, {24, 0, 7, 300}, {18, 5, 0xFF, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    // Reset for each case, so a value left by the previous size cannot pass for a result. The 0xFF
    // expected for size 16 is the value set here, since that record has no flag byte.
    objects->warGuildId = objects->allyGuildId = 0;
    scene->serverFlagByte = 0xFF;
    auto p = Record(0x3A8, c.size);
    WriteU32(p.data() + 12, static_cast<uint32_t>(c.war));
    // Bytes 16 and 20 exist only in the longer records; writing them for size 16 would run past
    // the buffer.
    if (c.size >= 20) p[16] = c.flag;
    if (c.size >= 24) WriteU16(p.data() + 20, static_cast<uint16_t>(c.ally));
    EXPECT_EQ(Send(p), 1);
    // Size 18 lies between two known layouts: it is still consumed with 1, but its war value of 5
    // must not arrive.
    if (c.size == 18) {
      EXPECT_EQ(objects->warGuildId, 0) << "other sizes change nothing";
      continue;
    }
    // Only the low 16 bits count, so 0x10005 becomes guild 5, and a war value of 0 is stored as
    // -1.
    EXPECT_EQ(objects->warGuildId, c.war == 0 ? -1 : static_cast<int16_t>(c.war & 0xFFFF));
    EXPECT_EQ(scene->serverFlagByte, c.flag);
    EXPECT_EQ(objects->allyGuildId, c.ally);
  }
}

TEST_F(FieldPackets, QuickSlotsBecomeAbsoluteForTheClass) {
  // The class decides the shift. For class 2, 5 and 23 move up by 48 to 53 and 71, 110 and 116
  // move up by 24 to 134 and 140, while 104, 200 and 255 stay as sent.
  objects->OwnCharacter.Class = 2;
  auto p = Record(0x378, 32);
  std::fill(p.begin() + 12, p.end(), uint8_t{255});
  p[12] = 5, p[13] = 110, p[14] = 200, p[15] = 23, p[16] = 104, p[17] = 116;
  EXPECT_EQ(Send(p), 1);
  const uint8_t expected[] = {53, 134, 200, 71, 104, 140, 255};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(objects->SkillBar[i], expected[i]) << i;
  // The payload holds 32 - 12 = 20 slots, so index 19 is the last one filled from the record.
  EXPECT_EQ(objects->SkillBar[19], 255);
}

TEST_F(FieldPackets, SlotRecordsKeepTheirKeysAndTheThirteenthOverwritesSlotZero) {
  // Keys 1 to 12 fill slots 0 to 11 in order of arrival. Key 13 finds no slot of its own and no
  // free one, and lands in slot 0 over key 1.
  for (int32_t key = 1; key <= 13; ++key) {
    auto p = Record(0xDC3, 56);
    WriteU32(p.data() + 12, static_cast<uint32_t>(key));
    p[55] = static_cast<uint8_t>(key);
    EXPECT_EQ(Send(p), 1);
  }
  EXPECT_EQ(ReadI32(objects->slotRecords[0] + 12), 13);
  EXPECT_EQ(ReadI32(objects->slotRecords[11] + 12), 12);
  // Key 5 already sits in slot 4, so the second record replaces that one, and its last byte goes
  // from 5 to 99.
  auto again = Record(0xDC3, 56);
  WriteU32(again.data() + 12, 5);
  again[55] = 99;
  EXPECT_EQ(Send(again), 1);
  EXPECT_EQ(objects->slotRecords[4][55], 99) << "the same key keeps its slot";
}

TEST_F(FieldPackets, GoldPricesServerValuesNameTagsAndWarState) {
  // A withdrawal moves gold from storage to the character: 1000 - 300 leaves 700, and 50 + 300
  // gives 350.
  objects->storageGold = 1000;
  objects->OwnCharacter.Gold = 50;
  auto withdraw = Record(0x387, 16);
  WriteU32(withdraw.data() + 12, 300);
  EXPECT_EQ(Send(withdraw), 1);
  EXPECT_EQ(objects->storageGold, 700);
  EXPECT_EQ(objects->OwnCharacter.Gold, 350);
  auto deposit = Record(0x388, 16);
  WriteU32(deposit.data() + 12, 0x80000000u);  // the server's count wraps, never traps
  EXPECT_EQ(Send(deposit), 1);
  // The expected sum is built unsigned because signed overflow is undefined in C++: 700 +
  // 0x80000000 is 0x800002BC, which reads as -2147482948.
  EXPECT_EQ(objects->storageGold, static_cast<int32_t>(700u + 0x80000000u));

  auto prices = Record(0x1C2, 20);
  WriteU32(prices.data() + 12, 111);
  WriteU32(prices.data() + 16, 222);
  EXPECT_EQ(Send(prices), 1);
  EXPECT_EQ(g_ItemList[412].Price, 111);
  EXPECT_EQ(g_ItemList[413].Price, 222);

  auto values = Record(0x2132, 32);
  // Five 32-bit values from byte 12 fill the 32-byte record exactly.
  for (int i = 0; i < 5; ++i) WriteU32(values.data() + 12 + 4 * i, static_cast<uint32_t>(10 + i));
  EXPECT_EQ(Send(values), 1);
  EXPECT_EQ(g_ServerValues[0], 10);
  EXPECT_EQ(g_ServerValues[4], 14);

  auto tags = Record(0x457, 120);
  // The table keeps the record's own offsets, so byte 111 of the record is found at index 111 and
  // not at 111 - 12.
  tags[111] = 0x5A;
  tags[112] = 0x77;
  EXPECT_EQ(Send(tags), 1);
  EXPECT_EQ(g_NameTagTable[111], 0x5A);
  EXPECT_EQ(ReadU16(g_NameTagTable + 4), 0x457) << "the header is copied too";

  // Starts from a value other than -1 so the reset can be seen: war state 1 leaves the music
  // alone, and only the change to 0 sets it to -1.
  g_MusicState = 4;
  auto war = Record(0x3AC, 16);
  WriteU32(war.data() + 12, 1);
  EXPECT_EQ(Send(war), 1);
  EXPECT_EQ(g_WarState, 1);
  EXPECT_EQ(g_MusicState, 4);
  WriteU32(war.data() + 12, 0);
  EXPECT_EQ(Send(war), 1);
  EXPECT_EQ(g_MusicState, -1) << "the frame step chooses the music again";
}

TEST_F(FieldPackets, LeavingTheFieldByCode) {
  // The code is a signed 16-bit number at byte 16, which makes 18 the full length of this record.
  auto leave = [&](int16_t code) {
    auto p = Record(0x292, 18);
    WriteU16(p.data() + 16, static_cast<uint16_t>(code));
    return Send(p);
  };
  EXPECT_EQ(leave(10), 1);
  EXPECT_EQ(leave(19), 1);
  EXPECT_EQ(AskedScenes(), (std::vector<int32_t>{kSceneSelectChar, kSceneSelectChar}));
  AskedScenes().clear();
  // Code 22 kills the player instead of leaving the field, so no scene is asked for. Levels 1000
  // and 999 test both sides of the limit.
  objects->OwnCharacter.Status.Level = 1000;
  EXPECT_EQ(leave(22), 1);
  EXPECT_EQ(scene->Player->Dying, 0) << "level 1000 and above do not die";
  objects->OwnCharacter.Status.Level = 999;
  EXPECT_EQ(leave(22), 1);
  EXPECT_NE(scene->Player->Dying, 0);
  EXPECT_TRUE(AskedScenes().empty());
  // The test writes text 13 itself, so the notice can be compared without loading a string file.
  // The panel is hidden first, so its being visible afterwards is the work of code 9.
  std::snprintf(g_StrDef[13], kStrDefEntrySize, "Desconectado");
  scene->NoticePanel->SetVisible(0);
  EXPECT_EQ(leave(9), 1);
  EXPECT_NE(scene->NoticePanel->visible, 0);
  EXPECT_STREQ(scene->NoticePanel->label->GetText(), "Desconectado");
  EXPECT_EQ(AskedScenes(), std::vector<int32_t>{kSceneSelectServer});
}

TEST_F(FieldPackets, TheDonateShopIsAnsweredWithThePlayersChoices) {
  // A negative and a three-digit choice show that the answer carries plain decimal text separated
  // by spaces, not fixed-width numbers.
  g_DonateCategory = 3, g_DonatePage = -1, g_DonateSlot = 250;
  socket.Queued.clear();
  EXPECT_EQ(Send(Record(0x301, 12)), 1);
  ASSERT_EQ(socket.Queued.size(), 1u);
  const std::vector<uint8_t>& answer = socket.Queued[0];
  ASSERT_EQ(answer.size(), 128u);
  EXPECT_EQ(ReadU16(answer.data() + 4), 0x334);
  EXPECT_EQ(ReadU16(answer.data() + 6), 77);
  EXPECT_STREQ(reinterpret_cast<const char*>(answer.data() + 12), "xLojaDonateX");
  EXPECT_STREQ(reinterpret_cast<const char*>(answer.data() + 28), "3 -1 250");
  // These globals outlive the fixture, so they are put back for the tests that follow.
  g_DonateCategory = g_DonatePage = g_DonateSlot = 0;
}

TEST_F(FieldPackets, QuizTextsAreCutToTheirFields) {
  // The 268 bytes are a 12-byte header, a question of 128 and four answers of 32. With no
  // terminator in the fill, each text must lose its last byte, which gives 127 and 31 letters.
  auto p = Record(0x1C6, 268);
  std::fill(p.begin() + 12, p.end(), uint8_t{'a'});
  // Four bytes, so the terminator goes along and ends the first answer before the fill.
  std::memcpy(p.data() + 140, "Sim", 4);
  EXPECT_EQ(Send(p), 1);
  ASSERT_NE(scene->quizQuestion, nullptr);
  EXPECT_EQ(std::string(scene->quizQuestion->GetText()), std::string(127, 'a'));
  ASSERT_NE(scene->quizAnswers[0], nullptr);
  EXPECT_STREQ(scene->quizAnswers[0]->sprite.caption, "Sim");
  EXPECT_EQ(std::string(scene->quizAnswers[3]->sprite.caption), std::string(31, 'a'));
  EXPECT_NE(scene->quizPanel->visible, 0);
}

TEST_F(FieldPackets, TheReadyCheckRefusalShowsOnlyItsFiveCodes) {
  // 0 and 6 lie just outside the codes that have a text, and 5 is the last one inside. The refused
  // codes are still consumed.
  for (int32_t code : {0, 6}) {
    scene->NoticePanel->SetVisible(0);
    auto p = Record(0x3DC, 16);
    WriteU32(p.data() + 12, static_cast<uint32_t>(code));
    EXPECT_EQ(Send(p), 1);
    EXPECT_EQ(scene->NoticePanel->visible, 0) << code;
  }
  auto p = Record(0x3DC, 16);
  WriteU32(p.data() + 12, 5);
  EXPECT_EQ(Send(p), 1);
  EXPECT_NE(scene->NoticePanel->visible, 0);
  EXPECT_STREQ(scene->NoticePanel->label->GetText(), "A masmorra está cheia, tente mais tarde.");
}

TEST_F(FieldPackets, TheOwnerlessCityAsksToClaimItOnlyWhenTheServerSaysSo) {
  // Only the 16-byte form with value 1 opens question 861 and stores the sender, 4321, as the NPC.
  auto claim = Record(0x18D, 16, 4321);
  WriteU32(claim.data() + 12, 1);
  EXPECT_EQ(Send(claim), 1);
  EXPECT_EQ(scene->QuestionBox->GetContext(), 861);
  EXPECT_EQ(scene->npcInteractionValue, 4321);
  EXPECT_NE(scene->QuestionBox->visible, 0);
  auto other = Record(0x18D, 12, 55);
  EXPECT_EQ(Send(other), 1);
  EXPECT_EQ(scene->QuestionBox->GetContext(), 861) << "a shown box is left as it is";
  // Once the box is hidden the same 12-byte record gets through and opens question 60. It does not
  // store its sender, so the NPC stays 4321 and not 55.
  scene->QuestionBox->SetVisible(0);
  EXPECT_EQ(Send(other), 1);
  EXPECT_EQ(scene->QuestionBox->GetContext(), 60);
  EXPECT_EQ(scene->npcInteractionValue, 4321);
}

TEST_F(FieldPackets, CounterTexts) {
  ASSERT_NE(scene->clockText2, nullptr);
  auto pair = Record(0x3BB, 16);
  // The low half is the current count and the high half the total, so 3 and 7 read "3 / 7".
  WriteU32(pair.data() + 12, (7u << 16) | 3u);
  EXPECT_EQ(Send(pair), 1);
  EXPECT_STREQ(scene->clockText2->GetText(), "3 / 7");
  EXPECT_NE(scene->clockText2->visible, 0);
  auto start = Record(0x3CF, 16);
  EXPECT_EQ(Send(start), 1);
  EXPECT_EQ(scene->clockText2->visible, 0) << "zero hides it";
  WriteU32(start.data() + 12, 12);
  EXPECT_EQ(Send(start), 1);
  EXPECT_STREQ(scene->clockText2->GetText(), "0 / 12");
  EXPECT_NE(scene->clockText2->visible, 0);
  // Hidden by hand so that the progress record, which rewrites the text, can be seen not to show
  // it again.
  scene->clockText2->SetVisible(0);
  auto progress = Record(0x3D0, 20);
  WriteU32(progress.data() + 12, 4);
  WriteU32(progress.data() + 16, 12);
  EXPECT_EQ(Send(progress), 1);
  EXPECT_STREQ(scene->clockText2->GetText(), "4 / 12");
  EXPECT_EQ(scene->clockText2->visible, 0) << "progress keeps the visibility";
}

TEST_F(FieldPackets, FriendListsKeepPlacesAndAnswerAPendingRequest) {
  scene->pendingFriendRequest = 1;
  scene->pendingFriendId = 40;
  std::snprintf(scene->pendingFriendName, sizeof(scene->pendingFriendName), "bia");
  // The 556 bytes hold 30 names of 16 from byte 16, then 30 first states from 496 and 30 second
  // states from 526. Place n of the names belongs to byte n of both state rows.
  auto list = Record(0x905, 556);
  std::memcpy(list.data() + 16 + 16, "Ana", 3);
  std::fill(list.begin() + 16 + 32, list.begin() + 16 + 48, uint8_t{'Z'});  // no terminator
  // The pending request was for "bia". Finding it here in other letter case answers the request
  // and clears its flag, id and name.
  std::memcpy(list.data() + 16 + 48, "BIA", 3);
  list[496 + 1] = 1, list[526 + 1] = 7;
  list[496 + 0] = 1;  // an empty entry's bytes are not taken
  EXPECT_EQ(Send(list), 1);
  EXPECT_STREQ(scene->friendRecords[0], "");
  EXPECT_EQ(scene->friendListState[0], 0);
  EXPECT_STREQ(scene->friendRecords[1], "Ana");
  EXPECT_EQ(scene->friendListState[1], 1);
  EXPECT_EQ(scene->friendSecondState[1], 7);
  EXPECT_EQ(std::string(scene->friendRecords[2]), std::string(15, 'Z'));
  EXPECT_EQ(scene->pendingFriendRequest, 0);
  EXPECT_EQ(scene->pendingFriendId, 0);
  EXPECT_STREQ(scene->pendingFriendName, "");

  auto state = Record(0x907, 33);
  // The name is matched without regard to case and finds "Ana" in place 1. Bytes 28 and 32 then
  // replace that friend's two states.
  std::memcpy(state.data() + 12, "aNA", 3);
  state[28] = 0, state[32] = 9;
  EXPECT_EQ(Send(state), 1);
  EXPECT_EQ(scene->friendListState[1], 0);
  EXPECT_EQ(scene->friendSecondState[1], 9);
  // Place 0 is empty too, so a plain comparison of names would match it and write the 5 there.
  auto nobody = Record(0x907, 33);
  nobody[28] = 5;
  EXPECT_EQ(Send(nobody), 1);
  EXPECT_EQ(scene->friendListState[0], 0) << "an empty name names no friend";
}

TEST_F(FieldPackets, NamedOfferInspectAndExchangeBook) {
  auto offer = Record(0x3B2, 32);
  std::fill(offer.begin() + 16, offer.end(), uint8_t{'N'});
  EXPECT_EQ(Send(offer), 1);
  EXPECT_EQ(std::string(scene->serverText), std::string(15, 'N'));

  // The reply for 601 is consumed but leaves the request open; the one for 600 closes it and
  // becomes the target.
  scene->pendingInspectId = 600;
  auto inspect = Record(0x3E1, 200);
  WriteU32(inspect.data() + 12, 601);
  EXPECT_EQ(Send(inspect), 1);
  EXPECT_EQ(scene->pendingInspectId, 600) << "only the player asked about";
  EXPECT_EQ(scene->inspectTargetId, 0);
  WriteU32(inspect.data() + 12, 600);
  EXPECT_EQ(Send(inspect), 1);
  EXPECT_EQ(scene->pendingInspectId, 0);
  EXPECT_EQ(scene->inspectTargetId, 600) << "the window shows the player asked about";

  auto book = Record(0x3E3, 900);
  // The numbers at 12, 176 and 340 are stored one lower and never below 0: 11 becomes 10, 21
  // becomes 20 and -3 becomes 0. The book keeps the record's offsets, and byte 835 arrives
  // unchanged.
  WriteU32(book.data() + 12, 11);
  WriteU32(book.data() + 176, static_cast<uint32_t>(-3));
  WriteU32(book.data() + 340, 21);
  book[835] = 0x42;
  EXPECT_EQ(Send(book), 1);
  EXPECT_EQ(ReadI32(scene->exchangeWindow.book + 12), 10);
  EXPECT_EQ(ReadI32(scene->exchangeWindow.book + 176), 0);
  EXPECT_EQ(ReadI32(scene->exchangeWindow.book + 340), 20);
  EXPECT_EQ(scene->exchangeWindow.book[835], 0x42);
  EXPECT_EQ(scene->exchangeWindow.bookReceived, 1);
}

}  // namespace
