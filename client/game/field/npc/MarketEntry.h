#pragma once
// The market's entries as the server lists them (0xA08): a seller's stall by name, with its
// place, its two values and up to 64 items; and what the market grid shows of the chosen one.
#include <cstdint>
#include <string>
#include <vector>

#include "game/core/data/ItemData.h"

inline constexpr int kMarketEntrySize = 540;
inline constexpr int kMarketEntryItems = 64;
inline constexpr int kMarketEntryCap = 200;
inline constexpr int kMarketViewItems = 35;  // seven rows of five cells

struct MarketEntry {
  std::string name;  // the entry's key, at most 16 bytes
  int16_t x = 0, y = 0;
  int32_t secondValue = 0, firstValue = 0;
  ItemData items[kMarketEntryItems];
};

// An entry as its 540 bytes carry it.
MarketEntry ReadMarketEntry(const uint8_t* bytes);

// The entries of the last list.
extern std::vector<MarketEntry> g_MarketEntries;

// The market grid's view: the entry shown, the last of its items shown, and the items of
// the view in cell order.
struct MarketView {
  std::string shownName;
  int32_t lastIndex = 0;
  int32_t shownItems[kMarketViewItems] = {};
};
