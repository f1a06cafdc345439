#pragma once
// Rows of the item table written for one test and cleared again when it ends.
#include <cstring>
#include <vector>

#include "game/core/data/GameTables.h"

class TestItems {
public:
  TestItems() = default;
  TestItems(const TestItems&) = delete;
  TestItems& operator=(const TestItems&) = delete;
  ~TestItems() {
    for (int index : used) g_ItemList[static_cast<size_t>(index)] = ItemListEntry{};
  }
  // A row with the name and position mask; the rest is for the caller to fill.
  ItemListEntry& Item(int index, const char* name, uint32_t mask = 0) {
    used.push_back(index);
    ItemListEntry& e = g_ItemList[static_cast<size_t>(index)];
    e = ItemListEntry{};
    std::strncpy(e.Name, name, sizeof e.Name - 1);
    e.PositionMask = mask;
    return e;
  }

private:
  std::vector<int> used;
};
