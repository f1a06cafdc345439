// The data steps of the client's start-up. Every number read from a file is checked
// against its table before it is used; records out of range are skipped and logged.
#include "game/core/data/StartupData.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "game/core/Log.h"
#include "game/core/data/DataFile.h"
#include "game/core/data/DataFormat.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/ItemHelp.h"
#include "game/core/data/LittleEndian.h"
#include "game/windows/FileIo.h"
#include "platform/MessageBox.h"

namespace {

// Reads whitespace-separated words into fixed entries; a word that does not fit is
// skipped (and logged) rather than cut, so no entry shows half a name.
void ReadWords(const char* name, char (*entries)[kEffectNameSize], int first, int count) {
  // The place of a word in the file plus `first` is its entry, so with first 1 the third word goes
  // to entry 3.
  DataFile file = OpenDataFile(name, "r");
  if (!file) return;
  char word[256];
  for (int i = 0; i < count && std::fscanf(file.get(), "%255s", word) == 1; ++i) {
    if (std::strlen(word) >= kEffectNameSize) {
      LogPrintf("%s: word %d too long, skipped\r\n", name, first + i);
      // The loop still counts the skipped word, so the words after it keep their own entries.
      continue;
    }
    CopyBounded(entries[first + i], kEffectNameSize, word);
  }
}

void ReadAttributeMap(std::FILE* file) {
  for (auto& row : g_AttributeMap) {
    if (std::fread(row, 1, sizeof row, file) != sizeof row) {
      LogPrintf("AttributeMap.dat is short\r\n");
      return;
    }
  }
}

// One block of Mixhelp.dat: a head line and 9 coded lines. False at the end of the file.
bool ReadMixHelpBlock(std::FILE* file) {
  char line[256];
  if (!std::fgets(line, sizeof line, file)) return false;
  char name[256] = {};
  int index = -1, value = 0;
  // A head line that lacks the name or one of the two numbers is not logged, but its block is
  // passed over like one with a bad index.
  const bool headed = std::sscanf(line, "%255s %d %d", name, &index, &value) == 3;
  const bool inRange = headed && index >= 0 && index < kMixHelpCount;
  if (headed && !inRange) LogPrintf("Mixhelp.dat: record %d out of range, skipped\r\n", index);
  // The coded lines are read even for a record that is skipped; stopping early would make the next
  // call take a coded line for a head line.
  for (int k = 0; k < kHelpLines; ++k) {
    if (!std::fgets(line, sizeof line, file)) return false;
    if (!inRange) continue;
    MixHelpRecord& record = g_MixHelp[static_cast<size_t>(index)];
    char code[7] = {};
    // The code is the first 6 characters in hex, ended by the zero left in the seventh place. The
    // record keeps the low 16 bits, so "01A2B3" gives 0xA2B3.
    std::memcpy(code, line, 6);
    unsigned parsed = 0;
    if (std::sscanf(code, "%x", &parsed) == 1) record.LineCodes[k] = static_cast<uint16_t>(parsed);
    line[std::strcspn(line, "\n")] = '\0';
    // Column 8 has to be a tab or a space and the text starts at column 9, counted from 0; any
    // other line leaves the record's text as it was.
    if (std::strlen(line) > 8 && (line[8] == '\t' || line[8] == ' '))
      CopyBounded(record.Lines[k], kHelpTextSize, line + 9);
    record.Value = static_cast<uint16_t>(value);
    CopyBounded(record.Name, kHelpTextSize, name);
  }
  return true;
}

}  // namespace

void LoadEffectNames() {
  // Words start at entry 1 here, so entry 0 is left alone, and the count is one less to end on the
  // last entry.
  ReadWords("UI\\EffectString.txt", g_EffectNames, 1, kEffectNameCount - 1);
  ReadWords("UI\\EffectSubString.txt", g_EffectSubNames, 0, kEffectSubNameCount);
}

void LoadServerGroups() {
  std::memset(g_ServerGroupNumbers, 0, sizeof g_ServerGroupNumbers);
  std::memset(g_ServerGroupNames, 0, sizeof g_ServerGroupNames);
  DataFile file = OpenDataFile("sn.bin", "r");
  if (!file) return;
  char line[256];
  for (int i = 0; i < kServerGroupLines && std::fgets(line, sizeof line, file.get()); ++i) {
    int number = 0;
    char name[kServerGroupNameSize] = {};
    // The name takes up to 15 characters with its spaces: "3 North Gate" gives 3 and "North Gate".
    // A line with only a number leaves the name empty.
    const int fields = std::sscanf(line, "%d %15[^\r\n]", &number, name);
    if (fields >= 1) g_ServerGroupNumbers[i] = number;
    if (fields == 2 && name[0]) CopyBounded(g_ServerGroupNames[i], kServerGroupNameSize, name);
  }
}

