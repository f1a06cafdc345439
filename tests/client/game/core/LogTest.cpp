#include "game/core/Log.h"

#include <gtest/gtest.h>

#include <string>

#include "SyncCounter.h"
#include "TempFolder.h"
#include "platform/testing/ScriptedClock.h"

namespace {

class LogTest : public ::testing::Test {
protected:
  testsupport::TempFolder folder;
  platform::testing::ScriptedClock clock;
  void TearDown() override { LogClose(); }
  std::string Log() const { return folder.Read(kLogFileName); }
};

TEST_F(LogTest, EntriesCarryTheLocalTimePrefixAndNoLineEnd) {
  ASSERT_TRUE(LogOpen());
  LogPrintf("Initialize Data Failed\r\n");
  LogPrintf("x");
  LogPrintf("%s=%d", "y", 5);
  EXPECT_EQ(Log(), "03/07 09:05:02 - Initialize Data Failed\r\n03/07 09:05:02 - x"
                   "03/07 09:05:02 - y=5");
}

TEST_F(LogTest, LogWriteWritesTheTextAsItIs) {
  ASSERT_TRUE(LogOpen());
  LogWrite(">>> Logging system turn on.\r\n");
  EXPECT_EQ(Log(), ">>> Logging system turn on.\r\n");
}

TEST_F(LogTest, LongTextsAreCutTo1023Bytes) {
  ASSERT_TRUE(LogOpen());
  const std::string text(1100, 'a');
  LogWrite("%s", text.c_str());
  EXPECT_EQ(Log().size(), 1023u);

  LogClose();
  ASSERT_TRUE(LogOpen());
  LogPrintf("%s", text.c_str());  // cut to 1023, then again with the prefix
  const std::string entry = Log();
  EXPECT_EQ(entry.size(), 1023u);
  EXPECT_EQ(entry.rfind("03/07 09:05:02 - aaa", 0), 0u);
}

TEST_F(LogTest, OpeningStartsANewLogAndAClosedLogWritesNothing) {
  folder.Write(kLogFileName, "the last run's lines\r\n");
  ASSERT_TRUE(LogOpen());
  EXPECT_EQ(Log(), "");
  EXPECT_GE(clock.sleptTotal, 100u) << "waits after deleting the old log";
  LogClose();
  LogPrintf("lost");
  LogWrite("lost");
  EXPECT_EQ(Log(), "");
}

TEST_F(LogTest, ALogThatCannotBeOpenedStaysClosed) {
  std::filesystem::create_directory(folder.Path() / kLogFileName);  // a folder in the way
  EXPECT_FALSE(LogOpen());
  EXPECT_FALSE(LogIsOpen());
  LogPrintf("nothing happens");
}

// Lines come from the frame thread (a sound or texture that fails, every frame): each
// reaches the file at once and in order, and none waits for the disk; the disk is synced
// when the log closes and when asked (the crash path asks).
TEST_F(LogTest, LinesReachTheFileInOrderAndTheDiskIsSyncedOnlyAtCloseOrWhenAsked) {
  ASSERT_TRUE(LogOpen());
  testsupport::ForgetSyncs();
  std::string expected;
  for (int i = 0; i < 200; ++i) {
    LogWrite("line %d\r\n", i);
    expected += "line " + std::to_string(i) + "\r\n";
  }
  LogPrintf("last");
  EXPECT_EQ(Log(), expected + "03/07 09:05:02 - last") << "every line in the file before the close";
  const auto log = folder.Path() / kLogFileName;
  EXPECT_EQ(testsupport::SyncsOf(log), 0);

  LogSync();
  EXPECT_EQ(testsupport::SyncsOf(log), 1);
  LogClose();
  EXPECT_EQ(testsupport::SyncsOf(log), 2);
  LogSync();  // closed: nothing to sync
  EXPECT_EQ(testsupport::SyncsOf(log), 2);
}

}  // namespace
