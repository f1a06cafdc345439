/*
 * Starts real programs and checks their effect on disk, that a failed start is reported, and that
 * the running executable can find its own path.
 */
#include "platform/Process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "TempFolder.h"

namespace {

using testsupport::TempFolder;

// StartProgram may return before the child has made its file, so this polls up to 500 times, 10 ms
// apart, about five seconds in all.
bool WaitForFile(const std::filesystem::path& path) {
  for (int i = 0; i < 500 && !std::filesystem::exists(path); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return std::filesystem::exists(path);
}

TEST(Process, StartsAProgramInTheGivenFolderWithLiteralArguments) {
  TempFolder folder;
  std::filesystem::create_directory(folder.Path() / "work");
  // No shell: the separator and the quote are part of the one file name.
  const std::string tricky = "a; touch injected 'x'";
  ASSERT_TRUE(platform::StartProgram("/usr/bin/touch", {tricky}, folder.Path() / "work"));
  EXPECT_TRUE(WaitForFile(folder.Path() / "work" / tricky));
  // A shell would have run the part after the semicolon as a second command and created this file.
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "work" / "injected"));
}

TEST(Process, AMissingProgramIsReported) {
  EXPECT_FALSE(platform::StartProgram("/nonexistent/program", {}, "/"));
}

TEST(Process, KnowsItsOwnExecutable) {
  const auto self = platform::ExecutablePath();
  // The test binary has to be built under this name.
  EXPECT_EQ(self.filename(), "platform_tests");
  EXPECT_EQ(platform::ExecutableDirectory(), self.parent_path());
}

}  // namespace
