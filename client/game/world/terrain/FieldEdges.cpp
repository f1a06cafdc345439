/*
 * Turns the edge text into a table on an all-or-nothing basis. LoadFieldEdges reads the whole file
 * and hands it to ParseFieldEdges, which cuts it into lines; ReadLine extracts the six numbers of
 * a line and Apply checks and stores them. The global table is cleared first and filled only after
 * the last line has passed.
 */
#include "game/world/terrain/FieldEdges.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/Files.h"

FieldEdgeTable g_FieldEdges = {};

namespace {

constexpr int kNumbersPerLine = 6;
constexpr int kLargestNumber = 1000;

bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The numbers of one line (comment cut off); false when the line breaks a rule of its own.
bool ReadLine(std::string_view line, int numbers[kNumbersPerLine], int* count) {
  *count = 0;
  size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == '#') break;
    if (IsSeparator(c)) {
      ++i;
      continue;
    }
    if (!IsDigit(c)) return false;
    int value = 0;
    while (i < line.size() && IsDigit(line[i])) {
      value = value * 10 + (line[i] - '0');
      // Checked after each digit, so the value cannot pass 10009 and a long run of digits cannot
      // overflow.
      if (value > kLargestNumber) return false;
      ++i;
    }
    // A number must end at a separator, a comment or the line's end: "12a" and "1,2" are rejected.
    if (i < line.size() && !IsSeparator(line[i]) && line[i] != '#') return false;
    if (*count == kNumbersPerLine) return false;
    numbers[(*count)++] = value;
  }
  // Blank and comment lines give 0 numbers and pass; 1 to 5 numbers are an error.
  return *count == 0 || *count == kNumbersPerLine;
}

bool Apply(const int n[kNumbersPerLine], FieldEdgeTable* table) {
  const int x = n[0], y = n[1];
  // Listing a field twice is an error, not an override. No lower bound is needed, as ReadLine
  // accepts no minus sign.
  if (x >= kFieldGrid || y >= kFieldGrid || table->present[y][x] != 0) return false;
  for (int k = 0; k < 4; ++k)
    if (n[2 + k] > 2) return false;
  table->present[y][x] = 1;
  for (int k = 0; k < 4; ++k) table->edges[y][x][k] = n[2 + k];
  return true;
}

}  // namespace

bool ParseFieldEdges(std::string_view text, FieldEdgeTable* table, int* line) {
  std::memset(table, 0, sizeof *table);
  *line = 0;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  int number = 0;
  while (!text.empty()) {
    ++number;
    const size_t end = text.find('\n');
    const std::string_view current = text.substr(0, end);
    // The last line may lack a newline; npos + 1 would wrap to 0, remove nothing and loop forever.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    int values[kNumbersPerLine] = {};
    int count = 0;
    if (!ReadLine(current, values, &count) || (count != 0 && !Apply(values, table))) {
      std::memset(table, 0, sizeof *table);
      *line = number;
      return false;
    }
  }
  return true;
}

FieldEdgesResult LoadFieldEdges(int* line) {
  std::memset(&g_FieldEdges, 0, sizeof g_FieldEdges);
  *line = 0;
  std::FILE* file = platform::OpenFile(kFieldEdgesFile, "rb");
  if (file == nullptr) return kFieldEdgesMissing;
  std::string content;
  char block[4096];
  size_t got = 0;
  while ((got = std::fread(block, 1, sizeof block, file)) > 0) content.append(block, got);
  // The error flag has to be read before the stream is closed.
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return kFieldEdgesRejected;
  if (const size_t nul = content.find('\0'); nul != std::string::npos) {
    *line = 1;
    // Counts the newlines before the NUL: after two of them the reported line is 3.
    for (size_t i = 0; i < nul; ++i) *line += content[i] == '\n';
    return kFieldEdgesRejected;
  }
  // Static keeps the 17408 bytes off the stack.
  static FieldEdgeTable parsed;
  if (!ParseFieldEdges(content, &parsed, line)) return kFieldEdgesRejected;
  g_FieldEdges = parsed;
  return kFieldEdgesLoaded;
}
