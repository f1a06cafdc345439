#pragma once
// The daily mission as the server sends it (0x347, 384 bytes kept whole): its title, up to
// five monsters to hunt and five items to collect with their counts, and the rewards.
#include <cstdint>
#include <string>

inline constexpr int kDailyMissionRecordSize = 384;
inline constexpr int kDailyObjectives = 5;
inline constexpr int kDailyRewardItems = 6;

struct DailyHunt {
  std::string monster;  // at most 16 bytes
  int32_t required = 0, done = 0;
};

struct DailyCollect {
  int32_t itemIndex = 0, required = 0, done = 0;
};

struct DailyMissionRecord {
  bool accepted = false;
  std::string title;  // empty: no mission
  DailyHunt hunts[kDailyObjectives];
  DailyCollect collects[kDailyObjectives];
  int16_t rewardItems[kDailyRewardItems] = {};
  int32_t rewardGold = 0;
  uint64_t rewardExp = 0;

  bool HasMission() const { return !title.empty(); }
  // At least one objective asks for a count and every such count is reached.
  bool ObjectivesMet() const;
};

// The record from its 384 bytes.
DailyMissionRecord ReadDailyMissionRecord(const uint8_t* bytes);
