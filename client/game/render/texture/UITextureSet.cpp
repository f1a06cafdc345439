/*
 * Turns the text of a set list into rectangles grouped by set number, one line at a time. A
 * bracketed header closes the definition before it and opens a new one; the lines that follow must
 * give SetIndex, then ItemCount, then the rows, and the end of the input closes the last
 * definition. PendingTextureSet carries the state between lines, and a definition reaches the
 * result only when it is closed. Local mistakes become warnings and reading goes on, while a
 * broken size limit or a list without one accepted set becomes the error.
 */
#include "game/render/texture/UITextureSet.h"

#include <limits>

namespace {

constexpr std::string_view kContentOutside = "content outside a pending texture definition ignored";
constexpr std::string_view kInvalidRow = "invalid coordinate row replaced with a neutral entry";
constexpr std::string_view kMissingRows = "missing coordinates replaced with neutral entries";
constexpr std::string_view kDuplicate = "duplicate texture set replaced by its latest definition";
constexpr std::string_view kBadHeader = "incomplete or invalid texture set header ignored";
constexpr int kHighestSet = kUITextureSetCount - 1;

// The carriage return counts as blank so that lines ending in CR LF are trimmed clean; otherwise a
// header would not end in its bracket.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

void SkipBlanks(std::string_view& text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
}

// Reads an optionally signed decimal integer that fits in 32 bits from the front of `text`.
bool ReadInteger(std::string_view& text, int32_t& value) {
  SkipBlanks(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty() || text.front() < '0' || text.front() > '9') return false;
  int64_t magnitude = 0;
  // The negative range is one larger: -2147483648 is accepted, 2147483648 is not. The 64-bit type
  // is needed to hold that magnitude.
  const int64_t limit = negative ? -int64_t{std::numeric_limits<int32_t>::min()} : std::numeric_limits<int32_t>::max();
  while (!text.empty() && text.front() >= '0' && text.front() <= '9') {
    magnitude = magnitude * 10 + (text.front() - '0');
    // Testing after each digit also keeps the 64-bit magnitude from overflowing, however long the
    // number is.
    if (magnitude > limit) return false;  // never wrapped
    text.remove_prefix(1);
  }
  value = static_cast<int32_t>(negative ? -magnitude : magnitude);
  return true;
}

// Seven integers separated by commas and nothing else.
bool ParseRow(std::string_view text, UITextureSetEntry& entry) {
  int32_t fields[7];
  for (int i = 0; i < 7; ++i) {
    if (i > 0) {
      SkipBlanks(text);
      if (text.empty() || text.front() != ',') return false;
      text.remove_prefix(1);
    }
    if (!ReadInteger(text, fields[i])) return false;
  }
  SkipBlanks(text);
  // An eighth value or a trailing comma is still left in the text here and fails the row.
  if (!text.empty()) return false;
  // The order is texture, x, y, width, height, offsets: "12, 0, 64, 32, 32, -4, 0" cuts 32 x 32
  // pixels at (0, 64) from texture 12 and draws them 4 to the left.
  entry = {fields[0], fields[1], fields[2], fields[3], fields[4], fields[5], fields[6]};
  return true;
}

// The line must not be empty, because front() is undefined on an empty view; the parse loop skips
// empty lines first.
bool IsComment(std::string_view line) {
  return line.front() == '#' || line.front() == ';' || line.starts_with("//");
}

// The text between the brackets is not read; the number comes from the SetIndex line.
bool IsHeader(std::string_view line) { return line.size() >= 2 && line.front() == '[' && line.back() == ']'; }

// The value of a "Prefix:" line in 0..highest, or false.
bool ReadField(std::string_view line, std::string_view prefix, int32_t highest, int32_t& value) {
  return ParseWholeInteger(line.substr(prefix.size()), value) && value >= 0 && value <= highest;
}

void ReadDefinitionLine(std::string_view line, int lineNumber, PendingTextureSet& pending,
                        UITextureSetParseResult& result) {
  constexpr std::string_view kSetIndex = "SetIndex:";
  constexpr std::string_view kItemCount = "ItemCount:";
  // A definition that has all its rows stays valid, and further lines only draw a warning. With an
  // ItemCount of 0 that holds from the next line on.
  if (!pending.pending || pending.invalid ||
      (pending.countGiven && pending.rows.size() >= static_cast<size_t>(pending.itemCount))) {
    AddParseWarning(result, lineNumber, kContentOutside);
  } else if (line.starts_with(kSetIndex)) {
    // SetIndex may appear once and only before ItemCount. A second one among the rows spoils the
    // whole definition instead of counting as a bad row.
    if (pending.setNumberGiven || pending.countGiven ||
        !ReadField(line, kSetIndex, kHighestSet, pending.setNumber))
      pending.invalid = true;
    else
      pending.setNumberGiven = true;
  } else if (line.starts_with(kItemCount)) {
    if (!pending.setNumberGiven || pending.countGiven ||
        !ReadField(line, kItemCount, kUITextureSetItemLimit, pending.itemCount))
      pending.invalid = true;
    else
      pending.countGiven = true;
  } else if (pending.countGiven) {
    UITextureSetEntry entry;
    if (!ParseRow(line, entry)) {
      // The bad row keeps its place as an all-zero entry, so the rows after it keep the indexes
      // that other code uses to find them.
      entry = {};
      AddParseWarning(result, lineNumber, kInvalidRow);
    }
    pending.rows.push_back(entry);
  } else {
    pending.invalid = true;
  }
}

}  // namespace

