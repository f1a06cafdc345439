/*
 * Checks the launcher's log and its atomic file writer against real files in a fresh temporary
 * folder per test. The log tests write through log_line and read the files back; two of them pass
 * the text to whole_lines, which cuts it at CR LF, has is_timestamp check the start of each line
 * and hands back the messages without their times. The writer tests look at the target, its
 * permissions and whatever is left beside it.
 */
#include "launcher_log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <thread>

#include "TempFolder.h"
#include "write_atomic.h"

namespace launcher {
namespace {

// "2026-01-31T12:00:00Z" with an optional fraction of a second before the "Z".
bool is_timestamp(std::string_view text) {
  // A '0' stands for any digit and other characters must match exactly; ranges are not checked, so
  // month 99 passes.
  constexpr std::string_view form = "0000-00-00T00:00:00";
  if (text.size() < form.size() + 1 || text.back() != 'Z') return false;
  for (std::size_t i = 0; i < form.size(); ++i)
    if (form[i] == '0' ? !std::isdigit(static_cast<unsigned char>(text[i])) : text[i] != form[i]) return false;
  // For "2026-01-31T12:00:00.25Z" this takes 23 - 19 - 1 = 3 characters, ".25".
  const auto fraction = text.substr(form.size(), text.size() - form.size() - 1);
  if (fraction.empty()) return true;
  if (fraction.size() < 2 || fraction[0] != '.') return false;
  for (char c : fraction.substr(1))
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// Splits at CR LF; false when a piece lacks its time or the text does not end a line.
bool whole_lines(const std::string& text, std::vector<std::string>& messages) {
  std::size_t start = 0;
  while (start < text.size()) {
    const auto end = text.find("\r\n", start);
    // Text after the last CR LF fails here, which is how a cut-off line shows; empty text passes
    // with no messages.
    if (end == std::string::npos) return false;
    const std::string line = text.substr(start, end - start);
    const auto blank = line.find(' ');
    if (blank == std::string::npos || !is_timestamp(line.substr(0, blank))) return false;
    // Only the first blank separates time from message, so later blanks stay in the message.
    messages.push_back(line.substr(blank + 1));
    start = end + 2;
  }
  return true;
}

TEST(LauncherLog, LineFormHasUtcTimeAndBlanksForLineBreaks) {
  testsupport::TempFolder dir;
  const auto log = open_launcher_log(dir.Path());
  log_line(log, "bases: a\r\nb\tc");
  std::vector<std::string> messages;
  ASSERT_TRUE(whole_lines(dir.Read("launcher.log"), messages)) << dir.Read("launcher.log");
  // CR and LF each become one blank, hence two in a row, while the tab stays.
  EXPECT_EQ(messages, std::vector<std::string>{"bases: a  b\tc"});
  log_line(nullptr, "dropped");  // a missing log is no error
}

TEST(LauncherLog, RotatesAtTheLimitKeepingOneGeneration) {
  testsupport::TempFolder dir;
  const auto log = open_launcher_log(dir.Path());
  // One byte short of the limit must not rotate: the size counts before the new line is added, so
  // the file may end up past the limit.
  dir.Write("launcher.log", std::string(LauncherLog::kSizeLimit - 1, 'a'));
  dir.Write("launcher.log.1", "old generation");
  log_line(log, "below the limit");
  EXPECT_EQ(dir.Read("launcher.log.1"), "old generation");
  EXPECT_GT(dir.Read("launcher.log").size(), LauncherLog::kSizeLimit);

  dir.Write("launcher.log", std::string(LauncherLog::kSizeLimit, 'b'));
  log_line(log, "after rotation");
  EXPECT_EQ(dir.Read("launcher.log.1"), std::string(LauncherLog::kSizeLimit, 'b'));
  EXPECT_NE(dir.Read("launcher.log").find("after rotation\r\n"), std::string::npos);
  EXPECT_LT(dir.Read("launcher.log").size(), 100u);
}

TEST(LauncherLog, ThreadsNeverInterleaveOrLoseLines) {
  testsupport::TempFolder dir;
  // At least 30,000 bytes go through a limit of 4096, so rotation happens repeatedly while the
  // threads compete.
  const auto log = std::make_shared<LauncherLog>(dir.Path() / "launcher.log",
                                                 dir.Path() / "launcher.log.1", 4096);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 200; ++i) log_line(log, "thread " + std::to_string(t) + " line " + std::to_string(i));
    });
  for (auto& thread : threads) thread.join();
  // The older generation goes first, so the messages stay in the order they were written.
  const std::string all = dir.Read("launcher.log.1") + dir.Read("launcher.log");
  // Only the generations before the last rotation are gone; every kept line is whole.
  std::vector<std::string> messages;
  ASSERT_TRUE(whole_lines(all, messages));
  for (const auto& message : messages) EXPECT_EQ(message.rfind("thread ", 0), 0u) << message;
  // Whichever thread writes last, its final line is number 199.
  EXPECT_NE(messages.back().find("line 199"), std::string::npos);
}

TEST(WriteAtomic, ReplacesReadOnlyTargetsAndLeavesNoTemporaryFile) {
  testsupport::TempFolder dir;
  dir.Write("prefs.ini", "old");
  ::chmod((dir.Path() / "prefs.ini").c_str(), 0444);
  // If the leftover were reused without truncation, its longer tail would show up in prefs.ini.
  dir.Write("prefs.ini.tmp", "left by a crash, longer than the new content");
  // The result is an error code, so false means success.
  ASSERT_FALSE(write_atomic(dir.Path() / "prefs.ini", "new"));
  EXPECT_EQ(dir.Read("prefs.ini"), "new");
  EXPECT_NE(std::filesystem::status(dir.Path() / "prefs.ini").permissions() & std::filesystem::perms::owner_write,
            std::filesystem::perms::none);
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "prefs.ini.tmp"));
}

TEST(WriteAtomic, MissingFolderFailsWithoutLeavingAnything) {
  testsupport::TempFolder dir;
  const auto ec = write_atomic(dir.Path() / "missing" / "file.ini", "x");
  EXPECT_EQ(ec, std::errc::no_such_file_or_directory);
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "missing"));
}

}  // namespace
}  // namespace launcher
