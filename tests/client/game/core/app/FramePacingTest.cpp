// Frame pacing: sleep all but the last millisecond, spin the rest, never catch up; only
// while the options resolve to vertical sync off on the device.
#include "DisplayFixture.h"

namespace {

// A clock whose counter moves a little at every reading, the way a real one moves while
// the loop spins on it; sleeping moves it by the time slept.
class SpinClock final : public platform::ClockSource {
public:
  SpinClock() { platform::SetClock(this); }
  ~SpinClock() override { platform::SetClock(nullptr); }
  uint32_t Milliseconds() override { return static_cast<uint32_t>(micros / 1000); }
  int64_t Counter() override { return micros += 20; }
  int64_t CounterFrequency() override { return 1'000'000; }
  int64_t WallSeconds() override { return 0; }
  platform::LocalTime Local() override { return {}; }
  void SleepMilliseconds(uint32_t ms) override {
    micros += ms * 1000;
    slept += ms;
  }
  double Seconds() const { return static_cast<double>(micros) / 1e6; }

  int64_t micros = 1'000'000;
  uint32_t slept = 0;
};

class FramePacing : public DisplayFixture {
protected:
  FramePacing() {
    g_CounterFrequency = 0;
    g_Settings.gfx_preset = kPresetCustom;
    g_Settings.custom.vsync = 0;  // the recording adapter presents without waiting
    app->FrameRateCap = 60;
    app->NextFrameTime = 0;
  }
  SpinClock spin;
};

TEST_F(FramePacing, SleepsAllButTheLastMillisecondThenSpins) {
  const double start = spin.Seconds();
  app->Pace();
  EXPECT_EQ(spin.slept, 15u) << "16.6 ms to wait: 15 slept, the rest spun";
  EXPECT_GE(spin.Seconds(), start + 1.0 / 60);
  EXPECT_LT(spin.Seconds(), start + 1.0 / 60 + 0.001);
  EXPECT_NEAR(app->NextFrameTime, start + 1.0 / 60, 1e-4);
}

TEST_F(FramePacing, AFrameMoreThanOneIntervalLateRebasesTheSchedule) {
  app->Pace();
  const double scheduled = app->NextFrameTime;
  spin.micros += 10'000;  // a short frame: the schedule holds
  app->Pace();
  EXPECT_NEAR(app->NextFrameTime, scheduled + 1.0 / 60, 1e-9);

  spin.micros += 40'000;  // a 40 ms frame: start again from now, no burst to catch up
  const double now = spin.Seconds();
  spin.slept = 0;
  app->Pace();
  EXPECT_NEAR(app->NextFrameTime, now + 1.0 / 60, 1e-4);
  EXPECT_EQ(spin.slept, 15u);
}

TEST_F(FramePacing, VerticalSyncOrNoCapMeansNoWait) {
  // Vertical sync on: set in the custom values, or by every preset (the stored word of
  // the Auto preset is -1, "not set", and resolves to on).
  for (const int32_t preset : {kPresetCustom, kPresetAuto, kPresetLow}) {
    g_Settings.gfx_preset = preset;
    g_Settings.custom.vsync = 1;
    app->NextFrameTime = 5;
    app->Pace();
    EXPECT_EQ(app->NextFrameTime, 0) << preset;
    EXPECT_EQ(spin.slept, 0u) << preset;
  }
  g_Settings.gfx_preset = kPresetCustom;
  g_Settings.custom.vsync = 0;
  app->FrameRateCap = 0;
  app->Pace();
  EXPECT_EQ(spin.slept, 0u);
}

}  // namespace
