// Look and equipment rules: look words, refine bytes and the own record become parts,
// grades and refines; capes, costumes, the slot-13 values, mounts and the mount gauge; the
// fixed mount looks row by row.
#include <gtest/gtest.h>

#include <sstream>

#include "../CharacterFixture.h"
#include "CharacterDescription.h"
#include "CharacterRecords.h"
#include "common/ByteWriter.h"
#include "game/characters/look/EquipmentRules.h"
#include "game/ui/controls/SProgressBar.h"

namespace {

using character_testing::CharacterFixture;

// Fixture that fills the item catalogue before each test. The calls pass item index, mesh, texture
// and, where given, a kind value that the tests read back as FaceItemKind or as the second grade
// of a part. The odd entries are deliberate: meshes 49 and 50 sit on the remapped values, while
// 0x5A5A and -3 stand in the places a part must read as 0. A test that needs other items adds them
// itself before applying a look.
class HumanEquipment : public CharacterFixture {
protected:
  void SetUp() override {
    CharacterFixture::SetUp();
    Item(0x123, 7, 9, 2);
    Item(0x124, 49, 0x5A5A, 0);
    Item(0x125, 50, -3, 1);
    Item(0x126, 0x5A5A, 4, 5);
    Item(3501, 30, 31);
    Item(336, 10, 2);
    Ability(336, 18, 28);  // the mount model's class: mount type 29
  }
  // Builds a record slot holding just an item index. A refine of 0 leaves the effects at their
  // defaults, so no '+' effect is written at all.
  static ItemData Entry(int16_t index, uint8_t refine = 0) {
    ItemData d;
    d.ItemIndex = index;
    if (refine != 0) d.Effects[0] = {'+', refine};
    return d;
  }
};

// A look word packs the item index in its low twelve bits and the grade in its high four: 0x3123
// is item 0x123 at grade 3. LookGrades holds two values for each of the eight parts, the grade at
// the part's own index and the item's kind value eight places later, so part 0 uses entries 0 and
// 8.
TEST_F(HumanEquipment, LookWordsCarryItemAndGradeWithTheSixSevenSwap) {
  KNHuman* h = NewHuman();
  EquipLook look;
  look.Words[0] = 0x3123;
  look.Words[2] = 0x1124;
  look.Words[3] = 0x0125;
  look.Words[4] = 0x0126;
  // Words 6 and 7 cross over on the way to the parts. Both the grade and the second grade follow
  // the part and not the word: word 6 gives 5 in entry 7 and kind 2 in entry 15.
  look.Words[6] = 0x5123;
  look.Words[7] = 0x6124;
  h->ApplyEquipment(&look);
  EXPECT_EQ(h->FaceItem, 0x123);
  EXPECT_EQ(h->FaceItemKind, 2);
  EXPECT_EQ(h->LookParts[0].Mesh, 7);
  EXPECT_EQ(h->LookParts[0].Texture, 9);
  EXPECT_EQ(h->LookGrades[0], 3);
  EXPECT_EQ(h->LookGrades[8], 2);
  EXPECT_EQ(h->LookParts[2].Mesh, 48) << "mesh 49 draws as 48";
  EXPECT_EQ(h->LookParts[2].Texture, 0) << "the filler counts as 0";
  EXPECT_EQ(h->LookParts[3].Mesh, 48) << "and so does 50";
  EXPECT_EQ(h->LookParts[3].Texture, 0) << "a negative word counts as 0";
  EXPECT_EQ(h->LookParts[4].Mesh, 0);
  EXPECT_EQ(h->LookParts[4].Texture, 4);
  EXPECT_EQ(h->LookParts[7].Mesh, 7) << "word 6 feeds part 7";
  EXPECT_EQ(h->LookGrades[7], 5);
  EXPECT_EQ(h->LookGrades[15], 2);
  EXPECT_EQ(h->LookParts[6].Mesh, 48) << "word 7 feeds part 6";
  EXPECT_EQ(h->LookGrades[6], 6);
  EXPECT_EQ(h->LookParts[5].Mesh, 0) << "no item: (0, 0)";
  // All sixteen entries are compared, so the saved copy has to include the second grades as well
  // as the grades.
  EXPECT_EQ(std::vector<uint8_t>(h->LookGradesSaved, h->LookGradesSaved + 16),
            std::vector<uint8_t>(h->LookGrades, h->LookGrades + 16));
}

// Item 3501 has mesh 30 and texture 31 in the catalogue, yet neither path may show them. The part
// is seeded with (3, 4) so that keeping it, as the look words do, can be told apart from clearing
// it, as the record does.
TEST_F(HumanEquipment, HelmsThatKeepThePartInLookWordsClearItInTheRecord) {
  KNHuman* h = NewHuman();
  h->LookParts[1] = {3, 4};
  EquipLook look;
  look.Words[1] = 3501;
  h->ApplyEquipment(&look);
  EXPECT_EQ(h->HelmItem, 3501);
  EXPECT_EQ(h->LookParts[1].Mesh, 3);
  EXPECT_EQ(h->LookParts[1].Texture, 4);
  CharacterRecord record;
  record.Equipment[1] = Entry(3501);
  h->ApplyCharacterRecord(&record);
  EXPECT_EQ(h->LookParts[1].Mesh, 0);
  EXPECT_EQ(h->LookParts[1].Texture, 0);
}

// A refine byte is split only when the part's grade is 12; at grade 9 the byte 0x35 is stored
// whole. When split, the low nibble gives the refine, where 0 stays 0 and the tested others come
// out as 115 plus the nibble: 5 gives 120, 1 gives 116.
TEST_F(HumanEquipment, RefineBytes) {
  KNHuman* h = NewHuman();
  struct Case {
    uint8_t grade, second, refine;
    uint8_t wantRefine, wantSecond;
  };
  // The high nibble plus 8, kept to four bits, replaces a second grade of 2 or 0: 3 gives 11, and
  // 15 gives 23, which wraps to 7. A second grade of 5 stays as it is, and so does 0 when the high
  // nibble is 0.
  for (const Case& c : {Case{12, 2, 0x35, 120, 11}, Case{12, 2, 0x30, 0, 11}, Case{12, 5, 0x35, 120, 5},
                        Case{9, 2, 0x35, 0x35, 2}, Case{12, 0, 0x05, 120, 0}, Case{12, 0, 0xF1, 116, 7}}) {
    // Entry 10 is the second grade of part 2, eight places after its grade.
    h->LookGrades[2] = c.grade, h->LookGrades[10] = c.second;
    uint8_t r[8] = {};
    r[2] = c.refine;
    h->ApplyRefineLevels(r);
    EXPECT_EQ(h->LookRefines[2], c.wantRefine) << int(c.grade) << " " << int(c.refine);
    EXPECT_EQ(h->LookGrades[10], c.wantSecond) << int(c.grade) << " " << int(c.refine);
  }
  // Parts 6 and 7 swap their bytes and take a second grade even from a zero high nibble.
  h->LookGrades[7] = 12, h->LookGrades[15] = 0;
  uint8_t r[8] = {};
  // Byte 6 lands on part 7: low nibble 2 gives 117, and the zero high nibble still yields 0 + 8 =
  // 8, where the byte 0x05 on part 2 left the second grade at 0.
  r[6] = 0x02;
  h->ApplyRefineLevels(r);
  EXPECT_EQ(h->LookRefines[7], 117);
  EXPECT_EQ(h->LookGrades[15], 8);
}

// The same character takes three looks and then a record, so each step also shows that values from
// the one before are replaced: clearing the cape word resets Side to 0, and a slot 13 word without
// item 769 resets SpecialItemLevel.
TEST_F(HumanEquipment, CapesCostumesAndTheSlot13Values) {
  Item(900, 0, 13, 4);  // cape code 13: side 2
  KNHuman* h = NewHuman();
  h->BadgeMax = 250;
  EquipLook look;
  look.Words[15] = 900;
  // Costume indexes need more than twelve bits (4200 is 0x1068), so this word is not split like
  // the part words: 4200 is accepted whole and 4201 is refused.
  look.Words[12] = 4201;
  // Item 769 at grade 4 gives SpecialItemLevel 4 + 1 = 5 and leaves the low part of DamageDivisor
  // at 1.
  look.Words[13] = 0x4000 | 769;
  // Item 786 adds its grade to DamageDivisor, times 16 from word 11 and plainly from word 13.
  // Grade 2 here gives 1 + 32 = 33; with grade 3 in word 13 below, the sum is 3 + 32 = 35.
  look.Words[11] = 0x2000 | 786;
  h->ApplyEquipment(&look);
  EXPECT_EQ(h->CapeItem, 900);
  EXPECT_EQ(h->CapeCode, 13);
  EXPECT_EQ(h->Side, 2);
  EXPECT_EQ(h->CapeVariant, 4);
  EXPECT_EQ(h->CapeGrade, 12);
  EXPECT_EQ(h->CostumeItem, 0) << "4201 is no costume";
  EXPECT_EQ(h->SpecialItemLevel, 5);
  EXPECT_EQ(h->DamageDivisor, 1 + 16 * 2);
  // This has to be a sum: 4150 is 0x1036 and already has bit 12 set, so an OR would leave the
  // plain costume index. The sum is 0x2036.
  look.Words[12] = 0x1000 + 4150;
  look.Words[13] = 0x3000 | 786;
  look.Words[15] = 0;
  h->ApplyEquipment(&look);
  EXPECT_EQ(h->CostumeItem, 0) << "a costume word with a grade counts as none";
  EXPECT_EQ(h->DamageDivisor, 3 + 16 * 2);
  EXPECT_EQ(h->Side, 0);
  EXPECT_EQ(h->SpecialItemLevel, 0);
  look.Words[12] = 4200;
  h->ApplyEquipment(&look);
  EXPECT_EQ(h->CostumeItem, 4200);

  // The record differs from the look words on two points: costume 4201 is accepted, and the cape
  // grade comes from BadgeMax, 250 / 100 = 2, where the look words gave 12. With slots 11 and 13
  // empty, DamageDivisor returns to 1.
  CharacterRecord record;
  record.Equipment[12] = Entry(4201);
  record.Equipment[15] = Entry(900);
  h->ApplyCharacterRecord(&record);
  EXPECT_EQ(h->CostumeItem, 4201) << "the record's costume is taken as it is";
  EXPECT_EQ(h->CapeGrade, 2) << "min(250 / 100, 9)";
  EXPECT_EQ(h->DamageDivisor, 1);
}

// A mount item is first mapped to a model item, whose catalogue entry gives the mesh and whose
// ability 18 plus one gives the mount type. MountCode is the model item less 315. Some items then
// override single parts or grades.
TEST_F(HumanEquipment, MountItemsAndTheirLooks) {
  KNHuman* h = NewHuman();
  h->SetMountItem(2382, 5);
  EXPECT_EQ(h->Mounted, 1);
  EXPECT_EQ(h->MountCode, 336 - 315);
  EXPECT_EQ(h->MountType, 29);
  EXPECT_EQ(h->MountLook.Parts[0].Mesh, 10);
  EXPECT_EQ(h->MountLook.Parts[2].Mesh, 8) << "2382 rides as 2387 without the special flag";
  EXPECT_EQ((std::vector<int>{h->MountLook.Grades[0], h->MountLook.Grades[1], h->MountLook.Grades[2]}),
            (std::vector<int>{5, 5, 5}));
  // Same model as 2382, but here parts 1 and 2 get meshes of their own and the grade of 5 reaches
  // part 2 alone.
  h->SetMountItem(2387, 5);
  EXPECT_EQ(h->MountLook.Parts[0].Mesh, 10);
  EXPECT_EQ(h->MountLook.Parts[1].Mesh, 10);
  EXPECT_EQ(h->MountLook.Parts[2].Mesh, 11);
  EXPECT_EQ((std::vector<int>{h->MountLook.Grades[0], h->MountLook.Grades[1], h->MountLook.Grades[2]}),
            (std::vector<int>{0, 0, 5}));
  h->SetMountItem(2388, 5);
  EXPECT_EQ(h->MountLook.Parts[2].Mesh, 9);
  h->SetMountItem(1000, 5);
  EXPECT_EQ(h->Mounted, 0);
  EXPECT_EQ(h->MountType, 29) << "a non-mount item only clears the mounted flag";

  struct Model {
    int item, model;
  };
  // Items 2370 and 2378 map to the index less 2045, giving 325 and 333. The other rows do not
  // follow that offset, so they have to be listed one by one.
  for (const Model& m : {Model{2378, 333}, Model{2389, 346}, Model{3980, 342}, Model{3984, 343}, Model{3988, 344},
                         Model{3989, 345}, Model{3992, 318}, Model{3994, 200}, Model{3997, 293}, Model{2961, 345},
                         Model{2370, 325}})
    EXPECT_EQ(MountModelItem(m.item), m.model) << m.item;
  struct Scale {
    int32_t type;
    uint16_t mesh;
    int model;
    float scale;
  };
  // The scale depends on more than the type: type 20 shrinks to 0.6 with mesh 7 but grows to 1.3
  // with mesh 0, and model 333 forces 1.0 where type 28 would give 1.45.
  for (const Scale& s : {Scale{28, 0, 1, 1.45f}, Scale{25, 1, 1, 1.4f}, Scale{20, 7, 1, 0.6f}, Scale{20, 0, 1, 1.3f},
                         Scale{29, 4, 1, 1.3f}, Scale{28, 0, 333, 1.0f}, Scale{31, 0, 1, 1.0f}})
    EXPECT_FLOAT_EQ(MountScaleOf(s.type, s.mesh, s.model), s.scale) << s.type;
}

// Follows one mount slot through the record path: its first effect pair fills the gauge, the
// second gives the grade and the third replaces the catalogue look.
TEST_F(HumanEquipment, TheOwnRecordsMountFillsTheGauge) {
  KNHuman* h = NewHuman();
  scene->Player = h;
  CharacterRecord record;
  ItemData mount = Entry(2387);
  // The two bytes form one little-endian number: 0x2710 is 10000. The grade byte in the next
  // effect is divided by ten, 50 / 10 = 5.
  mount.Effects[0] = {0x10, 0x27};  // stamina 10000
  mount.Effects[1] = {50, 0};       // grade 5
  mount.Effects[2] = {0, 12};       // fixed look 12
  record.Equipment[14] = mount;
  h->ApplyCharacterRecord(&record);
  EXPECT_EQ(h->Mounted, 1);
  EXPECT_EQ(h->PrevMounted, 0);
  EXPECT_EQ(h->ThirdBar->maximum, 15000) << "item 2387 uses row 20";
  EXPECT_EQ(h->ThirdBar->value, 10000);
  // Fixed look 12 is applied after the item's own look, so type 31 and mesh 8 win over the 29 and
  // 10 that item 2387 gives by itself.
  EXPECT_EQ(h->MountType, 31) << "then the look code 12";
  EXPECT_EQ(h->MountLook.Parts[0].Mesh, 8);
  // Applying the record must leave the caller's mount entry unchanged, even though the character
  // ends up with another look.
  EXPECT_EQ(record.Equipment[14].ItemIndex, 2387);

  record.Equipment[14] = Entry(1000);
  h->ApplyCharacterRecord(&record);
  EXPECT_EQ(h->Mounted, 0);
}

// Runs a text description through the whole chain: parsed, written as record bytes, decoded and
// applied to a character. An error in either the writer or the decoder shows up as a wrong part or
// value at the end.
TEST_F(HumanEquipment, ThePeersCharacterDescriptionGivesTheLookItNames) {
  Item(11, 0, 0);
  Ability(11, 18, 1);
  Item(100, 1, 0);
  Item(101, 1, 2);
  Item(211, 1, 0, 3);
  Item(212, 1, 0);
  Item(317, 0, 0);
  Ability(317, 18, 28);
  tools::ByteWriter bytes;
  // Each line gives slot, item and then effect pairs. In slot 6, 43 12 is a '+' effect of 12; in
  // slot 14, 16 39 is 0x2710, a stamina of 10000, and 50 0 is grade 5.
  gameserver::WriteCharacterRecord(bytes, gameserver::ParseCharacterDescription(
                                              "equip 0 11\nequip 1 100\nequip 2 101\nequip 6 211 43 12\n"
                                              "equip 7 212\nequip 14 2362 16 39 50 0\nequip 15 900\n"));
  // The decoder receives a bare pointer with no length, so a short buffer has to stop the test
  // before it is read.
  ASSERT_EQ(bytes.Bytes().size(), size_t{kCharacterRecordSize});
  const CharacterRecord record = DecodeCharacterRecord(bytes.Bytes().data());
  Item(900, 0, 7, 2);
  KNHuman* h = NewHuman();
  h->ApplyCharacterRecord(&record);
  // Applied again with the item the record set, before the class and skin are checked.
  h->SetFaceItem(h->FaceItem);
  EXPECT_EQ(h->FaceItem, 11);
  EXPECT_EQ(h->HelmItem, 100);
  EXPECT_EQ(h->ClassCode, 1);
  EXPECT_EQ(h->skinType, 0);
  EXPECT_EQ(h->LookParts[1].Mesh, 1) << "the helmet";
  EXPECT_EQ(h->LookParts[2].Mesh, 1) << "the armour";
  EXPECT_EQ(h->LookParts[2].Texture, 2);
  EXPECT_EQ(h->LookParts[7].Mesh, 1) << "the sword, from slot 6";
  EXPECT_EQ(h->LookGrades[15], 3) << "its kind byte";
  EXPECT_EQ(h->LookParts[6].Mesh, 1) << "the shield, from slot 7";
  EXPECT_EQ(h->Mounted, 1);
  EXPECT_EQ(h->MountType, 29);
  // Mount item 2362 maps to model 317, and 317 - 315 = 2.
  EXPECT_EQ(h->MountCode, 2);
  EXPECT_EQ(h->ThirdBar->maximum, 8000);
  EXPECT_EQ(h->Side, 3) << "cape code 7";
}

// Each row is run on a new character. The saved grades are checked apart from the current ones
// because they can differ: code 21 has grades 0 with 13 saved, while code 23 has 12, 12, 11 with 0
// saved.
TEST_F(HumanEquipment, FixedMountLooksRowByRow) {
  // code: mount type; parts 0..2 as mesh,texture; grades 0..2; saved 0..2.
  const char* rows =
      "11 29 5 0 5 0 0 0 0 0 0 0 0 0\n12 31 8 1 8 1 0 0 0 0 0 0 0 0\n13 31 8 0 8 0 0 0 12 12 12 12 12 12\n"
      "14 48 0 0 0 0 0 0 0 0 0 0 0 0\n15 49 0 0 0 0 0 0 0 0 0 0 0 0\n16 49 0 1 0 0 0 0 0 0 0 0 0 0\n"
      "17 31 14 0 14 0 0 0 13 13 13 13 13 13\n18 31 14 1 14 1 0 0 13 13 13 13 13 13\n"
      "19 50 0 0 0 0 0 0 13 13 13 13 13 13\n20 49 1 1 1 1 0 0 0 0 0 0 0 0\n21 51 0 0 0 0 0 0 0 0 0 13 13 13\n"
      "22 59 0 0 0 0 0 0 12 12 12 12 12 12\n23 31 11 0 11 0 0 0 12 12 11 0 0 0\n"
      "24 39 1 0 1 0 0 0 12 12 12 12 12 12\n25 39 2 0 2 0 0 0 12 12 12 12 12 12\n"
      "26 31 12 0 12 0 0 0 12 12 12 12 12 12\n27 31 13 0 13 0 0 0 12 12 12 12 12 12\n"
      "28 29 6 0 6 0 0 0 12 12 12 12 12 12\n29 40 46 0 46 0 0 0 12 12 12 12 12 12\n"
      "30 40 46 1 46 1 0 0 12 12 12 12 12 12\n31 48 1 0 1 0 0 0 12 12 12 12 12 12\n"
      "32 31 8 8 8 8 0 0 12 12 12 12 12 12\n33 49 3 0 3 0 0 0 0 0 0 0 0 0\n34 20 48 0 48 0 0 0 0 13 12 0 0 0\n"
      "35 40 46 3 46 3 46 0 0 6 6 0 0 0\n36 51 0 1 0 0 0 1 0 0 0 0 0 0\n37 49 4 0 4 0 0 0 12 12 12 12 12 12\n"
      "38 39 3 0 3 0 0 0 12 12 12 12 12 12\n39 50 1 0 1 0 0 0 12 12 12 12 12 12\n"
      "40 31 18 0 18 0 0 0 12 12 12 12 12 12\n41 31 19 0 19 0 0 0 255 255 255 0 0 0\n"
      "42 49 0 5 0 0 0 0 0 0 0 0 0 0\n43 31 20 0 20 0 0 0 12 12 12 0 0 0\n44 59 1 0 1 0 1 0 12 12 12 0 0 0\n"
      "45 49 0 6 0 0 0 0 0 0 0 0 0 0\n46 31 21 0 21 0 0 0 12 10 10 0 0 0\n47 40 48 0 48 0 48 0 12 12 12 0 0 0\n"
      "48 31 17 0 17 0 0 0 12 12 12 0 0 0\n49 49 7 0 7 0 0 0 255 255 255 0 0 0\n"
      "50 49 8 0 8 0 0 0 12 12 12 0 0 0\n51 29 10 0 10 0 0 0 12 12 12 0 0 0\n52 49 9 0 9 0 0 0 12 12 12 0 0 0\n"
      "53 50 2 0 2 0 0 0 12 12 12 12 12 12\n56 49 11 0 11 0 0 0 12 12 12 0 0 0\n"
      "57 49 12 0 12 0 0 0 12 12 12 0 0 0\n58 49 0 14 16 0 0 0 0 0 0 0 0 0\n59 49 0 13 16 0 0 0 0 0 0 0 0 0\n"
      "60 49 0 15 16 0 0 0 0 0 0 0 0 0\n61 49 0 16 16 0 0 0 0 0 0 0 0 0\n62 49 17 0 17 0 0 0 12 12 12 0 0 0\n"
      "70 20 42 0 42 0 0 0 12 12 12 0 0 0\n71 38 42 0 42 0 0 0 12 12 12 0 0 0\n"
      "72 38 43 0 43 0 0 0 12 12 12 0 0 0\n73 20 43 0 43 0 0 0 12 12 12 0 0 0\n"
      "91 40 40 0 40 0 0 0 3 3 12 0 0 0\n92 40 41 0 41 0 0 0 3 3 12 0 0 0\n93 40 42 0 42 0 0 0 3 3 12 0 0 0\n"
      "94 31 46 0 46 0 0 0 0 0 0 0 0 0\n95 31 46 1 46 1 0 0 0 0 0 0 0 0\n96 31 40 0 40 0 0 0 0 0 0 0 0 0\n"
      "97 31 40 1 40 1 0 0 0 0 0 0 0 0\n98 29 40 0 40 0 0 0 12 12 12 12 12 12\n"
      "99 29 41 0 41 0 0 0 12 12 12 12 12 12\n100 30 40 0 40 0 0 0 12 12 12 0 0 0\n"
      "101 30 41 0 41 0 0 0 12 12 12 0 0 0\n102 38 44 0 44 0 0 0 12 12 12 0 0 0\n"
      "103 38 41 0 41 0 0 0 12 12 12 0 0 0\n104 39 1 0 1 0 0 0 12 12 12 12 12 12\n"
      "105 39 2 0 2 0 0 0 12 12 12 12 12 12\n106 31 41 1 41 1 0 0 0 0 0 0 0 0\n"
      "107 31 42 1 42 1 0 0 0 0 0 0 0 0\n108 20 40 0 40 0 0 0 12 12 12 0 0 0\n"
      "109 20 41 0 41 0 0 0 12 12 12 0 0 0\n110 39 40 0 40 0 0 0 12 12 12 0 0 0\n"
      "111 39 41 0 41 0 0 0 12 12 12 0 0 0\n112 29 42 0 42 0 0 0 13 13 0 0 0 0\n"
      "113 20 47 0 47 0 0 0 13 13 0 0 0 0\n114 40 43 0 43 0 0 0 13 13 12 0 0 0\n"
      "115 40 44 0 44 0 0 0 13 13 12 0 0 0\n116 40 45 0 45 0 0 0 13 13 12 0 0 0\n"
      "117 31 48 0 48 0 0 0 0 0 0 0 0 0\n118 31 49 0 49 0 0 0 0 0 0 0 0 0\n";
  std::istringstream in(rows);
  int counted = 0;
  for (int code, type; in >> code >> type; ++counted) {
    // Kept as int because extracting into a byte type would read one character instead of a number
    // such as 255.
    int v[12];
    for (int& x : v) in >> x;
    KNHuman* h = NewHuman();
    // Part 5 and grade 9 lie outside the columns of the table. They are seeded with values other
    // than 0 to show that the call clears the one and leaves the other.
    h->MountLook.Parts[5] = {7, 7};
    h->MountLook.Grades[9] = 4;
    h->SetMonsterLook(code);
    EXPECT_EQ(h->MountType, type) << code;
    for (int p = 0; p < 3; ++p) {
      EXPECT_EQ(h->MountLook.Parts[p].Mesh, v[2 * p]) << code << " part " << p;
      EXPECT_EQ(h->MountLook.Parts[p].Texture, v[2 * p + 1]) << code << " part " << p;
      EXPECT_EQ(h->MountLook.Grades[p], v[6 + p]) << code << " grade " << p;
      EXPECT_EQ(h->MountLookSaved[p], v[9 + p]) << code << " saved " << p;
    }
    EXPECT_EQ(h->MountLook.Grades[9], 0) << code << ": every other grade is cleared";
    EXPECT_EQ(h->MountLook.Parts[5].Mesh, 7) << code << ": parts 3..7 stay";
    delete h;
  }
  // The read loop ends at the first row it cannot parse, so the count catches a damaged or missing
  // row: codes 11 to 53, 56 to 62, 70 to 73 and 91 to 118 make 43 + 7 + 4 + 28 = 82.
  EXPECT_EQ(counted, 82);
  // Codes without a row only clear; codes outside 11..200 and a guarded status change nothing.
  for (int code : {54, 55, 63, 69, 74, 90, 119, 200, 10, 201, 12}) {
    KNHuman* h = NewHuman();
    // Type 77 appears in no row, so any row applied by mistake would show.
    h->MountType = 77;
    h->MountLook.Parts[0] = {3, 3};
    // Code 12 has a row of its own, type 31 with mesh 8, so only the guard on KindByte can explain
    // an unchanged look.
    if (code == 12) h->Status.KindByte = 2;
    h->SetMonsterLook(code);
    EXPECT_EQ(h->MountType, 77) << code;
    // Both ends of the range count as inside: 200 clears the parts, while 10 and 201 leave them at
    // 3. The type stays 77 in either case.
    const bool clears = code >= 11 && code <= 200 && code != 12;
    EXPECT_EQ(h->MountLook.Parts[0].Mesh, clears ? 0 : 3) << code;
    delete h;
  }
}

}  // namespace
