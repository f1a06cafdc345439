/*
 * Splits a help text into lines and gathers them into records. A line holding just an item number
 * opens a record, and later non-blank lines go to the newest record until it is full. Numbers are
 * not compared, so a repeated number gives a second record.
 */
#include "game/core/data/ItemHelp.h"

#include <cstdlib>

namespace {

std::string_view TrimHelpLine(std::string_view s) {
  constexpr std::string_view kBlank = " \t\r\n";
  const size_t first = s.find_first_not_of(kBlank);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(kBlank) - first + 1);
}

bool IsItemNumber(std::string_view s) {
  if (s.empty() || s.size() > 5) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

uint32_t LeadingHex(std::string_view line) {
  const std::string digits(line.substr(0, 6));
  return static_cast<uint32_t>(std::strtoul(digits.c_str(), nullptr, 16));
}

}  // namespace

std::vector<ItemHelpRecord> ParseItemHelp(std::string_view text) {
  std::vector<ItemHelpRecord> records;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    const std::string_view trimmed = TrimHelpLine(line);
    if (IsItemNumber(trimmed)) {
      records.emplace_back().ItemIndex = std::atoi(std::string(trimmed).c_str());
      continue;
    }
    // Text before the first number has no record to join, and the bound of 9 keeps n inside Colors
    // and Texts.
    if (records.empty() || trimmed.empty() || records.back().LineCount >= 9) continue;
    ItemHelpRecord& record = records.back();
    const int n = record.LineCount++;
    record.Colors[n] = LeadingHex(line);
    // A line without this separator still takes a slot and a colour, with an empty text.
    if (line.size() > 8 && (line[8] == '\t' || line[8] == ' '))
      record.Texts[n] = std::string(line.substr(9, 127));
  }
  return records;
}
