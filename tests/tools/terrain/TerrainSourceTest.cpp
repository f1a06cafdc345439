// The terrain source: settings for every tile, maps from PGM and PPM pictures (plain and
// binary), and the errors that name their line.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "NetpbmMaps.h"
#include "TerrainSource.h"

namespace {

// A 64 x 64 picture whose sample at (x, y) is x + y, plain or binary.
std::string Picture(bool colour, bool binary) {
  // The comment line makes the reader skip one inside the header. Exactly one newline follows 255,
  // since in the binary forms the samples start right after it.
  std::string text = std::string(colour ? (binary ? "P6" : "P3") : (binary ? "P5" : "P2")) + "\n# made here\n64 64\n255\n";
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      for (int k = 0; k < (colour ? 3 : 1); ++k) {
        // Adding k makes the three channels differ, so swapped channels show. The largest value is
        // 63 + 63 + 2 = 128, which still fits a byte.
        const int v = x + y + k;
        text += binary ? std::string(1, static_cast<char>(v)) : std::to_string(v) + " ";
      }
  return text;
}

TEST(TerrainSource, SettingsApplyToEveryTileAndMapsToEachTile) {
  for (const bool binary : {false, true}) {
    const std::map<std::string, std::string> files = {{"h.pgm", Picture(false, binary)}, {"c.ppm", Picture(true, binary)}};
    auto read = [&files](const std::string& name, std::string* bytes) {
      const auto found = files.find(name);
      if (found == files.end()) return false;
      *bytes = found->second;
      return true;
    };
    // Made anew for each pass, so the binary pictures can't pass on values left by the plain ones.
    terrain::FieldSpec field;
    std::string error;
    ASSERT_TRUE(terrain::ParseTerrainSource("name Vale of Ryn # comment\nfield 16 17\nbase 12 3\noverlay 4\n"
                                            "colour 80102030\nheights h.pgm\ncolours c.ppm\n",
                                            read, &field, &error))
        << error;
    EXPECT_EQ(field.name, "Vale of Ryn");
    EXPECT_EQ(field.fieldX, 16);
    EXPECT_EQ(field.fieldY, 17);
    EXPECT_EQ(field.At(5, 9).base, 12);
    EXPECT_EQ(field.At(5, 9).baseOrientation, 3);
    EXPECT_EQ(field.At(5, 9).overlay, 4);
    // The picture's top row is the north row (63).
    EXPECT_EQ(field.At(5, 63).height, 5 + 0 - 128);
    // Tile row 0 is the picture's bottom row, y = 63: sample 5 + 63 = 68, less 128, gives height
    // -60.
    EXPECT_EQ(field.At(5, 0).height, 5 + 63 - 128);
    // Picture position (2, 0) holds 2, 3, 4 as red, green and blue. The map replaces the colour
    // setting 80102030, and its alpha is full.
    EXPECT_EQ(field.At(2, 63).colour, 0xFF020304u);
  }
}

TEST(TerrainSource, BadLinesAndMapsNameTheirLine) {
  auto none = [](const std::string&, std::string*) { return false; };
  // A readable picture of 2 x 2 samples, so the refusal comes from its size or kind and not from
  // reading it.
  auto tiny = [](const std::string&, std::string* bytes) {
    *bytes = "P2 2 2 255 1 2 3 4";
    return true;
  };
  struct Case {
    const char* text;
    bool readable;
    const char* error;
  };
  for (const Case c : {Case{"\nheight 300\n", false, "line 2: "}, Case{"fields 1 2", false, "line 1: unknown"},
                       Case{"colour 12345", false, "line 1: "}, Case{"heights a.pgm", false, "line 1: cannot read"},
                       Case{"heights a.pgm", true, "line 1: a.pgm must be a 64 x 64 PGM"},
                       Case{"colours a.ppm", true, "line 1: a.ppm must be a 64 x 64 PPM"}}) {
    terrain::FieldSpec field;
    std::string error;
    // Both lambdas are converted to FileReader because the two arms of ?: need a common type.
    EXPECT_FALSE(terrain::ParseTerrainSource(c.text, c.readable ? terrain::FileReader(tiny) : terrain::FileReader(none),
                                             &field, &error))
        << c.text;
    // rfind from position 0 matches only at the start, so the error must begin with the line
    // number.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
  }
}

TEST(Netpbm, RefusesWhatItCannotRead) {
  terrain::Netpbm picture;
  std::string error;
  // In turn: an unsupported kind, a maximum above 255, two bytes where 16 are needed, three
  // samples where four are needed, and a sample of 300 above its maximum of 255.
  for (const char* bytes : {"P1 1 1 1", "P5 2 2 65535\n", "P5 4 4 255\nab", "P2 2 2 255 1 2 3", "P2 2 2 255 1 2 3 300"})
    EXPECT_FALSE(terrain::ReadNetpbm(bytes, &picture, &error)) << bytes;
  // The same picture object is reused after the refusals, so a good read must leave exactly its
  // own two samples.
  ASSERT_TRUE(terrain::ReadNetpbm("P2 2 1 255 7 9", &picture, &error)) << error;
  EXPECT_EQ(picture.samples, (std::vector<uint8_t>{7, 9}));
}

}  // namespace
