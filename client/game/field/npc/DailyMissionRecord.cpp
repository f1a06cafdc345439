/*
 * Unpacks the daily mission's fixed byte layout into a typed record and judges from it whether the
 * objectives are done. The reader trusts its caller to pass the full record, as it checks no
 * length.
 */
#include "game/field/npc/DailyMissionRecord.h"

#include "game/core/data/FixedText.h"
#include "game/core/data/LittleEndian.h"

namespace {

constexpr int kAcceptedAt = 12, kTitleAt = 13, kTitleSize = 35;
// The blocks join up: five hunts of 24 bytes end at 48 + 120 = 168, where the collects begin, and
// these end at 168 + 60 = 228.
constexpr int kHuntsAt = 48, kHuntSize = 24, kMonsterNameSize = 16;
constexpr int kCollectsAt = 168, kCollectSize = 12;
constexpr int kRewardsAt = 228, kRewardSize = 8;
constexpr int kGoldAt = 324, kExpAt = 328;

}  // namespace

DailyMissionRecord ReadDailyMissionRecord(const uint8_t* bytes) {
  DailyMissionRecord r;
  r.accepted = bytes[kAcceptedAt] != 0;
  r.title = ReadFixedText(bytes + kTitleAt, kTitleSize);
  for (int i = 0; i < kDailyObjectives; ++i) {
    const uint8_t* hunt = bytes + kHuntsAt + kHuntSize * i;
    r.hunts[i] = {ReadFixedText(hunt, kMonsterNameSize), ReadI32(hunt + 16), ReadI32(hunt + 20)};
    const uint8_t* collect = bytes + kCollectsAt + kCollectSize * i;
    r.collects[i] = {ReadI32(collect), ReadI32(collect + 4), ReadI32(collect + 8)};
  }
  for (int i = 0; i < kDailyRewardItems; ++i) r.rewardItems[i] = ReadI16(bytes + kRewardsAt + kRewardSize * i);
  r.rewardGold = ReadI32(bytes + kGoldAt);
  r.rewardExp = ReadU64(bytes + kExpAt);
  return r;
}

bool DailyMissionRecord::ObjectivesMet() const {
  bool anyAsked = false;
  const auto met = [&anyAsked](int32_t required, int32_t done) {
    // A count of 0 or less is an unused objective: it passes, but does not count as asked.
    if (required <= 0) return true;
    anyAsked = true;
    return done >= required;
  };
  for (int i = 0; i < kDailyObjectives; ++i)
    if (!met(hunts[i].required, hunts[i].done) || !met(collects[i].required, collects[i].done)) return false;
  return anyAsked;
}
