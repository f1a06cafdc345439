/*
 * Checks how the platform file calls treat line ends and names, using files in a temporary folder.
 * Text mode turns CR LF into LF on reading and LF into CR LF on writing, while binary mode leaves
 * the bytes alone. Names match whatever their case or separator. Content is written through
 * TempFolder and read through platform::OpenFile, or the other way round, so one side sees the raw
 * bytes.
 */
#include "platform/Files.h"

#include <gtest/gtest.h>

#include "TempFolder.h"

namespace {

using testsupport::TempFolder;

std::string ReadAll(std::FILE* f) {
  std::string out;
  char buffer[7];  // small on purpose: line ends fall across reads
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
  return out;
}

TEST(Files, TextModeReadsWindowsLineEndsAsLineFeeds) {
  TempFolder folder;
  // Only a CR directly before an LF is dropped. The CR in "lone\rcr" and the one at the very end,
  // which has no byte after it, must both survive.
  const std::string raw = "1 first\r\n2 second\r\nlone\rcr\r\n\r\nend\r";
  folder.Write("Music.txt", raw);

  std::FILE* text = platform::OpenFile("music.TXT", "rt");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(ReadAll(text), "1 first\n2 second\nlone\rcr\n\nend\r");
  std::fclose(text);

  std::FILE* binary = platform::OpenFile("Music.txt", "rb");
  ASSERT_NE(binary, nullptr);
  EXPECT_EQ(ReadAll(binary), raw);
  std::fclose(binary);
}

TEST(Files, TextModeLinesParseWithTheUsualFunctions) {
  TempFolder folder;
  folder.Write("list.txt", "12 alpha\r\n13 beta\r\n");
  std::FILE* f = platform::OpenFile("list.txt", "r");
  ASSERT_NE(f, nullptr);
  char line[64];
  ASSERT_TRUE(std::fgets(line, sizeof line, f));
  EXPECT_STREQ(line, "12 alpha\n");
  int number = 0;
  char word[16];
  ASSERT_EQ(std::fscanf(f, "%d %15s", &number, word), 2);
  EXPECT_EQ(number, 13);
  EXPECT_STREQ(word, "beta");
  std::fclose(f);
}

TEST(Files, TextModeWritesWindowsLineEnds) {
  TempFolder folder;
  std::FILE* f = platform::OpenFile("out.ini", "wt");
  ASSERT_NE(f, nullptr);
  std::fputs("a=1\nb=2\n", f);
  // Closing flushes the buffered output, so it has to come before the folder reads the file back.
  std::fclose(f);
  EXPECT_EQ(folder.Read("out.ini"), "a=1\r\nb=2\r\n");
}

TEST(Files, ExistenceDeletionFoldersAndListing) {
  TempFolder folder;
  folder.Write("Crashes/b.txt", "x");
  folder.Write("Crashes/a.txt", "x");
  EXPECT_TRUE(platform::FileExists("crashes\\A.TXT"));
  EXPECT_TRUE(platform::DeleteFile("CRASHES\\a.txt"));
  EXPECT_FALSE(platform::DeleteFile("crashes\\a.txt"));
  EXPECT_FALSE(platform::DeleteFile("crashes"));  // folders are not files
  // a.txt was deleted above, and entries come back as bare names without the folder.
  EXPECT_EQ(platform::ListDirectory("crashes"), std::vector<std::string>{"b.txt"});
  EXPECT_TRUE(platform::CreateDirectory("ScreenShot"));
  EXPECT_TRUE(platform::CreateDirectory("screenshot"));  // already there
  EXPECT_TRUE(platform::FileExists("ScreenShot"));
  EXPECT_EQ(platform::OpenFile("nothing.txt", "rb"), nullptr);
}

}  // namespace
