// The demo folder's texts as the client reads them: every string-table entry a player of
// the demo can meet has its text, every text of the table is UTF-8 that the client's cut
// keeps whole, and no text of the folder is written without its accents.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "ReadFile.h"
#include "SceneFileWriters.h"
#include "TempFolder.h"
#include "game/core/data/GameDataFiles.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/TextLines.h"
#include "game/ui/controls/SMessageBox.h"
#include "platform/Cp1252.h"

namespace {

class DemoFolderStrings : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(scenefiles::MakeGameFolder(folder.Path().string(), "127.0.0.1", nullptr,
                                           scenefiles::FolderUse::kDemo));
    ASSERT_EQ(1, LoadStrDef());
  }
  testsupport::TempFolder folder;
};

// Where the player meets each entry in the demo: its road and what a player does by hand
// beside it (the windows, the menu, the shop, the party, the chat and death).
struct Meeting {
  const char* where;
  std::vector<int> entries;
};

const Meeting kMeetings[] = {
    {"every message box's title and buttons",
     {kMessageBoxTitleEntry, kMessageBoxOkEntry, kMessageBoxCancelEntry}},
    {"server selection and the login: questions, refusals, names of servers and channels",
     {2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 22, 23, 24, 25, 66, 68, 132}},
    {"character selection: refusals, questions and the deletion's notices",
     {14, 15, 16, 17, 18, 19, 20, 21, 149, 200, 201, 202, 203, 204, 205, 206, 1131}},
    {"character selection: the class names on the cards and the creation view, the areas",
     {121, 122, 123, 124, 125, 126, 127, 173, 294, 321}},
    {"character selection: each class's attribute captions",
     {242, 243, 244, 245, 246, 247, 248, 249, 250, 251, 252, 253, 254, 255, 256, 257}},
    {"the field's notices: the safe area, the area panel, leaving by the menu",
     {42, 207, 208, 223, 224, 225}},
    {"the character window (C): the knight's trees, the bonus row, an attribute at its cap",
     {110, 111, 112, 304, 39}},
    {"the skill bar and window (S): a skill's tooltip and a skill tried without mana",
     {49, 50, 51, 52, 73, 116, 117, 118, 119, 120, 481, 30}},
    {"item tooltips: the inventory (I), the shop's prices and the sale values beside it",
     {57, 58, 73, 74, 79, 146}},
    {"the inventory and the shop: no room, a stack's split, a sale", {1, 408, 409, 342, 343}},
    {"the text-input box's label: the storage's gold in and out, a trade's gold, an item's text",
     {136, 138, 137, 349}},
    {"the chat: the flood refusal, the reply's echo, the shout channel, the filter switch",
     {33, 61, 389, 452, 446, 447}},
    {"the party: Bia's invitation and an invitation sent before answering it", {62, 63, 156}},
    {"the trade: another player's question, a trade asked for in a trade, the partner out of view, "
     "the accept switch clicked again too soon",
     {64, 28, 35, 37, 41}},
    {"death: the return to town on a left click, the self-revival on a right click", {27, 227}},
};

TEST_F(DemoFolderStrings, TheMessageBoxHasItsTitleAndCaptions) {
  EXPECT_STREQ(StrDef(kMessageBoxTitleEntry), "Mensagem");
  EXPECT_STREQ(StrDef(kMessageBoxOkEntry), "OK");
  EXPECT_STREQ(StrDef(kMessageBoxCancelEntry), "Cancelar");
}

TEST_F(DemoFolderStrings, EveryEntryAPlayerMeetsHasItsText) {
  for (const Meeting& meeting : kMeetings)
    for (int entry : meeting.entries)
      EXPECT_STRNE(StrDef(entry), "") << "entry " << entry << ": " << meeting.where;
}

TEST_F(DemoFolderStrings, EveryTextIsUtf8ThatTheCutKeepsWhole) {
  constexpr size_t kKeptBytes = 82;
  for (int entry = 0; entry < kStrDefCount; ++entry) {
    const std::string text = StrDef(entry);
    EXPECT_TRUE(platform::IsWellFormedUtf8(text)) << "entry " << entry << ": " << text;
    EXPECT_LE(text.size(), kKeptBytes) << "entry " << entry << ": " << text;
  }
}

TEST_F(DemoFolderStrings, EveryQuestionFitsTheMessageBoxsLine) {
  // The box shows a text longer than 34 bytes on two lines cut at a byte, not a word: its
  // questions asked alone, and the second lines beneath a first.
  constexpr size_t kBoxLine = 34;
  for (int entry : {2, 11, 18, 22, 27, 132, 227, 10, 200, 343, 28})
    EXPECT_LE(std::string(StrDef(entry)).size(), kBoxLine)
        << "entry " << entry << ": " << StrDef(entry);
  // Over a second line the question is never cut: filled with a partner of up to nine
  // letters below level 100 it still ends inside the box.
  const std::string trade = FillPattern(StrDef(64), {"Cavaleiro", "43"});
  EXPECT_LE(trade.size(), kBoxLine) << trade;
}

// The words of a text: runs of letters, accented ones included, in lower case.
std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words(1);
  for (unsigned char c : text) {
    if (std::isalpha(c) || c >= 0x80) {
      words.back() += static_cast<char>(std::tolower(c));
    } else if (!words.back().empty()) {
      words.emplace_back();
    }
  }
  return words;
}

TEST_F(DemoFolderStrings, NoTextLacksItsAccents) {
  // Words the folder's texts use, as they read written without their accents.
  const std::set<std::string> bare = {
      "nao",      "voce",       "nivel",       "sera",    "ja",         "possivel", "invalido",
      "invalida", "manutencao", "pecas",       "lamina",  "furia",      "cacador",  "aco",
      "rapida",   "planicies",  "distancia",   "celulas", "preco",      "pocao",    "pocoes",
      "canhao",   "area",       "experiencia", "forca",   "inventario", "missoes",  "posicao"};
  std::vector<std::pair<std::string, std::string>> texts;  // where, text
  for (int entry = 0; entry < kStrDefCount; ++entry)
    texts.emplace_back("entry " + std::to_string(entry), StrDef(entry));
  ASSERT_EQ(1, LoadItemList());
  for (int item = 0; item < kItemCount; ++item)
    texts.emplace_back("item " + std::to_string(item), g_ItemList[item].Name);
  for (const auto& file : std::filesystem::recursive_directory_iterator(folder.Path())) {
    const std::string name = file.path().filename().string();
    if (file.path().extension() == ".txt" || name == "itemhelp.dat" || name == "minimap.dat")
      texts.emplace_back(name, testsupport::ReadFile(file.path()));
  }
  for (const auto& [where, text] : texts)
    for (const std::string& word : Words(text))
      EXPECT_EQ(bare.count(word), 0u) << where << ": \"" << word << "\" in " << text;
}

}  // namespace
