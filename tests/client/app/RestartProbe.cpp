// The client as RYN, plus what the options window will do: when the game folder holds the
// file "restart-once", the probe removes it and asks for a restart after a few frames.
// Every run leaves "pid-<id>" in the folder so that the test can find the new process.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "FrameHookClock.h"
#include "game/core/app/NewApp.h"
#include "game/core/app/WinMain.h"
#include "platform/Process.h"

int main(int argc, char** argv) {
  platform::SetCommandLine(argc, argv);
  const auto folder = platform::ExecutableDirectory();
  std::ofstream(folder / ("pid-" + std::to_string(getpid()))) << getpid();
  // After enough frames, the restart.
  bool asked = false;
  FrameHookClock clock(platform::Clock(), [&asked] {
    if (!asked && g_App != nullptr && g_App->FramesRun > 20) {
      asked = true;
      RequestRestart();
    }
  });
  std::error_code ec;
  if (std::filesystem::remove(folder / "restart-once", ec)) platform::SetClock(&clock);
  const int result = WinMain();
  platform::SetClock(nullptr);
  return result;
}
