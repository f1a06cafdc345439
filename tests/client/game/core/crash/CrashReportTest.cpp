#include "game/core/crash/CrashReport.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "SyncCounter.h"
#include "TempFolder.h"
#include "game/core/Log.h"
#include "platform/testing/ScriptedClock.h"

extern char** environ;

namespace {

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& folder, const std::string& extension) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    if (entry.path().extension() == extension) files.push_back(entry.path());
  return files;
}

int RunChild(const std::string& mode, const std::filesystem::path& folder) {
  const std::string program = CRASH_CHILD;
  std::vector<std::string> args = {program, mode, folder.string()};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

TEST(CrashChildTest, FaultsLeaveTheReportTheDumpAndTheLogLineAndEndTheProcess) {
  struct Case {
    const char* mode;
    int signal;
    const char* code;
  };
  for (const Case& c : {Case{"write", SIGSEGV, "0xC0000005"}, Case{"abort", SIGABRT, "0xC0000409"},
                        Case{"stack", SIGSEGV, "0xC00000FD"}, Case{"divide", SIGFPE, "0xC0000094"}}) {
    SCOPED_TRACE(c.mode);
    testsupport::TempFolder folder;
    const int status = RunChild(c.mode, folder.Path());
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), c.signal);

    const std::string report = ReadFile(folder.Path() / "crash_report.txt");
    EXPECT_EQ(report.rfind("RYN crash report\ntime=", 0), 0u) << report;
    EXPECT_NE(report.find("exeDir=" + folder.Path().string() + "\n"), std::string::npos);
    EXPECT_NE(report.find(std::string("code=") + c.code + "\n"), std::string::npos) << report;
    EXPECT_NE(report.find("bot.state=-\nbot.goal=-\nbot.decision=-\nbot.pos=(0,0)\n"), std::string::npos);
    EXPECT_NE(report.find("stack.walk:\n"), std::string::npos);
    EXPECT_NE(report.find("stack.frames="), std::string::npos);
    EXPECT_NE(report.find("this file is the source of truth.\n"), std::string::npos);

    const auto texts = FilesIn(folder.Path() / "crashes", ".txt");
    const auto dumps = FilesIn(folder.Path() / "crashes", ".dmp");
    ASSERT_EQ(texts.size(), 1u);
    ASSERT_EQ(dumps.size(), 1u);
    const std::string dated = ReadFile(texts[0]);
    EXPECT_EQ(dated.substr(0, dated.find("stack.frames=")), report.substr(0, report.find("stack.frames=")));
    EXPECT_EQ(texts[0].stem(), dumps[0].stem());
    EXPECT_EQ(texts[0].stem().string().rfind("crash_", 0), 0u);
    const std::string dump = ReadFile(dumps[0]);
    EXPECT_EQ(dump.rfind("RYN-DUMP 1\n", 0), 0u);
    for (const char* section : {"registers:\n", "backtrace=", "modules:\n", "crash_child", "\nend\n"})
      EXPECT_NE(dump.find(section), std::string::npos) << section;

    const std::string log = ReadFile(folder.Path() / kLogFileName);
    std::string code = c.code + 2;
    for (auto& ch : code) ch = static_cast<char>(std::tolower(ch));
    EXPECT_NE(log.find(" - CRASH code=0x" + code + " addr="), std::string::npos) << log;
    EXPECT_NE(log.find("state=- goal=- pos=(0,0)\r\n"), std::string::npos);
  }
}

TEST(CrashChildTest, OnlyTheFirstOfTwoFaultingThreadsReports) {
  testsupport::TempFolder folder;
  const int status = RunChild("twice", folder.Path());
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGSEGV);
  const std::string log = ReadFile(folder.Path() / kLogFileName);
  EXPECT_EQ(log.find("CRASH"), log.rfind("CRASH"));
  EXPECT_EQ(FilesIn(folder.Path() / "crashes", ".dmp").size(), 1u);
}

TEST(CrashChildTest, HandledExceptionsAndBreakpointsAreNotReported) {
  testsupport::TempFolder folder;
  const int status = RunChild("handled", folder.Path());
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGTRAP);
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "crash_report.txt"));
  EXPECT_EQ(ReadFile(folder.Path() / kLogFileName).find("CRASH"), std::string::npos);
}

class CrashTextTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::snprintf(g_ExeDirectory, sizeof g_ExeDirectory, "%s", folder.Path().c_str());
    g_CrashOnce = 0;
    LogOpen();
  }
  void TearDown() override {
    LogClose();
    g_ExeDirectory[0] = '\0';
    g_CrashOnce = 0;
  }
  testsupport::TempFolder folder;
  platform::testing::ScriptedClock clock;
};

TEST_F(CrashTextTest, ListsFourParametersAndStopsAtAnUnreadableFrame) {
  platform::FaultInfo info;
  info.exceptionCode = platform::kAccessViolation;
  info.paramCount = 15;
  for (int i = 0; i < 4; ++i) info.params[i] = static_cast<uintptr_t>(0x10 + i);
  info.hasRegisters = true;
  info.registers.bp = 0x18;  // not mapped
  WriteCrashText(&info, "report.txt");
  const std::string report = folder.Read("report.txt");
  EXPECT_NE(report.find("params=15\n  param0=0x0000000000000010\n"), std::string::npos) << report;
  EXPECT_NE(report.find("  param3=0x0000000000000013\nrip="), std::string::npos);
  EXPECT_NE(report.find("stack.walk:\n  #00 <unreadable>\nstack.frames="), std::string::npos);
  EXPECT_NE(report.find("time=2026-03-07 09:05:02\n"), std::string::npos);

  WriteCrashText(nullptr, "plain.txt");
  const std::string plain = folder.Read("plain.txt");
  EXPECT_EQ(plain.find("code="), std::string::npos);
  EXPECT_EQ(plain.find("stack.walk"), std::string::npos);
  EXPECT_NE(plain.find("bot.pos=(0,0)\n"), std::string::npos);
}

// Three frames of our own, built with frame pointers, under the report.
__attribute__((noinline)) void ReportFromHere() {
  platform::FaultInfo info;
  info.hasRegisters = true;
  info.registers.bp = reinterpret_cast<uint64_t>(__builtin_frame_address(0));
  WriteCrashText(&info, "walk.txt");
}
__attribute__((noinline)) void Middle() {
  ReportFromHere();
  asm volatile("");
}
__attribute__((noinline)) void Outer() {
  Middle();
  asm volatile("");
}

TEST_F(CrashTextTest, TheFrameWalkFollowsRealFrames) {
  Outer();
  const std::string report = folder.Read("walk.txt");
  EXPECT_NE(report.find("stack.walk:\n  #00 ret=0x"), std::string::npos) << report;
  EXPECT_NE(report.find("  #01 ret=0x"), std::string::npos);
}

TEST_F(CrashTextTest, HandlersReportOnceAndOnlyTheFatalKinds) {
  testsupport::ForgetSyncs();
  platform::FaultInfo info;
  info.exceptionCode = platform::kIntegerOverflow;
  EXPECT_EQ(VectoredCrashHandler(info), platform::FaultAction::ContinueSearch);
  EXPECT_EQ(g_CrashOnce.load(), 0u);
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "crash_report.txt"));

  info.exceptionCode = platform::kIllegalInstruction;
  EXPECT_EQ(VectoredCrashHandler(info), platform::FaultAction::EndProcess);
  EXPECT_TRUE(std::filesystem::exists(folder.Path() / "crash_report.txt"));
  EXPECT_EQ(g_CrashOnce.load(), 2u);
  EXPECT_EQ(VectoredCrashHandler(info), platform::FaultAction::ContinueSearch);
  EXPECT_EQ(TopLevelExceptionFilter(info), platform::FaultAction::EndProcess);
  const std::string log = folder.Read(kLogFileName);
  EXPECT_EQ(log.find("CRASH"), log.rfind("CRASH"));
  EXPECT_EQ(testsupport::SyncsOf(folder.Path() / kLogFileName), 1) << "the report's log line is kept on disk";

  // Two reports in the same second share their dated names.
  HandleCrash(&info);
  EXPECT_EQ(FilesIn(folder.Path() / "crashes", ".txt").size(), 1u);
  EXPECT_EQ(FilesIn(folder.Path() / "crashes", ".dmp").size(), 1u);
  EXPECT_TRUE(std::filesystem::exists(folder.Path() / "crashes" / "crash_20260307_090502.txt"));
}

}  // namespace
