#pragma once
// The automatic hunt's route recorder: while it records, the own character's moves are kept
// as 28-byte points (oldest dropped past 8192), with the last destination reached.
#include <cstddef>
#include <cstdint>
#include <deque>

struct BotPathPoint {
  int32_t kind = 0;   // 2: a special move (a jump through a portal, a dash)
  uint32_t time = 0;  // ms since the recording started
  int32_t startX = 0, startZ = 0, destX = 0, destZ = 0;
  int32_t moveKind = 0;
};
static_assert(sizeof(BotPathPoint) == 28);

struct BotPathRecorder {
  static constexpr size_t kMaxPoints = 8192;

  void AddPoint(const BotPathPoint& point);
  bool SaveToFile() { return ++saves, true; }

  uint8_t recording = 0;
  uint32_t recordingStart = 0;
  int32_t lastDestX = 0, lastDestZ = 0;
  std::deque<BotPathPoint> points;
  uint8_t pendingSave = 0;
  int32_t saves = 0;
};

extern BotPathRecorder g_BotPathRecorder;
