// The look and equipment records: item slots of the own character into its record and
// grids, a new look, and the character update with its affects, level notice and the
// look that comes back after invisibility. Short records change nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "../LabelFixture.h"
#include "game/core/data/GameTables.h"
#include "game/core/net/PacketMinimumSize.h"
#include "game/effects/sequences/FxSequence.h"
#include "game/pregame/KNSelectCharScene.h"
#include "game/ui/controls/SText.h"
#include "game/ui/grids/SGridControl.h"
#include "game/ui/grids/SGridControlItem.h"

namespace {

using character_testing::kStartTime;
using character_testing::LabelFixture;

// Every test here feeds raw packet bytes straight into a character's handlers and then reads the
// fields, grids and texts they should have changed. The own character has id 7, and InitObject
// runs in SetUp, before any packet arrives.
class HumanLookPackets : public LabelFixture {
protected:
  void SetUp() override {
    LabelFixture::SetUp();
    own = NewLocalPlayer(7);
    own->InitObject();
  }
  // Builds a 24-byte item record for character 7: kind at offset 12, slot at 14, item at 16. The
  // rest is copied from offset 18, so it may hold at most 6 bytes; a longer one would write past
  // the end of the buffer.
  static std::vector<uint8_t> ItemSlot(int kind, int slot, int16_t item, const std::vector<uint8_t>& rest = {}) {
    auto bytes = Record(0x182, 7, 24);
    WriteU16(bytes.data() + 12, static_cast<uint16_t>(kind));
    WriteU16(bytes.data() + 14, static_cast<uint16_t>(slot));
    WriteU16(bytes.data() + 16, static_cast<uint16_t>(item));
    std::copy(rest.begin(), rest.end(), bytes.begin() + 18);
    return bytes;
  }
  // A character update with a status of that level and the affect words given.
  static std::vector<uint8_t> Update(uint16_t id, int16_t level, std::vector<uint16_t> affects = {}) {
    // The encoded status starts at offset 12 and the affect words at 62, two bytes each, so affect
    // 1 sits at 64. Slots not given keep what Record put there.
    auto bytes = Record(0x336, id, 149);
    CharacterStatus status;
    status.Level = level, status.MaxHp = status.Hp = 100, status.SpeedByte = 2;
    EncodeCharacterStatus(status, bytes.data() + 12);
    for (size_t i = 0; i < affects.size(); ++i) WriteU16(bytes.data() + 62 + 2 * i, affects[i]);
    return bytes;
  }

  KNHuman* own = nullptr;
};

TEST_F(HumanLookPackets, InventorySlot63CarriesTheHueAndTheBadge) {
  auto* badge = Add(new SText(-1, "", 0xFFFFFFFF, 0, 0, 50, 16, 0, 0, 1, 0));
  scene->badgeText = badge;
  // The loop sends each hue byte in turn: 0 and 151 both come out as 75, while 100 is stored as it
  // is.
  const uint8_t hueBytes[] = {0, 151, 100};
  const uint8_t expected[] = {75, 75, 100};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(own->OnItemSlotPacket(ItemSlot(1, 63, 0, {hueBytes[i], 9, 0, 0x2C, 0, 0x01}).data()), 1);
    EXPECT_EQ(own->NameHue, expected[i]) << int(hueBytes[i]);
  }
  EXPECT_EQ(own->BadgeValue, 9);
  // The maximum 300 is 0x012C, put together from the low byte 0x2C at offset 21 and the high byte
  // 0x01 at offset 23, which are not neighbours in the record.
  EXPECT_EQ(own->BadgeMax, 0x012C);
  EXPECT_STREQ(badge->GetText(), "9/300");
}

// Each page has 8 rows of 5 columns, so 40 slots. Slot 119 gives page 119 / 40 = 2 with 39 left
// over, then row 39 / 5 = 7 and column 39 % 5 = 4.
TEST_F(HumanLookPackets, StorageSlot119LandsOnPageTwoAtColumnFourRowSeven) {
  SGridControl* pages[3];
  for (SGridControl*& page : pages) page = Add(new SGridControl(-2, 8, 5, 0, 0, 100, 160, 0));
  std::copy(std::begin(pages), std::end(pages), scene->storageGrids);
  Item(5, 1, 1);
  own->OnItemSlotPacket(ItemSlot(2, 119, 5).data());
  EXPECT_EQ(ReadI16(objects->StorageItems[119]), 5);
  ASSERT_EQ(pages[2]->items.size(), 1u);
  EXPECT_EQ(pages[2]->items[0]->column, 4);
  EXPECT_EQ(pages[2]->items[0]->row, 7);
  // Item 0 means an empty slot. Sending it to the same slot must take the earlier grid item away
  // again, not merely add nothing.
  own->OnItemSlotPacket(ItemSlot(2, 119, 0).data());
  EXPECT_TRUE(pages[2]->items.empty()) << "an empty slot empties the cell";
  EXPECT_TRUE(pages[0]->items.empty() && pages[1]->items.empty());
}

