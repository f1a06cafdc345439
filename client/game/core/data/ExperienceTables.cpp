// The experience tables. The normal table's first twelve and last four entries are the
// game's own values; the levels between them are filled here so that each level costs at
// least as much as the last known step and the curve meets the top values smoothly. The
// second-tier table is 20,000,000 per level with one step of two levels between 198 and
// 199, and a last step of 200,000,000.
#include "game/core/data/ExperienceTables.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr int64_t kStart[] = {0, 500, 1124, 1826, 2610, 3480, 4440, 5494, 6646, 7900, 9260, 10893};
constexpr int64_t kTop[] = {4000000000LL, 4100000000LL, 4200000000LL, 4290000000LL};
constexpr int kFillFrom = 11, kFillTo = kNormalExperienceLevels - 4;  // entries 11 and 399 known
constexpr int64_t kLeastStep = kStart[11] - kStart[10];
constexpr int64_t kTierTwoStep = 20000000, kTierTwoLast = 8200000000LL;

std::array<int64_t, kNormalExperienceLevels> BuildNormal() {
  std::array<int64_t, kNormalExperienceLevels> table{};
  std::copy(std::begin(kStart), std::end(kStart), table.begin());
  const int span = kFillTo - kFillFrom;
  const double curve = static_cast<double>(kTop[0] - kStart[11] - kLeastStep * span);
  for (int level = kFillFrom + 1; level < kFillTo; ++level) {
    const double t = static_cast<double>(level - kFillFrom) / span;
    table[level] = kStart[11] + kLeastStep * (level - kFillFrom) + std::llround(curve * t * t * t);
  }
  std::copy(std::begin(kTop), std::end(kTop), table.begin() + kFillTo);
  return table;
}

const std::array<int64_t, kNormalExperienceLevels>& Normal() {
  static const auto table = BuildNormal();
  return table;
}

}  // namespace

int64_t NormalExperienceAt(int level) { return Normal()[std::clamp(level, 0, kNormalExperienceLevels - 1)]; }

int64_t TierTwoExperienceAt(int level) {
  level = std::clamp(level, 0, kTierTwoExperienceLevels - 1);
  if (level == kTierTwoExperienceLevels - 1) return kTierTwoLast;
  return kTierTwoStep * (level <= 198 ? level : level + 1);
}
