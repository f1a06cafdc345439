#include "game/ui/text/ChatRowCut.h"

#include <algorithm>

#include "game/ui/text/CharSteps.h"

namespace {

// The last letter start at or before `limit` (the row's end when it may hold `limit` bytes).
size_t LastStartWithin(const std::vector<size_t>& starts, size_t limit) {
  return *(std::upper_bound(starts.begin(), starts.end(), limit) - 1);
}

// ChatRowEnd over the text's letter starts.
size_t FirstRowEnd(const std::string& text, const std::vector<size_t>& starts, size_t budget) {
  return text.size() <= budget ? text.size() : LastStartWithin(starts, budget);
}

// The end of a further row starting at `from`: after its last blank, else a byte cut; never
// empty, so a letter longer than the budget still makes a row of its own.
size_t NextRowEnd(const std::string& text, const std::vector<size_t>& starts, size_t from, size_t budget) {
  if (text.size() - from <= budget) return text.size();
  const size_t cut = LastStartWithin(starts, from + budget);
  for (auto start = std::upper_bound(starts.begin(), starts.end(), cut); start-- != starts.begin();) {
    if (*start <= from + 1) break;  // a blank opening the row breaks nothing
    if (text[*start - 1] == ' ') return *start;
  }
  return cut > from ? cut : *std::upper_bound(starts.begin(), starts.end(), from);
}

}  // namespace

size_t ChatRowEnd(const std::string& text, size_t budget) {
  if (text.size() <= budget) return text.size();
  return FirstRowEnd(text, LetterStarts(text), budget);
}

std::vector<std::string> SplitChatRows(const std::string& text, size_t budget) {
  const std::vector<size_t> starts = LetterStarts(text);
  size_t end = FirstRowEnd(text, starts, budget);
  std::vector<std::string> rows{text.substr(0, end)};
  while (end < text.size()) {
    const size_t from = end;
    end = NextRowEnd(text, starts, from, budget);
    rows.push_back(text.substr(from, end - from));
  }
  return rows;
}
