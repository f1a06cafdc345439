/*
 * Exercises whole-file reads and atomic replacement on a real temporary folder, checking the
 * return value as well as what is left on disk. Each test creates its own folder first, because
 * the bare relative names given to the functions must resolve inside it.
 */
#include "game/windows/FileIo.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "TempFolder.h"

namespace {

using testsupport::TempFolder;

TEST(ReadWholeFile, ReadsEveryByteOfFilesLargerThanOneChunk) {
  TempFolder folder;
  std::string content(10000, '\0');
  // Modulo 256 the step of 7 visits all byte values once per 256 bytes, zeros included, so
  // stopping at a zero byte would show in the comparison.
  for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 7);
  folder.Write("Config.bin", content);
  // Stale bytes in the buffer prove that the contents are replaced, not appended to; the name
  // differs in case from the file on purpose.
  std::vector<uint8_t> bytes{1, 2, 3};
  ASSERT_TRUE(ReadWholeFile("config.BIN", bytes));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), content);
}

TEST(ReadWholeFile, EmptyAndMissingFiles) {
  TempFolder folder;
  folder.Write("empty", "");
  std::vector<uint8_t> bytes{1};
  EXPECT_TRUE(ReadWholeFile("empty", bytes));
  EXPECT_TRUE(bytes.empty());
  // Filled again, so that the failing read has something to clear.
  bytes = {1};
  EXPECT_FALSE(ReadWholeFile("missing", bytes));
  EXPECT_TRUE(bytes.empty());
}

TEST(WriteFileAtomic, ReplacesTheTargetAndLeavesNoTemporaryFile) {
  TempFolder folder;
  folder.Write("restart_ticket.bin", "old contents that are longer");
  ASSERT_TRUE(WriteFileAtomic("restart_ticket.bin", "new", 3));
  EXPECT_EQ(folder.Read("restart_ticket.bin"), "new");
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "restart_ticket.bin.tmp"));

  ASSERT_TRUE(WriteFileAtomic("empty.bin", nullptr, 0));
  EXPECT_EQ(folder.Read("empty.bin"), "");
}

TEST(WriteFileAtomic, AFailedMoveKeepsTheTargetAndRemovesTheTemporaryFile) {
  TempFolder folder;
  // A directory that isn't empty can't be replaced by a file, so the failure comes at the move,
  // after the temporary file was written.
  std::filesystem::create_directories(folder.Path() / "Config.bin" / "inside");
  EXPECT_FALSE(WriteFileAtomic("Config.bin", "abc", 3));
  EXPECT_TRUE(std::filesystem::is_directory(folder.Path() / "Config.bin" / "inside"));
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "Config.bin.tmp"));
}

TEST(WriteFileAtomic, ATemporaryFileThatCannotBeCreatedFailsAndTouchesNothing) {
  TempFolder folder;
  EXPECT_FALSE(WriteFileAtomic("no-such-folder/Config.bin", "abc", 3));
  folder.Write("locked/Config.bin", "kept");
  chmod((folder.Path() / "locked").c_str(), 0500);
  if (geteuid() != 0) {  // root writes through permissions
    EXPECT_FALSE(WriteFileAtomic("locked/Config.bin", "abc", 3));
    EXPECT_EQ(folder.Read("locked/Config.bin"), "kept");
  }
  // Write permission comes back so the folder's entries can be deleted again.
  chmod((folder.Path() / "locked").c_str(), 0700);
}

}  // namespace
