// The part names of skinned models: base names from the look, the shared-file renames and
// the costume outfits, as one table.
#include <gtest/gtest.h>

#include <initializer_list>

#include "CaseName.h"
#include "game/render/skin/SkinPartNames.h"

namespace {

// One call of BuildPartNames: the request, the counter going in, the two file names expected and
// the counter coming out.
struct NameCase {
  const char* what;
  PartNameRequest request;
  // The counter is passed by reference and carried from part to part, so its value before the call
  // is as much an input as the request.
  int32_t counter;  // before
  const char* mesh;
  const char* texture;
  int32_t counterAfter;
};
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.what; }

// skin, prefix, part, look, look word, first look word, variant, costume
PartNameRequest Ask(int32_t skin, const char* prefix, int part, uint16_t look, uint16_t word = 0, int32_t variant = 0,
                    int32_t costume = 0, uint16_t firstWord = 0) {
  // The struct takes firstWord before variant and costume, while Ask takes it last so that most
  // rows can leave it out. In Ask(85, "mesh\\mt02", 0, 0, 0, 0, 100, 1) the costume is 100 and the
  // first look word is 1.
  return {skin, prefix, part, look, word, firstWord, variant, costume};
}

// Part and look count from 0 but are written from 1 with at least two digits: part 1 with look 100
// gives mesh "02101". The look word adds its low 12 bits to the texture number only, so 0x3005
// turns texture 01 into 06. Variant 1 adds 20 to the look number, making look 2 come out as 23. In
// numbered outfits such as costume 22 the counter replaces the part: part 0 with counter 2 gives
// mesh 02. The counter then moves on, from 6 back to 1; costumes 2 and 4 leave it unchanged.
const NameCase kCases[] = {
    {"plain part", Ask(0, "mesh\\ch01", 0, 0), 1, "mesh\\ch010101.msh", "mesh\\ch010101.rnt", 1},
    {"texture offset in the low 12 bits", Ask(0, "mesh\\ch01", 0, 0, 0x3005), 1, "mesh\\ch010101.msh",
     "mesh\\ch010106.rnt", 1},
    {"variant 1 renumbers the first two parts", Ask(0, "mesh\\ch01", 1, 2, 0, 1), 1, "mesh\\ch010223.msh",
     "mesh\\ch010223.rnt", 1},
    {"variant 1 leaves part 3", Ask(0, "mesh\\ch01", 2, 2, 0, 1), 1, "mesh\\ch010303.msh", "mesh\\ch010303.rnt", 1},
    {"variant 2 renumbers every part", Ask(0, "mesh\\ch01", 4, 2, 0, 2), 1, "mesh\\ch010523.msh",
     "mesh\\ch010523.rnt", 1},
    {"skin 45 uses look 1", Ask(45, "mesh\\ww01", 2, 4, 7), 1, "mesh\\ww010301.msh", "mesh\\ww010301.rnt", 1},
    {"first-part texture family", Ask(9, "mesh\\be01", 3, 1), 1, "mesh\\be010402.msh", "mesh\\be010102.rnt", 1},
    {"family dr 2: second part takes part 01", Ask(9, "mesh\\dr02", 1, 1), 1, "mesh\\dr020202.msh",
     "mesh\\dr020102.rnt", 1},
    {"family dr 2: third part keeps its own", Ask(9, "mesh\\dr02", 2, 1), 1, "mesh\\dr020302.msh",
     "mesh\\dr020302.rnt", 1},
    {"skin 53 in a first-part family", Ask(53, "mesh\\be01", 2, 5), 1, "mesh\\be010301.msh", "mesh\\be010301.rnt", 1},
    {"part 02 look 18 shares texture 14", Ask(0, "mesh\\ch01", 1, 17, 1), 1, "mesh\\ch010218.msh",
     "mesh\\ch010214.rnt", 1},
    {"merged mount texture 170", Ask(30, "mesh\\mt01", 0, 0, 169), 1, "mesh\\mt010131.msh", "mesh\\mt0101170.rnt", 1},
    {"merged mount texture 193", Ask(30, "mesh\\mt01", 0, 0, 192), 1, "mesh\\mt010131.msh", "mesh\\mt0101193.rnt", 1},
    {"mount look 194 keeps its mesh", Ask(30, "mesh\\mt01", 0, 0, 193), 1, "mesh\\mt010101.msh",
     "mesh\\mt0101194.rnt", 1},
    {"mount texture 24", Ask(30, "mesh\\mt01", 0, 0, 23), 1, "mesh\\mt010124.msh", "mesh\\mt010124.rnt", 1},
    {"mount texture 33", Ask(30, "mesh\\mt01", 0, 0, 32), 1, "mesh\\mt010131.msh", "mesh\\mt010133.rnt", 1},
    {"mount texture 38 keeps its mesh", Ask(30, "mesh\\mt01", 0, 0, 37), 1, "mesh\\mt010101.msh",
     "mesh\\mt010138.rnt", 1},
    {"skin 85 costume 100", Ask(85, "mesh\\mt02", 0, 0, 0, 0, 100, 1), 1, "mesh\\newmt.msh", "mesh\\newmtR000.rns", 1},
    {"costume 100 elsewhere changes nothing", Ask(0, "mesh\\ch01", 0, 0, 0, 0, 100, 1), 1, "mesh\\ch010101.msh",
     "mesh\\ch010101.rnt", 1},
    {"race 02 look 13, part 01", Ask(1, "mesh\\ch02", 0, 12), 1, "mesh\\ch020113.msh", "mesh\\ch010130.rnt", 1},
    {"race 02 look 13, part 04", Ask(1, "mesh\\ch02", 3, 12), 1, "mesh\\ch020413.msh", "mesh\\ch010430.rnt", 1},
    {"race 02 look 13, part 02 unchanged", Ask(1, "mesh\\ch02", 1, 12), 1, "mesh\\ch020213.msh", "mesh\\ch020213.rnt", 1},
    {"rename 0315", Ask(1, "mesh\\ch02", 2, 14), 1, "mesh\\ch020315.msh", "mesh\\ch020314.rnt", 1},
    {"rename tr15", Ask(9, "mesh\\tr15", 0, 0), 1, "mesh\\tr150101.msh", "mesh\\tr130101.rnt", 1},
    {"rename 02101", Ask(0, "mesh\\ch01", 1, 100), 1, "mesh\\ch0102101.msh", "mesh\\ch010281.rnt", 1},
    {"costume 16, part 1", Ask(0, "mesh\\ch01", 0, 3, 0, 0, 16), 1, "mesh\\ch010199.msh", "mesh\\ch010199.rns", 2},
    {"costume 16 wraps after part 6", Ask(0, "mesh\\ch01", 6, 3, 0, 0, 16), 6, "mesh\\ch010699.msh",
     "mesh\\ch010199.rns", 1},
    {"costume 22 shares look 102", Ask(0, "mesh\\ch01", 0, 3, 0, 0, 22), 2, "mesh\\ch0102102.msh",
     "mesh\\ch0101102.rns", 3},
    {"costume 130 of race 02", Ask(1, "mesh\\ch02", 2, 3, 0, 0, 130), 3, "mesh\\ch0203100.msh",
     "mesh\\ch0201100.rns", 4},
    {"costume 140 in a range", Ask(1, "mesh\\ch02", 2, 3, 0, 0, 140), 1, "mesh\\ch0201114.msh",
     "mesh\\ch0201114.rns", 2},
    {"costume 8, own texture", Ask(1, "mesh\\ch02", 1, 3, 0, 0, 8), 2, "mesh\\ch020296.msh", "mesh\\RedSanta.rnt", 3},
    {"costume 123, counter 1", Ask(0, "mesh\\ch01", 0, 3, 0, 0, 123), 1, "mesh\\ch0102134.msh",
     "mesh\\ch0102134.rns", 2},
    {"costume 123, counter 2", Ask(0, "mesh\\ch01", 1, 3, 0, 0, 123), 2, "mesh\\ch0103134.msh",
     "mesh\\ch0103134.rns", 3},
    {"costume 123, counter 6", Ask(0, "mesh\\ch01", 5, 3, 0, 0, 123), 6, "mesh\\ch0106134.msh",
     "mesh\\ch0103134.rns", 1},
    {"costume 1, counter 3", Ask(1, "mesh\\ch02", 2, 3, 0, 0, 1), 3, "mesh\\ch020357.msh", "mesh\\ch020357.rnt", 4},
    {"costume 5, counter 2", Ask(1, "mesh\\ch02", 1, 3, 0, 0, 5), 2, "mesh\\ch020217.msh", "mesh\\ch020117.rnt", 3},
    {"costume 5, counter 4", Ask(1, "mesh\\ch02", 3, 3, 0, 0, 5), 4, "mesh\\ch020417.msh", "mesh\\ch020417.rnt", 5},
    {"costume -1", Ask(0, "mesh\\ch01", 0, 3, 0, 0, -1), 1, "mesh\\ch0101115.msh", "mesh\\ch0101115.rns", 2},
    {"costume 2 on part 01 of race 02", Ask(1, "mesh\\ch02", 0, 4, 0, 0, 2), 1, "mesh\\ch010130.msh",
     "mesh\\ch010130.rnt", 1},
    {"costume 2 on part 02", Ask(0, "mesh\\ch01", 1, 4, 0, 0, 2), 3, "mesh\\ch010231.msh", "mesh\\ch010231.rnt", 3},
    {"costume 4 on part 02", Ask(0, "mesh\\ch01", 1, 4, 0, 0, 4), 1, "mesh\\ch010237.msh", "mesh\\ch010137.rnt", 1},
    {"costume 4 outside the character folders", Ask(30, "mesh\\mt01", 0, 0, 0, 0, 4), 1, "mesh\\mt010101.msh",
     "mesh\\mt010101.rnt", 1},
    {"unlisted costume", Ask(0, "mesh\\ch01", 0, 0, 0, 0, 200), 1, "mesh\\ch010101.msh", "mesh\\ch010101.rnt", 1},
};

