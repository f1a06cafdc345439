/*
 * Turns lines of the UI text files into list rows, a single message or marks in a table. Each
 * reader opens its file, cuts it into lines with NextLine and parses only the leading columns
 * through Head. The list readers then pass the colour through a colour rule, hand the text to
 * AddRow and scroll the list to its top. They answer 0 when the file or the list is missing and 1
 * otherwise, even if no line gave a row.
 */
#include "game/core/scene/TextLists.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "game/core/data/DataFile.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/scene/ObjectManager.h"
#include "game/ui/controls/SListBox.h"

namespace {

constexpr int kMaxLines = 100;
constexpr uint32_t kGrey = 0xFF777777;

// One line of at most 255 characters without its '\n'; false at the end of the file.
bool NextLine(std::FILE* file, char (&line)[256]) {
  // A longer line comes back in pieces: one of 300 characters gives 255 and then the rest, and
  // each piece counts and is parsed as a line of its own.
  if (std::fgets(line, sizeof line, file) == nullptr) return false;
  if (char* end = std::strchr(line, '\n')) *end = '\0';
  return true;
}

// The first `count` characters of a line, where its number and colour columns are.
std::string Head(const char* line, size_t count) { return std::string(line, strnlen(line, count)); }

// Cutting the line to six characters keeps hexadecimal-looking letters of the text out of the
// number. A line without a colour gives 0, which the colour rules turn into opaque black.
uint32_t ParseColorColumn(const char* line) {
  unsigned color = 0;
  return std::sscanf(Head(line, 6).c_str(), "%x", &color) == 1 ? color : 0;
}

// A row `width` wide; 0 makes it as wide as the list.
void AddRow(SListBox& list, const char* text, uint32_t color, float width = 0) {
  list.AddItem(new SListBoxItem(text, color, 0, 0, width > 0 ? width : list.width, 16, 0x77777777, 1));
}

void ScrollToTop(SListBox& list) {
  if (list.scrollBar != nullptr) list.scrollBar->SetValue(0);
}

// The own character has the mark that keeps numbered entries out of reach.
bool OwnCharacterMarked() {
  if (g_CurrentScene == nullptr || g_ObjectManager == nullptr) return false;
  const CharacterRecord& own = g_ObjectManager->OwnCharacter;
  // Byte 5 of the face item (record byte 145) and the tier bit of the learned skills.
  return own.Equipment[0].Effects[1].Value != 0 && (own.LearnedSkills & 0x40000000u) != 0;
}

}  // namespace

// The top byte is ignored in the comparison and forced to FF in the result: 0xC7B377 gives
// 0xFFCC9900, and 0x123456 gives 0xFF123456.
uint32_t TextListColor(uint32_t parsed) {
  const uint32_t rgb = parsed & 0xFFFFFF;
  if (rgb == 0xCC9900 || rgb == 0xC7B377) parsed = 0xCC9900;
  else if (rgb == 0x9B9B9B) parsed = 0x9B9B9B;
  return parsed | 0xFF000000u;
}

namespace {

// A row per colour line of the first 100 lines, `rowWidth` wide (0: the list's width).
int FillColorRows(SListBox* list, const char* fileName, uint32_t (*colorRule)(uint32_t), float rowWidth) {
  DataFile file = OpenDataFile(fileName, "rt");
  if (!file || list == nullptr) return 0;
  char line[256];
  // The limit counts lines read, so a line that gives no row still uses up one of the hundred.
  for (int i = 0; i < kMaxLines && NextLine(file.get(), line); ++i) {
    const uint32_t color = colorRule(ParseColorColumn(line));
    // The length test comes first because line[6] is only meaningful in a line longer than six
    // characters. The row's text keeps the leading blank.
    if (std::strlen(line) > 6 && line[6] == ' ') AddRow(*list, line + 6, color, rowWidth);
  }
  ScrollToTop(*list);
  return 1;
}

}  // namespace

int FillListFromColorText(SListBox* list, const char* fileName) {
  return FillColorRows(list, fileName, TextListColor, 0);
}

// The other gold, 0xC7B377, is not replaced here and comes out as 0xFFC7B377.
uint32_t DescriptionListColor(uint32_t parsed) {
  const uint32_t rgb = parsed & 0xFFFFFF;
  if (rgb == 0x9B9B9B || rgb == 0xCC9900) parsed = 0xFFFF00;
  return parsed | 0xFF000000u;
}