bool LoadSkillData() {
  DataFile file = OpenDataFile("SkillData.bin", "rb");
  std::vector<uint8_t> bytes(static_cast<size_t>(kSkillCount) * kSkillRecordSize);
  // A short file would leave half a table; it is refused like a missing one.
  if (!file || std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) {
    platform::MessageBox(nullptr, "Can't read SkillData.bin", "ERROR", platform::MB_OK);
    return false;
  }
  // The mask has to come off before DecodeSkillDataEntry reads the records. g_SkillData is first
  // written below, so a refused file leaves it unchanged.
  for (auto& b : bytes) b ^= dataformat::kTableMask;
  for (int i = 0; i < kSkillCount; ++i)
    g_SkillData[static_cast<size_t>(i)] = DecodeSkillDataEntry(bytes.data() + i * kSkillRecordSize);
  return true;
}

bool LoadLanguage() {
  DataFile file = OpenDataFile("Lang.txt", "r");
  if (!file) return false;
  char line[256] = {};
  int language = 0;
  if (!std::fgets(line, sizeof line, file.get()) || std::sscanf(line, "%d", &language) != 1) language = 0;
  // Values outside 0 to 4 become 0, as does a first line that holds no number: "3" stays 3, "7"
  // gives 0.
  g_Language = language >= 0 && language <= 4 ? language : 0;
  return true;
}

void LoadAttributeMap() {
  std::memset(g_AttributeMap, 0, sizeof g_AttributeMap);
  DataFile file = OpenDataFile("./Env/AttributeMap.dat", "rb");
  if (!file) file = OpenDataFile("../../ZAZUD/Run/AttributeMap.dat", "rb");
  if (!file) {
    platform::MessageBox(nullptr, "There is no file", "Attributemap.dat", platform::MB_OK);
    return;
  }
  ReadAttributeMap(file.get());
}

void LoadItemIcons() {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile("./itemicon.bin", bytes)) return;
  // Whole 4-byte values only, and no more than the table holds: a 10-byte file fills 2 icons and
  // its last 2 bytes are dropped.
  const size_t count = std::min<size_t>(bytes.size() / 4, kItemCount);
  for (size_t i = 0; i < count; ++i) g_ItemIcons[i] = ReadU32(bytes.data() + 4 * i);
}

void LoadUIStrings() {
  DataFile file = OpenDataFile("UI\\UIString.txt", "r");
  if (!file) return;
  char line[128];
  while (std::fgets(line, sizeof line, file.get())) {
    int number = 0;
    char word[64] = {};
    // The text is a single word, since %63s stops at white space: "5 Open door" stores "Open" in
    // entry 5. When a number comes twice, the later line wins.
    if (std::sscanf(line, "%d %63s", &number, word) != 2) continue;
    if (number < 0 || number >= kUIStringCount) {
      LogPrintf("UIString.txt: entry %d out of range, skipped\r\n", number);
      continue;
    }
    CopyBounded(g_UIStrings[number], kUIStringSize, word);
  }
}

void LoadItemPrices() {
  constexpr size_t kPriceRecords = 100, kPriceRecordSize = 8;
  DataFile file = OpenDataFile("ItemPrice.bin", "rb");
  if (!file) return;
  uint8_t bytes[kPriceRecords * kPriceRecordSize] = {};
  const size_t records = std::fread(bytes, 1, sizeof bytes, file.get()) / kPriceRecordSize;
  for (size_t r = 0; r < records; ++r) {
    const int32_t index = ReadI32(bytes + r * kPriceRecordSize);
    // Index 0 ends the list, so records after it are not used and item 0 gets no price here.
    if (index == 0) break;
    if (index < 0 || index >= kItemCount) {
      LogPrintf("ItemPrice.bin: item %d out of range, skipped\r\n", index);
      continue;
    }
    g_ItemList[static_cast<size_t>(index)].Price = ReadI32(bytes + r * kPriceRecordSize + 4);
  }
}

void LoadMixHelp() {
  constexpr int kMixHelpBlocks = 1500;
  // Both help tables are emptied here, even when Mixhelp.dat is missing, so LoadItemHelp has to
  // run after this or its texts would be lost.
  g_ItemHelp.Clear();
  g_MixHelp.Clear();
  DataFile file = OpenDataFile("Mixhelp.dat", "r");
  if (!file) return;
  for (int block = 0; block < kMixHelpBlocks && ReadMixHelpBlock(file.get()); ++block) {
  }
}

bool LoadItemHelp(platform::WindowHandle owner) {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile("itemhelp.dat", bytes)) {
    platform::MessageBox(owner, "Can't open itemhelp.dat", "Error", platform::MB_OK);
    return false;
  }
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  for (const ItemHelpRecord& record : ParseItemHelp(text)) {
    if (record.ItemIndex < 0 || record.ItemIndex >= kItemCount) {
      LogPrintf("itemhelp.dat: item %d out of range, skipped\r\n", record.ItemIndex);
      continue;
    }
    ItemHelpEntry& entry = g_ItemHelp[static_cast<size_t>(record.ItemIndex)];
    // Lines beyond the record's count are not touched, so a second record for the same item
    // replaces only as many lines as it brings.
    for (int i = 0; i < record.LineCount && i < kHelpLines; ++i) {
      entry.Colors[i] = record.Colors[i];
      CopyBounded(entry.Texts[i], kHelpTextSize, record.Texts[i]);
    }
  }
  return true;
}