class PartNameTable : public ::testing::TestWithParam<NameCase> {};

TEST_P(PartNameTable, BuildsTheNames) {
  const NameCase& c = GetParam();
  // The table row is const and BuildPartNames changes the counter, so it works on a copy.
  int32_t counter = c.counter;
  const auto names = BuildPartNames(c.request, counter);
  // The result is empty when a name cannot be built, so it is checked with ASSERT before the names
  // are read.
  ASSERT_TRUE(names.has_value());
  EXPECT_EQ(c.mesh, names->mesh);
  EXPECT_EQ(c.texture, names->texture);
  EXPECT_EQ(c.counterAfter, counter);
}

INSTANTIATE_TEST_SUITE_P(Names, PartNameTable, ::testing::ValuesIn(kCases), testsupport::CaseName());

// The range runs ten looks past each end, so both limits are tested from outside as well. The hole
// at 194 agrees with the table above: textures 170 and 193 go with mesh 31, while 194 keeps mesh
// 01.
TEST(PartNames, MergedMountTexturesAreLooks170To200But194) {
  for (int look = 160; look <= 210; ++look) {
    const std::string name = "mesh\\mt0101" + std::to_string(look) + ".rnt";
    EXPECT_EQ(look >= 170 && look <= 200 && look != 194, IsMergedMountTexture(name)) << name;
  }
  // A number inside the range is not enough: the extension must be .rnt and the folder code mt01.
  EXPECT_FALSE(IsMergedMountTexture("mesh\\mt0101180.rns"));
  EXPECT_FALSE(IsMergedMountTexture("mesh\\mt0201180.rnt"));
}

