// UI text lists: colour lines, numbered lines, quest messages and marks.
#include <cstring>

#include "SceneFixture.h"
#include "SceneFileWriters.h"
#include "game/core/scene/TextLists.h"
#include "game/ui/controls/SListBox.h"

namespace {

// Writes small text files into the game folder, has the list functions read them, and compares the
// resulting rows by text and colour. The lines begin with six hex digits for the colour, in some
// files after a number, and the text that follows keeps its leading blank. The functions differ in
// whether they add to the list or replace its rows, in which colours they swap, and in which lines
// they take. All of them work on one list that belongs to the test and not to the scene tree.
class TextLists : public SceneFixture {
protected:
  SListBox list{-1, 200, 8, 0, 0, 280, 128, 0, 4, 1, 2};
  std::vector<std::pair<std::string, uint32_t>> Rows() const {
    std::vector<std::pair<std::string, uint32_t>> rows;
    for (int i = 0; i < list.rowCount; ++i) rows.emplace_back(list.rows[i]->GetText(), list.rows[i]->TextColor());
    return rows;
  }
};

TEST_F(TextLists, ColourLinesBecomeRowsWithTheColourRule) {
  // The second line has no blank after its colour and is skipped. C7B377 is swapped for CC9900,
  // while the other colours only gain full alpha.
  folder.Write("UI/Classes.txt", "C7B377 Hello\nFF0000Hello\n9B9B9B grey\n00FF00 green\n");
  // This row must survive, because the call adds to the list and does not clear it.
  list.AddItem(new SListBoxItem("kept", 0, 0, 0, 1, 1, 0, 1));
  EXPECT_EQ(FillListFromColorText(&list, "UI\\Classes.txt"), 1);
  EXPECT_EQ(Rows(), (std::vector<std::pair<std::string, uint32_t>>{
                        {"kept", 0}, {" Hello", 0xFFCC9900}, {" grey", 0xFF9B9B9B},
                        {" green", 0xFF00FF00}}));
  EXPECT_EQ(FillListFromColorText(&list, "UI\\Missing.txt"), 0);
  EXPECT_EQ(FillListFromColorText(nullptr, "UI\\Classes.txt"), 0);
}

TEST_F(TextLists, DescriptionListsShowGoldAndGreyInYellowWithRowsOfTheirOwnWidth) {
  std::string text = "9b9b9b Welcome\nff0000 Welcome\nff0000Welcome\ncc9900 gold\nC7B377 other gold\n";
  for (int i = 5; i < 150; ++i) text += "00FF00 line " + std::to_string(i) + "\n";
  folder.Write("UI/mix4desc.txt", text);
  EXPECT_EQ(LoadTextListFile(&list, "UI\\mix4desc.txt"), 1);
  ASSERT_EQ(list.rowCount, 99) << "the first 100 lines, one of them without its blank";
  const auto rows = Rows();
  // The swap differs from the other function: 9b9b9b and cc9900 both turn yellow here, while
  // C7B377 stays as it is. Lower-case digits are accepted too.
  EXPECT_EQ(std::vector(rows.begin(), rows.begin() + 4),
            (std::vector<std::pair<std::string, uint32_t>>{{" Welcome", 0xFFFFFF00},
                                                          {" Welcome", 0xFFFF0000},
                                                          {" gold", 0xFFFFFF00},
                                                          {" other gold", 0xFFC7B377}}));
  EXPECT_STREQ(list.rows[98]->GetText(), " line 99");
  EXPECT_FLOAT_EQ(list.rows[0]->width, 400);
  EXPECT_EQ(LoadTextListFile(&list, "UI\\Missing.txt"), 0);
  EXPECT_EQ(LoadTextListFile(nullptr, "UI\\mix4desc.txt"), 0);
}

TEST_F(TextLists, RangesPageThroughTheFile) {
  std::vector<std::pair<uint32_t, std::string>> lines;
  for (int i = 0; i < 30; ++i) lines.emplace_back(0xFFFFFF, "portal" + std::to_string(i));
  folder.Write("UI/Portals.txt", scenefiles::WriteColorLines(lines));
  list.AddItem(new SListBoxItem("cleared", 0, 0, 0, 1, 1, 0, 1));
  // Both ends count, from zero: 10 to 19 gives ten rows. The old row is gone, so this call clears
  // the list first.
  EXPECT_EQ(FillListFromColorTextRange(&list, "UI\\Portals.txt", 10, 19), 1);
  ASSERT_EQ(list.rowCount, 10);
  EXPECT_STREQ(list.rows[0]->GetText(), " portal10");
  EXPECT_STREQ(list.rows[list.rowCount - 1]->GetText(), " portal19");
}

TEST_F(TextLists, NumberedLinesGreyWhatIsOutOfReach) {
  folder.Write("UI/Quests.txt", scenefiles::WriteNumberedLines({{351, {0x00FF00, "late quest"}},
                                                                {20, {0xC7B377, "early"}},
                                                                {400, {0x00FF00, "over"}}}));
  struct Case {
    int limit, tier;
    std::vector<uint32_t> colors;
  };
  for (const Case& c : {Case{380, 5, {0xFF777777, 0xFFCC9900, 0xFF777777}},
                        Case{380, 6, {0xFF00FF00, 0xFFCC9900, 0xFF777777}}}) {
    EXPECT_EQ(FillListFromNumberedText(&list, "UI\\Quests.txt", c.limit, c.tier), 1);
    // Still three rows on the second pass, so each call replaces the rows of the one before.
    ASSERT_EQ(list.rowCount, 3);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(list.rows[i]->TextColor(), c.colors[i]) << c.tier;
  }
  EXPECT_STREQ(list.rows[0]->GetText(), " late quest");
}

TEST_F(TextLists, QuestMessagesAndMarks) {
  folder.Write("UI/QuestMessage.txt",
               scenefiles::WriteNumberedLines({{5, {0x112233, "find the sword"}},
                                               {6, {0xFFAAAA, "veterans only"}},
                                               {7, {0x9B9B9B, "last"}}}));
  char text[128] = "unchanged";
  EXPECT_EQ(ReadQuestMessage(text, 5, 3), 0xFF112233u);
  EXPECT_STREQ(text, " find the sword");
  std::strcpy(text, "unchanged");
  // The entry exists but is refused: the answer is opaque black and the buffer is left alone.
  EXPECT_EQ(ReadQuestMessage(text, 6, 6), 0xFF000000u);
  EXPECT_STREQ(text, "unchanged");
  EXPECT_EQ(ReadQuestMessage(text, 99, 3), 0xFF9B9B9Bu) << "the last line's colour";
  EXPECT_STREQ(text, "unchanged");

  uint8_t marks[500] = {};
  EXPECT_EQ(MarkNumberedEntries(marks, "UI\\QuestMessage.txt", 'd'), 1);
  // Entry n is marked at index n - 1, so 5 marks index 4 and 7 marks index 6. Index 7 stays 0, as
  // there is no entry 8.
  EXPECT_EQ(marks[4], 'd');
  EXPECT_EQ(marks[6], 'd');
  EXPECT_EQ(marks[7], 0);
}

}  // namespace
