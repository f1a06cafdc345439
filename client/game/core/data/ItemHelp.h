#pragma once
// "itemhelp.dat": per item up to 9 coloured help lines.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct ItemHelpRecord {
  int32_t ItemIndex = 0;
  int32_t LineCount = 0;  // 0..9
  uint32_t Colors[9] = {};
  std::string Texts[9];   // at most 127 characters each
};

// A line of 1..5 digits starts a record; then lines "RRGGBB" + two characters + text.
std::vector<ItemHelpRecord> ParseItemHelp(std::string_view text);
