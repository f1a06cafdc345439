#pragma once
// The game clock: the server's time in milliseconds, set from server packets and
// advanced locally with the system millisecond clock, plus a smoothed copy for animation.
#include <cstdint>

class TimerManager {
public:
  TimerManager() = default;
  virtual ~TimerManager() = default;

  virtual void SetServerTime(uint32_t ms);
  virtual uint32_t GetServerTime();
  virtual void SetAttachment(void* attachment) { Attachment = attachment; }
  virtual void* GetAttachment() { return Attachment; }

  uint32_t LastSetTime = 0;
  uint32_t ServerTimeBase = 0;
  uint32_t TickBase = 0;
  void* Attachment = nullptr;
  int32_t Offset = 0;          // added to every reading; 20000 while a scene is torn down
  int64_t WallBase = 0;        // wall-clock seconds at the last SetServerTime
  uint32_t LastMinute = 0;     // whole minutes since TickBase at the last drift check
  double SmoothedTime = 0;     // written by the main loop, read by character movement
  double SmoothBaseTime = 0;
  int64_t SmoothBaseCounter = 0;
  int64_t SmoothFrequency = 0;
  uint8_t SmoothBaseSet = 0;
};

extern TimerManager* g_TimerManager;
// The last server time GetServerTime computed, without Offset; stamped into packet headers.
extern uint32_t g_ClientTick;
