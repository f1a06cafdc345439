// The client as a whole program: started in a game folder, one per user, closed by the
// desktop. Runs under Xvfb, or SDL's offscreen driver when there is no display.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "TempFolder.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class ClientProcess : public ::testing::Test {
protected:
  void SetUp() override {
    setenv("XDG_RUNTIME_DIR", folder.Path().c_str(), 1);
    setenv("RYN_MESSAGE_BOXES", "stderr", 1);
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    fs::create_directory(folder.Path() / "game");
    fs::copy_file(RYN_BINARY, folder.Path() / "game" / "RYN");
  }

  pid_t Start() {
    const std::string program = (folder.Path() / "game" / "RYN").string();
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    pid_t pid = 0;
    EXPECT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ), 0);
    return pid;
  }

  static int WaitExit(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  std::string Log() const { return folder.Read("game/clientlogs.log"); }

  testsupport::TempFolder folder;
};

TEST_F(ClientProcess, RunsFramesInItsWindowAndClosesCleanly) {
  const pid_t client = Start();
  for (int i = 0; i < 100 && Log().find(">> mark") == std::string::npos; ++i)
    std::this_thread::sleep_for(50ms);
  std::this_thread::sleep_for(500ms);

  // A second start while the first runs ends at once and leaves the log alone.
  const std::string before = Log();
  EXPECT_EQ(WaitExit(Start()), 0);
  EXPECT_EQ(Log(), before);

  kill(client, SIGTERM);  // the desktop asks the program to end: a close request
  EXPECT_EQ(WaitExit(client), 0);
  const std::string log = Log();
  EXPECT_EQ(log.rfind("------------------------------------------\r\n"
                      ">>> Logging system turn on.\r\n"
                      ">> mark \r\n",
                      0),
            0u)
      << log;
  const auto closed = log.find("Window closed after ");
  ASSERT_NE(closed, std::string::npos) << log;
  EXPECT_GT(std::atoi(log.c_str() + closed + 20), 5) << "frames ran";
}

}  // namespace
