/*
 * Checks that server time counts on from the last value set, by the milliseconds a scripted clock
 * has moved. Drift between the wall clock and the millisecond clock shows only as log entries, so
 * the fixture keeps a log open in a temporary folder and the tests count its lines. The drift
 * check runs inside GetServerTime, which is why some tests call it and drop the result.
 */
#include "game/core/TimerManager.h"

#include <gtest/gtest.h>

#include "TempFolder.h"
#include "game/core/Log.h"
#include "platform/testing/ScriptedClock.h"

namespace {

class TimerManagerTest : public ::testing::Test {
protected:
  testsupport::TempFolder folder;
  platform::testing::ScriptedClock clock;
  TimerManager timer;

  void SetUp() override { LogOpen(); }
  void TearDown() override { LogClose(); }

  int DriftEntries() {
    const std::string log = folder.Read(kLogFileName);
    int count = 0;
    // Stepping one past each match keeps find from returning the same entry forever.
    for (size_t at = 0; (at = log.find("Wrong Match Time Clock", at)) != std::string::npos; ++at)
      ++count;
    return count;
  }
};

TEST_F(TimerManagerTest, CountsOnFromTheLastServerTime) {
  timer.SetServerTime(1000);
  clock.Advance(250);
  EXPECT_EQ(timer.GetServerTime(), 1250u);
  EXPECT_EQ(g_ClientTick, 1250u);

  timer.Offset = 20000;  // a scene being torn down
  EXPECT_EQ(timer.GetServerTime(), 21250u);
  EXPECT_EQ(g_ClientTick, 1250u) << "the header tick never carries the offset";
}

TEST_F(TimerManagerTest, ElapsedTimeSurvivesTheMillisecondClockWrapping) {
  clock.ms = 0xFFFFFF00u;  // 49.7 days of uptime
  timer.SetServerTime(5000);
  // The counter wraps from 0xFFFFFF00 to 0x100, yet the unsigned difference is still 0x200.
  clock.Advance(0x200);
  EXPECT_EQ(timer.GetServerTime(), 5000u + 0x200u);
}

TEST_F(TimerManagerTest, ReportsWallClockDriftOncePerMinuteButNeverInTheFirst) {
  timer.SetServerTime(0);
  clock.wall += 30;  // the user moves the wall clock during the first minute
  clock.Advance(60000);
  timer.GetServerTime();
  EXPECT_EQ(DriftEntries(), 0);

  clock.Advance(60000);
  timer.GetServerTime();
  timer.GetServerTime();  // same minute: checked once
  EXPECT_EQ(DriftEntries(), 1);
  // Wall seconds come first: 30 + 60 + 60 = 150, against 120 counted in milliseconds.
  EXPECT_NE(folder.Read(kLogFileName).find("Wrong Match Time Clock [150] [120]\n"),
            std::string::npos);

  clock.Advance(60000);
  timer.GetServerTime();
  // The 30 seconds still stand, so the next minute logs them again.
  EXPECT_EQ(DriftEntries(), 2);

  timer.SetServerTime(0);  // a new server time rebases both clocks: the drift is gone
  clock.Advance(60000);
  timer.GetServerTime();
  EXPECT_EQ(DriftEntries(), 2);
}

TEST_F(TimerManagerTest, ClocksThatAgreeAreNeverReported) {
  timer.SetServerTime(0);
  for (int minute = 0; minute < 5; ++minute) {
    clock.Advance(60000);
    timer.GetServerTime();
  }
  EXPECT_EQ(DriftEntries(), 0);
}

TEST_F(TimerManagerTest, KeepsItsAttachment) {
  int value = 0;
  timer.SetAttachment(&value);
  EXPECT_EQ(timer.GetAttachment(), &value);
}

}  // namespace
