// The floating numbers' glyph pictures: every entry of the glyph sets lies inside the
// picture and shows ink in its set's colour, and no two digits look alike.
#include <gtest/gtest.h>

#include <set>

#include "DamageGlyphs.h"

namespace {

using namespace texturefiles;

// The entry's pixels as they are: a picture of the glyph to compare.
std::vector<uint32_t> Cut(const std::vector<uint32_t>& picture, const std::array<int32_t, 7>& e) {
  std::vector<uint32_t> cut;
  for (int32_t y = e[2]; y < e[2] + e[4]; ++y)
    for (int32_t x = e[1]; x < e[1] + e[3]; ++x) cut.push_back(picture[static_cast<size_t>(y) * kDamageGlyphsWidth + x]);
  return cut;
}

TEST(DamageGlyphs, EveryEntryIsInkOfItsSetsColourInsideThePicture) {
  const std::vector<uint32_t> picture = DamageGlyphsPicture();
  ASSERT_EQ(picture.size(), size_t{kDamageGlyphsWidth} * kDamageGlyphsHeight);
  struct Case {
    int32_t set;
    uint32_t ink;
  };
  for (const Case c : {Case{137, 0xFFFFD060}, Case{138, 0xFF70FF70}, Case{139, 0xFFFFFFFF}, Case{140, 0xFFFFFFFF},
                       Case{143, 0xFFFFFFFF}, Case{144, 0xFFFFFFFF}}) {
    const auto entries = DamageGlyphEntries(c.set, 5);
    ASSERT_EQ(entries.size(), 16u) << c.set;
    for (size_t i = 0; i < entries.size(); ++i) {
      const auto& e = entries[i];
      EXPECT_EQ(e[0], 5);
      ASSERT_TRUE(e[1] >= 0 && e[2] >= 0 && e[1] + e[3] <= static_cast<int32_t>(kDamageGlyphsWidth) &&
                  e[2] + e[4] <= static_cast<int32_t>(kDamageGlyphsHeight))
          << c.set << " entry " << i;
      int ink = 0, rim = 0;
      for (const uint32_t p : Cut(picture, e)) ink += p == c.ink, rim += p == 0xD0000000;
      EXPECT_GT(ink, 20) << c.set << " entry " << i;
      EXPECT_GT(rim, ink / 4) << "a dark rim round the strokes: " << c.set << " entry " << i;
    }
  }
}

TEST(DamageGlyphs, TheDigitsAndTheWordsDifferFromEachOther) {
  const std::vector<uint32_t> picture = DamageGlyphsPicture();
  std::set<std::vector<uint32_t>> digits;
  const auto entries = DamageGlyphEntries(139, 5);
  for (int d = 0; d < 10; ++d) digits.insert(Cut(picture, entries[static_cast<size_t>(d)]));
  EXPECT_EQ(digits.size(), 10u);
  // The words are wider than a glyph: "Exp" and "Cp" in the experience set, "miss" in 140.
  const auto experience = DamageGlyphEntries(137, 5), own = DamageGlyphEntries(140, 5);
  EXPECT_GT(experience[11][3], 2 * entries[0][3]);
  EXPECT_GT(experience[15][3], entries[0][3]);
  EXPECT_GT(own[11][3], 3 * entries[0][3]);
  EXPECT_EQ(own[12], entries[14]) << "set 140 shows '?' at entry 12";
}

}  // namespace
