// The main loop: messages first, and a frame whenever none is waiting.
#include <cmath>
#include <cstdint>

#include "game/core/TimerManager.h"
#include "game/core/app/NewApp.h"
#include "game/core/app/ProgramAccelerators.h"
#include "game/core/input/EventTranslator.h"
#include "game/core/scene/ObjectManager.h"
#include "game/core/sound/MusicStream.h"
#include "game/render/RenderDevice.h"
#include "game/windows/options/GraphicsValues.h"
#include "platform/Accelerators.h"
#include "platform/Clock.h"
#include "platform/MessageLoop.h"

// Counts per second; 0 means not asked yet, and Pace fills it on its first call.
int64_t g_CounterFrequency = 0;

// Returns the wParam of the quit message as the exit code. Both ways out destroy the accelerator
// table, which this method owns.
int NewApp::Run() {
  platform::HACCEL accelerators = LoadProgramAccelerators();
  platform::Msg msg;
  // Looks without removing, so a quit posted before the loop began ends the run before any frame
  // is drawn.
  if (platform::PeekMessage(msg, false) && msg.message == platform::WM_QUIT) {
    platform::DestroyAcceleratorTable(accelerators);
    return static_cast<int>(msg.wParam);
  }
  for (;;) {
    bool taken;
    // While inactive the loop blocks in GetMessage and uses no processor time. While active it
    // only peeks, so an empty queue leads to a frame.
    if (Active == 0) {
      if (!platform::GetMessage(msg)) break;
      taken = true;
    } else {
      taken = platform::PeekMessage(msg, true);
    }
    if (taken) {
      if (msg.message == platform::WM_QUIT) break;
      // A key press taken as an accelerator has already become a command; dispatching it as well
      // would make it act twice.
      const bool command = accelerators != nullptr && Window != nullptr &&
                           platform::TranslateAccelerator(Window, accelerators, msg) != 0;
      if (!command) {
        platform::TranslateMessage(msg);
        platform::DispatchMessage(msg);
      }
    } else if (Active == 1) {
      RunFrame();
    }
  }
  platform::DestroyAcceleratorTable(accelerators);
  return static_cast<int>(msg.wParam);
}

namespace {

// The clock the characters move by: the server time, carried forward between server
// updates by the high-resolution counter so that it advances smoothly within a millisecond.
void SmoothClock(TimerManager& clock, uint32_t serverTime) {
  const int64_t counter = platform::QueryPerformanceCounter();
  if (clock.SmoothFrequency == 0) clock.SmoothFrequency = platform::QueryPerformanceFrequency();
  const double frequency = clock.SmoothFrequency > 0 ? static_cast<double>(clock.SmoothFrequency) : 1.0;
  // Base time plus the counts since the base, in milliseconds: at 10,000,000 counts per second,
  // 5,000 counts add 0.5.
  double value = static_cast<double>(counter - clock.SmoothBaseCounter) * 1000.0 / frequency +
                 clock.SmoothBaseTime;
  // Takes a new base on the first call or when the estimate is over 2 ms off. An estimate of
  // 1003.5 against a server time of 1000 snaps back to 1000, while 1001.5 is kept.
  if (!clock.SmoothBaseSet || std::fabs(value - serverTime) > 2.0) {
    clock.SmoothBaseCounter = counter;
    clock.SmoothBaseTime = serverTime;
    clock.SmoothBaseSet = 1;
    value = serverTime;
  }
  clock.SmoothedTime = value;
}

}  // namespace

// Moves the scene before drawing it, and leaves the purge of removed nodes to the end, when this
// frame's move and draw are done with the tree.
void NewApp::RunFrame() {
  ++FramesRun;
  const uint32_t t0 = Clock != nullptr ? Clock->GetServerTime() : 0;
  if (Clock != nullptr) SmoothClock(*Clock, t0);
  const uint32_t t = Clock != nullptr ? Clock->GetServerTime() : 0;
  ApplyPendingResolution();
  ApplyDeviceResetRequest();
  if (Input != nullptr) {
    Input->PollMouse();
    Input->UpdateCamera();
  }
  if (Objects != nullptr) Objects->FrameMove(t);
  if (Music != nullptr) Music->Service();
  RenderFrame();
  Pace();
  // FirstFrameWork sets meshManager even when its tables fail to load, so this runs once, after a
  // first frame has been through RenderFrame.
  if (Render != nullptr && Render->meshManager == nullptr) FirstFrameWork();
  if (Objects != nullptr && Objects->PendingPurge != 0) Objects->PurgeRemovedNodes();
}

void NewApp::Pace() {
  if (g_CounterFrequency == 0) {
    g_CounterFrequency = platform::QueryPerformanceFrequency();
    if (g_CounterFrequency <= 0) g_CounterFrequency = 1;
  }
  auto seconds = [] {
    return static_cast<double>(platform::QueryPerformanceCounter()) /
           static_cast<double>(g_CounterFrequency);
  };
  const double now = seconds();
  double wait = 0;
  if (ResolveEffectiveGraphics(g_Settings).vsync != 1 && FrameRateCap > 0) {
    const double interval = 1.0 / FrameRateCap;
    // More than one frame late: start the schedule again instead of catching up.
    if (NextFrameTime == 0 || now > NextFrameTime + interval) NextFrameTime = now;
    // Advancing from the planned time, not from now, absorbs small delays: at a cap of 50, a frame
    // 5 ms late waits 15 ms instead of 20.
    NextFrameTime += interval;
    wait = std::max(NextFrameTime - now, 0.0);
  } else {
    // Clearing the schedule makes a cap that is turned on later start from the current time.
    NextFrameTime = 0;
  }
  if (wait <= 0) return;
  const int k = static_cast<int>(wait * 1000);
  // Sleep may overrun, so the last part is spun on the counter: a wait of 16.6 ms gives k = 16,
  // sleeps 15 ms and spins for the rest.
  if (k - 1 > 0) platform::Sleep(static_cast<uint32_t>(k - 1));
  while (seconds() < now + wait) {
  }
}
