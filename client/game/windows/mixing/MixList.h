#pragma once
// "Mixlist.bin", the item-mixing recipes: 100 recipes of 2656 bytes, then 100 categories of
// 64 bytes (272000 bytes, little-endian). The file is kept as its bytes and its records
// decoded when read, so that a short file leaves the rest of the tables as they were.
#include <array>
#include <cstdint>
#include <span>

#include "game/core/data/ItemData.h"

inline constexpr int kMixRecipeCount = 100, kMixCategoryCount = 100;
inline constexpr int kMixRecipeSize = 2656, kMixCategorySize = 64;
inline constexpr int kMixIngredientCount = 8;
inline constexpr size_t kMixListSize =
    static_cast<size_t>(kMixRecipeCount) * kMixRecipeSize + static_cast<size_t>(kMixCategoryCount) * kMixCategorySize;

inline constexpr int32_t kIngredientExact = 0, kIngredientListLink = 2;  // any other kind: a category

struct MixIngredient {
  int32_t kind = 0;
  int32_t value = 0;  // item index, list key or category index; outside 1..12999 ends the list
};

struct MixRecipe {
  int32_t keys[3] = {};  // the mixing NPC's face (0: the crafting skill), the field's x and y
  int16_t result = 0;    // the result item; a recipe is picked by it
  ItemEffect resultEffects[3];
  uint16_t packetType = 0;
  MixIngredient ingredients[kMixIngredientCount];
  uint32_t price = 0;
};

// An item a category wants: its index (0: the category is defined by ranges) and three
// rules of {code, value}: 43 a refine level at least, 61 an amount effect of that value.
struct ItemTemplate {
  int16_t index = 0;
  ItemEffect rules[3];
};

struct MixCategory {
  uint32_t nameEntry = 0;  // the string-table entry naming it
  uint32_t amount = 0;     // pieces required
  ItemTemplate itemTemplate;
  uint32_t ranges[3][2] = {};      // item index ranges, inclusive
  uint32_t ability112[2] = {};     // low 0: no rule
  uint32_t slotMask[2] = {};       // low 0: no rule
};

class MixList {
public:
  // Copies the file's bytes over the tables: at most the tables' size, the rest unchanged.
  void Assign(std::span<const uint8_t> file);
  MixRecipe Recipe(int index) const;      // 0..99
  MixCategory Category(int index) const;  // 0..99

private:
  std::array<uint8_t, kMixListSize> bytes_{};
};

// Reads ".\Mixlist.bin" into `list`; a missing file shows "Can't read Mixlist.bin" and
// leaves the list as it was (false).
bool LoadMixListFile(MixList& list);
