// Values from the server that lie beyond the character's fixed tables: each reads no row
// past its table, changes what the rule says, and is logged once however often it comes.
#include <gtest/gtest.h>

#include "CharacterFixture.h"
#include "game/characters/drawing/HumanSizeTable.h"
#include "game/render/skin/KNSkinMesh.h"
#include "game/ui/controls/SProgressBar.h"

namespace {

using character_testing::CharacterFixture;

// Gives a character skin, mount, motion, gauge and item numbers that its tables do not hold, then
// reads back the fallback. Every test sends each bad number twice, so a log count of 1 shows that
// the second pass stayed silent. WithBody supplies a model where the result has to be read from a
// mesh.
class HumanMends : public CharacterFixture {
protected:
  // Writes the skin type straight to the field, so no item or class lookup can replace the number
  // under test.
  KNHuman* WithBody(int32_t skin) {
    KNHuman* h = NewHuman();
    h->skinType = skin;
    uint16_t look[16] = {};
    h->skinMesh = new KNSkinMesh(look, nullptr, 0, 0, nullptr, 1, 0, 0, 0);
    return h;
  }
};

TEST_F(HumanMends, ASkinTypeBeyondTheTablesReadsRowZeroAndStartsNothing) {
  KNHuman* h = WithBody(65);
  for (int i = 0; i < 2; ++i) {
    h->SetPosition(10, 0, 10);
    h->SetAnimation(2, 1);
  }
  EXPECT_FLOAT_EQ(h->skinMesh->x, 10 + 0.4f * 0.5f) << "row 0's radius";
  EXPECT_EQ(h->skinMesh->currentMotion, 0);
  EXPECT_EQ(LogCount("Skin type 65 has no size row"), 1u);
  EXPECT_EQ(LogCount("Skin type 65 has no motion rows"), 1u);
}

TEST_F(HumanMends, AMountTypeBeyondTheTablesReadsRowZeroAndStartsNothing) {
  KNHuman* h = WithBody(0);
  uint16_t look[16] = {};
  h->MountMesh = new KNSkinMesh(look, nullptr, 0, 0, nullptr, 1, 0, 0, 0);
  // The body keeps skin type 0, which has rows, so both log lines below can only come from the
  // mount's type.
  h->Mounted = 1, h->MountType = 69;
  for (int i = 0; i < 2; ++i) {
    h->SetPosition(10, 0, 10);
    h->SetAnimation(3, 1);
  }
  EXPECT_FLOAT_EQ(h->MountMesh->x, 10.2f);
  EXPECT_EQ(h->MountMesh->currentMotion, 0);
  EXPECT_EQ(LogCount("Skin type 69 has no size row"), 1u);
  EXPECT_EQ(LogCount("Skin type 69 has no motion rows"), 1u);
}

TEST_F(HumanMends, MotionsOutsideTheRowsChangeNothing) {
  KNHuman* h = WithBody(0);
  // The two bad motions alternate, so logging each once takes more than remembering the last one.
  for (int motion : {200, -5, 200, -5}) h->SetAnimation(motion, 0);
  EXPECT_EQ(h->Motion, -1);
  // The calls pass 0 as the flag, so a flag still at 1 shows that they stopped before storing
  // anything.
  EXPECT_EQ(h->MotionFlag, 1);
  EXPECT_EQ(h->MotionStartTime, 0u);
  EXPECT_EQ(LogCount("Motion 200 has no row"), 1u);
  EXPECT_EQ(LogCount("Motion -5 has no row"), 1u);
}

TEST_F(HumanMends, AMountGaugeRowBeyondTheTableHasNoCapacity) {
  KNHuman* h = NewHuman();
  CharacterRecord record;
  record.Equipment[14].ItemIndex = 3996;  // model item 389: row 74
  for (int i = 0; i < 2; ++i) h->ApplyCharacterRecord(&record);
  EXPECT_EQ(h->Mounted, 1);
  EXPECT_EQ(h->ThirdBar->maximum, 1) << "a maximum of 0, drawn as 1";
  EXPECT_EQ(h->ThirdBar->value, 0);
  EXPECT_EQ(LogCount("Mount gauge row 74 is beyond its table"), 1u);
}

TEST_F(HumanMends, ARecordItemBeyondTheItemListIsAnEmptySlot) {
  Item(20, 5, 6, 3);
  KNHuman* h = NewHuman();
  // A leftover look in slot 2 makes the later 0 prove that the bad item clears the slot.
  h->LookParts[2] = {9, 9};
  CharacterRecord record;
  record.Equipment[0].ItemIndex = 20;
  record.Equipment[2].ItemIndex = 7000;
  for (int i = 0; i < 2; ++i) h->ApplyCharacterRecord(&record);
  // Slot 0 of the same record is still applied: one bad item does not stop the others.
  EXPECT_EQ(h->LookParts[0].Mesh, 5);
  EXPECT_EQ(h->FaceItemKind, 3);
  EXPECT_EQ(h->LookParts[2].Mesh, 0);
  EXPECT_EQ(h->LookGrades[2], 0);
  EXPECT_EQ(h->LookGrades[10], 0);
  EXPECT_EQ(LogCount("Record item 7000 is beyond the item list"), 1u);
}

}  // namespace
