// The readers of the item table, string table, item names, server list and help text,
// against files made by the table writers.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "DataFolder.h"
#include "game/core/data/DataFormat.h"
#include "game/core/data/GameDataFiles.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/ItemHelp.h"

namespace {

using testsupport::DataFolder;

// The reference item of the item table tests. Its texture is left unset on purpose, so that the
// round trip also shows the marker for a missing value. The second effect is negative to check the
// sign.
tables::ItemSpec Sword() {
  tables::ItemSpec s;
  s.index = 1;
  s.name = "Espada Curta";
  s.mesh = 3;
  s.level = 12;
  s.req22 = 1;
  s.req25 = 4;
  s.effects = {{2, 30}, {60, -5}};
  s.price = 150000;
  s.itemClass = 1;
  s.positionMask = 64;
  s.look = 0x0203;
  return s;
}

// Writes three records and reads the whole table back. Fields the writer was not given come back
// either as the marker, as the texture does, or as 0, as the third effect code does.
TEST(ItemListTest, RoundTripsEveryFieldAndClearsEmptyRecords) {
  DataFolder data;
  tables::ItemSpec zero;
  zero.name = "ignored";
  tables::ItemSpec book;
  book.index = 5103;
  // The file says 7, but the loader replaces it with 103, and gives 5105 the texture 104 although
  // the file has no such record.
  book.texture = 7;
  data.Write("ItemList.bin", tables::WriteItemList({Sword(), zero, book}));

  ASSERT_EQ(LoadItemList(), 1);
  const ItemListEntry& e = g_ItemList[1];
  EXPECT_STREQ(e.Name, "Espada Curta");
  EXPECT_EQ(e.MeshIndex, 3);
  EXPECT_EQ(e.TextureIndex, dataformat::kNoValueMarker);
  EXPECT_EQ(e.RequiredLevel, 12);
  EXPECT_EQ(e.Requirement22, 1);
  EXPECT_EQ(e.Requirement25, 4);
  EXPECT_EQ(e.Effects[0].Code, 2);
  EXPECT_EQ(e.Effects[1].Value, -5);
  EXPECT_EQ(e.Effects[2].Code, 0);
  EXPECT_EQ(e.Price, 150000);
  EXPECT_EQ(e.Class, 1);
  EXPECT_EQ(e.PositionMask, 64u);
  EXPECT_EQ(e.Look, 0x0203);
  // Record 0 and all-filler records are empty; two skill books are fixed in code.
  EXPECT_STREQ(g_ItemList[0].Name, "");
  EXPECT_EQ(g_ItemList[2].MeshIndex, 0);
  EXPECT_EQ(g_ItemList[2].PositionMask, 0u);
  EXPECT_EQ(g_ItemList[5103].TextureIndex, 103);
  EXPECT_EQ(g_ItemList[5105].TextureIndex, 104);
}

// A record counts as filler even if its name has an ending zero, so the test for an empty record
// must not rely on every byte being filler.
TEST(ItemListTest, AFillerRecordWithATerminatedNameIsEmptyToo) {
  DataFolder data;
  auto file = tables::WriteItemList({});
  // Records are 156 bytes long and byte 63 is the end of the name, here at 7 * 156 + 63 = 1155.
  // The zero is masked like the rest of the file, so that unmasking gives 0 again.
  file[7 * 156 + 63] = 0 ^ dataformat::kTableMask;
  data.Write("ItemList.bin", file);
  ASSERT_EQ(LoadItemList(), 1);
  EXPECT_EQ(g_ItemList[7].MeshIndex, 0);
  EXPECT_EQ(g_ItemList[7].Class, 0);
}

// The size must match exactly, since one byte more is refused just like one byte less. The size is
// checked before the table is written, because a refused file leaves the old contents in place.
TEST(ItemListTest, RefusesMissingAndWronglySizedFilesWithoutTouchingTheTable) {
  struct Case {
    const char* what;
    int sizeChange;  // bytes added to the right size; 0 = no file at all
    const char* box;
  };
  for (const Case& c : {Case{"missing", 0, "Can't read ItemList.bin"},
                        Case{"one byte long", 1, "Invalid ItemList.bin size"},
                        Case{"one byte short", -1, "Invalid ItemList.bin size"}}) {
    SCOPED_TRACE(c.what);
    DataFolder data;
    // The file holds another name for item 1, so this one survives only if nothing was copied.
    std::strcpy(g_ItemList[1].Name, "kept");
    if (c.sizeChange != 0) {
      auto file = tables::WriteItemList({Sword()});
      // The sum is done in a signed type because the change may be -1.
      file.resize(static_cast<size_t>(static_cast<long>(file.size()) + c.sizeChange), 0);
      data.Write("ItemList.bin", file);
    }
    EXPECT_EQ(LoadItemList(), 0);
    EXPECT_EQ(data.LastBox(), c.box);
    EXPECT_EQ(data.boxes.shown.back().caption, "ERROR");
    EXPECT_STREQ(g_ItemList[1].Name, "kept");
  }
}

// The table has entries 0 to 1999. A number outside gives an empty text, not a null pointer, so
// callers can use the result directly.
TEST(StrDefTest, AValidTableIsUnmasked) {
  DataFolder data;
  data.Write("UI/strdef.bin", tables::WriteStrDef({{0, "Sair"}, {59, "Aprendizado: %d"}, {1999, "fim"}}));
  ASSERT_EQ(LoadStrDef(), 1);
  EXPECT_STREQ(StrDef(0), "Sair");
  EXPECT_STREQ(StrDef(59), "Aprendizado: %d");
  EXPECT_STREQ(StrDef(1999), "fim");
  EXPECT_STREQ(StrDef(2000), "");
  EXPECT_STREQ(StrDef(-1), "");
}

// Unlike the item list, a string table that fails its check is emptied rather than kept, so every
// text of it reads as empty afterwards.
TEST(StrDefTest, ABadTableIsClearedAndLogged) {
  struct Case {
    const char* what;
    void (*spoil)(std::vector<uint8_t>&);
  };
  // The first case keeps the right size and changes one bit, which the check value has to notice.
  // The last one cuts the file at 256000 bytes, leaving the texts but not the check value behind
  // them.
  for (const Case& c : {Case{"wrong check", [](std::vector<uint8_t>& f) { f[300] ^= 1; }},
                        Case{"short", [](std::vector<uint8_t>& f) { f.resize(1000); }},
                        Case{"no check value", [](std::vector<uint8_t>& f) { f.resize(256000); }}}) {
    SCOPED_TRACE(c.what);
    DataFolder data;
    auto file = tables::WriteStrDef({{2, "Sim"}});
    c.spoil(file);
    data.Write("UI/strdef.bin", file);
    EXPECT_EQ(LoadStrDef(), 0);
    EXPECT_STREQ(StrDef(2), "");
    EXPECT_NE(data.Log().find("string table cleared"), std::string::npos);
  }
  // A missing file gives 0 as well, like a damaged one.
  DataFolder missing;
  EXPECT_EQ(LoadStrDef(), 0);
}

TEST(StrDefTest, ANoteWrittenBeforeTheLogOpenedReachesItWhenItOpens) {
  DataFolder data;
  LogClose();  // as in the application's constructor, which reads the table first
  // The log is closed at this point, so the message can only be remembered. LogStrDefResult writes
  // it later and has to come after LogOpen.
  EXPECT_EQ(LoadStrDef(), 0);
  LogOpen();
  LogStrDefResult();
  EXPECT_NE(data.Log().find("UI\\strdef.bin missing: string table cleared"), std::string::npos);
  data.Write("UI/strdef.bin", tables::WriteStrDef({{2, "Sim"}}));
  ASSERT_EQ(LoadStrDef(), 1);
  // Opening again starts an empty log; otherwise the note from the first half would still be found
  // and the last check would fail.
  LogOpen();
  LogStrDefResult();  // a good table leaves nothing to say
  EXPECT_EQ(data.Log().find("string table"), std::string::npos);
}

// Names are written over those of the item table, so the item list is loaded first and a later
// load of it would undo them. Indices outside the table are logged, except -1, which is skipped
// silently.
TEST(ItemNamesTest, ReplacesNamesAndSkipsRecordsOutsideTheTable) {
  DataFolder data;
  data.Write("ItemList.bin", tables::WriteItemList({Sword()}));
  ASSERT_EQ(LoadItemList(), 1);
  // Longer than the name field: the 70 characters come back as 62.
  const std::string longName(70, 'x');
  auto file = tables::WriteItemNames({{1, "Lâmina"}, {6500, "fora"}, {-2, "fora"}, {-1, "nada"}, {9, longName}});
  file.resize(file.size() + 30, 0);  // a short record at the end is ignored
  data.Write("Itemname.bin", file);
  LoadItemNames();
  EXPECT_STREQ(g_ItemList[1].Name, "Lâmina");
  EXPECT_EQ(std::string(g_ItemList[9].Name), std::string(62, 'x'));
  const std::string log = data.Log();
  EXPECT_NE(log.find("item 6500 out of range"), std::string::npos);
  EXPECT_NE(log.find("item -2 out of range"), std::string::npos);
  EXPECT_EQ(log.find("item -1"), std::string::npos);
}

// The file is optional: without it the names from the item table stay as they are.
TEST(ItemNamesTest, NoFileChangesNothing) {
  DataFolder data;
  std::strcpy(g_ItemList[3].Name, "same");
  LoadItemNames();
  EXPECT_STREQ(g_ItemList[3].Name, "same");
}

// A line holds group, slot, address and perhaps a name. Groups run from 0 to 9 and slots from 0 to
// 10, where slot 0 is the status address. If two lines name the same slot, the later one wins, and
// a line with too few words is dropped.
TEST(ServerListTest, TextLinesFillSlotsAndSkipCommentsAndOutOfRange) {
  DataFolder data;
  data.Write("serverlist.txt",
             "# 0 1 10.0.0.9\n"
             "\n"
             "0 0 http://status.example/g0.txt\n"
             "0 1 10.0.0.1\n"
             "0 1 10.0.0.2\n"
             "0 11 10.0.0.3\n"
             "10 1 10.0.0.4\n"
             "9 10 192.168.1.10\n"
             "3 only-two\n"
             "4 0 http://status.example/g4.txt Ignored\n"
             "4 1 10.0.4.1 Arena\n"
             "4 2 10.0.4.2 ANameOfSeventeen!\n");
  ASSERT_EQ(LoadServerList(), 1);
  EXPECT_STREQ(g_ServerList[0][0], "http://status.example/g0.txt");
  EXPECT_STREQ(g_ServerList[0][1], "10.0.0.2");
  EXPECT_STREQ(g_ServerList[9][10], "192.168.1.10");
  EXPECT_STREQ(g_ServerList[3][0], "");
  // A word after a channel's address is its name (15 characters); the status address has none.
  EXPECT_STREQ(g_ServerList[4][1], "10.0.4.1");
  EXPECT_STREQ(g_ChannelNames[4][1], "Arena");
  EXPECT_STREQ(g_ChannelNames[4][2], "ANameOfSeventee");
  EXPECT_STREQ(g_ChannelNames[4][0], "");
  EXPECT_STREQ(g_ChannelNames[0][1], "");
  EXPECT_NE(data.Log().find("slot 11 out of range"), std::string::npos);
}

// The scrambled file is used when there is no text file, and then the text file takes over
// completely: the entry that only the scrambled one has is gone after the second read, so the two
// are never merged.
TEST(ServerListTest, TheScrambledFileRoundTripsAndTheTextWins) {
  DataFolder data;
  // The last address has 70 characters and comes back cut to 63.
  const std::vector<tables::ServerSpec> servers = {{0, 1, "10.1.1.1"}, {4, 7, "10.4.4.7"}, {9, 10, std::string(70, '9')}};
  data.Write("serverlist.bin", tables::WriteServerListBin(servers));
  ASSERT_EQ(LoadServerList(), 1);
  EXPECT_STREQ(g_ServerList[0][1], "10.1.1.1");
  EXPECT_STREQ(g_ServerList[4][7], "10.4.4.7");
  EXPECT_EQ(std::string(g_ServerList[9][10]), std::string(63, '9'));

  data.Write("serverlist.txt", "2 2 10.2.2.2 Arena\n");
  ASSERT_EQ(LoadServerList(), 1);
  EXPECT_STREQ(g_ServerList[2][2], "10.2.2.2");
  EXPECT_STREQ(g_ChannelNames[2][2], "Arena");
  EXPECT_STREQ(g_ServerList[0][1], "");
  // Every read starts from no names: the scrambled file has none.
  std::filesystem::remove(data.folder.Path() / "serverlist.txt");
  ASSERT_EQ(LoadServerList(), 1);
  EXPECT_STREQ(g_ChannelNames[2][2], "");
}

TEST(ServerListTest, NeitherFileGivesZero) {
  DataFolder data;
  EXPECT_EQ(LoadServerList(), 0);
}

// A line of up to five digits starts a record, and lines before the first record are ignored.
// Other lines give a colour in six hex digits, skip two characters and need a blank or tab before
// the text; without one the colour is kept and the text stays empty.
TEST(ParseItemHelpTest, RecordsLinesColoursAndTexts) {
  const std::string text =
      "stray line before any record\r\n"
      "00042\r\n"
      "FF0000   Dano +10\r\n"
      "00FF00  \r\n"        // exactly 8 characters: a colour, no text
      "0000FFxx\tTab text\n"
      "   \n"                // blank: ignored
      "ABCDEFxxYno blank at 9\n"
      "7\n" +
      [] {
        std::string lines;
        for (int i = 0; i < 10; ++i) lines += "111111   line " + std::to_string(i) + "\n";
        return lines;
      }() +
      "123456\n";  // six digits: not an item number, a line of item 7 (which is full)
  const auto records = ParseItemHelp(text);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].ItemIndex, 42);
  ASSERT_EQ(records[0].LineCount, 4);
  EXPECT_EQ(records[0].Colors[0], 0xFF0000u);
  EXPECT_EQ(records[0].Texts[0], "Dano +10");
  EXPECT_EQ(records[0].Colors[1], 0x00FF00u);
  EXPECT_EQ(records[0].Texts[1], "");
  EXPECT_EQ(records[0].Texts[2], "Tab text");
  EXPECT_EQ(records[0].Colors[3], 0xABCDEFu);
  EXPECT_EQ(records[0].Texts[3], "");
  EXPECT_EQ(records[1].ItemIndex, 7);
  EXPECT_EQ(records[1].LineCount, 9);
  EXPECT_EQ(records[1].Texts[8], "line 8");
}

// The limit applies to the text after the colour columns, so 200 characters become 127 and the
// record itself is kept.
TEST(ParseItemHelpTest, TextsAreCutAt127Characters) {
  const auto records = ParseItemHelp("5\nFFFFFF   " + std::string(200, 'a') + "\n");
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].Texts[0].size(), 127u);
}

// Ties the writer to the parser: other tests build their help files with this writer, so they
// depend on both agreeing about the columns.
TEST(ParseItemHelpTest, WriterOutputParsesBack) {
  const auto records = ParseItemHelp(tables::WriteItemHelp({{12, {{0x123456, "Primeira"}, {0xFFFFFF, "Segunda"}}}}));
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].ItemIndex, 12);
  EXPECT_EQ(records[0].Colors[0], 0x123456u);
  EXPECT_EQ(records[0].Texts[1], "Segunda");
}

}  // namespace
