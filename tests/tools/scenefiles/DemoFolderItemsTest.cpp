// The demo folder's items as the client reads them: the swords strike from beside a
// monster, every item icon the icon table names is an entry of the icons' set (the client
// draws nothing for an entry its set lacks), the knight's skills have their names and class
// for their tooltips, and every class and kind has its portrait.
#include <gtest/gtest.h>

#include <string>

#include "DemoSkills.h"
#include "SceneFileWriters.h"
#include "TextureFileWriters.h"
#include "TempFolder.h"
#include "game/core/Log.h"
#include "game/core/data/CharacterRecord.h"
#include "game/core/data/GameDataFiles.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/ItemEquip.h"
#include "game/core/data/ItemRules.h"
#include "game/core/data/StartupData.h"
#include "game/render/texture/UITextureSet.h"
#include "platform/testing/MessageBoxRecorder.h"

namespace {

constexpr int kReach = 27, kItemIconSet = 526, kClassMask = 18, kKnightBit = 2;

class DemoFolderItems : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(scenefiles::MakeGameFolder(folder.Path().string(), "127.0.0.1", nullptr, scenefiles::FolderUse::kDemo));
    ASSERT_EQ(1, LoadItemList());
  }

  testsupport::TempFolder folder;
  platform::testing::MessageBoxRecorder boxes;
};

TEST_F(DemoFolderItems, TheSwordsReachTwoCells) {
  for (const int sword : {scenefiles::kDemoSwordItem, scenefiles::kDemoLongSwordItem}) {
    SCOPED_TRACE(sword);
    ItemData item;
    item.ItemIndex = static_cast<int16_t>(sword);
    EXPECT_EQ(2, GetItemAbility(&item, kReach));
    // Held by the knight, the sword is his reach.
    CharacterRecord knight;
    knight.Class = 1;
    knight.Equipment[0].ItemIndex = scenefiles::kDemoFaceItem;
    knight.Equipment[6] = item;
    EXPECT_EQ(2, GetEquipAbility(&knight, kReach));
  }
}

// The knight is of class 1: the character window and the selection name him by the string
// entry 121 + class. Equipment checks read the class group from the tens digit of his
// face's number, and the tooltip names an item's classes by the bits of its mask
// (bit n: entry 121 + n). The golden sword is his: its mask holds his group's bit.
TEST_F(DemoFolderItems, TheGoldenSwordIsAKnightsSword) {
  CharacterRecord knight;
  knight.Class = 1;
  knight.Status.Level = 41;
  knight.Equipment[0].ItemIndex = scenefiles::kDemoFaceItem;
  const int32_t classValue = knight.Equipment[0].ItemIndex;
  EXPECT_EQ(knight.Class, classValue / 10) << "the face's class group";
  ItemData sword;
  sword.ItemIndex = scenefiles::kDemoLongSwordItem;
  EXPECT_EQ(1 << knight.Class, GetItemListAbility(&sword, 18)) << "the sword's class mask";
  uint8_t flags[6] = {};
  ASSERT_EQ(1, CheckItemRequirements(flags, &sword, &knight.Status.Level, classValue, classValue));
  EXPECT_EQ(1, flags[0]) << "the knight's class may wear it";
}

// The face's class code picks the skin the knight's body is drawn on from the game's
// table of class codes: skin 0, without the log line of a class the table lacks.
TEST_F(DemoFolderItems, TheKnightsFaceCarriesAClassCodeTheGameKnows) {
  ASSERT_TRUE(LogOpen());
  ItemData face;
  face.ItemIndex = scenefiles::kDemoFaceItem;
  EXPECT_EQ(0, ItemClassToWeaponType(GetItemAbility(&face, kClassMask)));
  LogClose();
  const std::string log = folder.Read(kLogFileName);
  EXPECT_EQ(log.find("Invalide Item Class"), std::string::npos) << log;
}

TEST_F(DemoFolderItems, EveryIconOfTheIconTableIsAnEntryOfTheIconsSet) {
  LoadItemIcons();
  const std::string list = folder.Read("UI/UITextureSetList.txt");
  const UITextureSetParseResult sets = ParseUITextureSetList(list.data(), list.size());
  ASSERT_TRUE(sets.error.empty()) << sets.error;
  ASSERT_EQ(1u, sets.sets.count(kItemIconSet));
  const size_t entries = sets.sets.at(kItemIconSet).size();
  int icons = 0;
  for (int index = 1; index < kItemCount; ++index) {
    if (g_ItemIcons[index] == 0) continue;
    ++icons;
    EXPECT_LE(g_ItemIcons[index], entries) << "item " << g_ItemList[static_cast<size_t>(index)].Name;
  }
  EXPECT_GE(icons, 7) << "the sword, shield, potion, helmet, armour, mount and long sword";
}

// A skill icon's tooltip takes its title from the item list and its class row from the
// icon's class mask: a skill without them shows an empty title and "Classe : " alone.
TEST_F(DemoFolderItems, EverySkillOfTheKnightIsNamedAndTheKnightsInItsClassRow) {
  const auto skills = scenefiles::DemoKnightSkills();
  ASSERT_FALSE(skills.empty());
  for (const auto& [skill, words] : skills) {
    SCOPED_TRACE(skill);
    ItemData icon;
    icon.ItemIndex = static_cast<int16_t>(5000 + skill);
    EXPECT_STRNE("", g_ItemList[static_cast<size_t>(icon.ItemIndex)].Name);
    EXPECT_EQ(kKnightBit, GetItemAbility(&icon, kClassMask));
  }
}

// The status display picks portrait class x 3 + kind (kinds 0 to 2); a set without that
// entry leaves the status frame's box empty.
TEST_F(DemoFolderItems, EveryClassAndKindHasItsPortrait) {
  const std::string list = folder.Read("UI/UITextureSetList.txt");
  const UITextureSetParseResult sets = ParseUITextureSetList(list.data(), list.size());
  ASSERT_TRUE(sets.error.empty()) << sets.error;
  ASSERT_EQ(1u, sets.sets.count(texturefiles::kPortraitSet));
  EXPECT_EQ(12u, sets.sets.at(texturefiles::kPortraitSet).size());
}

}  // namespace
