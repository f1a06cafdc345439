// The start-up data steps, against small files of the game folder.
#include "game/core/data/StartupData.h"

#include <gtest/gtest.h>

#include <cstring>

#include "DataFolder.h"
#include "game/core/data/GameDataFiles.h"
#include "game/core/data/GameTables.h"

namespace {

using testsupport::DataFolder;

TEST(LoadSkillDataTest, ReadsTheUnmaskedRecords) {
  DataFolder data;
  // Each pair is a field number and its value. Field 12 packs four signed bytes, lowest first: FF,
  // 03, FE and 04 are read as -1, 3, -2 and 4.
  data.Write("SkillData.bin", tables::WriteSkillData({{0, {{2, 40}, {5, 3}, {22, 1}}},
                                                      {247, {{4, -1}, {12, 0x04FE03FF}}}}));
  ASSERT_TRUE(LoadSkillData());
  EXPECT_EQ(g_SkillData[0].ManaCost, 40);
  EXPECT_EQ(g_SkillData[0].Kind, 3);
  EXPECT_EQ(g_SkillData[0].Passive, 1);
  EXPECT_EQ(g_SkillData[247].Range, -1);
  EXPECT_EQ(g_SkillData[247].EffectBytes[0], -1);
  EXPECT_EQ(g_SkillData[247].EffectBytes[1], 3);
  EXPECT_EQ(g_SkillData[247].EffectBytes[2], -2);
  EXPECT_EQ(g_SkillData[247].EffectBytes[3], 4);
}

TEST(LoadSkillDataTest, MissingOrShortFilesFailWithTheirBox) {
  DataFolder data;
  // A marker value: the short file holds 1 for this field, so 77 at the end shows that a failed
  // load leaves the table alone.
  g_SkillData[5].ManaCost = 77;
  EXPECT_FALSE(LoadSkillData());
  EXPECT_EQ(data.LastBox(), "Can't read SkillData.bin");
  auto file = tables::WriteSkillData({{5, {{2, 1}}}});
  file.resize(25000);
  data.Write("SkillData.bin", file);
  EXPECT_FALSE(LoadSkillData());
  EXPECT_EQ(g_SkillData[5].ManaCost, 77);
}

// Only a missing file is a failure. Numbers outside 0 to 4 and plain words still load, as language
// 0.
TEST(LoadLanguageTest, KeepsZeroToFourAndNeedsTheFile) {
  DataFolder data;
  EXPECT_FALSE(LoadLanguage());
  // The 3 comes first, so the zeros after it prove that a bad text resets the language instead of
  // keeping the old one.
  for (const auto& [text, language] : std::vector<std::pair<std::string, int>>{{"3\n", 3}, {"7", 0}, {"-1", 0}, {"pt", 0}}) {
    data.Write("Lang.txt", text);
    EXPECT_TRUE(LoadLanguage());
    EXPECT_EQ(g_Language, language) << text;
  }
}

TEST(LoadItemPricesTest, StopsAtIndexZeroAndSkipsIndicesOutsideTheTable) {
  DataFolder data;
  // Prices are stored in the item table, so the item list is loaded first. Loading an empty one
  // also clears prices left by earlier tests.
  data.Write("ItemList.bin", tables::WriteItemList({}));
  ASSERT_EQ(LoadItemList(), 1);
  // Indices 7000 and -3 are skipped and reading goes on, so item 11 gets its price. Index 0 ends
  // the list, and item 12 is never reached.
  data.Write("ItemPrice.bin", tables::WriteItemPrices({{10, 500}, {7000, 1}, {-3, 1}, {11, 600}, {0, 0}, {12, 700}}));
  LoadItemPrices();
  EXPECT_EQ(g_ItemList[10].Price, 500);
  EXPECT_EQ(g_ItemList[11].Price, 600);
  EXPECT_EQ(g_ItemList[12].Price, 0);
  EXPECT_NE(data.Log().find("item 7000 out of range"), std::string::npos);

  data.Write("ItemPrice.bin", tables::WriteItemPrices({{20, 1}, {0, 0}, {21, 2}}));
  LoadItemPrices();
  EXPECT_EQ(g_ItemList[20].Price, 1);
  EXPECT_EQ(g_ItemList[21].Price, 0);
}

TEST(LoadUIStringsTest, StoresWordsByNumberWithinTheTable) {
  DataFolder data;
  // Entries 0 to 499 exist. Numbers outside and a line without a number are passed over, and the
  // last line still arrives.
  data.Write("UI/UIString.txt", "12 Novo_Jogo\n500 fora\n-1 fora\nsem numero\n499 ultimo\n");
  LoadUIStrings();
  EXPECT_STREQ(g_UIStrings[12], "Novo_Jogo");
  EXPECT_STREQ(g_UIStrings[499], "ultimo");
  EXPECT_NE(data.Log().find("entry 500 out of range"), std::string::npos);
}

TEST(LoadMixHelpTest, ReadsBlocksAndLineCodes) {
  DataFolder data;
  std::string text = tables::WriteMixHelp({{"Receita", 3, 9, {{0x12, "Junte duas pedras"}, {0xAB, "e um cristal"}}},
                                           {"Fora", 11500, 1, {{1, "nunca"}}}});
  // The header gives name, record and value. The line keeps its code 0xFF but has no text, since a
  // letter stands where a blank must separate the two.
  text += "Curta 4 2\n0000FFxxYsem texto\n";  // a cut block at the end of the file
  data.Write("Mixhelp.dat", text);
  // Reading the mix help also clears the item help, so the item help has to be loaded after it or
  // its texts are lost.
  std::strcpy(g_ItemHelp[1].Texts[0], "cleared");
  LoadMixHelp();
  EXPECT_STREQ(g_ItemHelp[1].Texts[0], "");
  const MixHelpRecord& r = g_MixHelp[3];
  EXPECT_STREQ(r.Name, "Receita");
  EXPECT_EQ(r.Value, 9);
  EXPECT_EQ(r.LineCodes[0], 0x12);
  EXPECT_STREQ(r.Lines[0], "Junte duas pedras");
  EXPECT_STREQ(r.Lines[1], "e um cristal");
  EXPECT_EQ(g_MixHelp[4].LineCodes[0], 0xFF);
  EXPECT_STREQ(g_MixHelp[4].Lines[0], "");
  EXPECT_NE(data.Log().find("record 11500 out of range"), std::string::npos);
}

// A missing file shows a box and fails, while a record past 6499 is logged and skipped and the
// load still succeeds.
TEST(LoadItemHelpTest, CopiesRecordsOfTheTableAndNeedsTheFile) {
  DataFolder data;
  EXPECT_FALSE(LoadItemHelp(nullptr));
  EXPECT_EQ(data.LastBox(), "Can't open itemhelp.dat");
  EXPECT_EQ(data.boxes.shown.back().caption, "Error");

  data.Write("itemhelp.dat", tables::WriteItemHelp({{6499, {{0xFF8800, "Ultimo item"}}}, {6500, {{1, "fora"}}}}));
  EXPECT_TRUE(LoadItemHelp(nullptr));
  EXPECT_EQ(g_ItemHelp[6499].Colors[0], 0xFF8800u);
  EXPECT_STREQ(g_ItemHelp[6499].Texts[0], "Ultimo item");
  EXPECT_NE(data.Log().find("item 6500 out of range"), std::string::npos);
}

TEST(SmallTablesTest, ServerGroupsEffectNamesIconsAndAttributeMap) {
  DataFolder data;
  // A line's position decides its slot: the line without a number leaves slot 1 empty and the next
  // one goes to slot 2. Names are cut at 15 characters, and the carriage return is dropped.
  data.Write("sn.bin", "1 Brasil\r\nnothing\n7 Nome muito comprido demais\n");
  LoadServerGroups();
  EXPECT_EQ(g_ServerGroupNumbers[0], 1);
  EXPECT_STREQ(g_ServerGroupNames[0], "Brasil");
  EXPECT_STREQ(g_ServerGroupNames[1], "");
  EXPECT_EQ(g_ServerGroupNumbers[2], 7);
  EXPECT_STREQ(g_ServerGroupNames[2], "Nome muito comp");

  // Effect names are numbered from 1, sub names from 0. The word of 30 characters is too long and
  // leaves entry 3 empty, but still uses up its number, so the next word is entry 4.
  data.Write("UI/EffectString.txt", "Forca Agilidade " + std::string(30, 'x') + " Vida");
  data.Write("UI/EffectSubString.txt", "a b");
  LoadEffectNames();
  EXPECT_STREQ(g_EffectNames[1], "Forca");
  EXPECT_STREQ(g_EffectNames[3], "");
  EXPECT_STREQ(g_EffectNames[4], "Vida");
  EXPECT_STREQ(g_EffectSubNames[1], "b");

  data.Write("itemicon.bin", tables::WriteItemIcons({{6499, 1234}, {3, 7}}));
  LoadItemIcons();
  EXPECT_EQ(g_ItemIcons[6499], 1234u);
  EXPECT_EQ(g_ItemIcons[3], 7u);

  // The file does not exist yet, so this call has to show the box before the map is written.
  LoadAttributeMap();
  EXPECT_EQ(data.LastBox(), "There is no file");
  std::vector<uint8_t> map(1024 * 1024, 0);
  // The map has 1024 rows of 1024 bytes, so this is row 5, column 9.
  map[5 * 1024 + 9] = 2;
  data.Write("Env/AttributeMap.dat", map);
  LoadAttributeMap();
  EXPECT_EQ(g_AttributeMap[5][9], 2);
}

}  // namespace