// `value` is written only on success, so a caller's default survives a failed parse.
bool ParseWholeInteger(std::string_view text, int32_t& value) {
  int32_t parsed = 0;
  if (!ReadInteger(text, parsed)) return false;
  SkipBlanks(text);
  if (!text.empty()) return false;
  value = parsed;
  return true;
}

void AddParseWarning(UITextureSetParseResult& result, int line, std::string_view message) {
  // Past the limit warnings are dropped silently, which bounds the log for a badly damaged file.
  if (result.warnings.size() >= kUITextureSetWarningLimit) return;
  result.warnings.push_back("line " + std::to_string(line) + ": " + std::string(message));
}

void FinishPendingTextureSet(PendingTextureSet& pending, UITextureSetParseResult& result, int& total) {
  if (!pending.pending) return;
  // The definition is taken out and the state reset before any check, so each way out leaves a
  // clean start for the next header.
  PendingTextureSet closing = std::move(pending);
  pending = {};
  if (closing.invalid || !closing.setNumberGiven || !closing.countGiven) {
    AddParseWarning(result, closing.headerLine, kBadHeader);
    return;
  }
  const auto earlier = result.sets.find(closing.setNumber);
  const int old = earlier == result.sets.end() ? 0 : static_cast<int>(earlier->second.size());
  // A redefinition gives back the entries it replaces: with a total of 100, replacing 40 rows by
  // 60 gives 120. The test comes before the padding below, so a refused set allocates nothing
  // more.
  if (total + closing.itemCount - old > kUITextureSetTotalLimit) {
    result.error = "UI texture coordinate total exceeds limit";
    return;
  }
  if (closing.rows.size() < static_cast<size_t>(closing.itemCount)) {
    AddParseWarning(result, closing.headerLine, kMissingRows);
    // An ItemCount of 10 with 7 rows read gets three all-zero entries, so a stored set has exactly
    // the size it announced.
    closing.rows.resize(static_cast<size_t>(closing.itemCount));
  }
  if (earlier != result.sets.end()) AddParseWarning(result, closing.headerLine, kDuplicate);
  total += closing.itemCount - old;
  result.sets[closing.setNumber] = std::move(closing.rows);
}

UITextureSetParseResult ParseUITextureSetList(const char* bytes, size_t count) {
  UITextureSetParseResult result;
  if (count > kUITextureSetInputLimit) {
    result.error = "UI texture set input exceeds limits";
    return result;
  }
  std::string_view input(bytes ? bytes : "", bytes ? count : 0);
  // A UTF-8 byte order mark would otherwise stick to the first line and hide a header there.
  if (input.starts_with("\xEF\xBB\xBF")) input.remove_prefix(3);
  PendingTextureSet pending;
  int total = 0;
  int lineNumber = 0;
  while (!input.empty()) {
    const size_t end = input.find('\n');
    const std::string_view line = Trimmed(input.substr(0, end));
    // The last line may lack a newline; then the rest of the input is consumed and the loop ends.
    input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
    ++lineNumber;
    // Skipped lines are already counted, so warnings give the line number seen in an editor. They
    // do not use up a row of the set.
    if (line.empty() || IsComment(line)) continue;
    if (IsHeader(line)) {
      FinishPendingTextureSet(pending, result, total);
      if (!result.error.empty()) return result;
      pending.pending = true;
      pending.headerLine = lineNumber;
      continue;
    }
    ReadDefinitionLine(line, lineNumber, pending, result);
  }
  // No header follows the last definition, so it is closed here.
  FinishPendingTextureSet(pending, result, total);
  if (result.error.empty() && result.sets.empty()) result.error = "No valid UI texture set definitions";
  if (!result.error.empty()) result.sets.clear();
  return result;
}