TEST_F(HumanLookPackets, ASlotOutsideItsKindStoresNothing) {
  // The equipped face item 11 differs from the shown face 3, so a look refresh becomes visible as
  // FaceItem changing to 11.
  objects->OwnCharacter.Equipment[0].ItemIndex = 11;
  own->FaceItem = 3;
  // Storage slot 120 and equipment slot 18 are out of range for their kinds. The handler still
  // answers 1, which sets this case apart from a record that is too short, where it answers 0.
  EXPECT_EQ(own->OnItemSlotPacket(ItemSlot(2, 120, 5).data()), 1);
  EXPECT_EQ(own->OnItemSlotPacket(ItemSlot(0, 18, 5).data()), 1);
  EXPECT_EQ(own->FaceItem, 3) << "no look refresh either";
  own->OnItemSlotPacket(ItemSlot(5, 1, 5).data());
  EXPECT_EQ(own->FaceItem, 11) << "an unknown kind stores nothing but refreshes the look";
}

TEST_F(HumanLookPackets, EquipmentSlotsGoIntoTheRecordThePageAndTheGrid) {
  auto* grid = Add(new SGridControl(-2, 1, 1, 0, 0, 30, 30, 0));
  scene->equipmentGrids[2] = grid;  // slot 3
  // With entry 1 selected, the same item has to show up in that entry of the character page as
  // well as in the own character's record.
  objects->SelectedSlotIndex = 1;
  Item(9, 1, 1);
  own->OnItemSlotPacket(ItemSlot(0, 3, 9).data());
  EXPECT_EQ(objects->OwnCharacter.Equipment[3].ItemIndex, 9);
  EXPECT_EQ(page::Equipment(objects->CharacterPage, 1, 3).ItemIndex, 9);
  ASSERT_EQ(grid->items.size(), 1u);
  EXPECT_EQ(grid->items[0]->GetItemData()->ItemIndex, 9);
}

TEST_F(HumanLookPackets, AMonsterUpdateWithOneAt136RestoresItsShownHp) {
  KNHuman* monster = NewHuman(2000);
  // The saved maximum 800 differs from both shown values, so the checks below prove that the shown
  // hit points and the shown maximum are both taken from the copy.
  monster->HpMaxOverrideCopy = 800, monster->HpOverride = 10, monster->HpMaxOverride = 20;
  auto bytes = Update(2000, 3);
  WriteU32(bytes.data() + 136, 1);
  EXPECT_EQ(monster->OnCharacterUpdatePacket(bytes.data()), 1);
  EXPECT_EQ(monster->HpOverride, 800);
  EXPECT_EQ(monster->HpMaxOverride, 800);
}

// An affect word carries its type in the high byte and the remaining steps in the low byte. A word
// that differs only by the time already passed is no new affect, so the stored word and its start
// time must stay.
TEST_F(HumanLookPackets, AnOwnAffectThatOnlyCountedDownKeepsItsWordAndStamp) {
  own->Affects.Words[0] = 0x050A;  // type 5, 10 steps of 8 s
  scene->affectChangeTimes[0] = kStartTime;
  Step(16000);
  own->OnCharacterUpdatePacket(Update(7, 3, {0x0507}).data());  // (80 - 16 - 4) / 8 = 7
  EXPECT_EQ(own->Affects.Words[0], 0x050A);
  EXPECT_EQ(scene->affectChangeTimes[0], kStartTime);
  // No more time has passed, so 7 steps are still expected and 6 does not fit. The word counts as
  // a new affect: it is stored, its type 5 goes into the details and its start time becomes the
  // current time.
  own->OnCharacterUpdatePacket(Update(7, 3, {0x0506}).data());
  EXPECT_EQ(own->Affects.Words[0], 0x0506);
  EXPECT_EQ(own->AffectDetails[0][0], 5);
  EXPECT_EQ(scene->affectChangeTimes[0], kStartTime + 16000);
}

TEST_F(HumanLookPackets, TheWholeLookComesBackWhenInvisibilityEnds) {
  KNHuman* h = NewHuman(5);
  h->InitObject();
  // The three saved arrays count up from 1, 20 and 40, so a value restored from the wrong array or
  // the wrong index would fail the comparisons at the end.
  std::iota(std::begin(h->LookGradesSaved), std::end(h->LookGradesSaved), uint8_t{1});
  std::iota(std::begin(h->LookRefinesSaved), std::end(h->LookRefinesSaved), uint8_t{20});
  std::iota(std::begin(h->MountLookSaved), std::end(h->MountLookSaved), uint8_t{40});
  h->Mounted = 1;
  // Type 28 in the high byte makes the character invisible, and the mount grades drop to zero
  // meanwhile. The next update carries no affects, which ends it.
  h->OnCharacterUpdatePacket(Update(5, 3, {28 << 8 | 9}).data());
  ASSERT_EQ(h->Invisible, 1);
  EXPECT_TRUE(std::all_of(std::begin(h->MountLook.Grades), std::end(h->MountLook.Grades), [](uint8_t g) { return g == 0; }));
  h->OnCharacterUpdatePacket(Update(5, 3).data());
  ASSERT_EQ(h->Invisible, 0);
  EXPECT_TRUE(std::equal(std::begin(h->LookGrades), std::end(h->LookGrades), std::begin(h->LookGradesSaved)));
  EXPECT_TRUE(std::equal(std::begin(h->LookRefines), std::end(h->LookRefines), std::begin(h->LookRefinesSaved)));
  EXPECT_TRUE(std::equal(std::begin(h->MountLook.Grades), std::end(h->MountLook.Grades), std::begin(h->MountLookSaved)));
}

