/*
 * Holds the recipe table as raw bytes and decodes one record per call into a fresh struct, so
 * callers get copies and cannot change the table. Neither accessor checks its index, which must
 * lie in 0..99.
 */
#include "game/windows/mixing/MixList.h"

#include <algorithm>
#include <vector>

#include "game/core/data/LittleEndian.h"
#include "game/windows/FileIo.h"
#include "platform/MessageBox.h"

namespace {

ItemEffect EffectAt(const uint8_t* p) { return {p[0], p[1]}; }

}  // namespace

void MixList::Assign(std::span<const uint8_t> file) {
  // Bytes beyond the tables are dropped, and a file of 265600 bytes would replace all recipes but
  // no category.
  std::copy_n(file.begin(), std::min(file.size(), bytes_.size()), bytes_.begin());
}

MixRecipe MixList::Recipe(int index) const {
  const uint8_t* p = bytes_.data() + static_cast<size_t>(index) * kMixRecipeSize;
  MixRecipe r;
  for (int k = 0; k < 3; ++k) r.keys[k] = ReadI32(p + 4 * k);
  r.result = ReadI16(p + 12);
  // Effects are two bytes, four apart: 16, 20 and 24. The packet type at 26 sits in the gap after
  // the third.
  for (int i = 0; i < 3; ++i) r.resultEffects[i] = EffectAt(p + 16 + 4 * i);
  r.packetType = ReadU16(p + 26);
  for (int j = 0; j < kMixIngredientCount; ++j) r.ingredients[j] = {ReadI32(p + 28 + 8 * j), ReadI32(p + 32 + 8 * j)};
  r.price = ReadU32(p + 92);
  return r;
}

MixCategory MixList::Category(int index) const {
  // Categories follow the recipes, so category 2 starts at 265600 + 128 = 265728.
  const uint8_t* p = bytes_.data() + static_cast<size_t>(kMixRecipeCount) * kMixRecipeSize +
                     static_cast<size_t>(index) * kMixCategorySize;
  MixCategory c;
  c.nameEntry = ReadU32(p);
  c.amount = ReadU32(p + 4);
  c.itemTemplate.index = ReadI16(p + 8);
  for (int i = 0; i < 3; ++i) c.itemTemplate.rules[i] = EffectAt(p + 10 + 4 * i);
  for (int r = 0; r < 3; ++r) c.ranges[r][0] = ReadU32(p + 24 + 8 * r), c.ranges[r][1] = ReadU32(p + 28 + 8 * r);
  c.ability112[0] = ReadU32(p + 48), c.ability112[1] = ReadU32(p + 52);
  c.slotMask[0] = ReadU32(p + 56), c.slotMask[1] = ReadU32(p + 60);
  return c;
}

bool LoadMixListFile(MixList& list) {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(".\\Mixlist.bin", bytes)) {
    platform::MessageBox(nullptr, "Can't read Mixlist.bin", "ERROR", platform::MB_OK);
    return false;
  }
  list.Assign(bytes);
  return true;
}
