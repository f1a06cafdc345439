#pragma once
// The cumulative experience a character needs for each level: the normal table (levels
// 0..402) and the second-tier table (levels 0..400), both 64-bit. The HUD's status display
// and experience bar read them.
#include <cstdint>

inline constexpr int kNormalExperienceLevels = 403, kTierTwoExperienceLevels = 401;

// The experience at which level `level` starts; a level below 0 reads level 0 and one
// past the table reads its last entry.
int64_t NormalExperienceAt(int level);
int64_t TierTwoExperienceAt(int level);