// Whether the texture is taken from part 01 can depend on family, family number and part together:
// bd01 does so for part index 1 but not for 2, and dr01 does for index 4 while dr02 does not for
// index 0. The last row has no family code after "mesh" and must give false instead of being read
// past its end.
TEST(PartNames, FirstPartFamilies) {
  struct Family {
    const char* prefix;
    int part;
    bool first;
  };
  for (const Family& f : std::initializer_list<Family>{{"mesh\\go01", 3, true}, {"mesh\\ox01", 0, true},
                                                        {"mesh\\dr01", 4, true}, {"mesh\\dr02", 0, false},
                                                        {"mesh\\dr03", 1, false}, {"mesh\\bd01", 1, true},
                                                        {"mesh\\bd01", 2, false}, {"mesh\\hs01", 1, true},
                                                        {"mesh\\fn01", 5, true}, {"mesh\\ch01", 1, false},
                                                        {"mesh", 0, false}})
    EXPECT_EQ(f.first, UsesFirstPartTexture(f.prefix, f.part)) << f.prefix << " part " << f.part;
}

// A name that is too long yields an empty result and is not cut short, since a truncated name
// would point to another file. The first prefix has 30 characters and would need 38 with
// "0101.msh".
TEST(PartNames, NamesPastTheirFieldsAreRefused) {
  int32_t counter = 1;
  EXPECT_FALSE(BuildPartNames(Ask(0, "mesh\\a_very_long_folder_name_x", 0, 0), counter).has_value());
  // The longest name shown to be accepted has 31 characters. The texture name ends in an extension
  // of the same length, so it fits as well.
  const std::string fits = "mesh\\" + std::string(18, 'y');  // 23 + "0101.msh" = 31
  EXPECT_TRUE(BuildPartNames(Ask(0, fits.c_str(), 0, 0), counter).has_value());
}

}  // namespace
