// The client as RYN, plus what the options window will do: when the game folder holds the
// file "restart-once", the probe removes it and asks for a restart after a few frames.
// Every run leaves "pid-<id>" in the folder so that the test can find the new process.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/core/app/NewApp.h"
#include "game/core/app/WinMain.h"
#include "platform/Clock.h"
#include "platform/Process.h"

namespace {

// The system clock, counting the frames that read it; after enough of them, the restart.
class RestartingClock final : public platform::ClockSource {
public:
  explicit RestartingClock(platform::ClockSource& system) : system_(system) {}
  uint32_t Milliseconds() override { return system_.Milliseconds(); }
  int64_t Counter() override {
    if (!asked_ && g_App != nullptr && g_App->FramesRun > 20) {
      asked_ = true;
      RequestRestart();
    }
    return system_.Counter();
  }
  int64_t CounterFrequency() override { return system_.CounterFrequency(); }
  int64_t WallSeconds() override { return system_.WallSeconds(); }
  platform::LocalTime Local() override { return system_.Local(); }
  void SleepMilliseconds(uint32_t ms) override { system_.SleepMilliseconds(ms); }

private:
  platform::ClockSource& system_;
  bool asked_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  platform::SetCommandLine(argc, argv);
  const auto folder = platform::ExecutableDirectory();
  std::ofstream(folder / ("pid-" + std::to_string(getpid()))) << getpid();
  RestartingClock clock(platform::Clock());
  std::error_code ec;
  if (std::filesystem::remove(folder / "restart-once", ec)) platform::SetClock(&clock);
  const int result = WinMain();
  platform::SetClock(nullptr);
  return result;
}