TEST_F(HumanLookPackets, TheLevelNoticeReadsItsTableOnlyInsideIt) {
  auto* marker = Add(new SText(-1, "", 0xFFFFFFFF, 0, 0, 50, 16, 0, 0, 1, 0));
  marker->SetVisible(0);
  scene->noticeMarker = marker;
  scene->systemMessageList = NewList();
  CharacterRecord& record = objects->OwnCharacter;
  record.Equipment[0].Effects[1].Value = 1;  // with the learned bit: the second class tier
  record.LearnedSkills = 1u << 30;
  g_SelectedFaceItem = 1;
  // The notice depends on the step from the recorded level to the one in the packet, so the record
  // is set one below it. The new level is the table index, and 499 is the last valid one.
  record.Status.Level = 499;
  own->OnCharacterUpdatePacket(Update(7, 500).data());
  EXPECT_EQ(marker->visible, 0) << "level 500 lies past the 500-entry table";

  // Going from 10 to 11 reads entry 11. Its value 5 makes the marker visible and adds one row to
  // the system messages.
  scene->levelNoticeTable[11] = 5;
  record.Status.Level = 10;
  own->OnCharacterUpdatePacket(Update(7, 11).data());
  EXPECT_EQ(marker->visible, 1);
  ASSERT_EQ(scene->systemMessageList->rowCount, 1);
  EXPECT_STREQ(scene->systemMessageList->GetItem(0)->GetText(), StrDef(307));
  EXPECT_EQ(record.Status.Level, 11);
  // This global outlives the test, so it is set back for the tests that follow.
  g_SelectedFaceItem = 0;
}

TEST_F(HumanLookPackets, ANewFaceFromALookRecordPlaysTheFaceChange) {
  KNHuman* h = NewHuman(5);
  h->InitObject();
  auto bytes = Record(0x36B, 5, 63);
  // The low 12 bits hold the item and the top 4 bits the grade: 0x2000 is 2 << 12, and 21 fits
  // below it.
  WriteU16(bytes.data() + 12, 0x2000 | 21);  // face 21, grade 2
  const int32_t sequences = g_FxSequenceCount;
  EXPECT_EQ(h->OnLookPacket(bytes.data()), 1);
  EXPECT_EQ(h->FaceItem, 21);
  EXPECT_EQ(g_FxSequenceCount, sequences + 1) << "the face-change sequence";
  h->OnLookPacket(bytes.data());
  EXPECT_EQ(g_FxSequenceCount, sequences + 1) << "the same face again plays nothing";
}

TEST_F(HumanLookPackets, ShortRecordsChangeNothing) {
  BindChat();
  KNHuman* h = NewHuman(5);
  h->NameHue = 75;
  const uint16_t types[] = {0x182, 0x36B, 0x336, 0x333, 0x334};
  for (uint16_t type : types) {
    SCOPED_TRACE(type);
    // One byte below the minimum is the closest length that must be refused. The bytes after the
    // 12-byte head are filled with 0x41, so anything copied from them would show as a nonzero
    // field.
    const uint16_t size = MinimumPacketSize(type);
    auto bytes = Record(type, 5, size - 1);
    std::fill(bytes.begin() + 12, bytes.end(), 0x41);
    // No handler is expected to answer -1, so a 0 below really comes from the call.
    int answer = -1;
    switch (type) {
      case 0x182: answer = h->OnItemSlotPacket(bytes.data()); break;
      case 0x36B: answer = h->OnLookPacket(bytes.data()); break;
      case 0x336: answer = h->OnCharacterUpdatePacket(bytes.data()); break;
      case 0x333: answer = h->OnSayPacket(bytes.data()); break;
      default: answer = h->OnChatPacket(bytes.data()); break;
    }
    EXPECT_EQ(answer, 0);
    char logged[32];
    std::snprintf(logged, sizeof logged, "Packet 0x%X of %d bytes", type, size - 1);
    EXPECT_EQ(LogCount(logged), 1u);
  }
  // One character received all five short records, so these checks cover what they might have left
  // behind together.
  EXPECT_EQ(h->FaceItem, 0);
  EXPECT_EQ(h->Status.Level, 0);
  EXPECT_EQ(h->Affects.Words[0], 0);
  EXPECT_EQ(scene->chatList->rowCount, 0);
  EXPECT_EQ(h->ChatBalloonTime, 0u);
}

}  // namespace
