// "Music.txt": which lines rename which states, and what reading it does to the fallbacks.
#include <string>

#include "SoundFixture.h"

namespace {

using MusicNames = SoundFixture;

// Writes a "Music.txt" line by line and checks which built-in track names it replaces. A name
// starts at column 17, so this helper pads the label with blanks to that width, or cuts a longer
// one. The tests then look at two tables, the track names and the fallbacks, which change in
// different ways when the file is read.
std::string Line(const std::string& label, const std::string& name) {
  std::string line = label;
  line.resize(17, ' ');
  return line + name;
}

TEST_F(MusicNames, LinesLongerThanTheLabelColumnRenameTheirState) {
  const std::string longName(300, 'x');
  folder.Write("Music.txt", Line("0 login", "music\\intro.mp3") + "\n" +      // renamed
                                "1 town\n" +                                  // short: kept
                                std::string(17, '2') + "\n" +                 // no name: kept
                                Line("3 town", "music\\crlf.mp3") + "\r\n" +  // line end cut
                                Line("4 field", longName) + "\n" +            // cut to 255
                                Line("5 dungeon", "music\\after.mp3") + "\n");
  ASSERT_TRUE(LoadMusicNames());
  EXPECT_STREQ(MusicTrackNames[0], "music\\intro.mp3");
  EXPECT_STREQ(MusicTrackNames[1], "music\\town01.mp3");
  EXPECT_STREQ(MusicTrackNames[2], "music\\field01.mp3");
  EXPECT_STREQ(MusicTrackNames[3], "music\\crlf.mp3");
  // The line is 17 + 300 = 317 characters. Cut to 255, it leaves 238 for the name.
  EXPECT_EQ(std::string(MusicTrackNames[4]), std::string(255 - 17, 'x'));
  EXPECT_STREQ(MusicTrackNames[5], "music\\after.mp3");  // the rest of the long line is dropped
  EXPECT_STREQ(MusicTrackNames[13], "");
  EXPECT_STREQ(MusicFallbackNames[0], "music\\login.mp3");  // fallbacks keep the built-in names
  // Reading the file fills fallbacks 13 and 14, although no line here names those states. Without
  // the file they stay empty.
  EXPECT_STREQ(MusicFallbackNames[13], "Mesh\\ed.dat");
  EXPECT_STREQ(MusicFallbackNames[14], "Mesh\\tn.dat");
}

TEST_F(MusicNames, OnlyFifteenLinesAreRead) {
  std::string text;
  // Writes one line too many: the last one read is number 14, and number 15 is left over.
  for (int i = 0; i < 16; ++i)
    text += Line(std::to_string(i), "music\\s" + std::to_string(i) + ".mp3") + "\n";
  folder.Write("Music.txt", text);
  ASSERT_TRUE(LoadMusicNames());
  EXPECT_STREQ(MusicTrackNames[14], "music\\s14.mp3");
  EXPECT_STREQ(MusicTrackNames[13], "music\\s13.mp3");
}

TEST_F(MusicNames, WithoutTheFileStatesThirteenAndFourteenHaveNoTrack) {
  EXPECT_FALSE(LoadMusicNames());
  EXPECT_STREQ(MusicTrackNames[0], "music\\login.mp3");
  EXPECT_STREQ(MusicFallbackNames[13], "");
  EXPECT_STREQ(MusicFallbackNames[14], "");
}

}  // namespace
