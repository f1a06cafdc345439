// The client as RYN, watched from inside for the start-up benchmark. It writes
// "startup.txt" in its folder and closes itself: when its first frame was shown and when
// the first frame of the server-selection scene was (steady-clock nanoseconds, the clock
// every process shares), the GL calls, draws and vertex attribute array toggles of frames
// 31..60 of that scene, and the peak resident memory.
#include <chrono>
#include <cstdio>
#include <fstream>

#include "FrameHookClock.h"
#include "GlCallCounter.h"
#include "PeakMemory.h"
#include "game/core/app/NewApp.h"
#include "game/core/app/WinMain.h"
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "platform/MessageLoop.h"
#include "platform/Process.h"

namespace {

constexpr uint32_t kCountFrom = 31, kCountTo = 60;

int64_t Now() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

class Watch {
public:
  // Runs at every counter read: at the start of each frame and after it was shown.
  void Step() {
    if (g_App == nullptr || g_App->FramesRun == 0) return;
    const uint32_t frame = g_App->FramesRun;
    // The second read of a frame comes once it was presented.
    const bool shown = frame == lastFrame_;
    lastFrame_ = frame;
    if (!shown) return;
    if (firstFrame_ == 0) firstFrame_ = Now();
    const bool selection = g_CurrentScene != nullptr && g_CurrentScene->Kind == kKindSelectServer;
    if (!selection) return;
    if (sceneFrame_ == 0) {
      sceneFrame_ = Now();
      sceneStart_ = frame;
    }
    const uint32_t n = frame - sceneStart_ + 1;
    if (n == kCountFrom - 1) counted_ = gl_count::Totals();
    if (n == kCountTo && !done_) {
      done_ = true;
      Write();
      platform::PostQuitMessage(0);
    }
  }

private:
  void Write() const {
    const gl_count::Counts& now = gl_count::Totals();
    const double frames = kCountTo - kCountFrom + 1;
    std::ofstream out(platform::ExecutableDirectory() / "startup.txt");
    out << "first_frame_ns " << firstFrame_ << "\nscene_ns " << sceneFrame_ << "\ncalls_per_frame "
        << static_cast<double>(now.calls - counted_.calls) / frames << "\ndraws_per_frame "
        << static_cast<double>(now.draws - counted_.draws) / frames << "\ntoggles_per_frame "
        << static_cast<double>(now.attributeToggles - counted_.attributeToggles) / frames << "\npeak_kib "
        << PeakKib() << "\n";
  }
  uint32_t lastFrame_ = 0, sceneStart_ = 0;
  int64_t firstFrame_ = 0, sceneFrame_ = 0;
  gl_count::Counts counted_;
  bool done_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  platform::SetCommandLine(argc, argv);
  gl_count::Install();
  Watch watch;
  return RunWithFrameHook([&watch] { watch.Step(); }, WinMain);
}
