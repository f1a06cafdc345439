// The client as RYN in the field, watched from inside for the crowd benchmark. Once the
// field scene holds the crowd the peer announces (RYN_CROWD characters besides the own one)
// and its first frames have loaded what they draw, it times RYN_CROWD_FRAMES frames: each
// frame's work from its start to the frame shown (the frame step, the draw and the
// present; the pacing after it is left out and the frame-rate cap switched off). It writes
// "crowd.txt" in its folder ("frame_ns" per frame, the frames shown in all) and closes
// itself; with RYN_CROWD_SHOT it saves the last timed frame as a screenshot.
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "FrameHookClock.h"
#include "game/characters/KNHuman.h"
#include "game/core/app/NewApp.h"
#include "game/core/app/WinMain.h"
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/render/RenderDevice.h"
#include "platform/MessageLoop.h"
#include "platform/Process.h"

namespace {

constexpr uint32_t kWarmUpFrames = 30;

int64_t Now() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

int EnvNumber(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::atoi(value) : fallback;
}

// Characters of the current field scene other than the own one.
int CrowdInView() {
  const KNScene* scene = g_CurrentScene;
  if (scene == nullptr || scene->Kind != kKindField || scene->CharacterGroup == nullptr) return -1;
  int n = 0;
  for (const TreeNode* node = scene->CharacterGroup->FirstChild; node != nullptr; node = node->NextSibling)
    n += node != scene->Player && node->Removed == 0 && dynamic_cast<const KNHuman*>(node) != nullptr;
  return n;
}

class Watch {
public:
  Watch() : crowd_(EnvNumber("RYN_CROWD", 0)), frames_(EnvNumber("RYN_CROWD_FRAMES", 40)) {}

  // Runs at every counter read: at the start of each frame and once it was shown.
  void Step() {
    if (g_App == nullptr || g_App->FramesRun == 0 || done_) return;
    g_App->FrameRateCap = 0;
    const uint32_t frame = g_App->FramesRun;
    if (frame != lastFrame_) {  // a frame starts
      lastFrame_ = frame;
      frameStart_ = Now();
      return;
    }
    if (frameStart_ == 0) return;
    const int64_t work = Now() - frameStart_;
    frameStart_ = 0;
    ++shown_;
    if (ready_ == 0) {
      if (CrowdInView() == crowd_) ready_ = frame;
      return;
    }
    if (frame - ready_ < kWarmUpFrames) return;
    times_.push_back(work);
    if (times_.size() == static_cast<size_t>(frames_)) Finish();
  }

private:
  void Finish() {
    done_ = true;
    if (std::getenv("RYN_CROWD_SHOT") != nullptr && g_App->Render != nullptr) g_App->Render->SaveScreenshot();
    std::ofstream out(platform::ExecutableDirectory() / "crowd.txt");
    for (const int64_t t : times_) out << "frame_ns " << t << "\n";
    out << "frames_shown " << shown_ << "\n";
    platform::PostQuitMessage(0);
  }

  const int crowd_, frames_;
  uint32_t lastFrame_ = 0, ready_ = 0, shown_ = 0;
  int64_t frameStart_ = 0;
  std::vector<int64_t> times_;
  bool done_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  platform::SetCommandLine(argc, argv);
  Watch watch;
  return RunWithFrameHook([&watch] { watch.Step(); }, WinMain);
}
