#include "game/core/data/ItemEquip.h"

#include <gtest/gtest.h>

#include "game/core/Log.h"
#include "game/core/data/GameTables.h"
#include "DataFolder.h"

namespace {

ItemData Item(int index) {
  ItemData item;
  item.ItemIndex = static_cast<int16_t>(index);
  return item;
}

class ItemEquipTest : public ::testing::Test {
protected:
  void SetUp() override { g_ItemList.fill({}); }
  ItemListEntry& Kind(int index) { return g_ItemList[static_cast<size_t>(index)]; }
  void Define(int index, uint32_t mask, int classMask, int required = 0, int itemClass = 1) {
    Kind(index).PositionMask = mask;
    Kind(index).Effects[0] = {18, static_cast<int16_t>(classMask)};
    Kind(index).RequiredLevel = static_cast<int16_t>(required);
    Kind(index).Class = static_cast<int16_t>(itemClass);
  }
  ItemData equipment[18];
  int16_t level = 50;
};

TEST_F(ItemEquipTest, SlotsHandsAndMounts) {
  Define(100, 64, 0xF, 0, 46);  // a class-46 piece for the first hand
  Define(101, 64, 0xF);
  Define(102, 128, 0xF);         // a second-hand piece
  Define(103, 1 << 2, 0xF);
  const ItemData first = Item(100), other = Item(101), second = Item(102), body = Item(103);
  EXPECT_TRUE(CanEquipItem(&body, &level, 2, 11, equipment, 0, 0));
  EXPECT_FALSE(CanEquipItem(&body, &level, 3, 11, equipment, 0, 0));
  EXPECT_TRUE(CanEquipItem(&body, &level, -1, 11, equipment, 0, 0));
  EXPECT_FALSE(CanEquipItem(&body, &level, 15, 11, equipment, 0, 0));

  equipment[7] = second;
  EXPECT_TRUE(CanEquipItem(&first, &level, 6, 11, equipment, 0, 0));
  equipment[6] = first;
  EXPECT_TRUE(CanEquipItem(&second, &level, 7, 11, equipment, 0, 0));
  equipment[7] = other;
  EXPECT_FALSE(CanEquipItem(&first, &level, 6, 11, equipment, 0, 0));  // two first-hand pieces
  EXPECT_TRUE(CanEquipItem(&first, &level, -1, 11, equipment, 0, 0));  // any slot: no pair check

  Define(4200, 16, 0xF);
  const ItemData saddle = Item(4200);
  EXPECT_FALSE(CanEquipItem(&saddle, &level, 16, 11, equipment, 0, 0));
  equipment[14] = Item(2365);
  EXPECT_TRUE(CanEquipItem(&saddle, &level, 16, 11, equipment, 0, 0));
  EXPECT_TRUE(CanEquipItem(&saddle, &level, -1, 11, equipment, 0, 0));
  EXPECT_FALSE(CanEquipItem(&saddle, &level, 4, 11, equipment, 0, 0));
  EXPECT_FALSE(CanEquipItem(&body, &level, 16, 11, equipment, 0, 0));
  const ItemData nothing = Item(6500);
  EXPECT_FALSE(CanEquipItem(&nothing, &level, -1, 11, equipment, 0, 0));
}

TEST_F(ItemEquipTest, ClassRankAndLevel) {
  Define(100, 1 << 2, 1 << 1, 60);  // class group 1, level 60
  const ItemData armour = Item(100);
  EXPECT_FALSE(CanEquipItem(&armour, &level, 2, 11, equipment, 0, 0));  // level 50 < 60
  EXPECT_TRUE(CanEquipItem(&armour, &level, 2, 15, equipment, 0, 0));   // rank 5 skips the level
  EXPECT_TRUE(CanEquipItem(&armour, &level, 2, 22, equipment, 15, 0));  // 22 takes the alternative
  EXPECT_FALSE(CanEquipItem(&armour, &level, 2, 05, equipment, 0, 0));  // group 0 not in the mask
  Kind(100).Effects[1] = {112, 3};
  EXPECT_FALSE(CanEquipItem(&armour, &level, 2, 16, equipment, 0, 0));
  EXPECT_TRUE(CanEquipItem(&armour, &level, 2, 16, equipment, 0, 1));

  uint8_t result[6];
  EXPECT_EQ(CheckItemRequirements(result, &armour, &level, 11, 0), 1);
  EXPECT_EQ(result[0], 1);  // ability 112 of 3 leaves the class check alone
  EXPECT_EQ(result[1], 0);
  EXPECT_EQ(result[5], 1);
  EXPECT_EQ(CheckItemRequirements(nullptr, &armour, &level, 11, 0), 0);
  const ItemData mountPart = Item(2319);
  EXPECT_EQ(CheckItemRequirements(result, &mountPart, &level, 11, 0), 0);
  EXPECT_EQ(result[2], 0);
}

TEST_F(ItemEquipTest, AbilityAndNameColours) {
  struct Case {
    uint32_t mask;
    int code, value;
    uint32_t colour;
  };
  for (const Case& c : std::vector<Case>{
           {64, 2, 44, kColorGreen}, {64, 2, 54, kColorYellow}, {128, 2, 55, kColorOrange},
           {256, 2, 99, kColorGreen}, {2, 60, 14, kColorYellow}, {4, 60, 6, kColorYellow},
           {4, 60, 7, kColorOrange}, {4, 42, 59, kColorYellow}, {16, 3, 30, kColorYellow},
           {8, 3, 16, kColorOrange}, {32, 73, 30, kColorYellow}, {4, 69, 41, kColorOrange},
           {4, 99, 500, kColorGreen}}) {
    EXPECT_EQ(GetAbilityTextColor(c.mask, c.code, c.value), c.colour) << c.mask << " " << c.code << " " << c.value;
  }
  Define(100, 4, 0xF);
  ItemData plain = Item(100);
  EXPECT_EQ(GetItemNameColor(&plain), kColorNeutral);
  EXPECT_EQ(GetItemNameColor(nullptr), kColorGreen);
  plain.Effects[0] = {60, 6};
  plain.Effects[1] = {4, 41};
  EXPECT_EQ(GetItemNameColor(&plain), kColorOrange);
}

TEST_F(ItemEquipTest, WeaponMotionsAndModels) {
  testsupport::DataFolder data;
  EXPECT_EQ(ItemClassToWeaponType(41), 69);
  EXPECT_EQ(ItemClassToWeaponType(28), 29);
  EXPECT_EQ(ItemClassToWeaponType(74), 57);
  EXPECT_EQ(ItemClassToWeaponType(65), 0);
  EXPECT_EQ(ItemClassToWeaponType(65), 0);
  const std::string log = data.Log();
  EXPECT_NE(log.find("Invalide Item Class 65\n"), std::string::npos);
  EXPECT_NE(log.rfind("Invalide Item Class 65\n"), log.find("Invalide Item Class 65\n"));

  Define(100, 8, 4);  // mask bit 8, class mask 4
  Kind(100).MeshIndex = 42;
  EXPECT_EQ(GetItemModelIndex(100), 1237 + 4 * (1 + 42) + 1);
  Kind(100).MeshIndex = 40;
  EXPECT_EQ(GetItemModelIndex(100), 0);
  Kind(100).MeshIndex = 7;
  EXPECT_EQ(GetItemModelIndex(100), 7 + 20 + 1081);
  Define(101, 0, 16);
  Kind(101).MeshIndex = 9;
  EXPECT_EQ(GetItemModelIndex(101), 9);
  EXPECT_EQ(GetItemModelIndex(7000), 0);
}

}  // namespace