int LoadTextListFile(SListBox* list, const char* fileName) {
  constexpr float kRowWidth = 400;
  return FillColorRows(list, fileName, DescriptionListColor, kRowWidth);
}

int FillListFromColorTextRange(SListBox* list, const char* fileName, int first, int last) {
  // This open only tests that the file is there, so a missing file leaves the old rows in place.
  // The append opens the file again and reads from its start.
  if (list != nullptr && OpenDataFile(fileName, "rt")) list->Clear();
  return AppendListFromColorTextRange(list, fileName, first, last);
}

int AppendListFromColorTextRange(SListBox* list, const char* fileName, int first, int last) {
  DataFile file = OpenDataFile(fileName, "rt");
  if (!file || list == nullptr) return 0;
  char line[256];
  int rows = 0;
  // The index runs over every line, with or without a row, so first 3 and last 5 mean the fourth
  // to sixth lines of the file. Lines from index 560 on are not reached.
  for (int i = 0; i < 560 && rows <= 100 && NextLine(file.get(), line); ++i) {
    if (i < first || i > last || std::strlen(line) <= 6 || line[6] != ' ') continue;
    AddRow(*list, line + 6, TextListColor(ParseColorColumn(line)));
    ++rows;
  }
  ScrollToTop(*list);
  return 1;
}

int FillListFromNumberedText(SListBox* list, const char* fileName, int limit, int tier) {
  DataFile file = OpenDataFile(fileName, "rt");
  if (!file || list == nullptr) return 0;
  list->Clear();
  // Kept outside the loop: a line whose number does not parse goes by the number of the line
  // before it, or 300 at the start. The colour is reset for each line.
  int number = 300;
  const bool marked = OwnCharacterMarked();
  char line[256];
  for (int i = 0; i < kMaxLines && NextLine(file.get(), line); ++i) {
    unsigned parsed = 0;
    std::sscanf(Head(line, 10).c_str(), "%d %x", &number, &parsed);
    uint32_t color = TextListColor(parsed);
    // With limit 400 and tier 5, entry 350 keeps its colour while 351 and 401 turn grey; from tier
    // 6 on 351 keeps its colour too. A marked character sees every row grey.
    if (number > limit || (number > 350 && tier < 6) || marked) color = kGrey;
    if (std::strlen(line) > 10 && line[10] == ' ') AddRow(*list, line + 10, color);
  }
  ScrollToTop(*list);
  return 1;
}

// Writes to the text only when the entry is found, not withheld and has its blank at index 10, so
// the caller must give it a starting value. With the file present the result is opaque and
// therefore never 0.
uint32_t ReadQuestMessage(char* text, int questNumber, int tier) {
  DataFile file = OpenDataFile("UI\\QuestMessage.txt", "rt");
  if (!file) return 0;
  int number = 300;
  unsigned color = 0;
  char line[256];
  for (int i = 0; i < kMaxLines && NextLine(file.get(), line); ++i) {
    std::sscanf(Head(line, 10).c_str(), "%d %x", &number, &color);
    if (number != questNumber) continue;
    // Both conditions turn at tier 6: entries coloured 0xFFAAAA are withheld from then on, entries
    // above 350 until then. A withheld entry returns 0xFF000000.
    if ((color == 0xFFAAAA && tier > 5) || (number > 350 && tier < 6)) {
      color = 0;
    } else if (std::strlen(line) > 10 && line[10] == ' ') {
      CopyBounded(text, 128, line + 10);
    }
    break;
  }
  return TextListColor(color);
}

// The table needs 500 bytes; bytes without a matching line keep their value. The number starts at
// 0 for each line, so a line without one marks nothing.
int MarkNumberedEntries(uint8_t* table, const char* fileName, uint8_t mark) {
  DataFile file = OpenDataFile(fileName, "rt");
  if (!file) return 0;
  char line[256];
  for (int i = 0; i < kMaxLines && NextLine(file.get(), line); ++i) {
    int number = 0;
    unsigned color = 0;
    std::sscanf(Head(line, 10).c_str(), "%d %x", &number, &color);
    if (number >= 1 && number <= 500) table[number - 1] = mark;
  }
  return 1;
}
